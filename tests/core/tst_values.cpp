// The core's small decisions that every backend shows alike: what a
// caption's "&" means, where a window and a radio group's items go, which
// colours are fixed, how greyed text is coloured.

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "vcl/accelerator.h"
#include "vcl/color.h"
#include "vcl/contrast.h"
#include "vcl/geometry.h"
#include "vcl/radio_group.h"

using namespace vcl;

namespace {

// Expected parse of one caption: Text with the marks removed, Marked as the index in Text of the
// marked character or -1, Accelerator as the lower-case key or 0, WithMark as the caption rebuilt
// with one mark and every plain ampersand doubled, and Shortcut as the key shown after "Alt+".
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
  // In "Salt && &Pepper" the doubled ampersand becomes one, so "P" sits at index 7 of "Salt &
  // Pepper". A lone trailing ampersand marks nothing and stays as text, which WithMark then
  // doubles.
  for (const TCaptionCase& c : cases) {
    const TCaptionText parsed = ParseCaption(c.Caption);
    EXPECT_EQ(parsed.Text, c.Text) << c.Caption;
    EXPECT_EQ(parsed.Marked, c.Marked) << c.Caption;
    EXPECT_EQ(parsed.Accelerator, c.Accelerator) << c.Caption;
    EXPECT_EQ(parsed.WithMark(), c.WithMark) << c.Caption;
    EXPECT_EQ(parsed.Shortcut(), c.Shortcut) << c.Caption;
  }
  // MarkedCharacter returns every byte of a multi-byte character, even though Accelerator is 0 for
  // it.
  EXPECT_EQ(ParseCaption("&\xC3\x84rger").MarkedCharacter(), "\xC3\x84");
  EXPECT_EQ(ParseCaption("S&chlie\xC3\x9F"
                         "en")
                .MarkedCharacter(),
            "c");
}

// In these cases a TRect reads as left, top, width and height: the 640 x 480 case places the frame
// so that 175 + 465 = 640 and 77 + 403 = 480.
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
  // Each axis is corrected on its own: in the last case only left rises to the screen's 1280 while
  // top keeps 172, and a frame larger than the screen is cut to the screen's size.
  for (const TPlaceCase& c : cases) EXPECT_EQ(KeepOnScreen(c.Frame, c.Available), c.Placed) << c.Name;
}

TEST(Screen, TheDesignedFrameLeavesItsClientAreaInside) {
  // A window shrunk to a small screen keeps its frame's edges, down to none.
  const TPlaceCase cases[] = {
      {"as designed", {327, 172, 465, 403}, {}, {331, 198, 457, 373}},
      {"shrunk to a 640 x 400 screen", {175, 0, 465, 400}, {}, {179, 26, 457, 370}},
      {"smaller than its frame", {0, 0, 6, 20}, {}, {4, 26, 0, 0}},
  };
  // Available is unused here, and Placed holds the client area. The numbers inset 4 at the left,
  // 26 at the top and 4 at the right and bottom: 327 + 4 = 331, 465 - 8 = 457, 403 - 30 = 373.
  // Sizes stop at 0.
  for (const TPlaceCase& c : cases) EXPECT_EQ(ClientArea(c.Frame, kDesignedFrame), c.Placed) << c.Name;
}

// Width and Height are the group's size, and Items are the expected rows as left, top, width and
// height.
struct TItemsCase {
  const char* Name;
  int Width, Height, Count, CaptionHeight, Dpi;
  std::vector<TRect> Items;
};

TEST(Screen, ARadioGroupsItemsShareTheRoomBelowItsCaption) {
  const TItemsCase cases[] = {
      {"as designed, a caption 13 high", 121, 89, 2, 13, 96, {{8, 13, 105, 36}, {8, 49, 105, 36}}},
      {"a caption 18 high", 121, 89, 2, 18, 96, {{8, 18, 105, 33}, {8, 51, 105, 33}}},
      {"at 144 DPI: the margins scaled", 182, 134, 2, 20, 144, {{12, 20, 158, 54}, {12, 74, 158, 54}}},
      {"at 120 DPI", 151, 111, 2, 16, 120, {{10, 16, 131, 45}, {10, 61, 131, 45}}},
      {"three rows: what is left over stays below",
       121,
       90,
       3,
       13,
       96,
       {{8, 13, 105, 24}, {8, 37, 105, 24}, {8, 61, 105, 24}}},
      {"one item", 100, 60, 1, 13, 96, {{8, 13, 84, 43}}},
      {"too small: rows one pixel high, no width", 10, 12, 2, 13, 96, {{8, 13, 0, 1}, {8, 14, 0, 1}}},
      {"no items", 121, 89, 0, 13, 96, {}},
  };
  // The rows fit a margin of 8 at each side and 4 below at 96 DPI, scaled by Dpi / 96. At 144 DPI
  // that gives 182 - 24 = 158 wide and (134 - 20 - 6) / 2 = 54 high. Rows share the rest evenly,
  // any remainder stays at the bottom, and no row is less than one pixel high or zero wide.
  for (const TItemsCase& c : cases)
    EXPECT_EQ(RadioItemRects(c.Width, c.Height, c.Count, c.CaptionHeight, c.Dpi), c.Items) << c.Name;
}

