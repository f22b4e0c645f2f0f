#pragma once

#include "vcl/bit_btn.h"
#include "vcl/qt/peer.h"

namespace vcl::qt {

// A push button with its stock picture, normal and greyed. Enter presses it
// while it has the focus; its caption's "&" letter is its accelerator.
class TQtBitBtnPeer : public TPeerOf<TQtPeer> {
 public:
  TQtBitBtnPeer(TQtBackend& backend, TBitBtn& control);

 protected:
  void SyncText() override;
  void SyncKind() override { ShowKind(); }
  void SyncDefaultFrame() override { ShowKind(); }

 private:
  TBitBtn& Button() const { return static_cast<TBitBtn&>(Control()); }
  void ShowKind();
};

}  // namespace vcl::qt
