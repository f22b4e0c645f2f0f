#include "vcl/qt/up_down_widget.h"

#include <QAccessible>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QToolButton>

#include "vcl/edit.h"
#include "vcl/qt/qt_backend.h"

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
  // A step comes on the press itself and on each repeat, as with the
  // native control; the release adds nothing.
  connect(FUp, &QToolButton::pressed, this, [this] {
    if (OnArrow) OnArrow(btNext);
  });
  connect(FDown, &QToolButton::pressed, this, [this] {
    if (OnArrow) OnArrow(btPrev);
  });
}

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
  Arrows()->OnArrow = [this](TUDBtnType button) {
    Backend().Deliver([this, button] { UpDown().ArrowPressed(button); });
  };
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
      break;
    case TChange::Position: {
      // Read from the model, not from the widget, which is what follows.
      const bool changed = Arrows()->Position() != UpDown().StoredPosition();
      Arrows()->SetPosition(UpDown().StoredPosition());
      if (changed) {
        QAccessibleValueChangeEvent event(Arrows(), Arrows()->Position());
        QAccessible::updateAccessibility(&event);
      }
      break;
    }
    case TChange::FocusControl: {
      TEdit* box = UpDown().DisplayBox();
      TQtPeer* boxPeer = box ? TQtPeer::Of(*box) : nullptr;
      Arrows()->SetDisplayBox(boxPeer ? boxPeer->Widget() : nullptr);
      break;
    }
    default:
      TQtPeerOf::Sync(what);
  }
}

}  // namespace vcl::qt
