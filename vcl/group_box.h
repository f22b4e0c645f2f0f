#pragma once

#include "vcl/win_control.h"

namespace vcl {

// A framed box with a caption on its top edge.
class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TComponent* AOwner) : TWinControl(AOwner) {}
  TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Grouping; }

 protected:
  std::unique_ptr<TControlPeer> MakePeer(TPeerFactory& backend) override;
};

}  // namespace vcl
