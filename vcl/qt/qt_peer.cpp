#include "vcl/qt/qt_peer.h"

#include <QApplication>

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
  if (FWidget && FWidget->focusPolicy() != Qt::NoFocus) return {FWidget.data()};
  return {};
}

QWidget* TQtPeer::ParentWidget(const TControl& control) {
  TQtPeer* parent = control.Parent() ? Of(*control.Parent()) : nullptr;
  return parent ? parent->Container() : nullptr;
}

TQtPeer* TQtPeer::Of(const TControl& control) { return dynamic_cast<TQtPeer*>(control.Peer()); }

void TQtPeer::SyncAll() {
  for (TChange what : {TChange::Font, TChange::Color, TChange::Text, TChange::Enabled, TChange::Bounds,
                       TChange::Visible})
    Sync(what);
}

void TQtPeer::Sync(TChange what) {
  if (!FWidget) return;
  switch (what) {
    case TChange::Bounds:
      FWidget->setGeometry(FControl.Left(), FControl.Top(), FControl.Width(), FControl.Height());
      if (FControl.AutoSize()) ApplyAutoSize();
      break;
    case TChange::Enabled:
      // A control disabled while it has the focus leaves the focus with
      // nobody, as native dialogs do; Qt would hand it to the next control,
      // and an Enter meant for the disabled one would press that instead.
      if (!FControl.Enabled() && (FWidget->hasFocus() || FWidget->isAncestorOf(QApplication::focusWidget())))
        FWidget->window()->setFocus(Qt::OtherFocusReason);
      FWidget->setEnabled(FControl.Enabled());
      break;
    case TChange::Visible:
      FWidget->setVisible(FControl.Visible());
      break;
    case TChange::Font: {
      FWidget->setFont(ToQFont(FControl.Font()));
      // A system colour leaves the style's palette alone.
      if (auto color = ToQColor(FControl.Font().Color())) {
        QPalette palette = FWidget->palette();
        palette.setColor(QPalette::WindowText, *color);
        palette.setColor(QPalette::Text, *color);
        palette.setColor(QPalette::ButtonText, *color);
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
