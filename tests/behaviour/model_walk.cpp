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
  // Where the focus last was: Tab goes on from there when the window has it.
  std::string Rest = "UpDown1";
  bool Closed = false;

  static void Step(int& position, int by) { position = std::clamp(position + by, int('A'), int('Z')); }
  void PressOk() {
    if (!OkArmed) return;
    OkArmed = false;
    if (Focus == "BitBtn1") Focus = "";  // a disabled control keeps no focus
    Output = char(ShiftLetter(std::uint8_t(Input), std::uint8_t(Key), DirectionFromIndex(Direction)));
  }
  void Press(const std::string& button) {
    if (button == "BitBtn1") PressOk();
    if (button == "BitBtn2") OkArmed = true;
    if (button == "BitBtn3") Closed = true;
  }
  bool OnButton() const { return Focus.rfind("BitBtn", 0) == 0; }
  void Tab() {
    auto at = std::find(std::begin(kChain), std::end(kChain), Focus.empty() ? Rest : Focus) - std::begin(kChain);
    do {
      at = (at + 1) % std::size(kChain);
    } while (std::string(kChain[at]) == "BitBtn1" && !OkArmed);
    FocusOn(kChain[at]);
  }
  void FocusOn(const std::string& control) {
    Focus = control;
    if (!control.empty()) Rest = control;
  }
  TShown Shows() const {
    return {std::string(1, char(Input)),
            std::string(1, char(Key)),
            std::to_string(Key - 'A'),
            std::string(1, Output),
            Direction == 0 ? "Plaintext" : "Ciphertext",
            Direction == 0 ? "Ciphertext" : "Plaintext",
            Direction,
            OkArmed};
  }
};

enum TAction {
  aUp1,
  aDown1,
  aUp2,
  aDown2,
  aHold,
  aEncrypt,
  aDecrypt,
  aOk,
  aRetry,
  aSpace,
  aEnter,
  aAltW,
  aTab,
  aEscape,
  aLetter,
  aCount
};
const char* const kActionNames[] = {"up arrow 1",    "down arrow 1",  "up arrow 2", "down arrow 2", "hold an arrow",
                                    "click Encrypt", "click Decrypt", "click OK",   "click Retry",  "Space",
                                    "Enter",         "Alt+W",         "Tab",        "Esc",          "a plain letter"};

int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

// One action of the walk as planned, with what the window must show after it.
struct TStep {
  TAction Action = aCount;
  bool First = false, Up = false;  // a hold's arrows
  int Repeats = 0;
  vcl::TKey Letter = 0;  // a plain letter's key
  TShown Expected;
  std::string Focus;
  bool Closes = false;  // Space or Enter on Close: the window ends
  std::string History;  // the last actions up to this one
};

