// The behaviour suite's driver for the Qt backend: real Qt input events on
// the real widgets, found by their controls' names, and what the widgets
// show read back.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "caesar/caesar.h"
#include "driver.h"
#include "vcl/application.h"
#include "vcl/qt/backend.h"
#include "vcl/qt/peer.h"

using namespace vcl;

namespace {

// Maps the suite's key codes to Qt keys: the eight keys with a Qt code of their own are listed,
// and every other code passes through unchanged as a Qt::Key.
Qt::Key QtKey(TKey key) {
  switch (key) {
    case vkTab:
      return Qt::Key_Tab;
    case vkReturn:
      return Qt::Key_Return;
    case vkEscape:
      return Qt::Key_Escape;
    case vkSpace:
      return Qt::Key_Space;
    case vkUp:
      return Qt::Key_Up;
    case vkDown:
      return Qt::Key_Down;
    case vkHome:
      return Qt::Key_Home;
    case vkEnd:
      return Qt::Key_End;
    default:
      return Qt::Key(key);  // letters and digits share their codes
  }
}

// Implements the driver on the Qt backend. Open builds an application that owns the form, and
// every other call reaches the form's widgets through its peer, so Open must come first.
class TQtDriver : public TDriver {
 public:
  ~TQtDriver() override { Close(); }

  void Open() override {
    // Freeing any earlier application first means a second Open replaces the old window instead of
    // keeping two.
    Close();
    FApplication = std::make_unique<TApplication>(std::make_unique<qt::TQtBackend>());
    FApplication->CreateForm(FForm);
    // ASSERT_NE leaves Open at once on a null form, before Show or Window would dereference it.
    ASSERT_NE(FForm, nullptr);
    FForm->Show();
    // Tests shorten the auto-repeat so that a hold takes milliseconds.
    for (QToolButton* arrow : Window()->findChildren<QToolButton*>()) {
      arrow->setAutoRepeatDelay(15);
      arrow->setAutoRepeatInterval(5);
    }
    // Key events go to the focus widget, so the window must be active before any test types.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
  }

  TForm1& Form() override { return *FForm; }
  TApplication& Application() override { return *FApplication; }

  void Click(const std::string& control) override { QTest::mouseClick(Find(control), Qt::LeftButton); }

  void ClickItem(const std::string& radioGroup, int index) override {
    // The index counts radio buttons in findChildren order, the same order CheckedItem reports, so
    // the two agree.
    QTest::mouseClick(Find(radioGroup)->findChildren<QRadioButton*>().at(index), Qt::LeftButton);
  }

  void ClickArrow(const std::string& upDown, bool up) override { QTest::mouseClick(Arrow(upDown, up), Qt::LeftButton); }

  // presses counts the first press as well, so repeats auto-repeats mean repeats + 1 pressed
  // signals; with repeats 3 the arrow is let go at the fourth.
  void HoldArrow(const std::string& upDown, bool up, int repeats) override {
    QToolButton* arrow = Arrow(upDown, up);
    int presses = 0;
    // Let go at the press asked for, inside its own signal: one pump may
    // deliver several repeats on a busy machine, and those after it would
    // be steps nobody asked for.
    auto counting = QObject::connect(arrow, &QToolButton::pressed, [&] {
      if (++presses == repeats + 1) arrow->setDown(false);
    });
    QTest::mousePress(arrow, Qt::LeftButton);
    // The outcome is kept rather than asserted, so the release and the disconnect below still run
    // when the wait times out.
    const bool repeated = WaitUntil([&] { return presses >= repeats + 1; });
    // If the handler already let go, no second release is sent; after a timeout the arrow is still
    // down and is released here.
    if (arrow->isDown()) QTest::mouseRelease(arrow, Qt::LeftButton);
    // The lambda holds references to locals of this call, so it must be disconnected before they
    // go out of scope.
    QObject::disconnect(counting);
    EXPECT_TRUE(repeated) << "the arrow repeated " << presses - 1 << " times, not " << repeats;
  }

  void Key(TKey key, TShiftState shift) override {
    Qt::KeyboardModifiers modifiers;
    if (shift & ssShift) modifiers |= Qt::ShiftModifier;
    if (shift & ssAlt) modifiers |= Qt::AltModifier;
    if (shift & ssCtrl) modifiers |= Qt::ControlModifier;
    // Falls back to the window when no widget has the focus.
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : Window(), QtKey(key), modifiers);
  }

  void RequestClose() override { Window()->close(); }

  std::string Text(const std::string& control) override {
    // The form has no child widget of its own name; its caption is the window title.
    if (control == "Form1") return Window()->windowTitle().toStdString();
    QWidget* w = Find(control);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text().toStdString();
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text().toStdString();
    if (auto* box = qobject_cast<QGroupBox*>(w)) return box->title().toStdString();
    // A widget of none of these kinds reads as an empty string.
    return "";
  }

  bool Enabled(const std::string& control) override { return Find(control)->isEnabled(); }

  bool DefaultFrame(const std::string& button) override {
    auto* push = qobject_cast<QPushButton*>(Find(button));
    EXPECT_NE(push, nullptr) << button << " is no push button";
    return push && push->isDefault();
  }

  int CheckedItem(const std::string& radioGroup) override {
    const auto items = Find(radioGroup)->findChildren<QRadioButton*>();
    for (int i = 0; i < items.size(); ++i)
      if (items[i]->isChecked()) return i;
    return -1;
  }

  std::string Focused() override {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == Window()) return "";
    // A focused radio button is reported by its parent widget, so a group answers as one control.
    if (qobject_cast<QRadioButton*>(focus)) focus = focus->parentWidget();
    const std::string name = focus->objectName().toStdString();
    // A name that is no form component, such as an arrow named up or down, reads as ?.
    return FForm->FindComponent(name) ? name : "?";
  }

  bool WindowShown() override { return Window()->isVisible(); }

  TRect Bounds(const std::string& control) override {
    // The form's bounds include the window frame; a control's are relative to its parent widget.
    const QRect r = control == "Form1" ? Window()->frameGeometry() : Find(control)->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
  }

  void Pump(int ms) override { QTest::qWait(ms); }

 private:
  QWidget* Window() const { return qt::TQtPeer::Of(*FForm)->Widget(); }
  QWidget* Find(const std::string& control) const {
    QWidget* w = Window()->findChild<QWidget*>(QString::fromStdString(control));
    EXPECT_NE(w, nullptr) << "no widget for " << control;
    return w;
  }
  QToolButton* Arrow(const std::string& upDown, bool up) const {
    return Find(upDown)->findChild<QToolButton*>(up ? QStringLiteral("up") : QStringLiteral("down"));
  }
  void Close() {
    // The application frees the form but leaves our reference alone (it
    // clears references only when its loop ends).
    FApplication.reset();
    // The form died with the application, so the pointer is cleared rather than left dangling.
    FForm = nullptr;
  }

  std::unique_ptr<TApplication> FApplication;
  TForm1* FForm = nullptr;
};

}  // namespace

std::unique_ptr<TDriver> MakeDriver() { return std::make_unique<TQtDriver>(); }

int main(int argc, char** argv) {
  // QApplication takes Qt's own options out of argc and argv before gtest parses what remains.
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
