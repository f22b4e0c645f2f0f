#pragma once

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

namespace vcl::qt {

class TUpDownWidget;

// An up-down as a spin box: named like the box it steps and read as its
// letter, its numeric value the position. Its actions and a value set by
// assistive technology go the way of the user's arrow presses.
class TUpDownAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit TUpDownAccessible(TUpDownWidget* widget);

  QString text(QAccessible::Text t) const override;
  void* interface_cast(QAccessible::InterfaceType t) override;

  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString& actionName) const override;

  QVariant currentValue() const override;
  // A value outside the range, or not a whole number, is refused: the
  // position stays, and a value-changed event tells the unchanged value.
  void setCurrentValue(const QVariant& value) override;
  QVariant maximumValue() const override;
  QVariant minimumValue() const override;
  QVariant minimumStepSize() const override;

 private:
  TUpDownWidget* Arrows() const;
};

}  // namespace vcl::qt
