#pragma once

#include "vcl/bit_btn.h"
#include "vcl/web/web_peer.h"

namespace vcl::web {

// The page's own push button with the kind's picture, normal or greyed, and
// its caption with the accelerator's letter underlined.
class TWebBitBtnPeer : public TWebPeerOf<> {
 public:
  TWebBitBtnPeer(TWebBackend& backend, TBitBtn& control);

 protected:
  void Sync(TChange what) override;
  void SyncText() override;
  void SyncEnabled() override;

 private:
  TBitBtn& Button() const { return static_cast<TBitBtn&>(Control()); }
  void SyncGlyph();

  val FGlyph;
  val FCaption;
};

}  // namespace vcl::web
