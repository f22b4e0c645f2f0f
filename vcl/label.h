#pragma once

#include "vcl/control.h"

namespace vcl {

// A caption that takes no focus and sizes itself to its text.
class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* AOwner) : TControl(AOwner) { SetAutoSize(true); }

 protected:
  std::unique_ptr<TControlPeer> MakePeer(TPeerFactory& backend) override;
};

}  // namespace vcl
