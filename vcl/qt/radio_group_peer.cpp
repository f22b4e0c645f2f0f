#include "vcl/qt/radio_group_peer.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QSignalBlocker>

#include "vcl/qt/backend.h"

namespace vcl::qt {

TQtRadioGroupPeer::TQtRadioGroupPeer(TQtBackend& backend, TRadioGroup& control)
    : TPeerOf(backend, control, new QGroupBox(ParentWidget(control))) {  // owned by this peer
  RebuildItems();
  SyncAll();
}

QWidget* TQtRadioGroupPeer::FocusTarget() const {
  const int index = Group().ItemIndex();
  if (index >= 0 && index < FButtons.size()) return FButtons[index];
  return FButtons.isEmpty() ? nullptr : FButtons.front();
}

QList<QWidget*> TQtRadioGroupPeer::FocusWidgets() const {
  QList<QWidget*> out;
  for (QRadioButton* b : FButtons) out += b;
  return out;
}

void TQtRadioGroupPeer::SyncBounds() {
  TPeerOf::SyncBounds();
  PlaceItems();
}

void TQtRadioGroupPeer::SyncFont() {
  TPeerOf::SyncFont();
  PlaceItems();
}

void TQtRadioGroupPeer::SyncText() {
  const QString title = QString::fromStdString(Group().Caption());
  static_cast<QGroupBox*>(Widget())->setTitle(title);
  // Left unnamed, Qt would name a box inside another box by the outer title.
  Widget()->setAccessibleName(title);
}

void TQtRadioGroupPeer::RebuildItems() {
  // The old buttons may be in the middle of their own signal (the click
  // that led here): they go once control returns to the event loop.
  for (QRadioButton* old : FButtons) {
    old->hide();
    old->disconnect();
    old->deleteLater();
  }
  FButtons.clear();
  const auto& items = Group().Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(QString::fromStdString(items[i]), Widget());  // owned by the group box
    const int index = static_cast<int>(i);
    // Every road by which the user checks an item ends in toggled: the
    // mouse, Space, arrow keys, mnemonics, and assistive technology's
    // Toggle action, which checks the button without any click. The peer's
    // own setChecked blocks the signal, so only the user's choice arrives.
    QObject::connect(button, &QRadioButton::toggled, button, [this, index](bool checked) {
      if (checked) Backend().Deliver([this, index] { Group().UserSelected(index); });
    });
    button->show();
    FButtons += button;
  }
  PlaceItems();
  ShowItemIndex();
}

void TQtRadioGroupPeer::PlaceItems() {
  // Where the core puts them, below the caption as the style draws it
  // (the box's contents begin under it).
  QWidget* box = Widget();
  const std::vector<TRect> rects =
      RadioItemRects(box->width(), box->height(), static_cast<int>(FButtons.size()), box->contentsRect().top());
  for (qsizetype i = 0; i < FButtons.size(); ++i) {
    const TRect& at = rects[static_cast<std::size_t>(i)];
    FButtons[i]->setGeometry(at.Left, at.Top, at.Width, at.Height);
  }
}

void TQtRadioGroupPeer::ShowItemIndex() {
  const int index = Group().ItemIndex();
  for (qsizetype i = 0; i < FButtons.size(); ++i) {
    const QSignalBlocker quiet(FButtons[i]);
    // Unchecking one of an exclusive set needs exclusivity lifted for a moment.
    FButtons[i]->setAutoExclusive(false);
    FButtons[i]->setChecked(i == index);
    FButtons[i]->setAutoExclusive(true);
  }
}

}  // namespace vcl::qt
