#pragma once

#include "vcl/bit_btn.h"
#include "vcl/web/peer.h"

namespace vcl::web {

// The page's own push button with the kind's picture, normal or greyed, its
// caption with the marked character underlined, and the default frame where
// the form puts it.
class TWebBitBtnPeer : public TPeerOf<TWebPeer> {
 public:
  TWebBitBtnPeer(TWebBackend& backend, TBitBtn& control);

 protected:
  void SyncText() override;
  void SyncEnabled() override;
  void SyncKind() override { SyncGlyph(); }
  void SyncDefaultFrame() override;

 private:
  TBitBtn& Button() const { return static_cast<TBitBtn&>(Control()); }
  void SyncGlyph();

  val FGlyph;
  val FCaption;
};

}  // namespace vcl::web
