#include "vcl/qt/bit_btn_peer.h"

#include <QIcon>
#include <QPushButton>
#include <QShortcutEvent>
#include <functional>
#include <utility>

#include "vcl/accelerator.h"
#include "vcl/form.h"
#include "vcl/qt/backend.h"

namespace vcl::qt {

namespace {

// A button whose accelerator, which Qt finds by the caption's "&" letter,
// goes to the form as the key it is: the form decides what it presses.
// (Qt's own way would flash the button for a tenth of a second first.)
class TBitBtnWidget : public QPushButton {
 public:
  TBitBtnWidget(QWidget* parent, std::function<void(int)> onAccelerator)
      : QPushButton(parent), FOnAccelerator(std::move(onAccelerator)) {}

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::Shortcut) {
      const QKeySequence keys = static_cast<QShortcutEvent*>(e)->key();
      if (!keys.isEmpty()) FOnAccelerator(keys[0].key());
      return true;
    }
    return QPushButton::event(e);
  }

 private:
  std::function<void(int)> FOnAccelerator;
};

// The picture at each of the core's sizes (kStockGlyphSizes, rendered by
// the build), normal and greyed, as the Windows program has them: Qt paints
// the one nearest the screen's scale, so that no scale stretches the 18 px
// grid (at 150 % Qt would enlarge the 18 px one by half). Added by hand,
// since QIcon::addFile looks for the @2x file only if a screen is
// high-density when the icon is made, and a window may move to one later.
QIcon StockIcon(TBitBtnKind kind) {
  const char* name = StockGlyphName(kind);
  if (!name) return {};
  const QString base = QStringLiteral(":/vcl/glyphs/") + QLatin1String(name);
  QIcon icon;
  for (const auto& [suffix, mode] : {std::pair{"", QIcon::Normal}, std::pair{"_disabled", QIcon::Disabled}}) {
    for (int size : kStockGlyphSizes) {
      QPixmap picture(base + QLatin1String(suffix) + QStringLiteral("-%1.png").arg(size));
      picture.setDevicePixelRatio(qreal(size) / kStockGlyphSizes[0]);
      icon.addPixmap(picture, mode);
    }
  }
  return icon;
}

}  // namespace

TQtBitBtnPeer::TQtBitBtnPeer(TQtBackend& backend, TBitBtn& control)
    : TPeerOf(backend, control, new TBitBtnWidget(ParentWidget(control), [this](int key) {  // owned by this peer
                Backend().Deliver([this, key] {
                  if (TForm* form = GetParentForm(Button())) form->KeyDown(static_cast<TKey>(key), ssAlt);
                });
              })) {
  auto* button = static_cast<QPushButton*>(Widget());
  // Enter goes to the form, which presses the focused button itself.
  button->setAutoDefault(false);
  button->setIconSize(QSize(18, 18));
  QObject::connect(button, &QPushButton::clicked, button, [this] { Backend().Deliver([this] { Button().Press(); }); });
  ShowKind();
  SyncAll();
}

void TQtBitBtnPeer::SyncText() {
  // Qt underlines and binds the letter after "&": exactly the one the
  // form's rule presses.
  static_cast<QPushButton*>(Widget())->setText(QString::fromStdString(ParseCaption(Button().Caption()).WithMark()));
}

void TQtBitBtnPeer::ShowKind() {
  auto* button = static_cast<QPushButton*>(Widget());
  button->setIcon(StockIcon(Button().Kind()));
  button->setDefault(Button().DefaultFrame());
}

}  // namespace vcl::qt
