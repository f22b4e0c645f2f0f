// What users of Narrator or NVDA, of the keyboard alone and of other colour
// themes get from the Win32 backend, read back with the suite's driver as
// they would meet it: the boxes and arrow pairs through oleacc (names,
// values, roles, and the events that tell of a change), the focus cue of
// an arrow pair in its pixels, the keyboard's cues asked for at show and on
// keyboard use, and the window in other system colours, with the green date
// legible on each (and the colour chosen for it under high contrast).

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "caesar/caesar.h"
#include "vcl/accessibility.h"
#include "vcl/contrast.h"
#include "vcl/win32/fonts.h"
#include "vcl/win32/peer.h"
#include "vcl/win32/text.h"
#include "window_fixture.h"
// After the component layer's names (see vcl/win32/win_api.h).
#include <oleacc.h>

using namespace vcl;

namespace {

HWND WindowOf(const TControl& control) { return win32::TWin32Peer::Of(control)->Handle(); }
HWND WindowOf(TForm1& form, const std::string& name) {
  return WindowOf(*dynamic_cast<TControl*>(form.FindComponent(name)));
}

// What an MSAA client (a screen reader) reads of a window through oleacc:
// its role, name and value, "(none)" for a name or value not given.
struct TAccessibleRead {
  long Role = -1;
  std::string Name = "(none)", Value = "(none)";
  bool operator==(const TAccessibleRead&) const = default;
};
std::ostream& operator<<(std::ostream& out, const TAccessibleRead& r) {
  return out << "role " << r.Role << ", name '" << r.Name << "', value '" << r.Value << "'";
}

std::string Taken(BSTR text) {
  std::string out = win32::Narrow(text);
  SysFreeString(text);
  return out;
}

// The interface's id comes from its declaration: mingw-w64's import
// library carries a wrong one.
TAccessibleRead ReadAccessible(HWND window) {
  TAccessibleRead read;
  IAccessible* object = nullptr;
  if (FAILED(
          AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&object))) ||
      !object)
    return read;
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR text = nullptr;
  if (object->get_accName(self, &text) == S_OK && text) read.Name = Taken(text);
  text = nullptr;
  if (object->get_accValue(self, &text) == S_OK && text) read.Value = Taken(text);
  VARIANT role;
  VariantInit(&role);
  if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4) read.Role = role.lVal;
  object->Release();
  return read;
}

class TCom {
 public:
  TCom() : FReady(SUCCEEDED(CoInitialize(nullptr))) {}
  ~TCom() {
    if (FReady) CoUninitialize();
  }
  bool Ready() const { return FReady; }

 private:
  bool FReady;
};

// The name the core states for a control of the form.
std::string CoreName(TForm1& form, const std::string& name) {
  return AccessibleInfo(*dynamic_cast<TControl*>(form.FindComponent(name))).Name;
}

struct TBoxNames {
  const char* Name;
  int Direction;
};
std::ostream& operator<<(std::ostream& out, const TBoxNames& c) { return out << c.Name; }
class Win32AccessibleNames : public CipherWindow, public testing::WithParamInterface<TBoxNames> {};

