#include "vcl/qt/peer.h"

#include "vcl/qt/contrast.h"
#include "vcl/qt/fonts.h"
#include "vcl/win_control.h"

namespace vcl::qt {

TQtPeer::TQtPeer(TQtBackend& backend, TControl& control, QWidget* widget)
    : FBackend(backend), FControl(control), FWidget(widget) {
  FWidget->setObjectName(QString::fromStdString(control.Name()));
}

TQtPeer::~TQtPeer() {
  // A widget can already be gone with its parent's; QPointer knows.
  delete FWidget.data();
}

QList<QWidget*> TQtPeer::FocusWidgets() const {
  auto* win = dynamic_cast<TWinControl*>(&FControl);
  if (FWidget && win && win->CanFocus()) return {FWidget.data()};
  return {};
}

QWidget* TQtPeer::FocusTarget() const {
  const QList<QWidget*> widgets = FocusWidgets();
  return widgets.isEmpty() ? nullptr : widgets.front();
}

QWidget* TQtPeer::ParentWidget(const TControl& control) {
  TQtPeer* parent = control.Parent() ? Of(*control.Parent()) : nullptr;
  return parent ? parent->Container() : nullptr;
}

TQtPeer* TQtPeer::Of(const TControl& control) { return dynamic_cast<TQtPeer*>(control.Peer()); }

void TQtPeer::SyncAll() {
  for (TChange what : kInitialChanges) Sync(what);
}

void TQtPeer::Sync(TChange what) {
  if (!FWidget) return;
  switch (what) {
    case TChange::Bounds:
      FWidget->setGeometry(FControl.Left(), FControl.Top(), FControl.Width(), FControl.Height());
      if (FControl.AutoSize()) ApplyAutoSize();
      break;
    case TChange::Enabled:
      // The core has already taken the focus off a control it disables.
      FWidget->setEnabled(FControl.Enabled());
      break;
    case TChange::Visible:
      FWidget->setVisible(FControl.Visible());
      break;
    case TChange::Font: {
      FWidget->setFont(ToQFont(FControl.Font()));
      // A system colour leaves the style's palette alone. A fixed one is
      // drawn as near to itself as keeps it legible on the palette's
      // background, which a dark desktop theme makes dark; greyed text
      // keeps the palette's own grey.
      if (auto color = ToQColor(FControl.Font().Color())) {
        QPalette palette = FWidget->palette();
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
          palette.setColor(group, QPalette::WindowText, Legible(*color, palette.color(group, QPalette::Window)));
          palette.setColor(group, QPalette::Text, Legible(*color, palette.color(group, QPalette::Base)));
          palette.setColor(group, QPalette::ButtonText, Legible(*color, palette.color(group, QPalette::Button)));
        }
        FWidget->setPalette(palette);
      }
      if (FControl.AutoSize()) ApplyAutoSize();
      break;
    }
    case TChange::Text:
      SyncText();
      if (FControl.AutoSize()) ApplyAutoSize();
      break;
    default:
      break;
  }
}

}  // namespace vcl::qt
