/*
 * Lays out and manages a one-column group of radio items. RadioItemRects gives a backend the
 * rectangle of each item, while TRadioGroup keeps the item list and the selected index and reports
 * each change through Changed so the peer can show it. The backend reports the user's picks
 * through UserSelected, which can raise OnClick; the published setters go through SetItems and
 * SetItemIndex, which turn a bad index into -1 rather than failing.
 */
#include "vcl/radio_group.h"

#include <algorithm>

#include "vcl/control_peer.h"
#include "vcl/published.h"

namespace vcl {

std::vector<TRect> RadioItemRects(int width, int height, int count, int captionHeight, int dpi) {
  // Rounded as the system scales a dialog's units (MulDiv).
  const auto scaled = [dpi](int designed) { return (designed * dpi + 48) / 96; };
  std::vector<TRect> rects;
  if (count <= 0) return rects;
  // For example, height 100, caption 16, three items at dpi 96 gives rows of 80 / 3 = 26 pixels at
  // tops 16, 42 and 68. Rows stay at least 1 pixel tall and the width never goes negative, even
  // when the box is too small.
  const int rowHeight = std::max(1, (height - captionHeight - scaled(4)) / count);
  const int across = std::max(0, width - scaled(16));
  for (int i = 0; i < count; ++i) rects.push_back({scaled(8), captionHeight + i * rowHeight, across, rowHeight});
  return rects;
}

void TRadioGroup::SetItems(const std::vector<std::string>& value) {
  FItems = value;
  // Shrinking the list drops an index that no longer names an item.
  if (FItemIndex >= static_cast<int>(FItems.size())) FItemIndex = -1;
  Changed(TChange::Items);
}

void TRadioGroup::SetItemIndex(int value) {
  if (value < -1 || value >= static_cast<int>(FItems.size())) value = -1;
  if (value == FItemIndex) return;
  FItemIndex = value;
  Changed(TChange::ItemIndex);
}

void TRadioGroup::UserSelected(int index) {
  // A rejected pick or a repeat of the current item still sends Changed, but never Click.
  if (!CanReceiveInput() || index == FItemIndex || index < 0 || index >= static_cast<int>(FItems.size())) {
    // The toolkit may have checked the item already: show the real state.
    Changed(TChange::ItemIndex);
    return;
  }
  // The index is stored and shown before Click, so OnClick reads the new ItemIndex.
  FItemIndex = index;
  Changed(TChange::ItemIndex);
  Click();
}

std::unique_ptr<TControlPeer> TRadioGroup::MakePeer(TPeerFactory& backend) { return backend.CreatePeerFor(*this); }

namespace {

// The items before the index into them.
const TPublishedClass kPublished = Publish<TRadioGroup>("TRadioGroup", "TWinControl", [] {
  return TPropertyList{CaptionProperty(),
                       {"Items.Strings",
                        [](TComponent& t, const TFormValue& v, const TReadRoot&) {
                          Need(v, TFormValue::StringList);
                          As<TRadioGroup>(t).SetItems(v.Items);
                        }},
                       {"ItemIndex",
                        [](TComponent& t, const TFormValue& v, const TReadRoot&) {
                          auto& group = As<TRadioGroup>(t);
                          // The bounds come from the items already read: with three items the
                          // range is -1 to 2, and with none it is -1 only.
                          group.SetItemIndex(AsInt(v, -1, static_cast<long long>(group.Items().size()) - 1));
                        }},
                       {"OnClick", EventProp(&TRadioGroup::OnClick, "a sender alone")}};
});

}  // namespace

}  // namespace vcl
