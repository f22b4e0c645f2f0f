/*
 * Gives the Qt backend's own widgets their accessibility interfaces. An announcer is a hidden
 * label that assistive technology hears as a notification. An up-down is exposed as a spin box
 * with value, text and action interfaces. Its name and value text come from the widget's Describe
 * callback when one is set, and otherwise its value is the position. Actions and values set from
 * outside go through OnArrow and OnValueRequested, and the factory picks the interface by the
 * widget's class name.
 */
#include "vcl/qt/accessibility.h"

#include <cmath>

#include "vcl/qt/form_peer.h"
#include "vcl/qt/simple_peers.h"
#include "vcl/qt/up_down_peer.h"

namespace vcl::qt {

// It is a child of the window, but zero-sized, unfocusable and transparent to the mouse, and it
// stays hidden until Say.
TAnnouncer::TAnnouncer(QWidget* window) : QLabel(window) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(0, 0, 0, 0);
  hide();
}

void TAnnouncer::Say(const QString& text) {
  // Hiding first makes show a real change, so the notification appears anew even when the text
  // repeats.
  hide();
  setText(text);
  setAccessibleName(text);
  show();
}

TUpDownAccessible::TUpDownAccessible(TUpDownWidget* widget) : QAccessibleWidget(widget, QAccessible::SpinBox) {}

TUpDownWidget* TUpDownAccessible::Arrows() const { return static_cast<TUpDownWidget*>(widget()); }

QString TUpDownAccessible::text(QAccessible::Text t) const {
  // When Describe is set it answers both Name and Value; otherwise only Value is overridden, with
  // the position number.
  if (Arrows()->Describe && (t == QAccessible::Name || t == QAccessible::Value)) {
    const TAccessibleInfo info = Arrows()->Describe();
    return QString::fromStdString(t == QAccessible::Name ? info.Name : info.ValueText);
  }
  if (t == QAccessible::Value) return QString::number(Arrows()->Position());
  return QAccessibleWidget::text(t);
}

void* TUpDownAccessible::interface_cast(QAccessible::InterfaceType t) {
  // Each interface needs its own cast because the bases sit at different addresses, and Qt uses
  // the returned pointer as that interface.
  if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
  if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(t);
}

QStringList TUpDownAccessible::actionNames() const {
  QStringList names;
  // A disabled up-down lists no increase or decrease action, and doAction then passes such names
  // on to Qt's default.
  if (widget()->isEnabled()) names << increaseAction() << decreaseAction();
  return names + QAccessibleWidget::actionNames();
}

void TUpDownAccessible::doAction(const QString& actionName) {
  // One step, exactly as a press of that arrow.
  if (widget()->isEnabled() && Arrows()->OnArrow) {
    // Returning the void call ends the method after exactly one step.
    if (actionName == increaseAction()) return Arrows()->OnArrow(btNext);
    if (actionName == decreaseAction()) return Arrows()->OnArrow(btPrev);
  }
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
  // Only a finite whole number below a million in size is offered, so the int cast cannot
  // overflow; for example 3.5, NaN or 2e6 go straight to the event.
  const bool whole = number && std::isfinite(wanted) && wanted == std::trunc(wanted) && std::abs(wanted) < 1e6;
  // OnValueRequested returns whether it took the value.
  const bool taken = whole && Arrows()->OnValueRequested && Arrows()->OnValueRequested(static_cast<int>(wanted));
  if (taken) return;  // each step has told its own value
  // When the value was refused or not taken, the event reports the unchanged position so that the
  // tool reads it again.
  QAccessibleValueChangeEvent event(Arrows(), Arrows()->Position());
  QAccessible::updateAccessibility(&event);
}

QVariant TUpDownAccessible::maximumValue() const { return Arrows()->Maximum(); }
QVariant TUpDownAccessible::minimumValue() const { return Arrows()->Minimum(); }
QVariant TUpDownAccessible::minimumStepSize() const { return 1; }

QString TUpDownAccessible::text(int startOffset, int endOffset) const {
  const QString letter = text(QAccessible::Value);
  // A negative end or one past the text means the end. For example, with the value "7", text(0,
  // -1) gives "7", and a start past the end gives empty text.
  if (endOffset < 0 || endOffset > letter.size()) endOffset = static_cast<int>(letter.size());
  if (startOffset < 0 || startOffset > endOffset) return {};
  return letter.mid(startOffset, endOffset - startOffset);
}

int TUpDownAccessible::characterCount() const { return static_cast<int>(text(QAccessible::Value).size()); }

// Every character is reported with the whole widget's rectangle.
QRect TUpDownAccessible::characterRect(int) const { return rect(); }

// Any point inside the widget maps to offset 0.
int TUpDownAccessible::offsetAtPoint(const QPoint& point) const { return rect().contains(point) ? 0 : -1; }

// Reports a single run with no attributes covering all of the text.
QString TUpDownAccessible::attributes(int, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = characterCount();
  return {};
}

QAccessibleInterface* AccessibleFactory(const QString& className, QObject* object) {
  // Only widgets get an interface here; returning nullptr leaves the object to Qt's other
  // factories.
  if (!object || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  // Qt's accessibility cache owns what is made here.
  if (className == QLatin1String(TUpDownWidget::staticMetaObject.className()))
    return new TUpDownAccessible(static_cast<TUpDownWidget*>(widget));
  if (className == QLatin1String(TFormWindow::staticMetaObject.className()))
    return new QAccessibleWidget(widget, QAccessible::Window);
  if (className == QLatin1String(TAnnouncer::staticMetaObject.className()))
    return new QAccessibleWidget(widget, QAccessible::Notification);
  if (className == QLatin1String(TPanelFrame::staticMetaObject.className()))
    return new QAccessibleWidget(widget, QAccessible::Pane);
  // Any other class falls through to Qt's own interfaces.
  return nullptr;
}

}  // namespace vcl::qt
