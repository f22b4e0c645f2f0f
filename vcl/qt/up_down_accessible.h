#pragma once

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

namespace vcl::qt {

class TUpDownWidget;

// An up-down as a spin box: named and read like the box it steps, its value
// the position.
class TUpDownAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit TUpDownAccessible(TUpDownWidget* widget);

  QString text(QAccessible::Text t) const override;
  void* interface_cast(QAccessible::InterfaceType t) override;

  QVariant currentValue() const override;
  void setCurrentValue(const QVariant& value) override;
  QVariant maximumValue() const override;
  QVariant minimumValue() const override;
  QVariant minimumStepSize() const override;

  // For QAccessible::installFactory.
  static QAccessibleInterface* Factory(const QString& className, QObject* object);

 private:
  TUpDownWidget* Arrows() const;
};

}  // namespace vcl::qt