// Each display box is named by its caption (its FocusControl), each arrow
// pair like the box it steps, with the letter as its value, as the
// accessibility proxies tell any MSAA client the names the core states; the
// names follow the direction, the values each step; an arrow pair's window
// text is its name. For the system's own rule (a box is named by the label
// just before it), each caption lies right before its box in z-order too.
TEST_P(Win32AccessibleNames, BoxesByTheirCaptionsArrowsWithTheirLetters) {
  const TBoxNames& c = GetParam();
  TForm1& form = D().Form();
  const std::string input = CoreName(form, "Edit1");
  if (c.Direction) {
    D().ClickItem("RadioGroup1", c.Direction);
    ASSERT_TRUE(D().WaitUntil([&] { return D().CheckedItem("RadioGroup1") == c.Direction; }));
    // The core has renamed the boxes: the proxies must tell the new names.
    ASSERT_NE(CoreName(form, "Edit1"), input);
  }
  TCom com;
  ASSERT_TRUE(com.Ready());
  const std::map<std::string, TAccessibleRead> expected{
      {"Edit1", {ROLE_SYSTEM_TEXT, CoreName(form, "Edit1"), "A"}},
      {"Edit2", {ROLE_SYSTEM_TEXT, CoreName(form, "Edit2"), "C"}},
      {"Edit4", {ROLE_SYSTEM_TEXT, CoreName(form, "Edit4"), "2"}},
      {"Edit3", {ROLE_SYSTEM_TEXT, CoreName(form, "Edit3"), "C"}},
      {"UpDown1", {ROLE_SYSTEM_SPINBUTTON, CoreName(form, "UpDown1"), "A"}},
      {"UpDown2", {ROLE_SYSTEM_SPINBUTTON, CoreName(form, "UpDown2"), "C"}},
  };
  for (const auto& [control, read] : expected) {
    ASSERT_FALSE(read.Name.empty()) << "the core names no " << control;
    EXPECT_TRUE(D().WaitUntil([&] { return ReadAccessible(WindowOf(form, control)) == read; }))
        << control << ": " << ReadAccessible(WindowOf(form, control)) << ", not " << read;
  }
  // An arrow pair's window text is its name too.
  for (const char* arrows : {"UpDown1", "UpDown2"}) EXPECT_EQ(D().Text(arrows), CoreName(form, arrows));
  // The buttons' captions, through the system's own proxy, without their marks.
  for (const char* button : {"BitBtn2", "BitBtn3"})
    EXPECT_EQ(ReadAccessible(WindowOf(form, button)).Name, CoreName(form, button));

  for (const auto& [box, caption] : std::vector<std::pair<const char*, const char*>>{
           {"Edit1", "Label1"}, {"Edit2", "StaticText1"}, {"Edit4", "StaticText2"}, {"Edit3", "Label2"}})
    EXPECT_EQ(GetWindow(WindowOf(form, box), GW_HWNDPREV), WindowOf(form, caption)) << box << " after " << caption;

  D().ClickArrow("UpDown1", true);
  D().ClickArrow("UpDown2", false);
  ASSERT_TRUE(D().WaitUntil([&] { return D().Text("Edit2") == "B"; }));
  EXPECT_EQ(ReadAccessible(WindowOf(form, "UpDown1")).Value, "B");
  EXPECT_EQ(ReadAccessible(WindowOf(form, "UpDown2")).Value, "B");
  EXPECT_EQ(ReadAccessible(WindowOf(form, "Edit4")).Value, "1");
}

INSTANTIATE_TEST_SUITE_P(Directions, Win32AccessibleNames,
                         testing::Values(TBoxNames{"encrypt", 0}, TBoxNames{"decrypt", 1}),
                         [](const testing::TestParamInfo<TBoxNames>& info) { return std::string(info.param.Name); });

// The name and value events of this process while it lives, as window and
// event. A win event callback carries no context of its own: the one
// collector in use is reached through `current`, set for its lifetime only.
class TChangeEvents {
 public:
  TChangeEvents() {
    current = this;
    FHook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr, Seen, GetCurrentProcessId(), 0,
                            WINEVENT_OUTOFCONTEXT);
  }
  ~TChangeEvents() {
    if (FHook) UnhookWinEvent(FHook);
    current = nullptr;
  }
  bool Hooked() const { return FHook != nullptr; }
  int Count(HWND window, DWORD event) const {
    return static_cast<int>(std::count(FEvents.begin(), FEvents.end(), std::make_pair(window, event)));
  }

 private:
  static void CALLBACK Seen(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (current && object == OBJID_CLIENT && child == CHILDID_SELF) current->FEvents.emplace_back(window, event);
  }
  static inline TChangeEvents* current = nullptr;
  HWINEVENTHOOK FHook = nullptr;
  std::vector<std::pair<HWND, DWORD>> FEvents;
};

