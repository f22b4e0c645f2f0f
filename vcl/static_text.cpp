/*
 * Publishes TStaticText's caption, AutoSize and focus-control properties under TWinControl, and
 * asks the backend's factory for its peer.
 */
#include "vcl/static_text.h"

#include "vcl/published.h"

namespace vcl {

namespace {

const TPublishedClass kPublished = Publish<TStaticText>("TStaticText", "TWinControl", [] {
  return TPropertyList{CaptionProperty(), {"AutoSize", BoolProp(&TControl::SetAutoSize)}, FocusControlProperty()};
});

}  // namespace

std::unique_ptr<TControlPeer> TStaticText::MakePeer(TPeerFactory& backend) { return backend.CreatePeerFor(*this); }

}  // namespace vcl
