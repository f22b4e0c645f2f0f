#include "vcl/web/radio_group_peer.h"

#include <algorithm>

namespace vcl::web {

namespace {
// Where the items sit: below the caption, spread evenly over the rest.
constexpr int kItemLeft = 8;
constexpr int kCaptionHeight = 14;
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
  const int count = static_cast<int>(FItems.size());
  const int room = std::max(0, Control().Height() - kCaptionHeight - 4);
  const int pitch = room / count;
  for (int i = 0; i < count; ++i) {
    val item = FItems[static_cast<std::size_t>(i)];
    SetPixels(item, "left", kItemLeft);
    SetPixels(item, "top", kCaptionHeight + i * pitch + std::max(0, (pitch - kItemHeight) / 2));
    SetPixels(item, "width", std::max(0, Control().Width() - 2 * kItemLeft));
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
