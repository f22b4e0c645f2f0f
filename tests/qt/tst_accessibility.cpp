// What a screen reader gets from the window, read through Qt's
// accessibility interfaces (the same ones AT-SPI serves on Linux).

#include <QtTest>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QToolButton>
#include <memory>

#include "caesar/caesar.h"
#include "user.h"
#include "vcl/accessibility.h"
#include "vcl/qt/peer.h"

// Each test gets a fresh unowned form from init and loses it in cleanup, then compares what Qt's
// accessibility interfaces report for its widgets with what the core states.
class TestAccessibility : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> FForm;
  // Declared after the form; cleanup frees it first, since it works on the form's window.
  std::unique_ptr<TUser> FUser;

  QAccessibleInterface* Info(const char* name) const {
    QWidget* w = FUser->Find(name);
    // A missing widget yields null rather than a query to Qt with no widget.
    return w ? QAccessible::queryAccessibleInterface(w) : nullptr;
  }

 private slots:
  void init() {
    FForm = std::make_unique<TForm1>(nullptr);
    FForm->Show();
    QWidget* window = vcl::qt::TQtPeer::Of(*FForm)->Widget();
    FUser = std::make_unique<TUser>(window);
    // Waiting for activation gives the window the focus before the test acts.
    QVERIFY(QTest::qWaitForWindowActive(window));
  }

  void cleanup() {
    FUser.reset();
    FForm.reset();
  }

  // The name the core states for the control, never empty here.
  std::string CoreName(const char* control) const {
    auto* c = dynamic_cast<vcl::TControl*>(FForm->FindComponent(control));
    // Empty when the name is missing or names a component that is no control; the test rejects an
    // empty name.
    return c ? vcl::AccessibleInfo(*c).Name : std::string();
  }

  // The values are the boxes' start letters and shift; an empty value means the row checks no
  // value.
  void everyControlHasRoleNameAndValue_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("value");
    QTest::newRow("input box") << "Edit1" << int(QAccessible::EditableText) << "A";
    QTest::newRow("key box") << "Edit2" << int(QAccessible::EditableText) << "C";
    QTest::newRow("shift box") << "Edit4" << int(QAccessible::EditableText) << "2";
    QTest::newRow("output box") << "Edit3" << int(QAccessible::EditableText) << "C";
    QTest::newRow("input arrows") << "UpDown1" << int(QAccessible::SpinBox) << "A";
    QTest::newRow("key arrows") << "UpDown2" << int(QAccessible::SpinBox) << "C";
    QTest::newRow("OK") << "BitBtn1" << int(QAccessible::Button) << "";
    QTest::newRow("Retry") << "BitBtn2" << int(QAccessible::Button) << "";
    QTest::newRow("Close") << "BitBtn3" << int(QAccessible::Button) << "";
    QTest::newRow("direction") << "RadioGroup1" << int(QAccessible::Grouping) << "";
    QTest::newRow("date") << "StaticText4" << int(QAccessible::StaticText) << "";
  }

  void everyControlHasRoleNameAndValue() {
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, value);
    QAccessibleInterface* info = Info(qPrintable(control));
    QVERIFY(info && info->isValid());
    QCOMPARE(int(info->role()), role);
    const std::string name = CoreName(qPrintable(control));
    QVERIFY(!name.empty());
    // The name Qt reports must be the one the core states, not just any non-empty text.
    QCOMPARE(info->text(QAccessible::Name), QString::fromStdString(name));
    if (!value.isEmpty()) QCOMPARE(info->text(QAccessible::Value), value);
  }

  void theWindowIsNamedByItsCaption() {
    QAccessibleInterface* info = QAccessible::queryAccessibleInterface(FUser->Window());
    QCOMPARE(info->text(QAccessible::Name), QStringLiteral("C\u00C4SAR-Chiffrierung"));
  }

  void displayBoxesAreReadOnlyAndDisabled() {
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4"}) {
      const QAccessible::State state = Info(name)->state();
      QVERIFY(state.disabled);
      // Greyed display boxes are neither enabled nor reachable by focus, and Qt must say so.
      QVERIFY(!state.focusable);
    }
  }

  void namesFollowTheDirectionSwap() {
    const std::string input = CoreName("Edit1");
    // Item 1 is Decrypt, as checked below.
    FUser->ClickRadioItem(1);
    // The core renames the boxes; Qt tells the new names.
    QVERIFY(CoreName("Edit1") != input);
    // Edit1, Edit3 and UpDown1 are the ones renamed; Qt's names must match the core's new ones.
    for (const char* renamed : {"Edit1", "Edit3", "UpDown1"})
      QCOMPARE(Info(renamed)->text(QAccessible::Name), QString::fromStdString(CoreName(renamed)));
    QAccessibleInterface* decrypt = QAccessible::queryAccessibleInterface(FUser->RadioItem(1));
    QCOMPARE(int(decrypt->role()), int(QAccessible::RadioButton));
    QCOMPARE(decrypt->text(QAccessible::Name), QStringLiteral("Decrypt"));
    QVERIFY(decrypt->state().checked);
    QVERIFY(!QAccessible::queryAccessibleInterface(FUser->RadioItem(0))->state().checked);
  }

  void upDownValueFollowsSteps() {
    // Three steps up from A (65) reach D (68); the range is 65 to 90, A to Z.
    FUser->ClickArrow("UpDown1", true, 3);
    QAccessibleInterface* info = Info("UpDown1");
    QCOMPARE(info->text(QAccessible::Value), QStringLiteral("D"));
    QAccessibleValueInterface* value = info->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toInt(), 68);
    QCOMPARE(value->minimumValue().toInt(), 65);
    QCOMPARE(value->maximumValue().toInt(), 90);
  }

  // Assistive technology's actions take the user's road: one OnClick per
  // step, after the change, none at the ends, values out of range refused.
  void arrowActionsStepLikeTheArrows_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("clicks");
    // Each row starts at start, takes one action and expects after; at A a Decrease and at Z an
    // Increase change nothing and raise no OnClick.
    QTest::newRow("Increase") << QAccessibleActionInterface::increaseAction() << 65 << 66 << 1;
    QTest::newRow("Decrease") << QAccessibleActionInterface::decreaseAction() << 66 << 65 << 1;
    QTest::newRow("Decrease at A") << QAccessibleActionInterface::decreaseAction() << 65 << 65 << 0;
    QTest::newRow("Increase at Z") << QAccessibleActionInterface::increaseAction() << 90 << 90 << 0;
  }
  void arrowActionsStepLikeTheArrows() {
    QFETCH(QString, action);
    QFETCH(int, start);
    QFETCH(int, after);
    QFETCH(int, clicks);
    FForm->UpDown1->SetPosition(start);
    // Position and box are set together so the start state is consistent, e.g. 90 with Z.
    FForm->Edit1->SetText(std::string(1, char(start)));
    std::vector<int> seen;  // the position each OnClick finds
    // The window's own handler is kept and called from the wrapper, so the step still updates the
    // box.
    const auto handler = FForm->UpDown1->OnClick;
    FForm->UpDown1->OnClick = [&](vcl::TObject* sender, vcl::TUDBtnType button) {
      // Records the position as OnClick finds it, which shows the step came before the handler.
      seen.push_back(FForm->UpDown1->Position());
      handler(sender, button);
    };
    QAccessibleInterface* info = Info("UpDown1");
    QVERIFY(info->actionInterface()->actionNames().contains(action));
    info->actionInterface()->doAction(action);
    QCOMPARE(int(seen.size()), clicks);
    // With one click the handler already saw the new position, e.g. 66 after Increase from 65.
    if (clicks) QCOMPARE(seen.front(), after);
    QCOMPARE(info->valueInterface()->currentValue().toInt(), after);
    QCOMPARE(info->text(QAccessible::Value), QString(QChar(after)));
    // Value, text and value interface all agree on the letter, e.g. 66 reads B.
    QCOMPARE(info->textInterface()->text(0, -1), QString(QChar(after)));
  }

  void aValueSetStepsThereOrIsRefused_data() {
    QTest::addColumn<double>("wanted");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("clicks");
    // From 65, 70 takes five single steps and 90 twenty-five, each with its own OnClick;
    // out-of-range or fractional values leave 65 and raise none.
    QTest::newRow("F, five steps up") << 70.0 << 70 << 5;
    QTest::newRow("Z, the top") << 90.0 << 90 << 25;
    QTest::newRow("the same") << 65.0 << 65 << 0;
    QTest::newRow("above the range") << 100.0 << 65 << 0;
    QTest::newRow("below the range") << 64.0 << 65 << 0;
    QTest::newRow("not whole") << 70.5 << 65 << 0;
  }
  void aValueSetStepsThereOrIsRefused() {
    QFETCH(double, wanted);
    QFETCH(int, after);
    QFETCH(int, clicks);
    int seen = 0;
    const auto handler = FForm->UpDown1->OnClick;
    FForm->UpDown1->OnClick = [&](vcl::TObject* sender, vcl::TUDBtnType button) {
      ++seen;
      handler(sender, button);
    };
    // (What a screen reader is told of a refused value needs a live
    // accessibility bridge: the AT-SPI test listens for it.)
    Info("UpDown1")->valueInterface()->setCurrentValue(wanted);
    // One OnClick per step shows the set value is reached by stepping.
    QCOMPARE(seen, clicks);
    QCOMPARE(int(FForm->UpDown1->Position()), after);
    // The box follows the position, e.g. 70 shows F.
    QCOMPARE(FForm->Edit1->Text(), std::string(1, char(after)));
  }

  // Toggle checks a radio button without a click; OnClick must come, once.
  void toggleOnAnItemIsTheUsersChoice() {
    int clicks = 0;
    const auto handler = FForm->RadioGroup1->OnClick;
    FForm->RadioGroup1->OnClick = [&](vcl::TObject* sender) {
      ++clicks;
      handler(sender);
    };
    QAccessibleInterface* decrypt = QAccessible::queryAccessibleInterface(FUser->RadioItem(1));
    // Toggle on the unchecked Decrypt item must raise OnClick once and swap the captions, as a
    // click would.
    decrypt->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(clicks, 1);
    QCOMPARE(FForm->RadioGroup1->ItemIndex(), 1);
    QCOMPARE(FForm->Label1->Caption(), std::string("Ciphertext"));
    // Toggle on the checked item changes nothing; the program's own
    // SetItemIndex is no user's choice.
    decrypt->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // Setting the index from code moves the check back to item 0 without an OnClick, so clicks
    // stays 1.
    FForm->RadioGroup1->SetItemIndex(0);
    QCOMPARE(clicks, 1);
    QVERIFY(QAccessible::queryAccessibleInterface(FUser->RadioItem(0))->state().checked);
  }

  void theWindowIsAFrameAndThePanelAPane() {
    QCOMPARE(int(QAccessible::queryAccessibleInterface(FUser->Window())->role()), int(QAccessible::Window));
    QCOMPARE(int(Info("Panel1")->role()), int(QAccessible::Pane));
    // The arrows carry German names for up and down.
    QCOMPARE(QAccessible::queryAccessibleInterface(FUser->Arrow("UpDown1", true))->text(QAccessible::Name),
             QStringLiteral("Nach oben"));
    QCOMPARE(QAccessible::queryAccessibleInterface(FUser->Arrow("UpDown1", false))->text(QAccessible::Name),
             QStringLiteral("Nach unten"));
  }

  void okTellsWhetherItIsArmed() {
    QVERIFY(!Info("BitBtn1")->state().disabled);
    // After OK the output shows C, A shifted by the key C's 2, and OK reports itself disabled.
    FUser->Click("BitBtn1");
    QVERIFY(Info("BitBtn1")->state().disabled);
    QCOMPARE(Info("Edit3")->text(QAccessible::Value), QStringLiteral("C"));
    // Retry enables OK again.
    FUser->Click("BitBtn2");
    QVERIFY(!Info("BitBtn1")->state().disabled);
  }
};

// QTEST_MAIN builds the QApplication and runs each private slot, with init and cleanup around
// every test.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
