// The simple controls: each only hands itself to the backend for a peer.

#include "vcl/backend.h"
#include "vcl/edit.h"
#include "vcl/group_box.h"
#include "vcl/label.h"
#include "vcl/panel.h"
#include "vcl/static_text.h"

namespace vcl {

std::unique_ptr<TControlPeer> TPanel::MakePeer(TBackend& backend) { return backend.CreatePeer(*this); }
std::unique_ptr<TControlPeer> TGroupBox::MakePeer(TBackend& backend) { return backend.CreatePeer(*this); }
std::unique_ptr<TControlPeer> TLabel::MakePeer(TBackend& backend) { return backend.CreatePeer(*this); }
std::unique_ptr<TControlPeer> TStaticText::MakePeer(TBackend& backend) { return backend.CreatePeer(*this); }
std::unique_ptr<TControlPeer> TEdit::MakePeer(TBackend& backend) { return backend.CreatePeer(*this); }

}  // namespace vcl
