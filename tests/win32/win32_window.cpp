// What only the Win32 backend can get wrong about the cipher window, with
// the suite's driver: the dialog manager's default button agrees with the
// default frame (BS_DEFPUSHBUTTON), the result is announced through the
// live-region event without moving the focus, a greyed button shows its
// greyed picture, and the windows are taken down cleanly (none pointing at
// a peer as it goes, no picture list freed before its button). What a
// screen reader reads is in win32_accessibility.cpp.

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "caesar/caesar.h"
#include "vcl/accessibility.h"
#include "vcl/application.h"
#include "vcl/win32/form_peer.h"
#include "vcl/win32/text.h"
#include "window_fixture.h"

using namespace vcl;

namespace {

HWND WindowOf(const TControl& control) { return win32::TWin32Peer::Of(control)->Handle(); }

// The dialog manager's default button (DM_GETDEFID), which Enter presses
// when no button has the focus, is the one the frame is drawn on, or OK
// while none is: at each stop of the Tab round, after a click on Retry and
// with OK greyed.
TEST_F(CipherWindow, Win32DefaultIdAgreesWithTheFrame) {
  TForm1& form = D().Form();
  const auto agrees = [&](const std::string& when) {
    std::string framed = "BitBtn1";
    for (const TBitBtn* button : {form.BitBtn1, form.BitBtn2, form.BitBtn3})
      if (D().DefaultFrame(button->Name())) framed = button->Name();
    const LRESULT id = SendMessageW(win32::TWin32Peer::Of(form)->Handle(), DM_GETDEFID, 0, 0);
    EXPECT_EQ(HIWORD(id), DC_HASDEFID) << when;
    auto* named = dynamic_cast<TControl*>(form.FindComponent(framed));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(LOWORD(id), GetDlgCtrlID(WindowOf(*named))) << when << ": the frame is on " << framed;
  };
  agrees("at start");
  for (const char* stop : {"UpDown2", "RadioGroup1", "BitBtn1", "BitBtn2", "BitBtn3", "UpDown1"}) {
    D().Key(vkTab);
    ASSERT_TRUE(D().WaitUntil([&] { return D().Focused() == stop; })) << "focus on " << D().Focused();
    agrees(std::string("on ") + stop);
  }
  D().Click("BitBtn2");
  ASSERT_TRUE(D().WaitUntil([&] { return D().DefaultFrame("BitBtn2"); }));
  agrees("Retry clicked");
  D().Click("BitBtn1");
  ASSERT_TRUE(D().WaitUntil([&] { return !D().Enabled("BitBtn1"); }));
  agrees("OK greyed");
}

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
  int Direction;    // the item clicked first
  const char* How;  // how OK is pressed: "mouse", or "enter" on the arrows
  const char* FocusAfter;
};
std::ostream& operator<<(std::ostream& out, const TAnnouncement& c) { return out << c.Name; }
class Win32Announcement : public CipherWindow, public testing::WithParamInterface<TAnnouncement> {};

// Each result goes to assistive technology as it is written: one event on
// the form's hidden live region, which holds what the core announces for
// the result box (its name and text); the focus stays where it was. Stepping the arrows between the two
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
  // What the core announces for the result box once it shows its result.
  const auto announced = [&](const char* result) {
    EXPECT_TRUE(D().WaitUntil([&] { return D().Text("Edit3") == result; })) << "no " << result << " shown";
    return AnnouncementFor(*D().Form().Edit3).value_or("(nothing)");
  };
  pressOk();
  ASSERT_TRUE(D().WaitUntil([&] { return events.Events.size() >= 1; })) << "no live-region event";
  const std::string first = announced(c.Direction ? "Z" : "D");
  D().ClickArrow("UpDown2", true);
  ASSERT_TRUE(D().WaitUntil([&] { return D().Text("Edit4") == "3"; }));
  D().Key('W', ssAlt);
  ASSERT_TRUE(D().WaitUntil([&] { return D().Enabled("BitBtn1"); }));
  pressOk();
  // Events come in order: had the step or Retry announced anything, it
  // would stand before the second result.
  ASSERT_TRUE(D().WaitUntil([&] { return events.Events.size() >= 2; })) << "no second live-region event";
  const std::string second = announced(c.Direction ? "Y" : "E");
  std::vector<std::string> said;
  for (const auto& event : events.Events) {
    EXPECT_EQ(event.Window, region);
    said.push_back(event.Text);
  }
  EXPECT_EQ(said, (std::vector<std::string>{first, second}));
  EXPECT_FALSE(IsWindowVisible(region));
  EXPECT_EQ(D().Focused(), c.FocusAfter);
}

INSTANTIATE_TEST_SUITE_P(Results, Win32Announcement,
                         testing::Values(TAnnouncement{"encrypt_by_mouse", 0, "mouse", ""},
                                         TAnnouncement{"encrypt_by_enter", 0, "enter", "UpDown1"},
                                         TAnnouncement{"decrypt_by_mouse", 1, "mouse", ""},
                                         TAnnouncement{"decrypt_by_enter", 1, "enter", "UpDown1"}),
                         [](const testing::TestParamInfo<TAnnouncement>& info) {
                           return std::string(info.param.Name);
                         });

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
