#include "vcl/qt/up_down_accessible.h"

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
  if (t == QAccessible::Value) return QString::number(Arrows()->Position());
  return QAccessibleWidget::text(t);
}

void* TUpDownAccessible::interface_cast(QAccessible::InterfaceType t) {
  if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
  return QAccessibleWidget::interface_cast(t);
}

QVariant TUpDownAccessible::currentValue() const { return Arrows()->Position(); }
// The position changes only by stepping, so that every change raises its event.
void TUpDownAccessible::setCurrentValue(const QVariant&) {}
QVariant TUpDownAccessible::maximumValue() const { return Arrows()->Maximum(); }
QVariant TUpDownAccessible::minimumValue() const { return Arrows()->Minimum(); }
QVariant TUpDownAccessible::minimumStepSize() const { return 1; }

QAccessibleInterface* TUpDownAccessible::Factory(const QString& className, QObject* object) {
  if (className == QLatin1String("vcl::qt::TUpDownWidget") && object && object->isWidgetType())
    return new TUpDownAccessible(static_cast<TUpDownWidget*>(object));  // Qt's accessibility cache owns it
  return nullptr;
}

}  // namespace vcl::qt
