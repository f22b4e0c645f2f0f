// The cipher window driven as a person drives it, on whichever backend the
// driver stands for.

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "caesar/caesar.h"
#include "vcl/application.h"
#include "window_fixture.h"

using namespace vcl;

namespace {

const char* const kDisplayBoxes[] = {"Edit1", "Edit2", "Edit3", "Edit4"};

TEST_F(CipherWindow, StartsAsDesigned) {
  EXPECT_TRUE(Shows(AtStart()));
  EXPECT_EQ(D().Text("Form1"), "C\xC3\x84SAR-Chiffrierung");
  EXPECT_EQ(D().Bounds("Form1"), (TDriver::TRect{327, 172, 465, 403}));
  const std::pair<const char*, const char*> texts[] = {{"GroupBox1", "Eingabeseite"},
                                                       {"GroupBox2", "Ausgabeseite"},
                                                       {"GroupBox3", "Programmsteuerung"},
                                                       {"RadioGroup1", "Chiffrierrichtung"},
                                                       {"StaticText1", "Key"},
                                                       {"StaticText2", "A verschoben um:"},
                                                       {"StaticText3", "Arbeitsstand:"},
                                                       {"StaticText4", "19.3.2021"},
                                                       {"BitBtn1", "OK"},
                                                       {"BitBtn2", "&Wiederholen"},
                                                       {"BitBtn3",
                                                        "S&chlie\xC3\x9F"
                                                        "en"},
                                                       {"Panel1", ""}};
  for (const auto& [control, text] : texts) EXPECT_EQ(D().Text(control), text) << control;
  for (const char* box : kDisplayBoxes) EXPECT_FALSE(D().Enabled(box)) << box;
  for (const char* button : {"BitBtn1", "BitBtn2", "BitBtn3"}) EXPECT_TRUE(D().Enabled(button)) << button;
  // The first arrow pair has the focus at start.
  EXPECT_TRUE(D().WaitUntil([&] { return D().Focused() == "UpDown1"; })) << "focus on " << D().Focused();
}

struct TPlace {
  const char* Control;
  TDriver::TRect Bounds;
};
void PrintTo(const TPlace& c, std::ostream* os) { *os << c.Control; }
class CipherWindowPlaces : public CipherWindow, public testing::WithParamInterface<TPlace> {};

// Where the control is shown, against the designed numbers at the
// screen's scale: exactly at 1:1, else each edge
// to within the rounding of a pixel.
TEST_P(CipherWindowPlaces, ControlSitsWhereDesigned) {
  const TDriver::TRect shown = D().Bounds(GetParam().Control);
  const TDriver::TRect& designed = GetParam().Bounds;
  const double scale = D().Scale();
  if (scale == 1.0) {
    EXPECT_EQ(shown, designed);
    return;
  }
  const auto near = [&](const char* edge, int at, int designedAt) {
    EXPECT_LE(std::abs(at - designedAt * scale), 1.0)
        << edge << " at " << at << ", designed " << designedAt << " at the scale " << scale;
  };
  near("left", shown.Left, designed.Left);
  near("top", shown.Top, designed.Top);
  near("right", shown.Left + shown.Width, designed.Left + designed.Width);
  near("bottom", shown.Top + shown.Height, designed.Top + designed.Height);
}

INSTANTIATE_TEST_SUITE_P(Layout, CipherWindowPlaces,
                         testing::Values(TPlace{"Panel1", {8, 8, 433, 345}}, TPlace{"GroupBox1", {16, 40, 249, 129}},
                                         TPlace{"GroupBox2", {280, 40, 129, 129}},
                                         TPlace{"GroupBox3", {16, 184, 401, 153}}, TPlace{"Edit1", {80, 16, 25, 26}},
                                         TPlace{"UpDown1", {104, 16, 17, 25}}, TPlace{"UpDown2", {104, 72, 17, 25}},
                                         TPlace{"Edit2", {80, 71, 25, 26}}, TPlace{"Edit4", {176, 71, 25, 26}},
                                         TPlace{"Edit3", {56, 71, 25, 26}}, TPlace{"RadioGroup1", {16, 32, 121, 89}},
                                         TPlace{"BitBtn1", {224, 32, 145, 25}}, TPlace{"BitBtn2", {224, 64, 145, 25}},
                                         TPlace{"BitBtn3", {224, 96, 145, 25}}),
                         [](const testing::TestParamInfo<TPlace>& info) { return std::string(info.param.Control); });

TEST_F(CipherWindow, DisplayBoxesNeverTakeTheFocus) {
  for (const char* box : kDisplayBoxes) {
    D().Click(box);
    EXPECT_NE(D().Focused(), box);
  }
  // The first arrow pair kept the focus: Tab goes on from it.
  D().Key(vkTab);
  EXPECT_TRUE(D().WaitUntil([&] { return D().Focused() == "UpDown2"; })) << "focus on " << D().Focused();
}

struct TRound {
  const char* Name;
  TShiftState Shift;
  std::vector<std::string> Stops;  // from the first arrow pair on, back to it
};
void PrintTo(const TRound& c, std::ostream* os) { *os << c.Name; }
class CipherWindowRounds : public CipherWindow, public testing::WithParamInterface<TRound> {};

// Tab goes round the arrows, the direction and the three buttons, in that
// order, and Shift+Tab the other way; twice round, never to a display box.
TEST_P(CipherWindowRounds, TabGoesRoundTheStops) {
  const TRound& c = GetParam();
  ASSERT_TRUE(D().WaitUntil([&] { return D().Focused() == "UpDown1"; })) << "focus on " << D().Focused();
  std::vector<std::string> reached;
  for (std::size_t i = 0; i < 2 * c.Stops.size(); ++i) {
    D().Key(vkTab, c.Shift);
    const std::string focused = D().Focused();
    for (const char* box : kDisplayBoxes) ASSERT_NE(focused, box) << "a display box took the focus";
    reached.push_back(focused);
  }
  const std::size_t n = c.Stops.size();
  EXPECT_EQ(std::vector<std::string>(reached.begin(), reached.begin() + n), c.Stops);
  EXPECT_EQ(std::vector<std::string>(reached.begin() + n, reached.end()), c.Stops);
}

INSTANTIATE_TEST_SUITE_P(
    Tab, CipherWindowRounds,
    testing::Values(TRound{"forward", 0, {"UpDown2", "RadioGroup1", "BitBtn1", "BitBtn2", "BitBtn3", "UpDown1"}},
                    // Shift comes from the keyboard's state, as the platform keeps it.
                    TRound{
                        "backward", ssShift, {"BitBtn3", "BitBtn2", "BitBtn1", "RadioGroup1", "UpDown2", "UpDown1"}}),
    [](const testing::TestParamInfo<TRound>& info) { return std::string(info.param.Name); });

struct TSteps {
  const char* Name;
  const char* UpDown;
  bool Up;
  int Clicks;
  const char* Input;
  const char* Key;
  const char* Shift;
  int Events;
};
void PrintTo(const TSteps& c, std::ostream* os) { *os << c.Name; }
class CipherWindowSteps : public CipherWindow, public testing::WithParamInterface<TSteps> {};

TEST_P(CipherWindowSteps, ArrowsStepTheLettersWithinTheAlphabet) {
  const TSteps& c = GetParam();
  for (int i = 0; i < c.Clicks; ++i) D().ClickArrow(c.UpDown, c.Up);
  TShown expected = AtStart();
  expected.Input = c.Input;
  expected.Key = c.Key;
  expected.Shift = c.Shift;
  EXPECT_TRUE(Shows(expected));  // the output box keeps its letter
  EXPECT_EQ(FUpDown1Events + FUpDown2Events, c.Events);
  // Each event came after its step, one position at a time, never wrapping.
  const int start = std::string(c.UpDown) == "UpDown1" ? 'A' : 'C';
  for (std::size_t i = 0; i < FSteps.size(); ++i)
    EXPECT_EQ(FSteps[i], (c.Up ? 1 : -1) * (start + (c.Up ? 1 : -1) * int(i + 1))) << "event " << i;
}

INSTANTIATE_TEST_SUITE_P(Arrows, CipherWindowSteps,
                         testing::Values(TSteps{"key_up_once", "UpDown2", true, 1, "A", "D", "3", 1},
                                         TSteps{"key_down_to_A", "UpDown2", false, 2, "A", "A", "0", 2},
                                         TSteps{"key_down_past_A", "UpDown2", false, 5, "A", "A", "0", 2},
                                         TSteps{"key_up_to_Z", "UpDown2", true, 23, "A", "Z", "25", 23},
                                         TSteps{"key_up_past_Z", "UpDown2", true, 30, "A", "Z", "25", 23},
                                         TSteps{"input_down_at_A", "UpDown1", false, 1, "A", "C", "2", 0},
                                         TSteps{"input_up_once", "UpDown1", true, 1, "B", "C", "2", 1},
                                         TSteps{"input_up_to_Z", "UpDown1", true, 25, "Z", "C", "2", 25},
                                         TSteps{"input_up_past_Z", "UpDown1", true, 27, "Z", "C", "2", 25}),
                         [](const testing::TestParamInfo<TSteps>& info) { return std::string(info.param.Name); });

TEST_F(CipherWindow, ArrowKeysStepTheFocusedUpDown) {
  ASSERT_TRUE(TabTo("UpDown2"));
  D().Key(vkUp);
  D().Key(vkUp);
  D().Key(vkDown);
  TShown expected = AtStart();
  expected.Key = "D";
  expected.Shift = "3";
  EXPECT_TRUE(Shows(expected));
  EXPECT_EQ(FUpDown2Events, 3);
  EXPECT_EQ(D().Focused(), "UpDown2");
}

// Home and End take the focused arrows to A and Z the arrows' way: one
// event for each step.
TEST_F(CipherWindow, HomeAndEndTakeTheFocusedUpDownToAAndZ) {
  ASSERT_TRUE(TabTo("UpDown2"));
  D().Key(vkHome);
  TShown expected = AtStart();
  expected.Key = "A";
  expected.Shift = "0";
  EXPECT_TRUE(Shows(expected));
  EXPECT_EQ(FUpDown2Events, 2);
  D().Key(vkEnd);
  expected.Key = "Z";
  expected.Shift = "25";
  EXPECT_TRUE(Shows(expected));
  EXPECT_EQ(FUpDown2Events, 27);
  D().Key(vkEnd);  // there already: nothing
  D().Key(vkDown);
  expected.Key = "Y";
  expected.Shift = "24";
  EXPECT_TRUE(Shows(expected));
  EXPECT_EQ(FUpDown2Events, 28);
  EXPECT_EQ(D().Focused(), "UpDown2");
  EXPECT_EQ(FUpDown1Events, 0);
}

// Held down, an arrow repeats single steps: every event is one more than the
// last, and the box always shows the position.
TEST_F(CipherWindow, HoldingAnArrowRepeatsSingleSteps) {
  D().HoldArrow("UpDown1", true, 4);
  EXPECT_EQ(FUpDown1Events, 5);
  for (std::size_t i = 0; i < FSteps.size(); ++i) EXPECT_EQ(FSteps[i], 66 + int(i));
  TShown expected = AtStart();
  expected.Input = "F";
  EXPECT_TRUE(Shows(expected));

  // Held at the top, it stops at Z and raises nothing more.
  for (int i = 0; i < 20; ++i) D().ClickArrow("UpDown1", true);
  expected.Input = "Z";
  ASSERT_TRUE(Shows(expected));
  const int before = FUpDown1Events;
  D().HoldArrow("UpDown1", true, 5);
  // One visible change elsewhere, so that the held arrow's input has been handled.
  D().ClickArrow("UpDown2", true);
  expected.Key = "D";
  expected.Shift = "3";
  EXPECT_TRUE(Shows(expected));
  EXPECT_EQ(FUpDown1Events, before);
}

TEST_F(CipherWindow, SwitchingDirectionSwapsOnlyTheCaptions) {
  const int label1Width = D().Bounds("Label1").Width;
  D().ClickArrow("UpDown1", true);
  D().ClickArrow("UpDown1", true);
  D().ClickItem("RadioGroup1", 1);
  TShown expected = AtStart();
  expected.Input = "C";
  expected.Direction = 1;
  std::swap(expected.Label1, expected.Label2);
  EXPECT_TRUE(Shows(expected));
  EXPECT_EQ(FRadioEvents, 1);
  // The caption fits its new, longer text.
  EXPECT_GT(D().Bounds("Label1").Width, label1Width);

  D().ClickItem("RadioGroup1", 1);  // already selected: no event
  D().Click("BitBtn1");             // "C" decrypted by "C"
  expected.Output = "A";
  expected.OkEnabled = false;
  EXPECT_TRUE(Shows(expected));
  EXPECT_EQ(FRadioEvents, 1);

  D().ClickItem("RadioGroup1", 0);
  expected.Direction = 0;
  std::swap(expected.Label1, expected.Label2);
  EXPECT_TRUE(Shows(expected));
  EXPECT_EQ(FRadioEvents, 2);
}

TEST_F(CipherWindow, ArrowKeysChooseTheDirection) {
  ASSERT_TRUE(TabTo("RadioGroup1"));
  D().Key(vkDown);
  TShown expected = AtStart();
  expected.Direction = 1;
  std::swap(expected.Label1, expected.Label2);
  EXPECT_TRUE(Shows(expected));
  EXPECT_EQ(FRadioEvents, 1);
}

// Every way of pressing OK computes once and disarms it; every way of
// pressing Retry arms it again.
class CipherWindowButtonPaths : public CipherWindow,
                                public testing::WithParamInterface<std::tuple<const char*, const char*>> {};

TEST_P(CipherWindowButtonPaths, OkComputesOnceAndRetryArmsIt) {
  const std::string okPath = std::get<0>(GetParam());
  const std::string retryPath = std::get<1>(GetParam());
  for (int i = 0; i < 3; ++i) D().ClickArrow("UpDown1", true);  // D, key C: encrypts to F
  TShown expected = AtStart();
  expected.Input = "D";
  ASSERT_TRUE(Shows(expected));
  if (okPath == "enter-updown" || okPath == "enter-radio") {
    ASSERT_TRUE(TabTo(okPath == "enter-updown" ? "UpDown1" : "RadioGroup1"));
    D().Key(vkReturn);
  } else {
    ASSERT_TRUE(Press("BitBtn1", okPath));
  }
  expected.Output = "F";
  expected.OkEnabled = false;
  EXPECT_TRUE(Shows(expected));
  // A disabled button keeps no focus: it has gone to nobody.
  if (okPath == "space" || okPath == "enter") {
    EXPECT_EQ(D().Focused(), "");
  }

  // Disarmed: neither a click nor Enter presses it. The step after them is
  // the visible change that shows they have been handled.
  D().Click("BitBtn1");
  D().Key(vkReturn);
  D().ClickArrow("UpDown1", true);
  expected.Input = "E";
  EXPECT_TRUE(Shows(expected));

  ASSERT_TRUE(Press("BitBtn2", retryPath, 'w'));
  expected.OkEnabled = true;
  EXPECT_TRUE(Shows(expected));

  D().Click("BitBtn1");
  expected.Output = "G";
  expected.OkEnabled = false;
  EXPECT_TRUE(Shows(expected));
}

INSTANTIATE_TEST_SUITE_P(Paths, CipherWindowButtonPaths,
                         testing::Values(std::make_tuple("mouse", "mouse"), std::make_tuple("space", "space"),
                                         std::make_tuple("enter", "enter"), std::make_tuple("enter-updown", "alt"),
                                         std::make_tuple("enter-radio", "alt")),
                         [](const auto& info) {
                           std::string name = std::string(std::get<0>(info.param)) + "_then_" + std::get<1>(info.param);
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

TEST_F(CipherWindow, RetryWhileArmedChangesNothing) {
  D().Click("BitBtn2");
  D().Key('W', ssAlt);
  D().ClickArrow("UpDown2", true);  // the visible change after them
  TShown expected = AtStart();
  expected.Key = "D";
  expected.Shift = "3";
  EXPECT_TRUE(Shows(expected));
}

TEST_F(CipherWindow, EnterOnRetryPressesRetryNotOk) {
  ASSERT_TRUE(TabTo("BitBtn2"));
  D().Key(vkReturn);
  D().ClickArrow("UpDown2", true);
  TShown expected = AtStart();
  expected.Key = "D";
  expected.Shift = "3";
  EXPECT_TRUE(Shows(expected));
}

struct TAfterOk {
  const char* Name;
  const char* How;  // how OK is pressed
  TShiftState Shift;
  const char* Reaches;
};
void PrintTo(const TAfterOk& c, std::ostream* os) { *os << c.Name; }
class CipherWindowAfterOk : public CipherWindow, public testing::WithParamInterface<TAfterOk> {};

// After OK disarms itself the focus rests on the window; Tab and Shift+Tab
// go on from where it was, to Retry or back to the direction, and Enter
// before that presses nothing.
TEST_P(CipherWindowAfterOk, TabGoesOnFromOk) {
  const TAfterOk& c = GetParam();
  ASSERT_TRUE(Press("BitBtn1", c.How));
  TShown expected = AtStart();
  expected.OkEnabled = false;
  ASSERT_TRUE(Shows(expected));
  ASSERT_EQ(D().Focused(), "");
  D().Key(vkReturn);  // nothing has the focus and OK is greyed: nothing happens
  D().Key(vkTab, c.Shift);
  ASSERT_TRUE(D().WaitUntil([&] { return D().Focused() == c.Reaches; })) << "focus on " << D().Focused();
  EXPECT_TRUE(Shows(expected));
  if (std::string(c.Reaches) == "BitBtn2") {
    D().Key(vkReturn);  // Retry
    expected.OkEnabled = true;
    EXPECT_TRUE(Shows(expected));
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, CipherWindowAfterOk,
                         testing::Values(TAfterOk{"mouse_then_tab", "mouse", 0, "BitBtn2"},
                                         TAfterOk{"space_then_tab", "space", 0, "BitBtn2"},
                                         TAfterOk{"enter_then_tab", "enter", 0, "BitBtn2"},
                                         TAfterOk{"mouse_then_shift_tab", "mouse", ssShift, "RadioGroup1"},
                                         TAfterOk{"enter_then_shift_tab", "enter", ssShift, "RadioGroup1"}),
                         [](const testing::TestParamInfo<TAfterOk>& info) { return std::string(info.param.Name); });

struct TStrayKeys {
  const char* Name;
  bool OkGreyed;        // OK pressed first (by Enter), so that nobody has the focus
  const char* FocusOn;  // where Tab takes the focus before the keys, or "" to leave it
  std::vector<TKey> Keys;
};
void PrintTo(const TStrayKeys& c, std::ostream* os) { *os << c.Name; }
class CipherWindowStrayKeys : public CipherWindow, public testing::WithParamInterface<TStrayKeys> {};

// A letter without Alt is no accelerator: a stray "c" leaves the window
// open and a "w" does not arm a greyed OK, wherever the focus is; Esc
// closes nothing either. The focus stays where it was.
TEST_P(CipherWindowStrayKeys, PressNothing) {
  const TStrayKeys& c = GetParam();
  TShown expected = AtStart();
  if (c.OkGreyed) {
    ASSERT_TRUE(Press("BitBtn1", "enter"));
    expected.OkEnabled = false;
    ASSERT_TRUE(Shows(expected));
    ASSERT_EQ(D().Focused(), "");
  }
  if (*c.FocusOn) {
    ASSERT_TRUE(TabTo(c.FocusOn));
  }
  const std::string focus = D().Focused();
  for (TKey key : c.Keys) D().Key(key);
  D().ClickArrow("UpDown2", true);  // the visible change after them
  expected.Key = "D";
  expected.Shift = "3";
  EXPECT_TRUE(Shows(expected));
  EXPECT_TRUE(D().WindowShown());
  EXPECT_FALSE(D().Application().Terminated());
  EXPECT_EQ(D().Focused(), focus);
}

const std::vector<TKey> kLetters = {'C', 'W', 'S', '2'};
INSTANTIATE_TEST_SUITE_P(Keys, CipherWindowStrayKeys,
                         testing::Values(TStrayKeys{"letters_on_the_arrows", false, "UpDown1", kLetters},
                                         TStrayKeys{"letters_on_the_direction", false, "RadioGroup1", kLetters},
                                         TStrayKeys{"letters_on_ok", false, "BitBtn1", kLetters},
                                         TStrayKeys{"letters_on_retry", false, "BitBtn2", kLetters},
                                         TStrayKeys{"letters_on_close", false, "BitBtn3", kLetters},
                                         TStrayKeys{"letters_with_ok_greyed", true, "", kLetters},
                                         TStrayKeys{"letters_on_the_arrows_with_ok_greyed", true, "UpDown1", kLetters},
                                         TStrayKeys{"letters_on_the_direction_with_ok_greyed", true, "RadioGroup1",
                                                    kLetters},
                                         TStrayKeys{"letters_on_retry_with_ok_greyed", true, "BitBtn2", kLetters},
                                         TStrayKeys{"letters_on_close_with_ok_greyed", true, "BitBtn3", kLetters},
                                         TStrayKeys{"escape_on_the_arrows", false, "UpDown1", {vkEscape}},
                                         TStrayKeys{"escape_on_ok", false, "BitBtn1", {vkEscape}},
                                         TStrayKeys{"escape_on_close", false, "BitBtn3", {vkEscape}}),
                         [](const testing::TestParamInfo<TStrayKeys>& info) { return std::string(info.param.Name); });

struct TFrame {
  const char* Name;
  // "tab" to Control; "back" to it by Shift+Tab from Retry; "round" to it
  // by Tab from Close; "click" it; "grey" OK, pressed Control's way
  // ("mouse", "enter"), so that nobody has the focus; "rearm" OK by Alt+W
  // once greyed.
  const char* How;
  const char* Control;
  const char* Framed;  // the button with the default frame, or ""
};
void PrintTo(const TFrame& c, std::ostream* os) { *os << c.Name; }
class CipherWindowDefaultFrame : public CipherWindow, public testing::WithParamInterface<TFrame> {};

// Exactly one button carries the default frame: the one Enter presses, the
// focused button or else OK; none while OK is greyed and no button has the
// focus.
TEST_P(CipherWindowDefaultFrame, FollowsTheFocus) {
  const TFrame& c = GetParam();
  const std::string how = c.How;
  const auto focusOn = [&](const char* control) {
    return D().WaitUntil([&] { return D().Focused() == control; }, 1000);
  };
  if (how == "tab") {
    ASSERT_TRUE(TabTo(c.Control));
  } else if (how == "back" || how == "round") {
    ASSERT_TRUE(TabTo(how == "back" ? "BitBtn2" : "BitBtn3"));
    for (int i = 0; i < 10 && D().Focused() != c.Control; ++i) D().Key(vkTab, how == "back" ? ssShift : 0);
    ASSERT_TRUE(focusOn(c.Control)) << "focus on " << D().Focused();
  } else if (how == "click") {
    D().Click(c.Control);
    ASSERT_TRUE(focusOn(c.Control)) << "focus on " << D().Focused();
  } else {
    ASSERT_TRUE(Press("BitBtn1", how == "grey" ? c.Control : "enter"));
    ASSERT_TRUE(D().WaitUntil([&] { return !D().Enabled("BitBtn1"); }));
    ASSERT_EQ(D().Focused(), "");
    if (how == "rearm") {
      D().Key('W', ssAlt);
      ASSERT_TRUE(D().WaitUntil([&] { return D().Enabled("BitBtn1"); }));
    }
  }
  const auto framed = [&] {
    std::vector<std::string> out;
    for (const char* button : {"BitBtn1", "BitBtn2", "BitBtn3"})
      if (D().DefaultFrame(button)) out.push_back(button);
    return out;
  };
  const std::vector<std::string> expected = *c.Framed ? std::vector<std::string>{c.Framed} : std::vector<std::string>{};
  EXPECT_TRUE(D().WaitUntil([&] { return framed() == expected; }))
      << "framed: " << testing::PrintToString(framed()) << ", focus on " << D().Focused();
}

INSTANTIATE_TEST_SUITE_P(Focus, CipherWindowDefaultFrame,
                         testing::Values(TFrame{"at_start", "tab", "UpDown1", "BitBtn1"},
                                         TFrame{"on_the_direction", "tab", "RadioGroup1", "BitBtn1"},
                                         TFrame{"on_ok", "tab", "BitBtn1", "BitBtn1"},
                                         TFrame{"on_retry", "tab", "BitBtn2", "BitBtn2"},
                                         TFrame{"on_close", "tab", "BitBtn3", "BitBtn3"},
                                         TFrame{"round_from_close_to_the_arrows", "round", "UpDown1", "BitBtn1"},
                                         TFrame{"retry_clicked", "click", "BitBtn2", "BitBtn2"},
                                         TFrame{"back_from_retry_to_ok", "back", "BitBtn1", "BitBtn1"},
                                         TFrame{"back_from_retry_to_the_arrows", "back", "UpDown2", "BitBtn1"},
                                         TFrame{"ok_greyed_by_mouse", "grey", "mouse", ""},
                                         TFrame{"ok_greyed_by_enter", "grey", "enter", ""},
                                         TFrame{"ok_armed_again", "rearm", "", "BitBtn1"}),
                         [](const testing::TestParamInfo<TFrame>& info) { return std::string(info.param.Name); });

// Of two marks in a caption, the first is the accelerator (and the one
// underlined); Alt with the second presses nothing.
TEST_F(CipherWindow, OfTwoMarksAltPressesTheFirst) {
  D().Form().BitBtn2->SetCaption("Wieder&hol&en");
  D().Click("BitBtn1");
  TShown expected = AtStart();
  expected.OkEnabled = false;
  ASSERT_TRUE(Shows(expected));
  D().Key('E', ssAlt);
  D().ClickArrow("UpDown2", true);  // the visible change after it
  expected.Key = "D";
  expected.Shift = "3";
  EXPECT_TRUE(Shows(expected)) << "Alt+E pressed Retry";
  D().Key('H', ssAlt);
  expected.OkEnabled = true;
  EXPECT_TRUE(Shows(expected)) << "Alt+H did not press Retry";
}

struct TClosePath {
  const char* Name;
  const char* How;
  bool Armed;
};
void PrintTo(const TClosePath& c, std::ostream* os) { *os << c.Name; }
class CipherWindowClosing : public CipherWindow, public testing::WithParamInterface<TClosePath> {};

TEST_P(CipherWindowClosing, CloseEndsTheProgramWhateverTheStateOfOk) {
  const TClosePath& c = GetParam();
  if (!c.Armed) {
    D().Click("BitBtn1");
    ASSERT_TRUE(D().WaitUntil([&] { return !D().Enabled("BitBtn1"); }));
  }
  int handled = 0;
  D().Form().BitBtn3->OnClick = [&](TObject*) { ++handled; };  // it closes instead
  if (std::string(c.How) == "close-box")
    D().RequestClose();
  else
    ASSERT_TRUE(Press("BitBtn3", c.How, 'c'));
  EXPECT_TRUE(D().WaitUntil([&] { return !D().WindowShown(); }));
  EXPECT_TRUE(D().Application().Terminated());
  EXPECT_EQ(handled, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CipherWindowClosing,
    testing::Values(TClosePath{"mouse_armed", "mouse", true}, TClosePath{"mouse_disarmed", "mouse", false},
                    TClosePath{"alt_c_armed", "alt", true}, TClosePath{"alt_c_disarmed", "alt", false},
                    TClosePath{"space_disarmed", "space", false}, TClosePath{"enter_armed", "enter", true},
                    TClosePath{"close_box_armed", "close-box", true},
                    TClosePath{"close_box_disarmed", "close-box", false}),
    [](const testing::TestParamInfo<TClosePath>& info) { return std::string(info.param.Name); });

TEST_F(CipherWindow, ButtonsHandTheirModalResultFirstAndTheWindowStaysOpen) {
  TModalResult seenByHandler = -1;
  auto handler = D().Form().BitBtn1->OnClick;
  D().Form().BitBtn1->OnClick = [&, handler](TObject* s) {
    seenByHandler = D().Form().ModalResult();
    handler(s);
  };
  D().Click("BitBtn1");
  ASSERT_TRUE(D().WaitUntil([&] { return !D().Enabled("BitBtn1"); }));
  EXPECT_EQ(seenByHandler, mrOk);
  D().Click("BitBtn2");
  ASSERT_TRUE(D().WaitUntil([&] { return D().Enabled("BitBtn1"); }));
  EXPECT_EQ(D().Form().ModalResult(), mrRetry);
  EXPECT_TRUE(D().WindowShown());
  EXPECT_FALSE(D().Application().Terminated());
}

}  // namespace
