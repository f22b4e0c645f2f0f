// The cipher window at the DPI of the Wine session it runs in (the prefix's
// LogPixels, set by at_dpi.sh; CAESAR_DPI says which one to expect), read
// from the live windows as they are shown: the frame's client area, every
// control's place and size, the fonts' faces and heights, the buttons'
// pictures and the window's icons, each against the layout's designed
// numbers (written out below) scaled by DPI / 96, never against what the
// program asked for. Then the same window told that it is now on a screen
// of another DPI (WM_DPICHANGED, which Wine, with a single screen, never
// sends by itself), and back again.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "caesar/caesar.h"
#include "pump_until.h"
#include "vcl/application.h"
#include "vcl/win32/backend.h"
#include "vcl/win32/peer.h"
#include "vcl/win32/text.h"

using namespace vcl;

namespace {

// The layout as designed, at 96 DPI: place and size within the parent's
// client area. Captions fit their size to their text: of those only the
// place is fixed, their size follows the font's.
struct TDesigned {
  const char* Name;
  int Left, Top, Width, Height;
  bool FitsText;
};
constexpr TDesigned kLayout[] = {
    {"Panel1", 8, 8, 433, 345, false},       {"GroupBox1", 16, 40, 249, 129, false},
    {"GroupBox2", 280, 40, 129, 129, false}, {"GroupBox3", 16, 184, 401, 153, false},
    {"StaticText3", 40, 16, 65, 17, true},   {"StaticText4", 112, 16, 52, 17, true},
    {"Label1", 24, 24, 40, 13, true},        {"StaticText1", 24, 88, 22, 17, true},
    {"Edit1", 80, 16, 25, 26, false},        {"UpDown1", 104, 16, 17, 25, false},
    {"UpDown2", 104, 72, 17, 25, false},     {"Edit2", 80, 71, 25, 26, false},
    {"Edit4", 176, 71, 25, 26, false},       {"StaticText2", 144, 40, 90, 17, true},
    {"Label2", 48, 40, 47, 13, true},        {"Edit3", 56, 71, 25, 26, false},
    {"RadioGroup1", 16, 32, 121, 89, false}, {"BitBtn1", 224, 32, 145, 25, false},
    {"BitBtn2", 224, 64, 145, 25, false},    {"BitBtn3", 224, 96, 145, 25, false},
};
// The window: its place on the screen and outer size at 96 DPI.
constexpr int kFormLeft = 327, kFormTop = 172, kFormWidth = 465, kFormHeight = 403;
// The fonts: the display boxes' own, everything else the form's.
constexpr int kFormFontHeight = -11, kBoxFontHeight = -16;
// The stock pictures' designed size, and the sizes they are drawn at.
constexpr int kGlyph = 18;

bool IsDisplayBox(const std::string& name) { return name.rfind("Edit", 0) == 0; }

template <class TFunction>
TFunction UserFunction(const char* name) {
  return reinterpret_cast<TFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

// What the system says about a window's DPI, or 0 where it cannot say.
UINT SystemWindowDpi(HWND window) {
  const auto forWindow = UserFunction<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
  return forWindow ? forWindow(window) : 0;
}

RECT FrameAt(UINT dpi, DWORD style, DWORD exStyle) {
  const auto adjust = UserFunction<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
  RECT frame{0, 0, 0, 0};
  if (!adjust || !adjust(&frame, style, FALSE, exStyle, dpi)) ADD_FAILURE() << "no AdjustWindowRectExForDpi";
  return frame;
}

int MetricAt(int index, UINT dpi) {
  const auto metric = UserFunction<int(WINAPI*)(int, UINT)>("GetSystemMetricsForDpi");
  return metric ? metric(index, dpi) : GetSystemMetrics(index);
}

// A designed length at `dpi`, as an exact number.
double At(int designed, UINT dpi) { return designed * static_cast<double>(dpi) / 96.0; }

// Holds if `shown` is the designed length at `dpi`, to within the
// rounding of a pixel (at 96 DPI exactly).
testing::AssertionResult Near(const char* what, int shown, double wanted, UINT dpi) {
  const double slack = dpi == 96 ? 0.0 : 1.0;
  if (std::abs(shown - wanted) <= slack) return testing::AssertionSuccess();
  return testing::AssertionFailure() << what << " is " << shown << ", designed " << wanted << " at " << dpi << " DPI";
}

UINT SessionDpi() {
  const char* value = std::getenv("CAESAR_DPI");
  return value ? static_cast<UINT>(std::atoi(value)) : 96;
}

class Win32Dpi : public testing::Test {
 protected:
  Win32Dpi() : FApp(std::make_unique<win32::TWin32Backend>()) {
    FApp.CreateForm(FForm);
    if (FForm) FForm->Show();
  }
  HWND Window() const { return win32::TWin32Peer::Of(*FForm)->Handle(); }
  HWND WindowOf(const char* name) const {
    auto* control = dynamic_cast<TControl*>(FForm->FindComponent(name));
    win32::TWin32Peer* peer = control ? win32::TWin32Peer::Of(*control) : nullptr;
    return peer ? peer->Handle() : nullptr;
  }

  // Everything the layout fixes, as shown at `dpi`. The client area is
  // checked where the session is at `dpi`: Wine draws every frame at the
  // session's DPI, while Windows draws a window's frame at its own, so
  // after a move the outer size is checked, as Windows would size it.
  void ExpectLayoutAt(UINT dpi) {
    HWND window = Window();
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    // The client area: the designed outer size less a frame of 96 DPI,
    // scaled; the frame around it is the DPI's own.
    const RECT designedFrame = FrameAt(96, style, exStyle);
    const double clientWidth = At(kFormWidth - (designedFrame.right - designedFrame.left), dpi);
    const double clientHeight = At(kFormHeight - (designedFrame.bottom - designedFrame.top), dpi);
    const RECT border = FrameAt(dpi, style, exStyle);
    RECT frame;
    GetWindowRect(window, &frame);
    EXPECT_TRUE(Near("outer width", frame.right - frame.left, clientWidth + (border.right - border.left), dpi));
    EXPECT_TRUE(Near("outer height", frame.bottom - frame.top, clientHeight + (border.bottom - border.top), dpi));
    if (dpi == SessionDpi()) {
      RECT client;
      GetClientRect(window, &client);
      EXPECT_TRUE(Near("client width", client.right, clientWidth, dpi));
      EXPECT_TRUE(Near("client height", client.bottom, clientHeight, dpi));
    }

    for (const TDesigned& c : kLayout) {
      SCOPED_TRACE(c.Name);
      HWND control = WindowOf(c.Name);
      ASSERT_NE(control, nullptr);
      RECT r;
      GetWindowRect(control, &r);
      MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
      EXPECT_TRUE(Near("left", r.left, At(c.Left, dpi), dpi));
      EXPECT_TRUE(Near("top", r.top, At(c.Top, dpi), dpi));
      if (c.FitsText) {
        // Its text's size: as tall as a line of the scaled font, no
        // taller than the designed height scaled.
        EXPECT_GE(r.bottom - r.top, At(std::abs(kFormFontHeight), dpi) - 1.0);
        EXPECT_LE(r.bottom - r.top, At(c.Height, dpi) + 1.0);
      } else {
        EXPECT_TRUE(Near("width", r.right - r.left, At(c.Width, dpi), dpi));
        EXPECT_TRUE(Near("height", r.bottom - r.top, At(c.Height, dpi), dpi));
      }

      // The font the control draws with: the layout's face (the bitmap
      // face by its TrueType twin) at the designed height scaled. The
      // panel and the arrows show no text.
      if (std::string(c.Name) == "Panel1" || std::string(c.Name).rfind("UpDown", 0) == 0) continue;
      const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
      ASSERT_NE(font, nullptr);
      LOGFONTW logical{};
      ASSERT_TRUE(GetObjectW(font, sizeof logical, &logical));
      const bool box = IsDisplayBox(c.Name);
      EXPECT_EQ(win32::Narrow(logical.lfFaceName), box ? "Courier New" : "Microsoft Sans Serif");
      EXPECT_TRUE(Near("font height", logical.lfHeight, At(box ? kBoxFontHeight : kFormFontHeight, dpi), dpi));
      EXPECT_EQ(logical.lfWeight, box ? FW_BOLD : FW_NORMAL);
      // And what the system makes of it: characters of that height.
      HDC dc = GetDC(control);
      HGDIOBJ old = SelectObject(dc, font);
      TEXTMETRICW metrics{};
      GetTextMetricsW(dc, &metrics);
      SelectObject(dc, old);
      ReleaseDC(control, dc);
      EXPECT_GE(metrics.tmHeight - metrics.tmInternalLeading,
                At(std::abs(box ? kBoxFontHeight : kFormFontHeight), dpi) - 1.5);
    }

    // The buttons' pictures: the size drawn for the scale, never larger
    // than the designed picture scaled.
    const int glyph = dpi >= 192 ? 2 * kGlyph : dpi >= 144 ? kGlyph * 3 / 2 : kGlyph;
    for (const char* name : {"BitBtn1", "BitBtn2", "BitBtn3"}) {
      BUTTON_IMAGELIST list{};
      ASSERT_TRUE(SendMessageW(WindowOf(name), BCM_GETIMAGELIST, 0, reinterpret_cast<LPARAM>(&list))) << name;
      int width = 0, height = 0;
      ASSERT_TRUE(ImageList_GetIconSize(list.himl, &width, &height)) << name;
      EXPECT_EQ(width, glyph) << name;
      EXPECT_EQ(height, glyph) << name;
      EXPECT_EQ(ImageList_GetImageCount(list.himl), 1) << name;
      EXPECT_TRUE(Near("picture margin", list.margin.left, At(4, dpi), dpi)) << name;
    }

    // The window's own icons, at the sizes of the title bar and Alt+Tab.
    for (const auto& [kind, metric] : {std::pair{ICON_SMALL, SM_CXSMICON}, std::pair{ICON_BIG, SM_CXICON}}) {
      const auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, kind, 0));
      ASSERT_NE(icon, nullptr) << "icon " << kind;
      ICONINFO info{};
      ASSERT_TRUE(GetIconInfo(icon, &info));
      BITMAP bitmap{};
      GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
      if (info.hbmColor) DeleteObject(info.hbmColor);
      if (info.hbmMask) DeleteObject(info.hbmMask);
      EXPECT_EQ(bitmap.bmWidth, MetricAt(metric, dpi)) << "icon " << kind;
    }
  }

