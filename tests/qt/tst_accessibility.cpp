// What a screen reader gets from the window, read through Qt's
// accessibility interfaces (the same ones AT-SPI serves on Linux).

#include <QtTest>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <memory>

#include "caesar/caesar.h"
#include "user.h"
#include "vcl/qt/qt_peer.h"

class TestAccessibility : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> FForm;
  std::unique_ptr<TUser> FUser;

  QAccessibleInterface* Info(const char* name) const {
    QWidget* w = FUser->Find(name);
    return w ? QAccessible::queryAccessibleInterface(w) : nullptr;
  }

 private slots:
  void init() {
    FForm = std::make_unique<TForm1>(nullptr);
    FForm->Show();
    QWidget* window = vcl::qt::TQtPeer::Of(*FForm)->Widget();
    FUser = std::make_unique<TUser>(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
  }

  void cleanup() {
    FUser.reset();
    FForm.reset();
  }

  void everyControlHasRoleNameAndValue_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::newRow("input box") << "Edit1" << int(QAccessible::EditableText) << "Plaintext" << "A";
    QTest::newRow("key box") << "Edit2" << int(QAccessible::EditableText) << "Key" << "C";
    QTest::newRow("shift box") << "Edit4" << int(QAccessible::EditableText) << "A verschoben um:" << "2";
    QTest::newRow("output box") << "Edit3" << int(QAccessible::EditableText) << "Ciphertext" << "C";
    QTest::newRow("input arrows") << "UpDown1" << int(QAccessible::SpinBox) << "Plaintext" << "A";
    QTest::newRow("key arrows") << "UpDown2" << int(QAccessible::SpinBox) << "Key" << "C";
    QTest::newRow("OK") << "BitBtn1" << int(QAccessible::Button) << "OK" << "";
    QTest::newRow("Retry") << "BitBtn2" << int(QAccessible::Button) << "Wiederholen" << "";
    QTest::newRow("Close") << "BitBtn3" << int(QAccessible::Button) << "Schlie\u00DFen" << "";
    QTest::newRow("direction") << "RadioGroup1" << int(QAccessible::Grouping) << "Chiffrierrichtung" << "";
    QTest::newRow("date") << "StaticText4" << int(QAccessible::StaticText) << "19.3.2021" << "";
  }

  void everyControlHasRoleNameAndValue() {
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QAccessibleInterface* info = Info(qPrintable(control));
    QVERIFY(info && info->isValid());
    QCOMPARE(int(info->role()), role);
    QCOMPARE(info->text(QAccessible::Name), name);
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
      QVERIFY(!state.focusable);
    }
  }

  void namesFollowTheDirectionSwap() {
    FUser->ClickRadioItem(1);
    QCOMPARE(Info("Edit1")->text(QAccessible::Name), QStringLiteral("Ciphertext"));
    QCOMPARE(Info("Edit3")->text(QAccessible::Name), QStringLiteral("Plaintext"));
    QCOMPARE(Info("UpDown1")->text(QAccessible::Name), QStringLiteral("Ciphertext"));
    QAccessibleInterface* decrypt = QAccessible::queryAccessibleInterface(FUser->RadioItem(1));
    QCOMPARE(int(decrypt->role()), int(QAccessible::RadioButton));
    QCOMPARE(decrypt->text(QAccessible::Name), QStringLiteral("Decrypt"));
    QVERIFY(decrypt->state().checked);
    QVERIFY(!QAccessible::queryAccessibleInterface(FUser->RadioItem(0))->state().checked);
  }

  void upDownValueFollowsSteps() {
    FUser->ClickArrow("UpDown1", true, 3);
    QAccessibleInterface* info = Info("UpDown1");
    QCOMPARE(info->text(QAccessible::Value), QStringLiteral("D"));
    QAccessibleValueInterface* value = info->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toInt(), 68);
    QCOMPARE(value->minimumValue().toInt(), 65);
    QCOMPARE(value->maximumValue().toInt(), 90);
  }

  void okTellsWhetherItIsArmed() {
    QVERIFY(!Info("BitBtn1")->state().disabled);
    FUser->Click("BitBtn1");
    QVERIFY(Info("BitBtn1")->state().disabled);
    QCOMPARE(Info("Edit3")->text(QAccessible::Value), QStringLiteral("C"));
    FUser->Click("BitBtn2");
    QVERIFY(!Info("BitBtn1")->state().disabled);
  }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
