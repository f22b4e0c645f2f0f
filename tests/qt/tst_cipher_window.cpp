// The cipher window driven as a person drives it: real mouse and key events
// on the real widgets.

#include <QtTest>

#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <memory>

#include "caesar/caesar.h"
#include "user.h"
#include "vcl/qt/qt_peer.h"

using namespace vcl;

namespace {

// Everything the window shows that its handlers keep.
struct TShown {
  // Text of the four boxes in the order input, key, output, shift, then the two captions that swap
  // with the direction.
  QString Input, Key, Output, Shift, Label1, Label2;
  // Index of the checked direction item, -1 when none is checked.
  int Direction = -1;
  bool OkEnabled = false;
  // Defaulted equality lets QCOMPARE compare a whole state at once.
  bool operator==(const TShown&) const = default;
};

// QCOMPARE finds this overload by argument-dependent lookup to print a failing state; the boxes
// print as input, key, shift, output, so the start state reads A C 2 C | Plaintext/Ciphertext |
// dir 0 | OK on.
char* toString(const TShown& s) {
  return QTest::toString(QStringLiteral("%1 %2 %3 %4 | %5/%6 | dir %7 | OK %8")
                             .arg(s.Input, s.Key, s.Shift, s.Output, s.Label1, s.Label2)
                             .arg(s.Direction)
                             .arg(s.OkEnabled ? "on" : "off"));
}

}  // namespace

