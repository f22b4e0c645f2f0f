#pragma once

#include "vcl/control.h"

namespace vcl {

// A caption that takes no focus and sizes itself to its text.
class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* AOwner) : TControl(AOwner) { SetAutoSize(true); }
  TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Label; }

 protected:
  std::unique_ptr<TControlPeer> MakePeer(TPeerFactory& backend) override;
};

}  // namespace vcl
