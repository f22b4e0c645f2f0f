#include "vcl/label.h"

#include "vcl/published.h"
#include "vcl/win_control.h"

namespace vcl {

namespace {

const TPublishedClass kPublished = Publish<TLabel>(
    "TLabel", "TControl", {CaptionProperty(), {"AutoSize", BoolProp(&TControl::SetAutoSize)}, FocusControlProperty()});

}  // namespace

void TLabel::DescribeAccessible(TAccessibleInfo& info) const {
  TControl::DescribeAccessible(info);
  info.Labels = FocusControl();
}

std::unique_ptr<TControlPeer> TLabel::MakePeer(TPeerFactory& backend) { return backend.CreatePeerFor(*this); }

}  // namespace vcl
