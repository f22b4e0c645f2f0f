/*
 * Implements TUser's input helpers: each looks a widget up by object name under the window it was
 * given and sends it synthetic QTest mouse or key events. Arrow finds the child tool button named
 * "up" or "down" inside an up-down's widget, and the click and hold helpers build on it. Key, Alt,
 * TabTo and Press go to whatever widget has the application focus.
 */
#include "user.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

QToolButton* TUser::Arrow(const QString& upDown, bool up) const {
  QWidget* arrows = Find(upDown);
  // Null when no widget carries that name.
  return arrows ? arrows->findChild<QToolButton*>(up ? QStringLiteral("up") : QStringLiteral("down")) : nullptr;
}

void TUser::ClickArrow(const QString& upDown, bool up, int times) {
  for (int i = 0; i < times; ++i) QTest::mouseClick(Arrow(upDown, up), Qt::LeftButton);
}

void TUser::HoldArrow(const QString& upDown, bool up, int ms) {
  QToolButton* arrow = Arrow(upDown, up);
  QTest::mousePress(arrow, Qt::LeftButton);
  QTest::qWait(ms);
  QTest::mouseRelease(arrow, Qt::LeftButton);
}

void TUser::Click(const QString& name) { ClickWidget(Find(name)); }

void TUser::ClickWidget(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

QWidget* TUser::RadioItem(int index) const {
  return Find(QStringLiteral("RadioGroup1"))->findChildren<QRadioButton*>().at(index);
}

void TUser::ClickRadioItem(int index) { ClickWidget(RadioItem(index)); }

bool TUser::Press(const QString& button, const QString& how, char accelerator) {
  if (how == QLatin1String("mouse")) {
    Click(button);
  } else if (how == QLatin1String("alt")) {
    Alt(accelerator);
  } else {
    // Every `how` other than "mouse" and "alt" tabs first; a target Tab cannot reach presses
    // nothing.
    if (!TabTo(button)) return false;
    // Any keyboard `how` but "space", "enter" included, sends Return.
    Key(how == QLatin1String("space") ? Qt::Key_Space : Qt::Key_Return);
  }
  return true;
}

QWidget* TUser::FocusWidget() const { return QApplication::focusWidget(); }

void TUser::Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWidget* target = FocusWidget();
  // With no focus widget the key goes to the window itself.
  QTest::keyClick(target ? target : FWindow.data(), key, modifiers);
}

// Maps a lowercase letter onto Qt's consecutive letter keys: 'w' is Key_A + 22, which is Key_W.
void TUser::Alt(char letter) { Key(Qt::Key(Qt::Key_A + (letter - 'a')), Qt::AltModifier); }

bool TUser::TabTo(QWidget* target) {
  // At most 20 Tabs, so a target outside the chain ends the loop.
  for (int i = 0; i < 20 && FocusWidget() != target; ++i) Key(Qt::Key_Tab);
  return FocusWidget() == target;
}
