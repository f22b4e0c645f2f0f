#pragma once

#include "vcl/win_control.h"

namespace vcl {

// A raised panel; it shows no caption.
class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* AOwner) : TWinControl(AOwner) {}
  // Named by the caption that names it, not by its own.
  void DescribeAccessible(TAccessibleInfo& info) const override { DescribeByCaption(info); }

 protected:
  std::unique_ptr<TControlPeer> MakePeer(TPeerFactory& backend) override;
};

}  // namespace vcl
