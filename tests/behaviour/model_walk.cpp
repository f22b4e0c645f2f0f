// A long seeded random walk of real input against a small model of what the
// window must show and where the focus must be. A failure prints its seed:
// replay it with CAESAR_MODEL_SEED=<seed>; CAESAR_MODEL_ACTIONS sets the
// walk's length.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <sstream>

#include "caesar/caesar.h"
#include "caesar/letter_shift.h"
#include "window_fixture.h"

using namespace vcl;

namespace {

const char* const kChain[] = {"UpDown1", "UpDown2", "RadioGroup1", "BitBtn1", "BitBtn2", "BitBtn3"};

struct TModel {
  int Input = 'A';
  int Key = 'C';
  int Direction = 0;
  char Output = 'C';
  bool OkArmed = true;
  std::string Focus = "UpDown1";
  // Where the focus last was on a control: Tab goes on from there when the
  // window itself has it.
  std::string Rest = "UpDown1";
  bool Closed = false;

  static void Step(int& position, int by) { position = std::clamp(position + by, int('A'), int('Z')); }
  void PressOk() {
    if (!OkArmed) return;
    OkArmed = false;
    if (Focus == "BitBtn1") {  // a disabled control keeps no focus
      Rest = Focus;
      Focus = "";
    }
    Output = char(ShiftLetter(std::uint8_t(Input), std::uint8_t(Key), DirectionFromIndex(Direction)));
  }
  void Press(const std::string& button) {
    if (button == "BitBtn1") PressOk();
    if (button == "BitBtn2") OkArmed = true;
    if (button == "BitBtn3") Closed = true;
  }
  bool OnButton() const { return Focus.rfind("BitBtn", 0) == 0; }
  void Tab() {
    const std::string& from = Focus.empty() ? Rest : Focus;
    auto at = std::find(std::begin(kChain), std::end(kChain), from) - std::begin(kChain);
    do {
      at = (at + 1) % std::size(kChain);
    } while (std::string(kChain[at]) == "BitBtn1" && !OkArmed);
    Focus = Rest = kChain[at];
  }
  TShown Shows() const {
    return {std::string(1, char(Input)), std::string(1, char(Key)), std::to_string(Key - 'A'),
            std::string(1, Output), Direction == 0 ? "Plaintext" : "Ciphertext",
            Direction == 0 ? "Ciphertext" : "Plaintext", Direction, OkArmed};
  }
};

enum TAction {
  aUp1, aDown1, aUp2, aDown2, aHold, aEncrypt, aDecrypt, aOk, aRetry, aSpace, aEnter, aAltW, aTab, aEscape, aCount
};
const char* const kActionNames[] = {"up arrow 1", "down arrow 1", "up arrow 2", "down arrow 2", "hold an arrow",
                                    "click Encrypt", "click Decrypt", "click OK", "click Retry", "Space",
                                    "Enter", "Alt+W", "Tab", "Esc"};

int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

TEST_F(CipherWindow, RandomWalkMatchesTheModel) {
  const char* seedText = std::getenv("CAESAR_MODEL_SEED");
  const unsigned seed = seedText && *seedText ? unsigned(std::strtoul(seedText, nullptr, 10)) : std::random_device{}();
  const int count = EnvInt("CAESAR_MODEL_ACTIONS", 100000);
  std::printf("model walk: seed %u, %d actions\n", seed, count);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> pick(0, 999);

  TModel m;
  std::string history;  // the last actions, to tell what led to a fault
  for (int i = 0; i < count; ++i) {
    // A hold takes a little real time, so it is rarer than the rest.
    const int roll = pick(random);
    const TAction action = roll < 5 ? aHold : TAction(roll % aCount == aHold ? aTab : roll % aCount);
    switch (action) {
      case aUp1: D().ClickArrow("UpDown1", true); m.Step(m.Input, 1); break;
      case aDown1: D().ClickArrow("UpDown1", false); m.Step(m.Input, -1); break;
      case aUp2: D().ClickArrow("UpDown2", true); m.Step(m.Key, 1); break;
      case aDown2: D().ClickArrow("UpDown2", false); m.Step(m.Key, -1); break;
      case aHold: {
        const bool first = pick(random) % 2, up = pick(random) % 2;
        const int repeats = 1 + pick(random) % 4;
        D().HoldArrow(first ? "UpDown1" : "UpDown2", up, repeats);
        m.Step(first ? m.Input : m.Key, (up ? 1 : -1) * (repeats + 1));
        break;
      }
      case aEncrypt:
      case aDecrypt:
        D().ClickItem("RadioGroup1", action == aEncrypt ? 0 : 1);
        m.Direction = action == aEncrypt ? 0 : 1;
        m.Focus = m.Rest = "RadioGroup1";
        break;
      case aOk:
        D().Click("BitBtn1");
        if (m.OkArmed) m.Focus = m.Rest = "BitBtn1";
        m.PressOk();
        break;
      case aRetry:
        D().Click("BitBtn2");
        m.Focus = m.Rest = "BitBtn2";
        m.Press("BitBtn2");
        break;
      case aSpace:
        D().Key(vkSpace);
        if (m.OnButton()) m.Press(m.Focus);
        break;
      case aEnter:
        D().Key(vkReturn);
        if (m.OnButton()) m.Press(m.Focus);
        else m.PressOk();
        break;
      case aAltW: D().Key('W', ssAlt); m.Press("BitBtn2"); break;
      case aTab: D().Key(vkTab); m.Tab(); break;
      case aEscape: D().Key(vkEscape); break;
      case aCount: break;
    }
    history = (history + " / " + kActionNames[action]);
    if (history.size() > 400) history.erase(0, history.size() - 400);
    if (m.Closed) {
      // Space or Enter on Close ends the window; the walk goes on in a new one.
      ASSERT_TRUE(D().WaitUntil([&] { return !D().WindowShown(); }))
          << "seed " << seed << ", action " << i << ": Close did not close\n  after …" << history;
      SetUp();
      m = TModel();
      continue;
    }
    const TShown expected = m.Shows();
    // Reads on a synchronous backend match at once; the wait is for the others.
    if (!(Shown() == expected && D().Focused() == m.Focus))
      D().WaitUntil([&] { return Shown() == expected && D().Focused() == m.Focus; }, 2000);
    ASSERT_TRUE(Shown() == expected && D().Focused() == m.Focus)
        << "seed " << seed << ", action " << i << " (" << kActionNames[action] << ")\n  expected " << expected
        << " | focus on '" << m.Focus << "'\n  shown    " << Shown() << " | focus on '" << D().Focused()
        << "'\n  after …" << history;
  }
}

}  // namespace
