#pragma once

#include "vcl/edit.h"
#include "vcl/group_box.h"
#include "vcl/panel.h"
#include "vcl/web/peer.h"

namespace vcl::web {

// A raised panel: a plain box with a bevel drawn inside its edges, so that
// its children keep their places.
class TWebPanelPeer : public TPeerOf<TWebPeer> {
 public:
  TWebPanelPeer(TWebBackend& backend, TPanel& control);
};

// A framed box with its caption as the legend: the page's own group.
class TWebGroupBoxPeer : public TPeerOf<TWebPeer> {
 public:
  TWebGroupBoxPeer(TWebBackend& backend, TGroupBox& control);

 protected:
  void SyncText() override;

 private:
  val FLegend;
};

// A caption (label or static text): the page's own label, which names the
// box the caption is for.
class TWebLabelPeer : public TPeerOf<TWebPeer> {
 public:
  TWebLabelPeer(TWebBackend& backend, TControl& control);

 protected:
  void SyncFocusControl() override;
  void SyncText() override;
};

// A display box: a text box that the user cannot type into; disabled, it is
// greyed and takes no focus.
class TWebEditPeer : public TPeerOf<TWebPeer> {
 public:
  TWebEditPeer(TWebBackend& backend, TEdit& control);

 protected:
  void SyncText() override;
  // A box is never a tab stop.
  void SyncTabStop() override {}
};

}  // namespace vcl::web
