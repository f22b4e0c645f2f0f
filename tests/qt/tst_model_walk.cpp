// A long seeded random walk of real input against a small model of what the
// window must show. Replay a failure with CAESAR_MODEL_SEED=<seed>;
// CAESAR_MODEL_ACTIONS sets the walk's length.

#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <memory>
#include <random>

#include "caesar/caesar.h"
#include "caesar/letter_shift.h"
#include "user.h"
#include "vcl/qt/qt_peer.h"

using namespace vcl;

namespace {

// Where the focus can be; None stands for nothing focused, or the window itself.
enum class TFocus { None, UpDown1, UpDown2, Radio, Ok, Retry, Close };

// Names for failure messages; the "?" fallback is what an unexpected focus, TFocus(-1) from Shown,
// prints as.
const char* FocusName(TFocus f) {
  switch (f) {
    case TFocus::None: return "nobody";
    case TFocus::UpDown1: return "UpDown1";
    case TFocus::UpDown2: return "UpDown2";
    case TFocus::Radio: return "the checked direction";
    case TFocus::Ok: return "OK";
    case TFocus::Retry: return "Retry";
    case TFocus::Close: return "Close";
  }
  return "?";
}

// What the window must show, and where the focus must be.
struct TModel {
  // Input and Key hold letter codes. Output starts at 'C' because 'A' encrypted by key 'C' (shift
  // 2) gives 'C'.
  int Input = 'A';
  int Key = 'C';
  int Direction = 0;
  char Output = 'C';
  // Mirrors whether OK is enabled; pressing OK clears it and only Retry sets it again.
  bool OkArmed = true;
  TFocus Focus = TFocus::UpDown1;
  bool Closed = false;

  // Clamps at the ends instead of wrapping: 'Z' + 1 stays 'Z', and 'A' - 3 stays 'A'.
  void Step(int& position, int by) { position = std::clamp(position + by, int('A'), int('Z')); }
  void PressOk() {
    // A disarmed OK changes nothing, neither the output nor the focus.
    if (!OkArmed) return;
    OkArmed = false;
    if (Focus == TFocus::Ok) Focus = TFocus::None;  // a disabled control keeps no focus
    // Direction 0 encrypts; every other index decrypts.
    Output = char(ShiftLetter(std::uint8_t(Input), std::uint8_t(Key), DirectionFromIndex(Direction)));
  }
  void PressRetry() { OkArmed = true; }
  void Press(TFocus button) {
    if (button == TFocus::Ok) PressOk();
    if (button == TFocus::Retry) PressRetry();
    if (button == TFocus::Close) Closed = true;
  }
  void Tab() {
    static constexpr TFocus kChain[] = {TFocus::UpDown1, TFocus::UpDown2, TFocus::Radio,
                                        TFocus::Ok,      TFocus::Retry,   TFocus::Close};
    // From no focus, the first Tab lands on the first arrow pair.
    if (Focus == TFocus::None) {
      Focus = kChain[0];
      return;
    }
    auto at = std::find(std::begin(kChain), std::end(kChain), Focus) - std::begin(kChain);
    do {
      at = (at + 1) % std::size(kChain);
    } while (kChain[at] == TFocus::Ok && !OkArmed);
    Focus = kChain[at];
  }
  // Only these three react to Space; Enter anywhere else falls back to OK.
  bool OnButton() const { return Focus == TFocus::Ok || Focus == TFocus::Retry || Focus == TFocus::Close; }
};

struct TShown {
  QString Edit1, Edit2, Edit3, Edit4, Label1, Label2;
  int Position1 = 0, Position2 = 0, Direction = -1;
  bool OkEnabled = false;
  TFocus Focus = TFocus::None;
  // Equality compares every field, so any difference, focus included, fails the walk.
  bool operator==(const TShown&) const = default;
  QString Describe() const {
    return QStringLiteral("%1 %2 %3 %4 | %5/%6 | positions %7 %8 | direction %9 | OK %10 | focus on %11")
        .arg(Edit1, Edit2, Edit4, Edit3, Label1, Label2)
        .arg(Position1)
        .arg(Position2)
        .arg(Direction)
        .arg(OkEnabled ? "on" : "off")
        .arg(FocusName(Focus));
  }
};

TShown Expected(const TModel& m) {
  TShown s;
  s.Edit1 = QChar(m.Input);
  s.Edit2 = QChar(m.Key);
  s.Edit3 = QChar(m.Output);
  // Edit4 shows the shift as a number: key 'C' shows "2".
  s.Edit4 = QString::number(m.Key - 'A');
  // The captions swap with the direction: decrypting reads the first box as ciphertext.
  s.Label1 = m.Direction == 0 ? "Plaintext" : "Ciphertext";
  s.Label2 = m.Direction == 0 ? "Ciphertext" : "Plaintext";
  s.Position1 = m.Input;
  s.Position2 = m.Key;
  s.Direction = m.Direction;
  s.OkEnabled = m.OkArmed;
  s.Focus = m.Focus;
  return s;
}

enum TAction {
  aUp1, aDown1, aUp2, aDown2, aHoldUp1, aHoldDown1, aHoldUp2, aHoldDown2, aEncrypt, aDecrypt,
  aOk, aRetry, aSpace, aEnter, aAltW, aTab, aEscape, aActionCount
};
const char* const kActionNames[] = {"up arrow 1", "down arrow 1", "up arrow 2", "down arrow 2",
                                    "hold up 1", "hold down 1", "hold up 2", "hold down 2",
                                    "click Encrypt", "click Decrypt", "click OK", "click Retry",
                                    "Space", "Enter", "Alt+W", "Tab", "Esc"};

}  // namespace

