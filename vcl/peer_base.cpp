#include "vcl/peer_base.h"

#include "vcl/win_control.h"

namespace vcl {

void TPeerBase::Sync(TChange what) {
  if (!HasNative()) return;
  const auto* win = dynamic_cast<const TWinControl*>(&FControl);
  // A window is shown and hidden by Show and Hide only, and is no tab stop.
  const bool window = win && win->IsTopLevel();
  switch (what) {
    case TChange::Bounds:
      SyncBounds();
      FitToText();
      break;
    case TChange::Text:
      SyncText();
      FitToText();
      break;
    case TChange::Font:
      SyncFont();
      FitToText();
      break;
    case TChange::Enabled:
      // The core has already taken the focus off a control it disables.
      SyncEnabled();
      break;
    case TChange::Visible:
      if (!window) SyncVisible();
      break;
    case TChange::TabStop:
      if (!window) SyncTabStop();
      break;
    case TChange::Color:
      SyncColor();
      break;
    case TChange::FocusControl:
      SyncFocusControl();
      break;
    case TChange::Position:
      SyncPosition();
      break;
    case TChange::Range:
      SyncRange();
      break;
    case TChange::Items:
      SyncItems();
      break;
    case TChange::ItemIndex:
      SyncItemIndex();
      break;
    case TChange::Kind:
      SyncKind();
      break;
    case TChange::DefaultFrame:
      SyncDefaultFrame();
      break;
    case TChange::ActiveControl:
      SyncActiveControl();
      break;
    case TChange::Default:
      break;  // the form answers it by moving the default frame (DefaultFrame)
  }
}

void TPeerBase::SyncAll() {
  FSyncingAll = true;
  for (TChange what : kInitialChanges) Sync(what);
  FSyncingAll = false;
  if (HasNative() && FControl.AutoSize()) ApplyAutoSize();
}

void TPeerBase::FitToText() {
  if (FControl.AutoSize() && !FSyncingAll) ApplyAutoSize();
}

}  // namespace vcl
