/*
 * Registers TLabel under TControl with Caption, AutoSize and FocusControl, set in that order, and
 * asks the backend for its peer.
 */
#include "vcl/label.h"

#include "vcl/published.h"

namespace vcl {

namespace {

const TPublishedClass kPublished = Publish<TLabel>("TLabel", "TControl", [] {
  return TPropertyList{CaptionProperty(), {"AutoSize", BoolProp(&TControl::SetAutoSize)}, FocusControlProperty()};
});

}  // namespace

std::unique_ptr<TControlPeer> TLabel::MakePeer(TPeerFactory& backend) { return backend.CreatePeerFor(*this); }

}  // namespace vcl
