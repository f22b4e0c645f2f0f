#include "vcl/qt/up_down_widget.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QToolButton>

#include "vcl/qt/qt_backend.h"

namespace vcl::qt {

TUpDownWidget::TUpDownWidget(QWidget* parent)
    : QWidget(parent), FUp(new QToolButton(this)), FDown(new QToolButton(this)) {  // children of this widget
  setFocusPolicy(Qt::TabFocus);
  for (QToolButton* b : {FUp, FDown}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(true);  // holding an arrow repeats single steps
  }
  FUp->setArrowType(Qt::UpArrow);
  FDown->setArrowType(Qt::DownArrow);
  FUp->setObjectName(QStringLiteral("up"));
  FDown->setObjectName(QStringLiteral("down"));
  // A step comes on the press itself and on each repeat, as with the
  // native control; the release adds nothing.
  connect(FUp, &QToolButton::pressed, this, [this] { Step(btNext); });
  connect(FDown, &QToolButton::pressed, this, [this] { Step(btPrev); });
}

void TUpDownWidget::SetRange(int min, int max) {
  FMin = min;
  FMax = max;
}

void TUpDownWidget::Step(TUDBtnType button) {
  const int lo = std::min(FMin, FMax), hi = std::max(FMin, FMax);
  // With Min above Max the arrows still point the same way on screen.
  const int delta = (button == btNext) == (FMin <= FMax) ? FIncrement : -FIncrement;
  int next = FPosition + delta;
  if (next > hi) {
    if (!FWrap) return;
    next = lo;
  } else if (next < lo) {
    if (!FWrap) return;
    next = hi;
  }
  if (next == FPosition) return;
  FPosition = next;
  if (OnStep) OnStep(button);
  QAccessibleValueChangeEvent changed(this, FPosition);
  QAccessible::updateAccessibility(&changed);
}

QWidget* TUpDownWidget::Neighbour() const {
  if (!parentWidget()) return nullptr;
  const QRect me = geometry();
  for (QWidget* sibling : parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (sibling == this || !sibling->inherits("QLineEdit")) continue;
    const QRect box = sibling->geometry();
    const bool meets = box.right() + 1 >= me.left() - 2 && box.right() <= me.left() + 2;
    const bool level = box.top() < me.bottom() && me.top() < box.bottom();
    if (meets && level) return sibling;
  }
  return nullptr;
}

void TUpDownWidget::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
    if (event->key() == Qt::Key_Up) return Step(btNext);
    if (event->key() == Qt::Key_Down) return Step(btPrev);
  }
  QWidget::keyPressEvent(event);
}

void TUpDownWidget::resizeEvent(QResizeEvent*) {
  const int upHeight = height() / 2;
  FUp->setGeometry(0, 0, width(), upHeight);
  FDown->setGeometry(0, upHeight, width(), height() - upHeight);
}

void TUpDownWidget::paintEvent(QPaintEvent*) {
  if (!hasFocus()) return;
  QPainter painter(this);
  QStyleOptionFocusRect option;
  option.initFrom(this);
  option.rect = rect();
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

TQtUpDownPeer::TQtUpDownPeer(TQtBackend& backend, TUpDown& control)
    : TQtPeerOf(backend, control, new TUpDownWidget(ParentWidget(control))) {  // owned by this peer
  Arrows()->OnStep = [this](TUDBtnType button) { Backend().Deliver([this, button] { UpDown().Click(button); }); };
  SyncAll();
  Sync(TChange::Range);
  Sync(TChange::Position);
}

std::int16_t TQtUpDownPeer::Position() const { return static_cast<std::int16_t>(Arrows()->Position()); }

void TQtUpDownPeer::Sync(TChange what) {
  if (!Widget()) return;
  switch (what) {
    case TChange::Range:
      Arrows()->SetRange(UpDown().Min(), UpDown().Max());
      Arrows()->SetWrap(UpDown().Wrap());
      Arrows()->SetIncrement(UpDown().Increment());
      break;
    case TChange::Position:
      // Read from the model before this peer existed, hence not Position().
      Arrows()->SetPosition(UpDown().StoredPosition());
      break;
    default:
      TQtPeerOf::Sync(what);
  }
}

}  // namespace vcl::qt
