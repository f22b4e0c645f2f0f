/*
 * Registers TPanel under TWinControl with no properties of its own, and asks the backend for its
 * peer.
 */
#include "vcl/panel.h"

#include "vcl/published.h"

namespace vcl {

namespace {

const TPublishedClass kPublished = Publish<TPanel>("TPanel", "TWinControl", [] { return TPropertyList{}; });

}  // namespace

std::unique_ptr<TControlPeer> TPanel::MakePeer(TPeerFactory& backend) { return backend.CreatePeerFor(*this); }

}  // namespace vcl