class TestModelWalk : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> FForm;
  // Drives the current window; Open replaces it together with the form.
  std::unique_ptr<TUser> FUser;
  // Bumped by the wrapped OnClick of both up-downs, so Hold can count how often a held arrow
  // repeated.
  int FSteps = 0;  // up-down events since the last action

  bool Open() {
    // Drops the driver of the previous window before its form is replaced.
    FUser.reset();
    FForm = std::make_unique<TForm1>(nullptr);
    for (TUpDown* upDown : {FForm->UpDown1, FForm->UpDown2}) {
      auto handler = upDown->OnClick;
      // Wraps the form's own handler instead of replacing it, so the window still reacts while
      // each event is counted.
      upDown->OnClick = [this, handler](TObject* s, TUDBtnType b) {
        ++FSteps;
        handler(s, b);
      };
    }
    FForm->Show();
    QWidget* window = qt::TQtPeer::Of(*FForm)->Widget();
    FUser = std::make_unique<TUser>(window);
    return QTest::qWaitForWindowActive(window);
  }

  TShown Shown() const {
    TShown s;
    s.Edit1 = FUser->Find<QLineEdit>("Edit1")->text();
    s.Edit2 = FUser->Find<QLineEdit>("Edit2")->text();
    s.Edit3 = FUser->Find<QLineEdit>("Edit3")->text();
    s.Edit4 = FUser->Find<QLineEdit>("Edit4")->text();
    s.Label1 = FUser->Find<QLabel>("Label1")->text();
    s.Label2 = FUser->Find<QLabel>("Label2")->text();
    s.Position1 = FForm->UpDown1->Position();
    s.Position2 = FForm->UpDown2->Position();
    // -1 when neither item is checked, which never matches the model's 0 or 1.
    s.Direction = FUser->RadioItem(0)->property("checked").toBool() ? 0
                  : FUser->RadioItem(1)->property("checked").toBool() ? 1 : -1;
    s.OkEnabled = FUser->Find("BitBtn1")->isEnabled();
    QWidget* f = FUser->FocusWidget();
    const QList<std::pair<const char*, TFocus>> named = {{"UpDown1", TFocus::UpDown1}, {"UpDown2", TFocus::UpDown2},
                                                          {"BitBtn1", TFocus::Ok},       {"BitBtn2", TFocus::Retry},
                                                          {"BitBtn3", TFocus::Close}};
    // Both radio items map to one focus value, since the model only knows "the checked direction".
    s.Focus = f == FUser->RadioItem(0) || f == FUser->RadioItem(1) ? TFocus::Radio : TFocus::None;
    for (const auto& [name, focus] : named)
      if (f == FUser->Find(name)) s.Focus = focus;
    // Focus on any other widget becomes TFocus(-1), a value that no model state produces, so the
    // comparison fails and the message prints "?".
    if (f && f != FUser->Window() && s.Focus == TFocus::None) s.Focus = TFocus(-1);  // somewhere unexpected
    return s;
  }

  // Holds an arrow long enough to repeat; returns the steps it made.
  int Hold(TModel& m, const char* upDown, bool up, int ms) {
    FSteps = 0;
    FUser->HoldArrow(upDown, up, ms);
    // Character 6 of "UpDown1" is '1', which picks the input position; otherwise the key.
    m.Step(upDown[6] == '1' ? m.Input : m.Key, up ? FSteps : -FSteps);
    return FSteps;
  }

 private slots:
  void cleanup() {
    FUser.reset();
    FForm.reset();
  }

  void randomWalkMatchesTheModel() {
    const QByteArray seedText = qgetenv("CAESAR_MODEL_SEED");
    const unsigned seed = seedText.isEmpty() ? std::random_device{}() : seedText.toUInt();
    const QByteArray countText = qgetenv("CAESAR_MODEL_ACTIONS");
    const int count = countText.isEmpty() ? 100000 : countText.toInt();
    qInfo("seed %u, %d actions", seed, count);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pick(0, 999);

    QVERIFY(Open());
    TModel m;
    QString history;  // the last actions, to tell what led to a fault
    for (int i = 0; i < count; ++i) {
      // Holding takes real time, so it is rare; the rest come evenly.
      const int roll = pick(random);
      // Rolls 0 and 1 (2 in 1000) pick a hold: roll 0 gives hold up or down on the first pair,
      // roll 1 on the second. Every other roll picks one of the 13 quick actions by roll % 13.
      const TAction action = roll < 2 ? TAction(aHoldUp1 + roll * 2 + (pick(random) % 2))
                                      : TAction(std::array{aUp1, aDown1, aUp2, aDown2, aEncrypt, aDecrypt, aOk, aRetry,
                                                           aSpace, aEnter, aAltW, aTab, aEscape}[roll % 13]);
      int ending = 0;
      switch (action) {
        case aUp1: FUser->ClickArrow("UpDown1", true); m.Step(m.Input, 1); break;
        case aDown1: FUser->ClickArrow("UpDown1", false); m.Step(m.Input, -1); break;
        case aUp2: FUser->ClickArrow("UpDown2", true); m.Step(m.Key, 1); break;
        case aDown2: FUser->ClickArrow("UpDown2", false); m.Step(m.Key, -1); break;
        case aHoldUp1: case aHoldDown1: case aHoldUp2: case aHoldDown2: {
          const bool first = action == aHoldUp1 || action == aHoldDown1;
          const bool up = action == aHoldUp1 || action == aHoldUp2;
          const int before = first ? m.Input : m.Key;
          const int steps = Hold(m, first ? "UpDown1" : "UpDown2", up, 420);
          // The end the hold moves towards, 'Z' for up and 'A' for down.
          ending = up ? 'Z' : 'A';
          // Away from the end a hold steps at least once and never past it.
          if (before != ending && steps < 1) QFAIL(qPrintable(QStringLiteral("seed %1: a hold made no step").arg(seed)));
          // The model clamps; if the widget stepped past the end, the counted steps exceed the
          // clamped change. At 'Y', three counted steps up move the model by only 1.
          if (std::abs((first ? m.Input : m.Key) - before) != steps)
            QFAIL(qPrintable(QStringLiteral("seed %1: a hold stepped past the end").arg(seed)));
          break;
        }
        case aEncrypt: case aDecrypt: {
          const int index = action == aEncrypt ? 0 : 1;
          FUser->ClickRadioItem(index);
          m.Direction = index;
          // Clicking an item moves the focus there.
          m.Focus = TFocus::Radio;
          break;
        }
        case aOk:
          FUser->Click("BitBtn1");
          // A click focuses OK only while it is enabled; PressOk then moves the focus off it
          // again.
          if (m.OkArmed) m.Focus = TFocus::Ok;
          m.PressOk();
          break;
        case aRetry:
          FUser->Click("BitBtn2");
          // Retry takes the focus even when OK is already armed.
          m.Focus = TFocus::Retry;
          m.PressRetry();
          break;
        case aSpace:
          FUser->Key(Qt::Key_Space);
          if (m.OnButton()) m.Press(m.Focus);
          break;
        case aEnter:
          FUser->Key(pick(random) % 2 ? Qt::Key_Return : Qt::Key_Enter);
          if (m.OnButton()) m.Press(m.Focus);
          else m.PressOk();
          break;
        // Alt+W re-arms OK without moving the focus.
        case aAltW: FUser->Alt('w'); m.PressRetry(); break;
        case aTab: FUser->Key(Qt::Key_Tab); m.Tab(); break;
        // Esc must leave everything as it was; the comparison below checks that.
        case aEscape: FUser->Key(Qt::Key_Escape); break;
        case aActionCount: break;
      }
      // Keeps only the last 400 characters of action names for the failure report.
      history = (history + " / " + kActionNames[action]).right(400);
      if (m.Closed) {
        // Space or Enter on Close ends the window; the walk goes on in a new one.
        if (FUser->Window() && FUser->Window()->isVisible())
          QFAIL(qPrintable(QStringLiteral("seed %1, action %2: Close did not close\n%3").arg(seed).arg(i).arg(history)));
        QVERIFY(Open());
        // A new window starts from the model's initial state.
        m = TModel();
        continue;
      }
      const TShown expected = Expected(m), actual = Shown();
      if (!(actual == expected))
        QFAIL(qPrintable(QStringLiteral("seed %1, action %2 (%3)\n  expected %4\n  shown    %5\n  after …%6")
                             .arg(seed)
                             .arg(i)
                             .arg(kActionNames[action], expected.Describe(), actual.Describe(), history)));
    }
  }
};

QTEST_MAIN(TestModelWalk)
#include "tst_model_walk.moc"
