/*
 * Registers TGroupBox under TWinControl with Caption as its only own property, and asks the
 * backend for its peer.
 */
#include "vcl/group_box.h"

#include "vcl/published.h"

namespace vcl {

namespace {

const TPublishedClass kPublished =
    Publish<TGroupBox>("TGroupBox", "TWinControl", [] { return TPropertyList{CaptionProperty()}; });

}  // namespace

std::unique_ptr<TControlPeer> TGroupBox::MakePeer(TPeerFactory& backend) { return backend.CreatePeerFor(*this); }

}  // namespace vcl