// Runs each test on a fresh window whose handlers are wrapped to count their events, and compares
// what the widgets show with the expected state.
class TestCipherWindow : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> FForm;
  std::unique_ptr<TUser> FUser;
  int FUpDown1Events = 0;
  int FUpDown2Events = 0;
  int FRadioEvents = 0;
  // One entry per UpDown1 event: the position the handler finds, negated for a down step.
  QList<int> FStepsSeen;

  QWidget* Window() const { return qt::TQtPeer::Of(*FForm)->Widget(); }
  QString EditText(const char* name) const { return FUser->Find<QLineEdit>(name)->text(); }

  // Read back from the widgets, not from the core, so a state the core holds but the screen misses
  // still fails.
  TShown Shown() const {
    TShown s;
    s.Input = EditText("Edit1");
    s.Key = EditText("Edit2");
    s.Output = EditText("Edit3");
    s.Shift = EditText("Edit4");
    s.Label1 = FUser->Find<QLabel>("Label1")->text();
    s.Label2 = FUser->Find<QLabel>("Label2")->text();
    const auto radios = FUser->Find("RadioGroup1")->findChildren<QRadioButton*>();
    for (int i = 0; i < radios.size(); ++i)
      if (radios[i]->isChecked()) s.Direction = i;
    s.OkEnabled = FUser->Find("BitBtn1")->isEnabled();
    return s;
  }

  // Fields in declaration order: input A, key C, output C, shift 2, the two captions, direction 0
  // and OK enabled.
  static TShown AtStart() { return {"A", "C", "C", "2", "Plaintext", "Ciphertext", 0, true}; }

  QPushButton* Button(const char* name) const { return FUser->Find<QPushButton>(name); }

 private slots:
  void init() {
    FForm = std::make_unique<TForm1>(nullptr);
    // Count the events the window's handlers receive, then pass them on.
    auto upDown1 = FForm->UpDown1->OnClick;
    FForm->UpDown1->OnClick = [this, upDown1](TObject* s, TUDBtnType b) {
      ++FUpDown1Events;
      // btNext is the up arrow, so a step up to B records 66 and a step down to A records -65.
      FStepsSeen << (b == btNext ? 1 : -1) * FForm->UpDown1->Position();
      upDown1(s, b);
    };
    auto upDown2 = FForm->UpDown2->OnClick;
    FForm->UpDown2->OnClick = [this, upDown2](TObject* s, TUDBtnType b) {
      ++FUpDown2Events;
      upDown2(s, b);
    };
    auto radio = FForm->RadioGroup1->OnClick;
    FForm->RadioGroup1->OnClick = [this, radio](TObject* s) {
      ++FRadioEvents;
      radio(s);
    };
    // init runs before every test on the same object, so the counters are zeroed here or the last
    // test's counts would carry over.
    FUpDown1Events = FUpDown2Events = FRadioEvents = 0;
    FStepsSeen.clear();
    FForm->Show();
    FUser = std::make_unique<TUser>(Window());
    QVERIFY(QTest::qWaitForWindowActive(Window()));
  }

  void cleanup() {
    // The user goes first, before the form frees its window.
    FUser.reset();
    FForm.reset();
  }

  void startsAsDesigned() {
    QCOMPARE(Shown(), AtStart());
    QCOMPARE(Window()->windowTitle(), QStringLiteral("C\u00C4SAR-Chiffrierung"));
    QCOMPARE(Window()->frameGeometry().topLeft(), QPoint(327, 172));
    QCOMPARE(Window()->frameGeometry().size(), QSize(465, 403));
    QCOMPARE(FUser->Find<QGroupBox>("GroupBox1")->title(), QStringLiteral("Eingabeseite"));
    QCOMPARE(FUser->Find<QGroupBox>("GroupBox2")->title(), QStringLiteral("Ausgabeseite"));
    QCOMPARE(FUser->Find<QGroupBox>("GroupBox3")->title(), QStringLiteral("Programmsteuerung"));
    QCOMPARE(FUser->Find<QGroupBox>("RadioGroup1")->title(), QStringLiteral("Chiffrierrichtung"));
    QCOMPARE(FUser->Find<QLabel>("StaticText1")->text(), QStringLiteral("Key"));
    QCOMPARE(FUser->Find<QLabel>("StaticText2")->text(), QStringLiteral("A verschoben um:"));
    QCOMPARE(FUser->Find<QLabel>("StaticText3")->text(), QStringLiteral("Arbeitsstand:"));
    QCOMPARE(FUser->Find<QLabel>("StaticText4")->text(), QStringLiteral("19.3.2021"));
    QCOMPARE(Button("BitBtn1")->text(), QStringLiteral("OK"));
    QCOMPARE(Button("BitBtn2")->text(), QStringLiteral("&Wiederholen"));
    QCOMPARE(Button("BitBtn3")->text(), QStringLiteral("S&chlie\u00DFen"));
    for (const char* name : {"BitBtn1", "BitBtn2", "BitBtn3"}) QVERIFY(!Button(name)->icon().isNull());
    QVERIFY(Button("BitBtn1")->isDefault());
    QVERIFY(!Button("BitBtn2")->isDefault());
    // Only OK and Retry carry a modal result; Close carries none.
    QCOMPARE(FForm->BitBtn1->ModalResult(), mrOk);
    QCOMPARE(FForm->BitBtn2->ModalResult(), mrRetry);
    QCOMPARE(FForm->BitBtn3->ModalResult(), mrNone);
    // The panel is the form's one child, holding everything else.
    QCOMPARE(FForm->ControlCount(), 1);
    QCOMPARE(FForm->Controls(0), FForm->Panel1);
    // Geometry is relative to the parent widget: the panel inside the form, the close button
    // inside its group box.
    QCOMPARE(FUser->Find("Panel1")->geometry(), QRect(8, 8, 433, 345));
    QCOMPARE(FUser->Find("BitBtn3")->geometry(), QRect(224, 96, 145, 25));
  }

  void placesControlsInTheirParents_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QPoint>("place");
    // Each row names a control, the widget it sits in and its place relative to that widget's top
    // left.
    const QList<std::tuple<const char*, const char*, QPoint>> rows = {
        {"GroupBox1", "Panel1", {16, 40}},     {"GroupBox2", "Panel1", {280, 40}},   {"GroupBox3", "Panel1", {16, 184}},
        {"StaticText3", "Panel1", {40, 16}},   {"StaticText4", "Panel1", {112, 16}}, {"Label1", "GroupBox1", {24, 24}},
        {"StaticText1", "GroupBox1", {24, 88}}, {"Edit1", "GroupBox1", {80, 16}},    {"UpDown1", "GroupBox1", {104, 16}},
        {"UpDown2", "GroupBox1", {104, 72}},   {"Edit2", "GroupBox1", {80, 71}},     {"Edit4", "GroupBox1", {176, 71}},
        {"StaticText2", "GroupBox1", {144, 40}}, {"Label2", "GroupBox2", {48, 40}},  {"Edit3", "GroupBox2", {56, 71}},
        {"RadioGroup1", "GroupBox3", {16, 32}}, {"BitBtn1", "GroupBox3", {224, 32}}, {"BitBtn2", "GroupBox3", {224, 64}}};
    // The control's name is also the row's tag.
    for (const auto& [name, parent, place] : rows) QTest::newRow(name) << name << parent << place;
  }

  void placesControlsInTheirParents() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QPoint, place);
    QWidget* w = FUser->Find(name);
    QVERIFY(w);
    // The parent is checked by object name, so a control moved to another container fails here.
    QCOMPARE(w->parentWidget()->objectName(), parent);
    QCOMPARE(w->pos(), place);
  }

  void usesTheDesignedFonts() {
    const QFontInfo form(Window()->font());
    // QFontInfo reports the font actually resolved, so a missing family fails instead of passing
    // on the request.
    QCOMPARE(form.pixelSize(), 11);
    QCOMPARE(form.family(), QStringLiteral("Liberation Sans"));
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4"}) {
      const QFontInfo box(FUser->Find(name)->font());
      QCOMPARE(box.family(), QStringLiteral("Liberation Mono"));
      QCOMPARE(box.pixelSize(), 16);
      QVERIFY(box.bold());
    }
    QCOMPARE(QFontInfo(FUser->Find("Label1")->font()).pixelSize(), 11);
    // Only the date label is green; the label beside it keeps the normal text colour.
    QCOMPARE(FUser->Find("StaticText4")->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    QVERIFY(FUser->Find("StaticText3")->palette().color(QPalette::WindowText) != QColor(0, 128, 0));
  }

  void displayBoxesAreGreyedAndNeverTakeFocus() {
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4"}) {
      auto* box = FUser->Find<QLineEdit>(name);
      QVERIFY(!box->isEnabled());
      // A click on a disabled box must not move the focus into it.
      FUser->ClickWidget(box);
      QVERIFY(FUser->FocusWidget() != box);
    }
    QSet<QWidget*> reached;
    // Twelve Tab presses, each checked, collect every widget the focus reaches.
    for (int i = 0; i < 12; ++i) {
      FUser->Key(Qt::Key_Tab);
      QVERIFY2(!qobject_cast<QLineEdit*>(FUser->FocusWidget()), "a display box took the focus");
      reached << FUser->FocusWidget();
    }
    // Tab reaches both arrows, the checked direction and the three buttons.
    for (const char* name : {"UpDown1", "UpDown2", "BitBtn1", "BitBtn2", "BitBtn3"})
      QVERIFY2(reached.contains(FUser->Find(name)), name);
  }

  void steppingTheLetters_data() {
    QTest::addColumn<QString>("upDown");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shift");
    QTest::addColumn<int>("events");
    // The key starts at C, position 67, shift 2: one up gives D and 3; two down reach A and 0, and
    // five down still stop there with only two events because the arrow at A raises none;
    // twenty-three up reach Z, 90, shift 25.
    QTest::newRow("key up once") << "UpDown2" << true << 1 << "A" << "D" << "3" << 1;
    QTest::newRow("key down to A") << "UpDown2" << false << 2 << "A" << "A" << "0" << 2;
    QTest::newRow("key down past A") << "UpDown2" << false << 5 << "A" << "A" << "0" << 2;
    QTest::newRow("key up to Z") << "UpDown2" << true << 23 << "A" << "Z" << "25" << 23;
    QTest::newRow("key up past Z") << "UpDown2" << true << 30 << "A" << "Z" << "25" << 23;
    // The input starts at A: a down step there raises nothing, twenty-five up reach Z, and more
    // add no events.
    QTest::newRow("input down at A") << "UpDown1" << false << 1 << "A" << "C" << "2" << 0;
    QTest::newRow("input up once") << "UpDown1" << true << 1 << "B" << "C" << "2" << 1;
    QTest::newRow("input up to Z") << "UpDown1" << true << 25 << "Z" << "C" << "2" << 25;
    QTest::newRow("input up past Z") << "UpDown1" << true << 27 << "Z" << "C" << "2" << 25;
  }

  void steppingTheLetters() {
    QFETCH(QString, upDown);
    QFETCH(bool, up);
    QFETCH(int, clicks);
    QFETCH(QString, input);
    QFETCH(QString, key);
    QFETCH(QString, shift);
    QFETCH(int, events);
    FUser->ClickArrow(upDown, up, clicks);
    TShown expected = AtStart();
    expected.Input = input;
    expected.Key = key;
    expected.Shift = shift;
    QCOMPARE(Shown(), expected);  // the output box keeps its letter
    QCOMPARE(FUpDown1Events + FUpDown2Events, events);
    // Position is the letter's code, e.g. D is 68.
    QCOMPARE(int((upDown == "UpDown1" ? FForm->UpDown1 : FForm->UpDown2)->Position()),
             int((upDown == "UpDown1" ? input : key).at(0).unicode()));
  }

  void arrowKeysStepTheFocusedUpDown() {
    QVERIFY(FUser->TabTo("UpDown2"));
    // From C, up, up, down ends at D, shift 3, and each key press is one event.
    FUser->Key(Qt::Key_Up);
    FUser->Key(Qt::Key_Up);
    FUser->Key(Qt::Key_Down);
    QCOMPARE(EditText("Edit2"), QStringLiteral("D"));
    QCOMPARE(EditText("Edit4"), QStringLiteral("3"));
    QCOMPARE(FUpDown2Events, 3);
  }

  // Held down, an arrow repeats single steps: every event is one more than
  // the last, and the box always shows the position.
  void holdingAnArrowRepeatsSingleSteps() {
    FUser->HoldArrow("UpDown1", true, 900);
    // At least four steps must have come during the hold; the exact count depends on timing.
    QVERIFY2(FUpDown1Events >= 4, qPrintable(QString::number(FUpDown1Events)));
    // Every entry is positive, as each step is up, and rises by one from B, 66.
    for (int i = 0; i < FStepsSeen.size(); ++i) QCOMPARE(FStepsSeen[i], 66 + i);
    // The box shows A plus the number of steps, e.g. five events show F.
    QCOMPARE(EditText("Edit1"), QString(QChar(65 + FUpDown1Events)));

    // Held at the top, it stops at Z and raises nothing more.
    FUser->ClickArrow("UpDown1", true, 25);
    const int before = FUpDown1Events;
    FUser->HoldArrow("UpDown1", true, 600);
    QCOMPARE(FUpDown1Events, before);
    QCOMPARE(EditText("Edit1"), QStringLiteral("Z"));
  }

  void switchingDirectionSwapsOnlyTheCaptions() {
    const int label1Width = FUser->Find("Label1")->width();
    // Two steps up make the input C.
    FUser->ClickArrow("UpDown1", true, 2);
    FUser->ClickRadioItem(1);
    TShown expected = AtStart();
    expected.Input = "C";
    expected.Direction = 1;
    std::swap(expected.Label1, expected.Label2);
    QCOMPARE(Shown(), expected);
    QCOMPARE(FRadioEvents, 1);
    // The label fits its new, longer text.
    QVERIFY(FUser->Find("Label1")->width() > label1Width);
    // The core's Width must equal the widget's, so the core knows the new size.
    QCOMPARE(FForm->Label1->Width(), FUser->Find("Label1")->width());

    FUser->ClickRadioItem(1);  // already selected: no event
    QCOMPARE(FRadioEvents, 1);

    FUser->Click("BitBtn1");  // "C" decrypted by "C"
    // Shift 2 backwards from C gives A.
    expected.Output = "A";
    // OK raises no arrow events: the two counted are the earlier steps.
    QCOMPARE(FUpDown1Events, 2);
    expected.OkEnabled = false;
    QCOMPARE(Shown(), expected);

    FUser->ClickRadioItem(0);
    expected.Direction = 0;
    // Back to encrypt, the captions swap back, while the output keeps A.
    std::swap(expected.Label1, expected.Label2);
    QCOMPARE(Shown(), expected);
    QCOMPARE(FRadioEvents, 2);
  }

  void arrowKeysChooseTheDirection() {
    // Tab to the checked item, then the down arrow picks the other.
    QVERIFY(FUser->TabTo(FUser->RadioItem(0)));
    // Down moves from item 0 to item 1 and raises one radio event, as a click does.
    FUser->Key(Qt::Key_Down);
    QCOMPARE(Shown().Direction, 1);
    QCOMPARE(Shown().Label1, QStringLiteral("Ciphertext"));
    QCOMPARE(FRadioEvents, 1);
  }

  // Every way of pressing OK computes once and disarms it; every way of
  // pressing Retry arms it again.
  void okAndRetryByEveryPath_data() {
    QTest::addColumn<QString>("okPath");
    QTest::addColumn<QString>("retryPath");
    QTest::newRow("mouse, mouse") << "mouse" << "mouse";
    QTest::newRow("space on OK, space on Retry") << "space" << "space";
    QTest::newRow("enter on OK, enter on Retry") << "enter" << "enter";
    // Rows pair each way of pressing OK with a way of pressing Retry; Enter on a control that is
    // no button presses the default OK.
    QTest::newRow("enter on the arrows, Alt+W") << "enter-updown" << "alt";
    QTest::newRow("enter on the direction, Alt+W") << "enter-radio" << "alt";
  }

  void okAndRetryByEveryPath() {
    QFETCH(QString, okPath);
    QFETCH(QString, retryPath);
    const auto pressOk = [&] {
      if (okPath == "mouse" || okPath == "space" || okPath == "enter") {
        QVERIFY(FUser->Press("BitBtn1", okPath));
      } else if (okPath == "enter-updown") {
        QVERIFY(FUser->TabTo("UpDown1"));
        FUser->Key(Qt::Key_Return);
      } else {
        QVERIFY(FUser->TabTo(FUser->RadioItem(0)));
        FUser->Key(Qt::Key_Enter);
      }
    };
    FUser->ClickArrow("UpDown1", true, 3);  // D, key C: encrypts to F
    pressOk();
    TShown expected = AtStart();
    expected.Input = "D";
    // D shifted by 2 is F.
    expected.Output = "F";
    expected.OkEnabled = false;
    QCOMPARE(Shown(), expected);

    // Disarmed: nothing presses it, by mouse or by Enter.
    FUser->ClickArrow("UpDown1", true);
    FUser->Click("BitBtn1");
    FUser->Key(Qt::Key_Return);
    expected.Input = "E";
    // The input moved to E while OK is disarmed, so the output still shows F.
    QCOMPARE(Shown(), expected);

    QVERIFY(FUser->Press("BitBtn2", retryPath, 'w'));
    expected.OkEnabled = true;
    QCOMPARE(Shown(), expected);  // an accelerator presses at once

    FUser->Click("BitBtn1");
    // With OK armed again, E shifted by 2 gives G.
    expected.Output = "G";
    expected.OkEnabled = false;
    QCOMPARE(Shown(), expected);
  }

  void retryWhileArmedChangesNothing() {
    // Retry while OK is armed, by click or by Alt+W, leaves everything as at start.
    FUser->Click("BitBtn2");
    FUser->Alt('w');
    QCOMPARE(Shown(), AtStart());
  }

  void enterOnRetryPressesRetryNotOk() {
    QVERIFY(FUser->TabTo("BitBtn2"));
    // Return goes to the focused Retry button, not to the default OK, so the output stays C and OK
    // stays armed.
    FUser->Key(Qt::Key_Return);
    QCOMPARE(Shown(), AtStart());
  }

  void escapeDoesNothing() {
    for (const char* name : {"UpDown1", "BitBtn1", "BitBtn3"}) {
      QVERIFY(FUser->TabTo(name));
      // Escape neither changes the state nor closes the window, whatever has the focus.
      FUser->Key(Qt::Key_Escape);
      QCOMPARE(Shown(), AtStart());
      QVERIFY(Window()->isVisible());
    }
  }

  void closeButtonClosesTheWindow_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("armed");
    QTest::newRow("mouse, armed") << "mouse" << true;
    QTest::newRow("mouse, disarmed") << "mouse" << false;
    QTest::newRow("Alt+C, armed") << "alt" << true;
    QTest::newRow("Alt+C, disarmed") << "alt" << false;
    QTest::newRow("space, disarmed") << "space" << false;
  }

  void closeButtonClosesTheWindow() {
    QFETCH(QString, path);
    QFETCH(bool, armed);
    // Clicking OK first disarms it, so the close is tried from either state.
    if (!armed) FUser->Click("BitBtn1");
    QCOMPARE(Shown().OkEnabled, armed);
    QVERIFY(FUser->Press("BitBtn3", path, 'c'));
    // QTRY_VERIFY retries while processing events, so a close that lands after the press returns
    // still counts.
    QTRY_VERIFY(!Window()->isVisible());
    // The core's view agrees with the widget's.
    QVERIFY(!FForm->Showing());
  }

  void theCloseButtonClosesInsteadOfRunningAHandler() {
    int handled = 0;
    // A handler set on the close button is never called; clicking hides the window instead.
    FForm->BitBtn3->OnClick = [&](TObject*) { ++handled; };
    FUser->Click("BitBtn3");
    QVERIFY(!Window()->isVisible());
    QCOMPARE(handled, 0);
  }

  void okPressedHandsItsModalResultAndStaysOpen() {
    // The form has the result before the handler runs.
    TModalResult seenByHandler = -1;
    auto handler = FForm->BitBtn1->OnClick;
    // The wrapper reads the form's result before the original handler runs, then calls it.
    FForm->BitBtn1->OnClick = [&, handler](TObject* s) {
      seenByHandler = FForm->ModalResult();
      handler(s);
    };
    FUser->Click("BitBtn1");
    QCOMPARE(seenByHandler, mrOk);
    QCOMPARE(FForm->ModalResult(), mrOk);
    FUser->Click("BitBtn2");
    // Retry replaces the result with mrRetry and, like OK, leaves the window open.
    QCOMPARE(FForm->ModalResult(), mrRetry);
    QVERIFY(Window()->isVisible());
  }
};

// QTEST_MAIN creates the QApplication and runs each private slot in turn, with init and cleanup
// around it.
QTEST_MAIN(TestCipherWindow)
#include "tst_cipher_window.moc"
