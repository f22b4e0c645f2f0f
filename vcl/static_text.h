#pragma once

#include "vcl/win_control.h"

namespace vcl {

// A windowed caption: it has a tab position but takes no focus, and it sizes
// itself to its text.
class TStaticText : public TWinControl {
 public:
  explicit TStaticText(TComponent* AOwner) : TWinControl(AOwner) { SetAutoSize(true); }
  TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Label; }

 protected:
  std::unique_ptr<TControlPeer> MakePeer(TPeerFactory& backend) override;
};

}  // namespace vcl