  // What the system sends a window that has moved to a screen of `dpi`:
  // first the size it wants there, then the change with a frame of that
  // size where the window is.
  void MoveToScreenOf(UINT dpi) {
    HWND window = Window();
    RECT frame;
    GetWindowRect(window, &frame);
    SIZE size{frame.right - frame.left, frame.bottom - frame.top};
    ASSERT_TRUE(SendMessageW(window, WM_GETDPISCALEDSIZE, dpi, reinterpret_cast<LPARAM>(&size)))
        << "the window leaves its new size to the system";
    RECT suggested{frame.left, frame.top, frame.left + size.cx, frame.top + size.cy};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    GetWindowRect(window, &frame);
    EXPECT_EQ(frame.left, suggested.left);
    EXPECT_EQ(frame.top, suggested.top);
    EXPECT_EQ(frame.right, suggested.right);
    EXPECT_EQ(frame.bottom, suggested.bottom);
  }

  TApplication FApp;
  TForm1* FForm = nullptr;
};

// The session is at the DPI the test is about, and the window knows it.
TEST_F(Win32Dpi, TheSessionHasItsDpi) {
  ASSERT_NE(FForm, nullptr);
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSY)), SessionDpi());
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(SystemWindowDpi(Window()), SessionDpi());
  // Aware of the DPI: the system does not stretch the window as a bitmap.
  const auto awareness =
      UserFunction<DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT)>("GetAwarenessFromDpiAwarenessContext");
  const auto context = UserFunction<DPI_AWARENESS_CONTEXT(WINAPI*)(HWND)>("GetWindowDpiAwarenessContext");
  ASSERT_TRUE(awareness && context);
  EXPECT_EQ(awareness(context(Window())), DPI_AWARENESS_PER_MONITOR_AWARE);
}