// A step tells MSAA clients that the arrow pair's value changed (its
// letter, which a screen reader then reads out); the direction's swap tells
// that the names of the boxes it renames, and of the input's arrows, did.
TEST_F(CipherWindow, Win32TellsOfNewValuesAndNames) {
  TForm1& form = D().Form();
  TChangeEvents events;
  ASSERT_TRUE(events.Hooked());
  ASSERT_TRUE(D().WaitUntil([&] { return D().Focused() == "UpDown1"; }));
  D().Key(vkUp);
  ASSERT_TRUE(D().WaitUntil([&] { return events.Count(WindowOf(form, "UpDown1"), EVENT_OBJECT_VALUECHANGE) == 1; }))
      << "no value event for the arrows";
  EXPECT_EQ(D().Text("Edit1"), "B");
  EXPECT_EQ(events.Count(WindowOf(form, "UpDown2"), EVENT_OBJECT_VALUECHANGE), 0);
  EXPECT_EQ(events.Count(WindowOf(form, "Edit1"), EVENT_OBJECT_NAMECHANGE), 0);

  D().ClickItem("RadioGroup1", 1);
  ASSERT_TRUE(D().WaitUntil([&] { return D().Text("Label1") == "Ciphertext"; }));
  for (const char* renamed : {"Edit1", "UpDown1", "Edit3"})
    EXPECT_TRUE(D().WaitUntil([&] { return events.Count(WindowOf(form, renamed), EVENT_OBJECT_NAMECHANGE) >= 1; }))
        << "no name event for " << renamed;
  EXPECT_EQ(events.Count(WindowOf(form, "Edit2"), EVENT_OBJECT_NAMECHANGE), 0);
  EXPECT_EQ(events.Count(WindowOf(form, "UpDown2"), EVENT_OBJECT_NAMECHANGE), 0);
}

// A window's client area as it is on the screen, one COLORREF a pixel.
std::vector<COLORREF> Pixels(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  const int width = r.right, height = r.bottom;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(window);
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  GdiFlush();
  std::vector<COLORREF> out(static_cast<std::size_t>(width * height));
  const auto* quads = static_cast<const RGBQUAD*>(bits);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = RGB(quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
  ReleaseDC(window, screen);
  return out;
}

TRGB Rgb(COLORREF c) { return {GetRValue(c), GetGValue(c), GetBValue(c)}; }

// How two pictures of one window differ: the pixels that do, and those
// that plainly do, at 3:1 or more (what a focus cue must reach).
struct TDifference {
  int Pixels = 0;
  int Plainly = 0;
};
TDifference Compare(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
  TDifference d;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) {
      ++d.Pixels;
      if (ContrastRatio(Rgb(a[i]), Rgb(b[i])) >= 3) ++d.Plainly;
    }
  return d;
}

// Whether `window` has painted all it was asked to.
bool Painted(HWND window) { return !GetUpdateRect(window, nullptr, FALSE); }

// Pumps until `window` has painted all it was asked to and shows something
// else than `before`; what it shows then.
std::vector<COLORREF> Repainted(TDriver& driver, HWND window, const std::vector<COLORREF>& before) {
  std::vector<COLORREF> now;
  driver.WaitUntil([&] { return Painted(window) && (now = Pixels(window)) != before; }, 2000);
  return now;
}

// The pixels of a window's picture (`Pixels`, `width` wide) that lie more
// than `ring` pixels inside its edge.
std::vector<COLORREF> Inside(const std::vector<COLORREF>& pixels, int width, int ring) {
  const int height = width > 0 ? static_cast<int>(pixels.size()) / width : 0;
  std::vector<COLORREF> inside;
  for (int y = ring; y < height - ring; ++y)
    for (int x = ring; x < width - ring; ++x) inside.push_back(pixels[static_cast<std::size_t>(y * width + x)]);
  return inside;
}

