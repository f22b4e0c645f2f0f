#pragma once

#include <QAccessibleTextInterface>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QLabel>

#include "vcl/accessibility.h"

class QObject;

namespace vcl::qt {

class TUpDownWidget;

// For QAccessible::installFactory: the accessibility interfaces of the
// backend's own widgets, where Qt's generic ones would give the wrong role
// (a form's window as a filler, a panel as a frame) or none at all.
QAccessibleInterface* AccessibleFactory(const QString& className, QObject* object);

// What a window announces: a notification, which assistive technology
// speaks when it appears wherever the focus is (Orca reads a notification
// that becomes showing). It takes no room and no focus; nothing of it is
// painted.
class TAnnouncer : public QLabel {
  Q_OBJECT

 public:
  explicit TAnnouncer(QWidget* window);
  // Shows the notification anew with `text`, even if it is the last one.
  void Say(const QString& text);
};

// An up-down as a spin box, as the core describes it (AccessibleInfo):
// named like the box it steps and read as its letter, its numeric value
// the position. Its actions and a value set by
// assistive technology go the way of the user's arrow presses.
// Qt 6.4's AT-SPI bridge carries no value text, so the letter is also the
// arrows' one-character text (AT-SPI's Text interface), beside the number.
class TUpDownAccessible : public QAccessibleWidget, public QAccessibleValueInterface, public QAccessibleTextInterface {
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

  // The letter as read-only text, with nothing to select.
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* startOffset, int* endOffset) const override;

 private:
  TUpDownWidget* Arrows() const;
};

}  // namespace vcl::qt