TEST_F(Win32Dpi, WindowShowsTheDesignedLayoutScaled) {
  ASSERT_NE(FForm, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(Window()) != FALSE; }));
  const UINT dpi = SessionDpi();
  ExpectLayoutAt(dpi);
  // The place on the screen scales too, as the screen's coordinates do
  // for a program the system scales; at 96 DPI the designed frame exactly.
  RECT frame;
  GetWindowRect(Window(), &frame);
  EXPECT_TRUE(Near("frame left", frame.left, At(kFormLeft, dpi), dpi));
  EXPECT_TRUE(Near("frame top", frame.top, At(kFormTop, dpi), dpi));
  if (dpi == 96) {
    EXPECT_EQ(frame.right - frame.left, kFormWidth);
    EXPECT_EQ(frame.bottom - frame.top, kFormHeight);
  }
}

// Moved to a screen of another DPI and back: the layout follows each time,
// and comes back to the pixel.
TEST_F(Win32Dpi, FollowsAMoveToAScreenOfAnotherDpi) {
  ASSERT_NE(FForm, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(Window()) != FALSE; }));
  const UINT dpi = SessionDpi();
  RECT before;
  GetWindowRect(Window(), &before);
  for (const UINT other : {dpi == 96 ? 144u : 96u, 192u, 120u}) {
    SCOPED_TRACE("at " + std::to_string(other) + " DPI");
    MoveToScreenOf(other);
    ExpectLayoutAt(other);
  }
  MoveToScreenOf(dpi);
  ExpectLayoutAt(dpi);
  RECT after;
  GetWindowRect(Window(), &after);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
}

}  // namespace