TEST_F(CipherWindow, RandomWalkMatchesTheModel) {
  const char* seedText = std::getenv("CAESAR_MODEL_SEED");
  const unsigned seed = seedText && *seedText ? unsigned(std::strtoul(seedText, nullptr, 10)) : std::random_device{}();
  const int count = EnvInt("CAESAR_MODEL_ACTIONS", 100000);
  std::printf("model walk: seed %u, %d actions\n", seed, count);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> pick(0, 999);

  TModel m;
  std::string history;
  // The next action, drawn in the same order whatever the batches, so that
  // a seed replays the same walk on every backend.
  auto plan = [&] {
    TStep step;
    // A hold takes a little real time, so it is rarer than the rest.
    const int roll = pick(random);
    step.Action = roll < 5 ? aHold : TAction(roll % aCount == aHold ? aTab : roll % aCount);
    switch (step.Action) {
      case aUp1:
        m.Step(m.Input, 1);
        break;
      case aDown1:
        m.Step(m.Input, -1);
        break;
      case aUp2:
        m.Step(m.Key, 1);
        break;
      case aDown2:
        m.Step(m.Key, -1);
        break;
      case aHold:
        step.First = pick(random) % 2;
        step.Up = pick(random) % 2;
        step.Repeats = 1 + pick(random) % 4;
        m.Step(step.First ? m.Input : m.Key, (step.Up ? 1 : -1) * (step.Repeats + 1));
        break;
      case aEncrypt:
      case aDecrypt:
        m.Direction = step.Action == aEncrypt ? 0 : 1;
        m.FocusOn("RadioGroup1");
        break;
      case aOk:
        if (m.OkArmed) m.FocusOn("BitBtn1");
        m.PressOk();
        break;
      case aRetry:
        m.FocusOn("BitBtn2");
        m.Press("BitBtn2");
        break;
      case aSpace:
        if (m.OnButton()) m.Press(m.Focus);
        break;
      case aEnter:
        if (m.OnButton())
          m.Press(m.Focus);
        else
          m.PressOk();
        break;
      case aAltW:
        m.Press("BitBtn2");
        break;
      case aTab:
        m.Tab();
        break;
      case aEscape:
        break;
      case aLetter:
        step.Letter = vcl::TKey("CWSO"[pick(random) % 4]);
        break;  // no accelerator without Alt
      case aCount:
        break;
    }
    history = (history + " / " + kActionNames[step.Action]);
    if (history.size() > 400) history.erase(0, history.size() - 400);
    step.History = history;
    step.Expected = m.Shows();
    step.Focus = m.Focus;
    step.Closes = m.Closed;
    // The walk goes on in a new window.
    if (m.Closed) m = TModel();
    return step;
  };
  auto perform = [&](const TStep& step) {
    switch (step.Action) {
      case aUp1:
        D().ClickArrow("UpDown1", true);
        break;
      case aDown1:
        D().ClickArrow("UpDown1", false);
        break;
      case aUp2:
        D().ClickArrow("UpDown2", true);
        break;
      case aDown2:
        D().ClickArrow("UpDown2", false);
        break;
      case aHold:
        D().HoldArrow(step.First ? "UpDown1" : "UpDown2", step.Up, step.Repeats);
        break;
      case aEncrypt:
      case aDecrypt:
        D().ClickItem("RadioGroup1", step.Action == aEncrypt ? 0 : 1);
        break;
      case aOk:
        D().Click("BitBtn1");
        break;
      case aRetry:
        D().Click("BitBtn2");
        break;
      case aSpace:
        D().Key(vkSpace);
        break;
      case aEnter:
        D().Key(vkReturn);
        break;
      case aAltW:
        D().Key('W', ssAlt);
        break;
      case aTab:
        D().Key(vkTab);
        break;
      case aEscape:
        D().Key(vkEscape);
        break;
      case aLetter:
        D().Key(step.Letter);
        break;
      case aCount:
        break;
    }
  };

  // A driver whose every action is a round trip takes them in batches and
  // records what the window showed after each; a hold goes alone, and a
  // batch ends with the window.
  std::vector<TStep> batch;
  std::vector<TStep> next;
  for (int done = 0; done < count; done += int(batch.size())) {
    batch.swap(next);
    next.clear();
    while (int(batch.size()) < D().BatchSize() && done + int(batch.size()) < count &&
           (batch.empty() || (batch.back().Action != aHold && !batch.back().Closes))) {
      TStep step = plan();
      if (step.Action == aHold && !batch.empty()) {
        next.push_back(std::move(step));
        break;
      }
      batch.push_back(std::move(step));
    }
    D().BeginBatch();
    for (const TStep& step : batch) perform(step);
    D().EndBatch();
    ASSERT_FALSE(HasFatalFailure()) << "seed " << seed << ", actions " << done << " to "
                                    << done + int(batch.size()) - 1;
    for (std::size_t k = 0; k < batch.size(); ++k) {
      const TStep& step = batch[k];
      const int i = done + int(k);
      if (step.Closes) {
        D().ShowRecorded(-1);
        ASSERT_TRUE(D().WaitUntil([&] { return !D().WindowShown(); }))
            << "seed " << seed << ", action " << i << ": Close did not close\n  after …" << step.History;
        SetUp();
        break;
      }
      D().ShowRecorded(int(k));
      // Reads on a synchronous backend match at once; the wait is for the others.
      if (!(Shown() == step.Expected && D().Focused() == step.Focus))
        D().WaitUntil([&] { return Shown() == step.Expected && D().Focused() == step.Focus; }, 2000);
      ASSERT_TRUE(Shown() == step.Expected && D().Focused() == step.Focus)
          << "seed " << seed << ", action " << i << " (" << kActionNames[step.Action] << ")\n  expected "
          << step.Expected << " | focus on '" << step.Focus << "'\n  shown    " << Shown() << " | focus on '"
          << D().Focused() << "'\n  after …" << step.History;
    }
    D().ShowRecorded(-1);
  }
}

}  // namespace
