#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <Qt>

class QToolButton;

// What a person does to a window, as real Qt input events on its widgets:
// "press the up arrow of UpDown2", "Alt+W", "Enter". Widgets are found by
// the names of their controls.
class TUser {
 public:
  explicit TUser(QWidget* window) : FWindow(window) {}

  QWidget* Window() const { return FWindow; }
  template <class T = QWidget>
  T* Find(const QString& name) const {
    return FWindow->findChild<T*>(name);
  }

  QToolButton* Arrow(const QString& upDown, bool up) const;
  void ClickArrow(const QString& upDown, bool up, int times = 1);
  // Holds the arrow down for `ms` milliseconds, then lets go.
  void HoldArrow(const QString& upDown, bool up, int ms);
  void Click(const QString& name);
  void ClickWidget(QWidget* widget);
  void ClickRadioItem(int index);
  // Presses a button the way `how` says: "mouse"; "space" or "enter" after
  // tabbing to it; "alt" with its accelerator letter. False if Tab never
  // reached it.
  bool Press(const QString& button, const QString& how, char accelerator = 0);
  // A key to whatever has the focus (the window if nothing has).
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void Alt(char letter);
  // Presses Tab until `name` has the focus; false if it never does.
  bool TabTo(const QString& name) { return TabTo(Find(name)); }
  bool TabTo(QWidget* target);
  QWidget* RadioItem(int index) const;
  QWidget* FocusWidget() const;

 private:
  QPointer<QWidget> FWindow;
};
