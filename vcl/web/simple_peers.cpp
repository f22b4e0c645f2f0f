#include "vcl/web/simple_peers.h"

#include "vcl/accelerator.h"
#include "vcl/form.h"
#include "vcl/up_down.h"
#include "vcl/web/accessibility.h"

namespace vcl::web {

TWebPanelPeer::TWebPanelPeer(TWebBackend& backend, TPanel& control)
    : TPeerOf(backend, control, CreateIn(backend, control, "div", "vcl-panel")) {
  SyncAll();
}

TWebGroupBoxPeer::TWebGroupBoxPeer(TWebBackend& backend, TGroupBox& control)
    : TPeerOf(backend, control, CreateIn(backend, control, "fieldset", "vcl-groupbox")),
      FLegend(CreateElement("legend", "vcl-legend")) {
  Element().call<void>("appendChild", FLegend);
  SyncAll();
}

void TWebGroupBoxPeer::SyncText() { FLegend.set("textContent", Control().Caption()); }

TWebLabelPeer::TWebLabelPeer(TWebBackend& backend, TControl& control)
    : TPeerOf(backend, control, CreateIn(backend, control, "label", "vcl-label")) {
  SyncAll();
}

void TWebLabelPeer::SyncFocusControl() {
  // What the caption names, and what is named after that, follow.
  if (TForm* form = GetParentForm(Control()))
    ApplyAccessibleInfoBelow(*form);
  else
    ApplyAccessibleInfo(*this);
}

// Shown as the core reads it: without its "&" marks.
void TWebLabelPeer::SyncText() { Element().set("textContent", ParseCaption(Control().Caption()).Text); }

TWebEditPeer::TWebEditPeer(TWebBackend& backend, TEdit& control)
    : TPeerOf(backend, control, CreateIn(backend, control, "input", "vcl-edit")) {
  val input = Element();
  input.set("type", "text");
  input.set("readOnly", true);
  input.set("tabIndex", -1);
  SetAttribute(input, "autocomplete", "off");
  SyncAll();
}

void TWebEditPeer::SyncText() {
  Element().set("value", Control().Text());
  // The arrow pair that shows its value in this box reads it from here.
  if (TUpDown* arrows = ArrowsReading(static_cast<TEdit&>(Control())))
    if (TWebPeer* peer = Of(*arrows)) peer->AccessibilityChanged();
}

}  // namespace vcl::web