// The arrow pair with the keyboard focus shows it: its pixels change when
// it takes the focus, at 3:1 or more against what was there along at least
// its whole perimeter, so that the cue can be seen, and change back when it
// loses it. Inside the cue, the focused arrows look as the unfocused ones.
TEST_F(CipherWindow, Win32FocusedArrowsShowTheFocus) {
  TForm1& form = D().Form();
  HWND arrows1 = WindowOf(form, "UpDown1"), arrows2 = WindowOf(form, "UpDown2");
  ASSERT_TRUE(D().WaitUntil([&] { return D().Focused() == "UpDown1" && Painted(arrows1) && Painted(arrows2); }));
  const auto focused1 = Pixels(arrows1);
  const auto unfocused2 = Pixels(arrows2);

  D().Key(vkTab);
  ASSERT_EQ(D().Focused(), "UpDown2");
  const auto unfocused1 = Repainted(D(), arrows1, focused1);
  const auto focused2 = Repainted(D(), arrows2, unfocused2);
  RECT r;
  GetClientRect(arrows1, &r);
  const int perimeter = 2 * (r.right + r.bottom) - 4;
  for (const auto& [name, difference] : {std::make_pair("UpDown1", Compare(focused1, unfocused1)),
                                         std::make_pair("UpDown2", Compare(focused2, unfocused2))})
    EXPECT_GE(difference.Plainly, perimeter) << name << ": the focus plainly changes " << difference.Plainly
                                             << " pixels of " << difference.Pixels << " that change";
  EXPECT_EQ(Compare(Inside(focused1, r.right, 2), Inside(unfocused1, r.right, 2)).Plainly, 0)
      << "the focused arrows are not painted as the unfocused ones inside the cue";

  D().Key(vkTab, ssShift);
  ASSERT_EQ(D().Focused(), "UpDown1");
  const auto again1 = Repainted(D(), arrows1, unfocused1);
  const auto again2 = Repainted(D(), arrows2, focused2);
  // (The themed arrows' corners may blend with the ground a shade
  // differently from one painting to the next: only a plain difference
  // counts.)
  EXPECT_EQ(Compare(again1, focused1).Plainly, 0) << "the cue looks different the second time";
  EXPECT_EQ(Compare(again2, unfocused2).Plainly, 0) << "the cue stayed behind";
}

// The UI-state requests the form's window is sent, each with whether the
// window was visible then. A hook of this thread, for the collector's
// lifetime.
class TUiStateRequests {
 public:
  struct TRequest {
    WORD Action, Cues;
    bool Visible;
  };
  TUiStateRequests() {
    current = this;
    FHook = SetWindowsHookExW(WH_CALLWNDPROC, Seen, nullptr, GetCurrentThreadId());
  }
  ~TUiStateRequests() {
    if (FHook) UnhookWindowsHookEx(FHook);
    current = nullptr;
  }
  bool Hooked() const { return FHook != nullptr; }
  std::vector<TRequest> To(HWND window) const {
    std::vector<TRequest> out;
    for (const auto& [to, request] : FSeen)
      if (to == window) out.push_back(request);
    return out;
  }
  void Clear() { FSeen.clear(); }

 private:
  static LRESULT CALLBACK Seen(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && current && message->message == WM_CHANGEUISTATE)
      current->FSeen.push_back(
          {message->hwnd, {LOWORD(message->wParam), HIWORD(message->wParam), IsWindowVisible(message->hwnd) != 0}});
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static inline TUiStateRequests* current = nullptr;
  HHOOK FHook = nullptr;
  std::vector<std::pair<HWND, TRequest>> FSeen;
};

bool Asks(const std::vector<TUiStateRequests::TRequest>& requests, WORD action, WORD cues) {
  return std::any_of(requests.begin(), requests.end(),
                     [&](const auto& r) { return r.Action == action && (r.Cues & cues) == cues; });
}

// The window's keyboard cues are set up, as the system has them for a new
// window, before it is first shown; Tab and the arrow keys, which the form
// handles before the dialog navigation could, ask for the focus cues, and
// an accelerator for the underlined letters too, as the dialog navigation
// does for the keys it handles. (Wine keeps every cue shown whatever is
// asked: what the system then shows is not seen here.)
TEST_F(CipherWindow, Win32AsksForTheKeyboardCues) {
  TUiStateRequests requests;
  ASSERT_TRUE(requests.Hooked());
  D().Open();
  HWND window = win32::TWin32Peer::Of(D().Form())->Handle();
  const auto atShow = requests.To(window);
  ASSERT_FALSE(atShow.empty()) << "no UI state set up at show";
  EXPECT_EQ(atShow.front().Action, UIS_INITIALIZE);
  EXPECT_FALSE(atShow.front().Visible) << "set up only after the window was shown";

  requests.Clear();
  D().Key(vkTab);
  EXPECT_TRUE(Asks(requests.To(window), UIS_CLEAR, UISF_HIDEFOCUS)) << "Tab does not ask for the focus cues";
  requests.Clear();
  D().Key(vkUp);
  EXPECT_TRUE(Asks(requests.To(window), UIS_CLEAR, UISF_HIDEFOCUS)) << "Up does not ask for the focus cues";
  requests.Clear();
  D().Key('W', ssAlt);
  EXPECT_TRUE(Asks(requests.To(window), UIS_CLEAR, UISF_HIDEACCEL)) << "Alt+W does not ask for the underlines";
}

