#pragma once

#include <string>
#include <vector>

#include "vcl/win_control.h"

namespace vcl {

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
