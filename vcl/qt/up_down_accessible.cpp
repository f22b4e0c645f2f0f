/*
 * Presents a TUpDownWidget to assistive technology as a spin box with a value interface. Its name
 * and value borrow the display box's accessible text when that is non-empty, and otherwise the
 * value is the position. The increase and decrease actions and setCurrentValue call the widget's
 * OnArrow and OnValueRequested callbacks, so they take the same route as the user's presses. The
 * text methods expose the value string as one run.
 */
#include "vcl/qt/up_down_accessible.h"

#include <cmath>

#include "vcl/qt/up_down_widget.h"

namespace vcl::qt {

TUpDownAccessible::TUpDownAccessible(TUpDownWidget* widget) : QAccessibleWidget(widget, QAccessible::SpinBox) {}

TUpDownWidget* TUpDownAccessible::Arrows() const { return static_cast<TUpDownWidget*>(widget()); }

QString TUpDownAccessible::text(QAccessible::Text t) const {
  QWidget* box = Arrows()->DisplayBox();
  QAccessibleInterface* boxInfo = box ? QAccessible::queryAccessibleInterface(box) : nullptr;
  if (boxInfo && (t == QAccessible::Name || t == QAccessible::Value)) {
    const QString text = boxInfo->text(t);
    if (!text.isEmpty()) return text;
  }
  // With an empty display box and position 5, Value reads "5".
  if (t == QAccessible::Value) return QString::number(Arrows()->Position());
  return QAccessibleWidget::text(t);
}

void* TUpDownAccessible::interface_cast(QAccessible::InterfaceType t) {
  if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
  if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(t);
}

QStringList TUpDownAccessible::actionNames() const {
  QStringList names;
  // Actions are listed only while the widget is enabled; doAction checks again, since a client may
  // act on an older list.
  if (widget()->isEnabled()) names << increaseAction() << decreaseAction();
  return names + QAccessibleWidget::actionNames();
}

void TUpDownAccessible::doAction(const QString& actionName) {
  // One step, exactly as a press of that arrow.
  if (widget()->isEnabled() && Arrows()->OnArrow) {
    if (actionName == increaseAction()) return Arrows()->OnArrow(btNext);
    if (actionName == decreaseAction()) return Arrows()->OnArrow(btPrev);
  }
  // Other names, a disabled widget or a missing OnArrow fall through to the base class.
  QAccessibleWidget::doAction(actionName);
}

QStringList TUpDownAccessible::keyBindingsForAction(const QString& actionName) const {
  if (actionName == increaseAction()) return {QStringLiteral("Up")};
  if (actionName == decreaseAction()) return {QStringLiteral("Down")};
  return QAccessibleWidget::keyBindingsForAction(actionName);
}

QVariant TUpDownAccessible::currentValue() const { return Arrows()->Position(); }

void TUpDownAccessible::setCurrentValue(const QVariant& value) {
  bool number = false;
  const double wanted = value.toDouble(&number);
  // For example, 3.0 passes, while 2.5, NaN and 1e6 fail; the bound keeps the cast to int in
  // range. Range checking is left to OnValueRequested.
  const bool whole = number && std::isfinite(wanted) && wanted == std::trunc(wanted) && std::abs(wanted) < 1e6;
  const bool taken = whole && Arrows()->OnValueRequested && Arrows()->OnValueRequested(static_cast<int>(wanted));
  if (taken) return;  // each step has told its own value
  // On refusal, the unchanged position is announced so the client drops the value it asked for.
  QAccessibleValueChangeEvent event(Arrows(), Arrows()->Position());
  QAccessible::updateAccessibility(&event);
}

QVariant TUpDownAccessible::maximumValue() const { return Arrows()->Maximum(); }
QVariant TUpDownAccessible::minimumValue() const { return Arrows()->Minimum(); }
QVariant TUpDownAccessible::minimumStepSize() const { return 1; }

QString TUpDownAccessible::text(int startOffset, int endOffset) const {
  const QString letter = text(QAccessible::Value);
  // An endOffset of -1 or beyond the end means the end: for the value "12", offsets 1 to -1 give
  // "2".
  if (endOffset < 0 || endOffset > letter.size()) endOffset = static_cast<int>(letter.size());
  if (startOffset < 0 || startOffset > endOffset) return {};
  return letter.mid(startOffset, endOffset - startOffset);
}

int TUpDownAccessible::characterCount() const { return static_cast<int>(text(QAccessible::Value).size()); }

// Every character is reported at the whole control's rectangle.
QRect TUpDownAccessible::characterRect(int) const { return rect(); }

int TUpDownAccessible::offsetAtPoint(const QPoint& point) const { return rect().contains(point) ? 0 : -1; }

// One run without attributes spans the whole text.
QString TUpDownAccessible::attributes(int, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = characterCount();
  return {};
}

}  // namespace vcl::qt
