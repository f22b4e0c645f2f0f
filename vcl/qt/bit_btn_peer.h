#pragma once

#include "vcl/bit_btn.h"
#include "vcl/qt/peer.h"

namespace vcl::qt {

// A push button with its stock picture, normal and greyed. Enter presses it
// while it has the focus; its caption's "&" letter is its accelerator.
class TQtBitBtnPeer : public TQtPeerOf<> {
 public:
  TQtBitBtnPeer(TQtBackend& backend, TBitBtn& control);

 protected:
  void Sync(TChange what) override;
  void SyncText() override;

 private:
  TBitBtn& Button() const { return static_cast<TBitBtn&>(Control()); }
  void ShowKind();
};

}  // namespace vcl::qt
