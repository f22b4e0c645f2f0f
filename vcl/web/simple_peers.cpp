#include "vcl/web/simple_peers.h"

#include "vcl/up_down.h"
#include "vcl/win_control.h"

namespace vcl::web {

TWebPanelPeer::TWebPanelPeer(TWebBackend& backend, TPanel& control)
    : TWebPeerOf(backend, control, CreateElement("div", "vcl-panel")) {
  SyncAll();
}

TWebGroupBoxPeer::TWebGroupBoxPeer(TWebBackend& backend, TGroupBox& control)
    : TWebPeerOf(backend, control, CreateElement("fieldset", "vcl-groupbox")),
      FLegend(CreateElement("legend", "vcl-legend")) {
  Element().call<void>("appendChild", FLegend);
  SyncAll();
}

void TWebGroupBoxPeer::SyncText() { FLegend.set("textContent", Control().Caption()); }

TWebLabelPeer::TWebLabelPeer(TWebBackend& backend, TControl& control)
    : TWebPeerOf(backend, control, CreateElement("label", "vcl-label")) {
  SyncAll();
}

void TWebLabelPeer::Sync(TChange what) {
  if (what != TChange::FocusControl) return TWebPeerOf::Sync(what);
  // The caption names its control for assistive technology.
  TWinControl* named = Control().FocusControl();
  TWebPeer* peer = named ? TWebPeer::Of(*named) : nullptr;
  if (peer)
    Element().set("htmlFor", ElementId(*named));
  else
    RemoveAttribute(Element(), "for");
}

void TWebLabelPeer::SyncText() { Element().set("textContent", Control().Caption()); }

TWebEditPeer::TWebEditPeer(TWebBackend& backend, TEdit& control)
    : TWebPeerOf(backend, control, CreateElement("input", "vcl-edit")) {
  val input = Element();
  input.set("type", "text");
  input.set("readOnly", true);
  input.set("tabIndex", -1);
  SetAttribute(input, "autocomplete", "off");
  SyncAll();
}

void TWebEditPeer::SyncText() {
  Element().set("value", Control().Text());
  // An arrow pair that this box shows the value of reads its value from it.
  if (!Control().Parent()) return;
  const TWinControl& parent = *Control().Parent();
  for (int i = 0; i < parent.ControlCount(); ++i)
    if (auto* upDown = dynamic_cast<TUpDown*>(parent.Controls(i)); upDown && upDown->DisplayBox() == &Control())
      if (TWebPeer* peer = Of(*upDown)) peer->Changed(TChange::FocusControl);
}

}  // namespace vcl::web
