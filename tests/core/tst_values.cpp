// The core's small decisions that every backend shows alike: what a
// caption's "&" means, where a window may go, which colours are fixed.

#include <gtest/gtest.h>

#include <tuple>

#include "vcl/accelerator.h"
#include "vcl/color.h"
#include "vcl/contrast.h"
#include "vcl/geometry.h"

using namespace vcl;

namespace {

struct TCaptionCase {
  const char* Caption;
  const char* Text;
  int Marked;
  char Accelerator;
  const char* WithMark;
  const char* Shortcut;
};

TEST(Captions, TheFirstMarkCountsAndDoubledAmpersandsArePlain) {
  const TCaptionCase cases[] = {
      {"OK", "OK", -1, 0, "OK", ""},
      {"&Wiederholen", "Wiederholen", 0, 'w', "&Wiederholen", "Alt+W"},
      {"S&chlie\xC3\x9F"
       "en",
       "Schlie\xC3\x9F"
       "en",
       1, 'c',
       "S&chlie\xC3\x9F"
       "en",
       "Alt+C"},
      // Two marks: the first is the accelerator, the second plain text.
      {"&A&B", "AB", 0, 'a', "&AB", "Alt+A"},
      {"Salt && &Pepper", "Salt & Pepper", 7, 'p', "Salt && &Pepper", "Alt+P"},
      {"Trailing&", "Trailing&", -1, 0, "Trailing&&", ""},
      {"&9 Lives", "9 Lives", 0, '9', "&9 Lives", "Alt+9"},
      // A non-ASCII character can be marked, but is no key the form knows.
      {"&\xC3\x84rger", "\xC3\x84rger", 0, 0, "&\xC3\x84rger", ""},
  };
  for (const TCaptionCase& c : cases) {
    const TCaptionText parsed = ParseCaption(c.Caption);
    EXPECT_EQ(parsed.Text, c.Text) << c.Caption;
    EXPECT_EQ(parsed.Marked, c.Marked) << c.Caption;
    EXPECT_EQ(parsed.Accelerator, c.Accelerator) << c.Caption;
    EXPECT_EQ(parsed.WithMark(), c.WithMark) << c.Caption;
    EXPECT_EQ(parsed.Shortcut(), c.Shortcut) << c.Caption;
  }
  EXPECT_EQ(ParseCaption("&\xC3\x84rger").MarkedCharacter(), "\xC3\x84");
  EXPECT_EQ(ParseCaption("S&chlie\xC3\x9F"
                         "en")
                .MarkedCharacter(),
            "c");
}

struct TPlaceCase {
  const char* Name;
  TRect Frame, Available, Placed;
};

TEST(Screen, AWindowIsMovedJustFarEnoughToLieOnTheScreen) {
  const TRect designed{327, 172, 465, 403};
  const TPlaceCase cases[] = {
      {"fits: as designed", designed, {0, 0, 1280, 1024}, designed},
      {"off the right and bottom: moved in", designed, {0, 0, 640, 480}, {175, 77, 465, 403}},
      {"above a panel at the top: moved down", {10, 5, 100, 100}, {0, 30, 800, 570}, {10, 30, 100, 100}},
      {"left of a second screen's origin", {-50, 10, 100, 100}, {0, 0, 800, 600}, {0, 10, 100, 100}},
      {"larger than the screen: shrunk to it", designed, {0, 0, 320, 256}, {0, 0, 320, 256}},
      {"a screen elsewhere", designed, {1280, 0, 1920, 1080}, {1280, 172, 465, 403}},
  };
  for (const TPlaceCase& c : cases) EXPECT_EQ(KeepOnScreen(c.Frame, c.Available), c.Placed) << c.Name;
}

TEST(Screen, TheDesignedFrameLeavesItsClientAreaInside) {
  // A window shrunk to a small screen keeps its frame's edges, down to none.
  const TPlaceCase cases[] = {
      {"as designed", {327, 172, 465, 403}, {}, {331, 198, 457, 373}},
      {"shrunk to a 640 x 400 screen", {175, 0, 465, 400}, {}, {179, 26, 457, 370}},
      {"smaller than its frame", {0, 0, 6, 20}, {}, {4, 26, 0, 0}},
  };
  for (const TPlaceCase& c : cases) EXPECT_EQ(ClientArea(c.Frame, kDesignedFrame), c.Placed) << c.Name;
}

TEST(Colours, PlainColoursHaveTheirRgbSystemColoursNone) {
  EXPECT_EQ(FixedRGB(clGreen), (TRGB{0, 128, 0}));
  EXPECT_EQ(FixedRGB(0x0000FF), (TRGB{255, 0, 0}));  // 0x00BBGGRR: red
  EXPECT_EQ(FixedRGB(0xFF8000), (TRGB{0, 128, 255}));
  EXPECT_EQ(FixedRGB(clBlack), (TRGB{0, 0, 0}));
  EXPECT_FALSE(FixedRGB(clBtnFace));
  EXPECT_FALSE(FixedRGB(clWindowText));
  EXPECT_FALSE(FixedRGB(clDefault));
  EXPECT_EQ(SystemColorIndex(clBtnFace), 15);
  EXPECT_EQ(SystemColorIndex(clWindowText), 8);
  EXPECT_EQ(SystemColorIndex(clGreen), -1);
}

TEST(Colours, ContrastIsMeasuredAsTheWebsGuidelinesDo) {
  EXPECT_NEAR(ContrastRatio({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio({255, 255, 255}, {0, 0, 0}), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio({119, 119, 119}, {255, 255, 255}), 4.48, 0.01);
  EXPECT_NEAR(ContrastRatio({12, 34, 56}, {12, 34, 56}), 1.0, 1e-9);
}

struct TLegibleCase {
  const char* Name;
  TRGB Text, Background;
};

TEST(Colours, AColourTooFaintIsMovedJustFarEnoughAndKeepsItsHue) {
  const TLegibleCase cases[] = {
      {"green on a light face", {0, 128, 0}, {239, 239, 239}}, {"green on a dark face", {0, 128, 0}, {49, 54, 59}},
      {"grey on white", {160, 160, 160}, {255, 255, 255}},     {"grey on black", {90, 90, 90}, {0, 0, 0}},
      {"blue on a mid grey", {0, 0, 255}, {128, 128, 128}},
  };
  for (const TLegibleCase& c : cases) {
    const TRGB shown = Legible(c.Text, c.Background);
    EXPECT_GE(ContrastRatio(shown, c.Background), 4.5) << c.Name;
    // The same hue: the channels keep their order, and a grey stays grey.
    const auto order = [](const TRGB& x) { return std::make_tuple(x.R < x.G, x.G < x.B, x.R < x.B); };
    EXPECT_EQ(order(shown), order(c.Text)) << c.Name;
    // Each case needed the change.
    EXPECT_LT(ContrastRatio(c.Text, c.Background), 4.5) << c.Name;
  }
  // Already legible: unchanged.
  EXPECT_EQ(Legible({0, 0, 0}, {255, 255, 255}), (TRGB{0, 0, 0}));
  EXPECT_EQ(Legible({0, 100, 0}, {239, 239, 239}), (TRGB{0, 100, 0}));
}

}  // namespace
