#include "vcl/qt/bit_btn_peer.h"

#include <QIcon>
#include <QPushButton>
#include <QShortcutEvent>

#include "vcl/qt/qt_backend.h"

namespace vcl::qt {

namespace {

// A button whose accelerator presses it at once, leaving the focus where it
// is, as native dialogs do. Qt's own way flashes the button for a tenth of a
// second first, and a key typed meanwhile would find OK not yet re-armed.
class TBitBtnWidget : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(e)->isAmbiguous()) {
      click();
      return true;
    }
    return QPushButton::event(e);
  }
};

QIcon StockIcon(TBitBtnKind kind) {
  const char* name = kind == bkOK ? "ok" : kind == bkRetry ? "retry" : kind == bkClose ? "close" : nullptr;
  if (!name) return {};
  const QString base = QStringLiteral(":/vcl/glyphs/") + QLatin1String(name);
  QIcon icon;
  icon.addPixmap(QPixmap(base + QStringLiteral(".xpm")), QIcon::Normal);
  icon.addPixmap(QPixmap(base + QStringLiteral("_disabled.xpm")), QIcon::Disabled);
  return icon;
}

}  // namespace

TQtBitBtnPeer::TQtBitBtnPeer(TQtBackend& backend, TBitBtn& control)
    : TQtPeerOf(backend, control, new TBitBtnWidget(ParentWidget(control))) {  // owned by this peer
  auto* button = static_cast<QPushButton*>(Widget());
  // Outside a dialog Qt's buttons ignore Enter unless told otherwise.
  button->setAutoDefault(true);
  button->setIconSize(QSize(18, 18));
  QObject::connect(button, &QPushButton::clicked, button, [this] { Backend().Deliver([this] { Button().Click(); }); });
  ShowKind();
  SyncAll();
}

void TQtBitBtnPeer::Sync(TChange what) {
  if (!Widget()) return;
  switch (what) {
    case TChange::Kind:
    case TChange::Default:
      ShowKind();
      break;
    default:
      TQtPeerOf::Sync(what);
  }
}

void TQtBitBtnPeer::SyncText() {
  static_cast<QPushButton*>(Widget())->setText(QString::fromStdString(Button().Caption()));
}

void TQtBitBtnPeer::ShowKind() {
  auto* button = static_cast<QPushButton*>(Widget());
  button->setIcon(StockIcon(Button().Kind()));
  button->setDefault(Button().Default());
}

}  // namespace vcl::qt