// A colour theme as the system colours that the window uses.
struct TTheme {
  const char* Name;
  COLORREF Face, Text, Window, WindowText, Grey;
};
std::ostream& operator<<(std::ostream& out, const TTheme& t) { return out << t.Name; }

// Sets the system colours of this test's own session for its lifetime.
class TSystemColors {
 public:
  explicit TSystemColors(const TTheme& theme) {
    for (int index : kIndexes) FBefore.push_back(GetSysColor(index));
    const COLORREF colours[] = {theme.Face, theme.Text, theme.Window, theme.WindowText, theme.Grey};
    FSet = SetSysColors(static_cast<int>(std::size(kIndexes)), kIndexes, colours);
  }
  ~TSystemColors() { SetSysColors(static_cast<int>(std::size(kIndexes)), kIndexes, FBefore.data()); }
  bool Set() const { return FSet; }

 private:
  static constexpr int kIndexes[] = {COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_GRAYTEXT};
  std::vector<COLORREF> FBefore;
  bool FSet = false;
};

// The windows of this thread that are sent a message, while it lives.
class TReceivers {
 public:
  explicit TReceivers(UINT message) : FMessage(message) {
    current = this;
    FHook = SetWindowsHookExW(WH_CALLWNDPROC, Seen, nullptr, GetCurrentThreadId());
  }
  ~TReceivers() {
    if (FHook) UnhookWindowsHookEx(FHook);
    current = nullptr;
  }
  bool Got(HWND window) const { return std::find(FGot.begin(), FGot.end(), window) != FGot.end(); }

 private:
  static LRESULT CALLBACK Seen(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && current && message->message == current->FMessage) current->FGot.push_back(message->hwnd);
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static inline TReceivers* current = nullptr;
  UINT FMessage;
  HHOOK FHook = nullptr;
  std::vector<HWND> FGot;
};

class Win32SystemColors : public CipherWindow, public testing::WithParamInterface<TTheme> {};

// In other system colours the window follows them: the common controls
// hear of the change (WM_SYSCOLORCHANGE, which only top-level windows are
// sent), the window's ground and the date's take the new face colour, and
// the date, green in the layout, reads at 4.5:1 or more against it, as
// measured on its pixels.
TEST_P(Win32SystemColors, FollowsThemWithTheDateLegible) {
  const TTheme& theme = GetParam();
  TForm1& form = D().Form();
  HWND date = WindowOf(form, "StaticText4");
  ASSERT_TRUE(D().WaitUntil([&] { return Painted(date); }));
  const auto before = Pixels(date);
  TReceivers told(WM_SYSCOLORCHANGE);
  TSystemColors colours(theme);
  ASSERT_TRUE(colours.Set());
  for (const char* control : {"UpDown1", "UpDown2", "Edit1", "Edit3", "BitBtn1", "BitBtn3", "GroupBox1", "StaticText4"})
    EXPECT_TRUE(D().WaitUntil([&] { return told.Got(WindowOf(form, control)); }, 2000))
        << control << " never heard of the new colours";
  const auto shown = Repainted(D(), date, before);

  // The ground is what most pixels show; the text, what stands out most.
  std::map<COLORREF, int> counts;
  for (COLORREF pixel : shown) ++counts[pixel];
  const COLORREF ground =
      std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  double contrast = 1;
  for (const auto& [pixel, count] : counts) contrast = std::max(contrast, ContrastRatio(Rgb(pixel), Rgb(ground)));
  EXPECT_EQ(ground, theme.Face) << "the date's ground is not the face colour";
  EXPECT_GE(contrast, 4.5) << "the date is not legible";
  // A spot of the panel's with no control on it.
  HWND panel = WindowOf(form, "Panel1");
  const auto spot = [panel] {
    HDC dc = GetDC(panel);
    const COLORREF pixel = GetPixel(dc, 300, 20);
    ReleaseDC(panel, dc);
    return pixel;
  };
  EXPECT_TRUE(D().WaitUntil([&] { return spot() == theme.Face; }, 2000)) << "the panel keeps its old ground";
}

