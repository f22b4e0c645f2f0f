// The cipher window driven as a person drives it, on whichever backend the
// driver stands for.

#include <cmath>
#include <tuple>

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
  std::vector<std::string> reached;
  for (int i = 0; i < 12; ++i) {
    D().Key(vkTab);
    const std::string focused = D().Focused();
    for (const char* box : kDisplayBoxes) ASSERT_NE(focused, box) << "a display box took the focus";
    reached.push_back(focused);
  }
  // Tab goes round the arrows, the direction and the three buttons, in that order.
  const std::vector<std::string> round = {"UpDown2", "RadioGroup1", "BitBtn1", "BitBtn2", "BitBtn3", "UpDown1"};
  EXPECT_EQ(std::vector<std::string>(reached.begin(), reached.begin() + 6), round);
  EXPECT_EQ(std::vector<std::string>(reached.begin() + 6, reached.end()), round);
}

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

// After OK disarms itself the focus rests on the window; Tab goes on from
// where it was, to Retry, and Enter before that presses nothing.
class CipherWindowAfterOk : public CipherWindow, public testing::WithParamInterface<const char*> {};

TEST_P(CipherWindowAfterOk, TabGoesOnToRetry) {
  ASSERT_TRUE(Press("BitBtn1", GetParam()));
  TShown expected = AtStart();
  expected.OkEnabled = false;
  ASSERT_TRUE(Shows(expected));
  D().Key(vkReturn);  // nothing has the focus and OK is greyed: nothing happens
  D().Key(vkTab);
  ASSERT_TRUE(D().WaitUntil([&] { return D().Focused() == "BitBtn2"; })) << "focus on " << D().Focused();
  EXPECT_TRUE(Shows(expected));
  D().Key(vkReturn);  // Retry
  expected.OkEnabled = true;
  EXPECT_TRUE(Shows(expected));
}

INSTANTIATE_TEST_SUITE_P(Paths, CipherWindowAfterOk, testing::Values("mouse", "space", "enter"));

// A letter without Alt is no accelerator: a stray "c" leaves the window
// open and a "w" does not arm a greyed OK, wherever the focus is.
TEST_F(CipherWindow, PlainLettersDoNothing) {
  ASSERT_TRUE(Press("BitBtn1", "mouse"));
  TShown expected = AtStart();
  expected.OkEnabled = false;
  ASSERT_TRUE(Shows(expected));
  int steps = 0;
  for (const char* control : {"UpDown1", "RadioGroup1", "BitBtn2", "BitBtn3"}) {
    ASSERT_TRUE(TabTo(control));
    for (TKey letter : {TKey('C'), TKey('W'), TKey('S'), TKey('2')}) D().Key(letter);
    D().ClickArrow("UpDown2", true);  // the visible change after them
    ++steps;
    expected.Key = std::string(1, char('C' + steps));
    expected.Shift = std::to_string(2 + steps);
    EXPECT_TRUE(Shows(expected)) << "letters on " << control;
    EXPECT_TRUE(D().WindowShown()) << "letters on " << control;
    EXPECT_EQ(D().Focused(), control);
  }
}

TEST_F(CipherWindow, EscapeDoesNothing) {
  int steps = 0;
  for (const char* control : {"UpDown1", "BitBtn1", "BitBtn3"}) {
    ASSERT_TRUE(TabTo(control));
    D().Key(vkEscape);
    D().ClickArrow("UpDown2", true);
    ++steps;
    TShown expected = AtStart();
    expected.Key = std::string(1, char('C' + steps));
    expected.Shift = std::to_string(2 + steps);
    EXPECT_TRUE(Shows(expected)) << "Esc on " << control;
    EXPECT_TRUE(D().WindowShown());
    EXPECT_EQ(D().Focused(), control);
  }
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
