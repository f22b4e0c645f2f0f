// The simple controls: each only hands itself to the backend for a peer.

#include "vcl/control_peer.h"
#include "vcl/edit.h"
#include "vcl/group_box.h"
#include "vcl/label.h"
#include "vcl/panel.h"
#include "vcl/static_text.h"

namespace vcl {

std::unique_ptr<TControlPeer> TPanel::MakePeer(TPeerFactory& backend) { return backend.CreatePeerFor(*this); }
std::unique_ptr<TControlPeer> TGroupBox::MakePeer(TPeerFactory& backend) { return backend.CreatePeerFor(*this); }
std::unique_ptr<TControlPeer> TLabel::MakePeer(TPeerFactory& backend) { return backend.CreatePeerFor(*this); }
std::unique_ptr<TControlPeer> TStaticText::MakePeer(TPeerFactory& backend) { return backend.CreatePeerFor(*this); }
std::unique_ptr<TControlPeer> TEdit::MakePeer(TPeerFactory& backend) { return backend.CreatePeerFor(*this); }

}  // namespace vcl
