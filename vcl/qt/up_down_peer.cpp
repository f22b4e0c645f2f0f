#include "vcl/qt/up_down_peer.h"

#include <QAccessible>
#include <QFocusFrame>
#include <QToolButton>

#include "vcl/qt/backend.h"

namespace vcl::qt {

TUpDownWidget::TUpDownWidget(QWidget* parent)
    : QWidget(parent), FUp(new QToolButton(this)), FDown(new QToolButton(this)) {  // children of this widget
  setFocusPolicy(Qt::TabFocus);  // a click on an arrow leaves the focus where it is
  for (QToolButton* b : {FUp, FDown}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(true);  // holding an arrow repeats single steps
  }
  FUp->setArrowType(Qt::UpArrow);
  FDown->setArrowType(Qt::DownArrow);
  FUp->setObjectName(QStringLiteral("up"));
  FDown->setObjectName(QStringLiteral("down"));
  // Named in German like the window's other platform parts (its stock
  // buttons and group titles).
  FUp->setAccessibleName(QStringLiteral("Nach oben"));
  FDown->setAccessibleName(QStringLiteral("Nach unten"));
  // A step comes on the press itself and on each repeat, as with the
  // native control; the release adds nothing.
  connect(FUp, &QToolButton::pressed, this, [this] {
    if (OnArrow) OnArrow(btNext);
  });
  connect(FDown, &QToolButton::pressed, this, [this] {
    if (OnArrow) OnArrow(btPrev);
  });
}

TUpDownWidget::~TUpDownWidget() { delete FFocusFrame.data(); }

void TUpDownWidget::SetRange(int min, int max) {
  FMin = min;
  FMax = max;
}

void TUpDownWidget::Release() {
  for (QToolButton* b : {FUp, FDown})
    if (b->isDown()) b->setDown(false);  // also stops the repeat
}

void TUpDownWidget::resizeEvent(QResizeEvent*) {
  const int upHeight = height() / 2;
  FUp->setGeometry(0, 0, width(), upHeight);
  FDown->setGeometry(0, upHeight, width(), height() - upHeight);
}

// The arrows fill the whole control, so a focus rectangle of its own would
// lie under them. Qt's focus frame rings the control from outside, in the
// text colour, and stays out of the accessibility tree.
void TUpDownWidget::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (!FFocusFrame && parentWidget()) FFocusFrame = new QFocusFrame(parentWidget());  // owned by the parent widget
  if (FFocusFrame) FFocusFrame->setWidget(this);
}

void TUpDownWidget::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  if (FFocusFrame) FFocusFrame->setWidget(nullptr);
}

TQtUpDownPeer::TQtUpDownPeer(TQtBackend& backend, TUpDown& control)
    : TPeerOf(backend, control, new TUpDownWidget(ParentWidget(control))) {  // owned by this peer
  Arrows()->Describe = [this] { return AccessibleInfo(UpDown()); };
  Arrows()->OnArrow = [this](TUDBtnType button) {
    Backend().Deliver([this, button] { UpDown().ArrowPressed(button); });
  };
  Arrows()->OnValueRequested = [this](int value) {
    bool taken = false;
    Backend().Deliver([this, value, &taken] { taken = UpDown().ValueRequested(value); });
    return taken;
  };
  SyncAll();
  Sync(TChange::Range);
  Sync(TChange::Position);
}

std::int16_t TQtUpDownPeer::Position() const { return static_cast<std::int16_t>(Arrows()->Position()); }

void TQtUpDownPeer::SyncRange() { Arrows()->SetRange(UpDown().Min(), UpDown().Max()); }

void TQtUpDownPeer::SyncPosition() {
  // Read from the model, not from the widget, which is what follows.
  const bool changed = Arrows()->Position() != UpDown().StoredPosition();
  Arrows()->SetPosition(UpDown().StoredPosition());
  if (changed) {
    QAccessibleValueChangeEvent event(Arrows(), Arrows()->Position());
    QAccessible::updateAccessibility(&event);
  }
}

}  // namespace vcl::qt
