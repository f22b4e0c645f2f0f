#pragma once

#include <string>
#include <vector>

#include "vcl/geometry.h"
#include "vcl/win_control.h"

namespace vcl {

// Where the items of a radio group `width` x `height` pixels large sit in
// it, in its own pixels: one column below the caption (its font's text is
// `captionHeight` high), the rows sharing the rest of the height evenly,
// 8 pixels in from either side and 4 clear of the bottom, at `dpi` (96 is
// the designed scale). Each backend puts item i in rectangle i and draws
// it in the middle of its row.
std::vector<TRect> RadioItemRects(int width, int height, int count, int captionHeight, int dpi = 96);

// A captioned box of radio items in one column. OnClick comes when the user
// selects the item that was not selected, with ItemIndex already new.
class TRadioGroup : public TWinControl {
 public:
  explicit TRadioGroup(TComponent* AOwner) : TWinControl(AOwner) { SetTabStop(true); }

  const std::vector<std::string>& Items() const { return FItems; }
  void SetItems(const std::vector<std::string>& value);
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int value);

  // Raw input from the backend: the user picked item `index` (by mouse,
  // keyboard or assistive technology). Raises OnClick if that changed the
  // selection.
  void UserSelected(int index);

  bool CanFocus() const override { return !FItems.empty(); }
  TAccessibleRole AccessibleRole() const override { return TAccessibleRole::RadioGroup; }

 protected:
  std::unique_ptr<TControlPeer> MakePeer(TPeerFactory& backend) override;

 private:
  std::vector<std::string> FItems;
  int FItemIndex = -1;
};

}  // namespace vcl
