// What only the Win32 backend can get wrong about the cipher window, with
// the suite's driver: a plain letter (real key input) reaches no mnemonic,
// the default frame (BS_DEFPUSHBUTTON) sits on the button Enter presses,
// the result is announced through the live-region event without moving the
// focus, a greyed button shows its greyed picture, and the windows are
// taken down cleanly (none pointing at a peer as it goes, no picture list
// freed before its button). What a screen reader
// reads is in win32_accessibility.cpp.

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "caesar/caesar.h"
#include "vcl/application.h"
#include "vcl/win32/form_peer.h"
#include "vcl/win32/text.h"
#include "window_fixture.h"

using namespace vcl;

namespace {

HWND WindowOf(const TControl& control) { return win32::TWin32Peer::Of(control)->Handle(); }

bool HasDefaultFrame(const TControl& button) {
  return (GetWindowLongPtrW(WindowOf(button), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

std::vector<std::string> FramedButtons(TForm1& form) {
  std::vector<std::string> framed;
  for (const TBitBtn* button : {form.BitBtn1, form.BitBtn2, form.BitBtn3})
    if (HasDefaultFrame(*button)) framed.push_back(button->Name());
  return framed;
}

struct TPlainKey {
  const char* Name;
  bool OkFirst;         // press OK first, so that it is greyed and nobody has the focus
  const char* FocusOn;  // where Tab takes the focus before the key, or "" to leave it
  TKey Key;
};
std::ostream& operator<<(std::ostream& out, const TPlainKey& c) { return out << c.Name; }
class Win32PlainKeys : public CipherWindow, public testing::WithParamInterface<TPlainKey> {};

// A plain letter is no accelerator: "c" does not press Close, "w" does not
// press Retry (nor re-arm a greyed OK), whatever has the focus.
TEST_P(Win32PlainKeys, PlainLettersPressNothing) {
  const TPlainKey& c = GetParam();
  TShown expected = AtStart();
  if (c.OkFirst) {
    ASSERT_TRUE(TabTo("BitBtn1"));
    D().Key(vkReturn);
    expected.OkEnabled = false;
    ASSERT_TRUE(Shows(expected));
    ASSERT_EQ(D().Focused(), "");
  }
  if (*c.FocusOn) {
    ASSERT_TRUE(TabTo(c.FocusOn));
  }
  const std::string focus = D().Focused();
  D().Key(c.Key);
  D().ClickArrow("UpDown2", true);  // the visible change after the key
  expected.Key = "D";
  expected.Shift = "3";
  EXPECT_TRUE(Shows(expected));
  EXPECT_TRUE(D().WindowShown());
  EXPECT_FALSE(D().Application().Terminated());
  EXPECT_EQ(D().Focused(), focus);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Win32PlainKeys,
    testing::Values(TPlainKey{"c_on_ok", false, "BitBtn1", 'C'}, TPlainKey{"c_on_retry", false, "BitBtn2", 'C'},
                    TPlainKey{"c_on_close", false, "BitBtn3", 'C'}, TPlainKey{"c_on_arrows", false, "UpDown1", 'C'},
                    TPlainKey{"w_on_ok", false, "BitBtn1", 'W'}, TPlainKey{"w_with_ok_greyed", true, "", 'W'},
                    TPlainKey{"c_with_ok_greyed", true, "", 'C'},
                    TPlainKey{"w_on_retry_with_ok_greyed", true, "BitBtn2", 'W'}),
    [](const testing::TestParamInfo<TPlainKey>& info) { return std::string(info.param.Name); });

// Shift+Tab is read from the keyboard state (GetKeyState), as the system
// keeps it: it walks the round backwards.
TEST_F(CipherWindow, ShiftTabWalksTheRoundBackwards) {
  ASSERT_TRUE(D().WaitUntil([&] { return D().Focused() == "UpDown1"; }));
  std::vector<std::string> reached;
  for (int i = 0; i < 6; ++i) {
    D().Key(vkTab, ssShift);
    reached.push_back(D().Focused());
  }
  EXPECT_EQ(reached, (std::vector<std::string>{"BitBtn3", "BitBtn2", "BitBtn1", "RadioGroup1", "UpDown2", "UpDown1"}));
}

struct TTabFromRest {
  const char* Name;
  TShiftState Shift;
  const char* Reaches;
};
std::ostream& operator<<(std::ostream& out, const TTabFromRest& c) { return out << c.Name; }
class Win32TabAfterOk : public CipherWindow, public testing::WithParamInterface<TTabFromRest> {};

// OK greys itself and the window holds the focus: Tab and Shift+Tab go on
// from OK, where the focus was.
TEST_P(Win32TabAfterOk, GoesOnFromOk) {
  ASSERT_TRUE(TabTo("BitBtn1"));
  D().Key(vkReturn);
  ASSERT_TRUE(D().WaitUntil([&] { return !D().Enabled("BitBtn1"); }));
  ASSERT_EQ(D().Focused(), "");
  D().Key(vkTab, GetParam().Shift);
  EXPECT_TRUE(D().WaitUntil([&] { return D().Focused() == GetParam().Reaches; })) << "focus on " << D().Focused();
}

INSTANTIATE_TEST_SUITE_P(Keys, Win32TabAfterOk,
                         testing::Values(TTabFromRest{"tab", 0, "BitBtn2"},
                                         TTabFromRest{"shift_tab", ssShift, "RadioGroup1"}),
                         [](const testing::TestParamInfo<TTabFromRest>& info) { return std::string(info.param.Name); });

struct TFrame {
  const char* Name;
  const char* How;  // "tab" to the control, "back" to it by Shift+Tab from Retry, "click" it,
                    // or "ok" (press OK: nobody has the focus)
  const char* Control;
  const char* Framed;  // the button with BS_DEFPUSHBUTTON, or ""
  const char* DefId;   // the button DM_GETDEFID names
};
std::ostream& operator<<(std::ostream& out, const TFrame& c) { return out << c.Name; }
class Win32DefaultFrame : public CipherWindow, public testing::WithParamInterface<TFrame> {};

// Exactly one button carries the default frame: the one Enter presses, the
// focused button or else OK; none while OK is greyed and no button has the
// focus. DM_GETDEFID tells the same.
TEST_P(Win32DefaultFrame, FollowsTheFocus) {
  const TFrame& c = GetParam();
  TForm1& form = D().Form();
  const std::string how = c.How;
  if (how == "tab") {
    ASSERT_TRUE(TabTo(c.Control));
  } else if (how == "back") {
    ASSERT_TRUE(TabTo("BitBtn2"));
    for (int i = 0; i < 10 && D().Focused() != c.Control; ++i) D().Key(vkTab, ssShift);
    ASSERT_EQ(D().Focused(), c.Control);
  } else if (how == "click") {
    D().Click(c.Control);
    ASSERT_TRUE(D().WaitUntil([&] { return D().Focused() == c.Control; })) << "focus on " << D().Focused();
  } else {
    D().Click("BitBtn1");
    ASSERT_TRUE(D().WaitUntil([&] { return !D().Enabled("BitBtn1"); }));
    ASSERT_EQ(D().Focused(), "");
  }
  const std::vector<std::string> framed = *c.Framed ? std::vector<std::string>{c.Framed} : std::vector<std::string>{};
  EXPECT_TRUE(D().WaitUntil([&] { return FramedButtons(form) == framed; }))
      << "framed: " << testing::PrintToString(FramedButtons(form));
  const LRESULT id = SendMessageW(win32::TWin32Peer::Of(form)->Handle(), DM_GETDEFID, 0, 0);
  EXPECT_EQ(HIWORD(id), DC_HASDEFID);
  auto* named = dynamic_cast<TControl*>(form.FindComponent(c.DefId));
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(LOWORD(id), GetDlgCtrlID(WindowOf(*named)));
}

INSTANTIATE_TEST_SUITE_P(Focus, Win32DefaultFrame,
                         testing::Values(TFrame{"at_start", "tab", "UpDown1", "BitBtn1", "BitBtn1"},
                                         TFrame{"on_the_direction", "tab", "RadioGroup1", "BitBtn1", "BitBtn1"},
                                         TFrame{"on_ok", "tab", "BitBtn1", "BitBtn1", "BitBtn1"},
                                         TFrame{"on_retry", "tab", "BitBtn2", "BitBtn2", "BitBtn2"},
                                         TFrame{"on_close", "tab", "BitBtn3", "BitBtn3", "BitBtn3"},
                                         TFrame{"retry_clicked", "click", "BitBtn2", "BitBtn2", "BitBtn2"},
                                         TFrame{"back_from_retry_to_ok", "back", "BitBtn1", "BitBtn1", "BitBtn1"},
                                         TFrame{"back_from_retry_to_the_arrows", "back", "UpDown2", "BitBtn1",
                                                "BitBtn1"},
                                         TFrame{"ok_greyed", "ok", "", "", "BitBtn1"}),
                         [](const testing::TestParamInfo<TFrame>& info) { return std::string(info.param.Name); });

// The live-region events of this process while it lives, with the text of
// the window each one names as it was when the event came. A win event
// callback carries no context of its own: the one collector in use is
// reached through `current`, set for its lifetime only.
class TLiveRegionEvents {
 public:
  struct TEvent {
    HWND Window;
    std::string Text;
  };
  TLiveRegionEvents() {
    current = this;
    FHook = SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr, Seen,
                            GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  }
  ~TLiveRegionEvents() {
    if (FHook) UnhookWinEvent(FHook);
    current = nullptr;
  }
  bool Hooked() const { return FHook != nullptr; }
  std::vector<TEvent> Events;

 private:
  static void CALLBACK Seen(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (!current || object != OBJID_CLIENT || child != CHILDID_SELF) return;
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    current->Events.push_back({window, win32::Narrow(text)});
  }
  static inline TLiveRegionEvents* current = nullptr;
  HWINEVENTHOOK FHook = nullptr;
};

struct TAnnouncement {
  const char* Name;
  int Direction;       // the item clicked first
  const char* How;     // how OK is pressed: "mouse", or "enter" on the arrows
  const char* First;   // what is said for B with key C
  const char* Second;  // and then for B with key D
  const char* FocusAfter;
};
std::ostream& operator<<(std::ostream& out, const TAnnouncement& c) { return out << c.Name; }
class Win32Announcement : public CipherWindow, public testing::WithParamInterface<TAnnouncement> {};

// Each result goes to assistive technology as it is written: one event on
// the form's hidden live region, which holds the result box's name and
// text; the focus stays where it was. Stepping the arrows between the two
// results announces nothing (the arrows read out their own value).
TEST_P(Win32Announcement, TellsEachResultOnce) {
  const TAnnouncement& c = GetParam();
  auto* peer = dynamic_cast<win32::TWin32FormPeer*>(D().Form().FormPeer());
  ASSERT_NE(peer, nullptr);
  HWND region = peer->AnnouncementRegion();
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(GetAncestor(region, GA_ROOT), win32::TWin32Peer::Of(D().Form())->Handle());

  if (c.Direction) {
    D().ClickItem("RadioGroup1", c.Direction);
    ASSERT_TRUE(D().WaitUntil([&] { return D().CheckedItem("RadioGroup1") == c.Direction; }));
  }
  D().ClickArrow("UpDown1", true);
  ASSERT_TRUE(D().WaitUntil([&] { return D().Text("Edit1") == "B"; }));
  if (std::string(c.How) == "enter") {
    ASSERT_TRUE(TabTo("UpDown1"));
  }
  TLiveRegionEvents events;
  ASSERT_TRUE(events.Hooked());
  const auto pressOk = [&] {
    if (std::string(c.How) == "mouse")
      D().Click("BitBtn1");
    else
      D().Key(vkReturn);
  };
  pressOk();
  ASSERT_TRUE(D().WaitUntil([&] { return events.Events.size() >= 1; })) << "no live-region event";
  D().ClickArrow("UpDown2", true);
  ASSERT_TRUE(D().WaitUntil([&] { return D().Text("Edit4") == "3"; }));
  D().Key('W', ssAlt);
  ASSERT_TRUE(D().WaitUntil([&] { return D().Enabled("BitBtn1"); }));
  pressOk();
  // Events come in order: had the step or Retry announced anything, it
  // would stand before the second result.
  ASSERT_TRUE(D().WaitUntil([&] { return events.Events.size() >= 2; })) << "no second live-region event";
  std::vector<std::string> said;
  for (const auto& event : events.Events) {
    EXPECT_EQ(event.Window, region);
    said.push_back(event.Text);
  }
  EXPECT_EQ(said, (std::vector<std::string>{c.First, c.Second}));
  EXPECT_FALSE(IsWindowVisible(region));
  EXPECT_EQ(D().Focused(), c.FocusAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Results, Win32Announcement,
    testing::Values(TAnnouncement{"encrypt_by_mouse", 0, "mouse", "Ciphertext: D", "Ciphertext: E", ""},
                    TAnnouncement{"encrypt_by_enter", 0, "enter", "Ciphertext: D", "Ciphertext: E", "UpDown1"},
                    TAnnouncement{"decrypt_by_mouse", 1, "mouse", "Plaintext: Z", "Plaintext: Y", ""},
                    TAnnouncement{"decrypt_by_enter", 1, "enter", "Plaintext: Z", "Plaintext: Y", "UpDown1"}),
    [](const testing::TestParamInfo<TAnnouncement>& info) { return std::string(info.param.Name); });

// What each window of this thread still carries as the system starts to
// destroy it (a CBT hook, for the collector's lifetime): whether it still
// points at a peer (its user data), and for a button with a picture list
// how many pictures that list holds then (0 once it has been freed, -1 for
// none).
class TDestroyedWindows {
 public:
  struct TWindow {
    std::wstring Class;
    bool PointsAtPeer;
    int Pictures;
  };
  TDestroyedWindows() {
    current = this;
    FHook = SetWindowsHookExW(WH_CBT, Seen, nullptr, GetCurrentThreadId());
  }
  ~TDestroyedWindows() {
    if (FHook) UnhookWindowsHookEx(FHook);
    current = nullptr;
  }
  bool Hooked() const { return FHook != nullptr; }
  std::vector<TWindow> Windows;

 private:
  static LRESULT CALLBACK Seen(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_DESTROYWND && current) {
      auto* window = reinterpret_cast<HWND>(wParam);
      wchar_t name[32] = {};
      GetClassNameW(window, name, 32);
      int pictures = -1;
      BUTTON_IMAGELIST list{};
      if (std::wstring(name) == L"Button" &&
          SendMessageW(window, BCM_GETIMAGELIST, 0, reinterpret_cast<LPARAM>(&list)) && list.himl)
        pictures = ImageList_GetImageCount(list.himl);
      current->Windows.push_back({name, GetWindowLongPtrW(window, GWLP_USERDATA) != 0, pictures});
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static inline TDestroyedWindows* current = nullptr;
  HHOOK FHook = nullptr;
};

// Freeing the window takes every window down cleanly: none still points at
// its peer, which is being freed, while it goes, and each button's picture
// list outlives the button that shows it.
TEST_F(CipherWindow, Win32WindowsGoCleanly) {
  TDestroyedWindows destroyed;
  ASSERT_TRUE(destroyed.Hooked());
  FDriver.reset();
  EXPECT_GE(destroyed.Windows.size(), 20u);
  int pictured = 0;
  for (const auto& window : destroyed.Windows) {
    EXPECT_FALSE(window.PointsAtPeer) << win32::Narrow(window.Class) << " still points at its peer";
    if (window.Pictures < 0) continue;
    ++pictured;
    EXPECT_EQ(window.Pictures, 1) << "a button outlived its picture list";
  }
  EXPECT_EQ(pictured, 3);
}

// The picture a button shows, drawn on white.
std::vector<COLORREF> ShownPicture(HWND button) {
  BUTTON_IMAGELIST list{};
  if (!SendMessageW(button, BCM_GETIMAGELIST, 0, reinterpret_cast<LPARAM>(&list)) || !list.himl) return {};
  if (ImageList_GetImageCount(list.himl) != 1) return {};
  int width = 0, height = 0;
  ImageList_GetIconSize(list.himl, &width, &height);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, width, height};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ImageList_Draw(list.himl, 0, dc, 0, 0, ILD_NORMAL);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(dc, x, y));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

// Whether some pixel has a colour that is no shade of grey.
bool Coloured(const std::vector<COLORREF>& pixels) {
  for (COLORREF p : pixels) {
    const int r = GetRValue(p), g = GetGValue(p), b = GetBValue(p);
    if (std::max({r, g, b}) - std::min({r, g, b}) > 32) return true;
  }
  return false;
}

// A greyed button shows its greyed picture, and the coloured one again
// once it is enabled.
TEST_F(CipherWindow, Win32GreyedButtonShowsTheGreyedPicture) {
  HWND ok = WindowOf(*D().Form().BitBtn1);
  const std::vector<COLORREF> normal = ShownPicture(ok);
  ASSERT_FALSE(normal.empty()) << "OK shows no picture of its own";
  EXPECT_TRUE(Coloured(normal));
  // The pictures' corners are clear: the ground shows through.
  EXPECT_EQ(normal.front(), RGB(255, 255, 255));
  D().Click("BitBtn1");
  ASSERT_TRUE(D().WaitUntil([&] { return !D().Enabled("BitBtn1"); }));
  const std::vector<COLORREF> greyed = ShownPicture(ok);
  ASSERT_EQ(greyed.size(), normal.size());
  EXPECT_NE(greyed, normal);
  EXPECT_FALSE(Coloured(greyed));
  EXPECT_EQ(greyed.front(), RGB(255, 255, 255));
  D().Key('W', ssAlt);
  ASSERT_TRUE(D().WaitUntil([&] { return D().Enabled("BitBtn1"); }));
  EXPECT_EQ(ShownPicture(ok), normal);
}

// Radio items made anew (the items changed) no longer point at the peer
// when they go.
TEST_F(CipherWindow, Win32RadioItemsGoCleanly) {
  TDestroyedWindows destroyed;
  ASSERT_TRUE(destroyed.Hooked());
  D().Form().RadioGroup1->SetItems({"Encrypt", "Decrypt", "Both"});
  ASSERT_EQ(destroyed.Windows.size(), 2u);
  for (const auto& window : destroyed.Windows)
    EXPECT_FALSE(window.PointsAtPeer) << "a radio item still points at its peer";
  EXPECT_EQ(D().CheckedItem("RadioGroup1"), 0);
}

}  // namespace