TEST(Colours, PlainColoursHaveTheirRgbSystemColoursNone) {
  EXPECT_EQ(FixedRGB(clGreen), (TRGB{0, 128, 0}));
  EXPECT_EQ(FixedRGB(0x0000FF), (TRGB{255, 0, 0}));  // 0x00BBGGRR: red
  // 0xFF8000 splits as blue FF, green 80 and red 00.
  EXPECT_EQ(FixedRGB(0xFF8000), (TRGB{0, 128, 255}));
  EXPECT_EQ(FixedRGB(clBlack), (TRGB{0, 0, 0}));
  // System colours have no fixed value, so FixedRGB gives an empty result for them.
  EXPECT_FALSE(FixedRGB(clBtnFace));
  EXPECT_FALSE(FixedRGB(clWindowText));
  EXPECT_FALSE(FixedRGB(clDefault));
  EXPECT_EQ(SystemColorIndex(clBtnFace), 15);
  EXPECT_EQ(SystemColorIndex(clWindowText), 8);
  // A plain colour has no system index and gives -1.
  EXPECT_EQ(SystemColorIndex(clGreen), -1);
}

TEST(Colours, ContrastIsMeasuredAsTheWebsGuidelinesDo) {
  EXPECT_NEAR(ContrastRatio({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
  // The order of the two colours does not change the ratio. Equal colours give 1, and black
  // against white gives 21.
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
    // The tuple records which channel pairs rise strictly, so the result must keep the text's
    // channel order.
    EXPECT_EQ(order(shown), order(c.Text)) << c.Name;
    // Each case needed the change.
    EXPECT_LT(ContrastRatio(c.Text, c.Background), 4.5) << c.Name;
  }
  // Already legible: unchanged.
  EXPECT_EQ(Legible({0, 0, 0}, {255, 255, 255}), (TRGB{0, 0, 0}));
  // Only colours below 4.5 are moved: a text already legible on its background comes back as it
  // was.
  EXPECT_EQ(Legible({0, 100, 0}, {239, 239, 239}), (TRGB{0, 100, 0}));
}

TEST(Colours, GreyedTextIsTheGreyMadeJustLegibleOnItsFace) {
  const TLegibleCase cases[] = {
      // The face, and the platform's grey.
      {"classic grey on the light face", kGrayText, {240, 240, 240}},
      {"classic grey on the dark face", kGrayText, {45, 45, 45}},
      {"classic grey on white", kGrayText, {255, 255, 255}},
      {"classic grey on near black", kGrayText, {30, 30, 30}},
      {"a theme's faint grey on its dark face", {80, 80, 80}, {49, 54, 59}},
      {"a bluish grey on a light face", {150, 160, 175}, {239, 239, 239}},
  };
  for (const TLegibleCase& c : cases) {
    const TRGB greyed = GreyedText(c.Background, c.Text);
    EXPECT_GE(ContrastRatio(greyed, c.Background), kGreyedTextContrast) << c.Name;
    EXPECT_NE(greyed, c.Text) << c.Name << ": the case needed the change";
    // A grey stays grey, and one shade nearer the platform's would be too faint.
    if (c.Text.R == c.Text.G && c.Text.G == c.Text.B) {
      EXPECT_TRUE(greyed.R == greyed.G && greyed.G == greyed.B) << c.Name;
      // Step one shade from the result back toward the original grey. Because the result differs
      // from that grey, the step stays within 0 to 255. That shade must fall under the threshold,
      // which shows the change was the smallest that reaches it.
      const int back = greyed.R < c.Text.R ? 1 : -1;
      const auto nearer = static_cast<std::uint8_t>(greyed.R + back);
      EXPECT_LT(ContrastRatio({nearer, nearer, nearer}, c.Background), kGreyedTextContrast) << c.Name;
    }
  }
  // The guidelines' line and a little more.
  EXPECT_GT(kGreyedTextContrast, 4.5);
  // The one-argument form gives these fixed greys on the light and dark faces.
  EXPECT_EQ(GreyedText({240, 240, 240}), (TRGB{108, 108, 108}));
  EXPECT_EQ(GreyedText({45, 45, 45}), (TRGB{150, 150, 150}));
  // A grey legible already is the platform's, unchanged.
  EXPECT_EQ(GreyedText({240, 240, 240}, {90, 90, 90}), (TRGB{90, 90, 90}));
}

}  // namespace