INSTANTIATE_TEST_SUITE_P(
    Themes, Win32SystemColors,
    testing::Values(
        TTheme{"classic", RGB(192, 192, 192), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(128, 128, 128)},
        TTheme{"windows_10", RGB(240, 240, 240), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(109, 109, 109)},
        // The colours of Windows' high-contrast themes (Wine cannot switch
        // the theme itself on: SPI_SETHIGHCONTRAST is refused).
        TTheme{"high_contrast_black", RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255),
               RGB(63, 242, 63)},
        TTheme{"high_contrast_white", RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0),
               RGB(96, 0, 0)},
        TTheme{"high_contrast_1", RGB(0, 0, 0), RGB(255, 255, 0), RGB(0, 0, 0), RGB(255, 255, 0), RGB(0, 255, 0)},
        TTheme{"dark", RGB(32, 32, 32), RGB(255, 255, 255), RGB(25, 25, 25), RGB(255, 255, 255), RGB(160, 160, 160)},
        TTheme{"green_face", RGB(0, 128, 0), RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0), RGB(192, 192, 192)}),
    [](const testing::TestParamInfo<TTheme>& info) { return std::string(info.param.Name); });

struct TTextColorCase {
  const char* Name;
  std::optional<TRGB> Fixed;  // the layout's plain colour, or none for a system colour
  TRGB System;                // the system's colour for it (the theme's text colour)
  TRGB Background;
  bool HighContrast;
  std::optional<TRGB> Expected;  // exactly this, or (none) another green
};
std::ostream& operator<<(std::ostream& out, const TTextColorCase& c) { return out << c.Name; }
class Win32TextColor : public testing::TestWithParam<TTextColorCase> {};

// The colour text is drawn in, on every theme, also under a high-contrast
// one, which Wine cannot switch on: a system colour as the system has it;
// the layout's plain green as itself where it reads at 4.5:1, else the
// nearest green that does; under high contrast the theme's own text colour,
// whatever the layout says. Every result reads at 4.5:1 or more.
TEST_P(Win32TextColor, LegibleOnItsBackground) {
  const TTextColorCase& c = GetParam();
  const TRGB shown = win32::TextColor(c.Fixed, c.System, c.Background, c.HighContrast);
  if (c.Expected) {
    EXPECT_EQ(shown, *c.Expected);
  } else {
    EXPECT_EQ(shown.R, 0);
    EXPECT_EQ(shown.B, 0);
    EXPECT_NE(shown.G, c.Fixed->G);
  }
  EXPECT_GE(ContrastRatio(shown, c.Background), 4.5);
}

constexpr TRGB kGreen{0, 128, 0}, kBlack{0, 0, 0}, kWhite{255, 255, 255}, kYellow{255, 255, 0};
INSTANTIATE_TEST_SUITE_P(
    Themes, Win32TextColor,
    testing::Values(TTextColorCase{"green_on_windows_10", kGreen, kBlack, {240, 240, 240}, false, kGreen},
                    TTextColorCase{"green_on_wine", kGreen, kBlack, {245, 245, 245}, false, kGreen},
                    TTextColorCase{"green_on_classic_grey", kGreen, kBlack, {192, 192, 192}, false, std::nullopt},
                    TTextColorCase{"green_on_black_without_high_contrast", kGreen, kWhite, kBlack, false, std::nullopt},
                    TTextColorCase{"green_on_dark", kGreen, kWhite, {32, 32, 32}, false, std::nullopt},
                    TTextColorCase{"green_under_high_contrast_black", kGreen, kWhite, kBlack, true, kWhite},
                    TTextColorCase{"green_under_high_contrast_white", kGreen, kBlack, kWhite, true, kBlack},
                    TTextColorCase{"green_under_high_contrast_1", kGreen, kYellow, kBlack, true, kYellow},
                    TTextColorCase{"system_text_on_classic_grey", std::nullopt, kBlack, {192, 192, 192}, false, kBlack},
                    TTextColorCase{"system_text_under_high_contrast_black", std::nullopt, kWhite, kBlack, true,
                                   kWhite}),
    [](const testing::TestParamInfo<TTextColorCase>& info) { return std::string(info.param.Name); });

}  // namespace
