#pragma once

#include "vcl/win_control.h"

namespace vcl {

// A one-line text box. In this library it only ever displays: the user
// cannot type into it, and while disabled it takes no focus.
class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* AOwner) : TWinControl(AOwner) { SetColor(clWindow); }
  TAccessibleRole AccessibleRole() const override { return TAccessibleRole::DisplayBox; }
  // Named by the caption that names it; its value is its text.
  void DescribeAccessible(TAccessibleInfo& info) const override;

 protected:
  std::unique_ptr<TControlPeer> MakePeer(TPeerFactory& backend) override;
};

}  // namespace vcl
