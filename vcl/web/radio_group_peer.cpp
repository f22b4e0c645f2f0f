#include "vcl/web/radio_group_peer.h"

#include <algorithm>

namespace vcl::web {

namespace {
// The caption's height as the page draws it: its 13-pixel line and the
// frame's line below it.
constexpr int kCaptionHeight = 14;
// An item's own height (its radio input and its line of text).
constexpr int kItemHeight = 17;
}  // namespace

TWebRadioGroupPeer::TWebRadioGroupPeer(TWebBackend& backend, TRadioGroup& control)
    : TPeerOf(backend, control, CreateIn(backend, control, "fieldset", "vcl-groupbox vcl-radiogroup")),
      FLegend(CreateElement("legend", "vcl-legend")) {
  SetAttribute(Element(), "role", "radiogroup");
  Element().call<void>("appendChild", FLegend);
  SyncAll();
  SyncItems();
}

val TWebRadioGroupPeer::FocusTarget() const {
  if (FInputs.empty()) return val::undefined();
  const int index = Group().ItemIndex();
  return index >= 0 && index < static_cast<int>(FInputs.size()) ? FInputs[static_cast<std::size_t>(index)]
                                                                : FInputs.front();
}

void TWebRadioGroupPeer::SyncText() { FLegend.set("textContent", Control().Caption()); }

void TWebRadioGroupPeer::SyncItems() {
  for (val& item : FItems) item.call<void>("remove");
  FItems.clear();
  FInputs.clear();
  const auto& items = Group().Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    val label = CreateElement("label", "vcl-radio");
    val input = CreateElement("input");
    input.set("type", "radio");
    // One name per group: the browser treats them as one choice.
    input.set("name", ElementId(Control()));
    input.set("value", static_cast<int>(i));
    val text = CreateElement("span");
    text.set("textContent", items[i]);
    label.call<void>("appendChild", input);
    label.call<void>("appendChild", text);
    Element().call<void>("appendChild", label);
    const int index = static_cast<int>(i);
    Listen(input, "change", [this, index](const val&) { Deliver([this, index] { Group().UserSelected(index); }); });
    FItems.push_back(label);
    FInputs.push_back(input);
  }
  Layout();
  SyncItemIndex();
  SyncTabStop();
}

void TWebRadioGroupPeer::SyncTabStop() {
  // Each item, as the browser reaches the checked one of a group.
  for (val& input : FInputs) input.set("tabIndex", TabIndex());
}

void TWebRadioGroupPeer::Layout() {
  if (FItems.empty()) return;
  const std::vector<TRect> rects =
      RadioItemRects(Control().Width(), Control().Height(), static_cast<int>(FItems.size()), kCaptionHeight);
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    // In the middle of its row.
    const TRect& row = rects[i];
    val item = FItems[i];
    SetPixels(item, "left", row.Left);
    SetPixels(item, "top", row.Top + std::max(0, (row.Height - kItemHeight) / 2));
    SetPixels(item, "width", row.Width);
    SetPixels(item, "height", kItemHeight);
  }
}

void TWebRadioGroupPeer::SyncItemIndex() {
  for (std::size_t i = 0; i < FInputs.size(); ++i)
    FInputs[i].set("checked", static_cast<int>(i) == Group().ItemIndex());
}

void TWebRadioGroupPeer::SyncBounds() {
  TWebPeer::SyncBounds();
  Layout();
}

}  // namespace vcl::web
