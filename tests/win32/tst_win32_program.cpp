// What the program file carries for the Win32 backend: the layout as
// RCDATA, the stock button pictures as icons, the version information, and the
// common controls of version 6 that its manifest asks for; and what the
// backend does with the whole screen: the window kept inside the usable
// area, the error box owned by the window.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "caesar/caesar.h"
#include "pump_until.h"
#include "vcl/application.h"
#include "vcl/win32/backend.h"
#include "vcl/win32/peer.h"
#include "vcl/win32/text.h"

using namespace vcl;

namespace {

TEST(Win32Program, ReadsItsLayoutFromRcdata) {
  win32::TWin32Backend backend;
  const auto form = backend.Resource("TFORM1");
  ASSERT_TRUE(form.has_value());
  EXPECT_EQ(form->rfind("object Form1: TForm1", 0), 0u) << form->substr(0, 40);
  EXPECT_EQ(backend.Resource("tform1"), form) << "resource names are not case-sensitive";
  EXPECT_FALSE(backend.Resource("NO_SUCH_RESOURCE").has_value());
}

// Each picture is an icon of three sizes, for 100 %, 150 % and 200 %,
// which the system hands out at each size as it is (not stretched).
TEST(Win32Program, CarriesTheStockButtonPictures) {
  for (const wchar_t* name :
       {L"VCL_OK", L"VCL_OK_DISABLED", L"VCL_RETRY", L"VCL_RETRY_DISABLED", L"VCL_CLOSE", L"VCL_CLOSE_DISABLED"}) {
    SCOPED_TRACE(win32::Narrow(name));
    HRSRC group = FindResourceW(nullptr, name, MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    ASSERT_NE(group, nullptr);
    auto* directory = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, group)));
    ASSERT_NE(directory, nullptr);
    for (int size : {18, 27, 36}) {
      const int id = LookupIconIdFromDirectoryEx(const_cast<BYTE*>(directory), TRUE, size, size, LR_DEFAULTCOLOR);
      HRSRC frame = id ? FindResourceW(nullptr, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3)) : nullptr;  // RT_ICON
      ASSERT_NE(frame, nullptr) << size;
      auto* icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), name, IMAGE_ICON, size, size, 0));
      ASSERT_NE(icon, nullptr) << size;
      ICONINFO info{};
      ASSERT_TRUE(GetIconInfo(icon, &info));
      BITMAP bitmap{};
      GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
      EXPECT_EQ(bitmap.bmWidth, size);
      EXPECT_EQ(bitmap.bmHeight, size);
      EXPECT_EQ(bitmap.bmBitsPixel, 32) << "with its transparency";
      DeleteObject(info.hbmColor);
      DeleteObject(info.hbmMask);
      DestroyIcon(icon);
    }
  }
}

std::wstring VersionString(const std::wstring& file, const wchar_t* key) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  if (!size) return L"(no version information)";
  std::string data(size, '\0');
  if (!GetFileVersionInfoW(file.c_str(), 0, size, data.data())) return L"(unreadable)";
  void* value = nullptr;
  UINT length = 0;
  const std::wstring path = std::wstring(L"\\StringFileInfo\\040704B0\\") + key;
  if (!VerQueryValueW(data.data(), path.c_str(), &value, &length) || !length) return L"(no such entry)";
  return static_cast<const wchar_t*>(value);
}

// As the system's version API reads it (Explorer's details): every
// program on the backend carries the product's.
TEST(Win32Program, CarriesItsVersionInformation) {
  const std::wstring self = win32::Widen(win32::TWin32Backend().ExecutablePath());
  EXPECT_EQ(win32::Narrow(VersionString(self, L"ProductName")), "C\xC3\x84SAR-Chiffrierung");
  EXPECT_EQ(win32::Narrow(VersionString(self, L"ProductVersion")), CAESAR_VERSION);
  EXPECT_EQ(win32::Narrow(VersionString(self, L"FileDescription")), "Caesar cipher on one letter");
  EXPECT_EQ(win32::Narrow(VersionString(self, L"FileVersion")), CAESAR_FILE_VERSION);
  EXPECT_EQ(win32::Narrow(VersionString(self, L"LegalCopyright")),
            "\xC2\xA9 2026 The C\xC3\x84SAR-Chiffrierung developers, MIT License");
}

// Picture lists on push buttons exist only in the common controls of
// version 6: the stock buttons show nothing without them.
TEST(Win32Program, RunsOnTheCommonControlsOfVersionSix) {
  win32::TWin32Backend backend;  // registers the controls as the program does
  HWND button = CreateWindowExW(0, L"BUTTON", L"OK", BS_PUSHBUTTON, 0, 0, 80, 25, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(button, nullptr);
  HIMAGELIST pictures = ImageList_Create(18, 18, ILC_COLOR24 | ILC_MASK, 1, 0);
  BUTTON_IMAGELIST given{pictures, {0, 0, 0, 0}, BUTTON_IMAGELIST_ALIGN_LEFT};
  const LRESULT set = SendMessageW(button, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&given));
  BUTTON_IMAGELIST got{};
  SendMessageW(button, BCM_GETIMAGELIST, 0, reinterpret_cast<LPARAM>(&got));
  DestroyWindow(button);
  ImageList_Destroy(pictures);
  EXPECT_TRUE(set);
  EXPECT_EQ(got.himl, pictures);
}

RECT WorkArea(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  return monitor.rcWork;
}

// The cipher window as the program makes it, on the real backend, not yet
// shown.
class Win32Screen : public testing::Test {
 protected:
  Win32Screen() : FApp(std::make_unique<win32::TWin32Backend>()) { FApp.CreateForm(FForm); }
  HWND Window() const { return win32::TWin32Peer::Of(*FForm)->Handle(); }

  TApplication FApp;
  TForm1* FForm = nullptr;
};

struct TScreenCase {
  const char* Name;
  // The designed frame, relative to the usable area's top left corner and
  // to its right and bottom edges: kFar puts it that far beyond them.
  int Left, Top, Width, Height;
};
std::ostream& operator<<(std::ostream& out, const TScreenCase& c) { return out << c.Name; }
constexpr int kFar = 100000;
class Win32KeepsOnScreen : public Win32Screen, public testing::WithParamInterface<TScreenCase> {};

// Shown, the frame lies wholly inside the usable area of its screen: moved
// just far enough, shrunk only when larger; one that fits stays as designed.
TEST_P(Win32KeepsOnScreen, FrameInsideTheWorkArea) {
  ASSERT_NE(FForm, nullptr);
  const TScreenCase& c = GetParam();
  const RECT work = WorkArea(Window());
  const int workWidth = work.right - work.left, workHeight = work.bottom - work.top;
  ASSERT_GT(workWidth, 600);
  ASSERT_GT(workHeight, 500);
  const int width = c.Width == kFar ? workWidth + 300 : c.Width;
  const int height = c.Height == kFar ? workHeight + 200 : c.Height;
  const int left = c.Left == kFar ? work.right + 50 : c.Left == -kFar ? work.left - width - 70 : work.left + c.Left;
  const int top = c.Top == kFar ? work.bottom + 40 : c.Top == -kFar ? work.top - height - 60 : work.top + c.Top;
  FForm->SetBounds(left, top, width, height);
  FForm->Show();
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(Window()) != FALSE; }));

  const int wantWidth = std::min(width, workWidth), wantHeight = std::min(height, workHeight);
  const int wantLeft = std::clamp(left, static_cast<int>(work.left), static_cast<int>(work.right) - wantWidth);
  const int wantTop = std::clamp(top, static_cast<int>(work.top), static_cast<int>(work.bottom) - wantHeight);
  RECT r;
  GetWindowRect(Window(), &r);
  EXPECT_EQ(r.left, wantLeft);
  EXPECT_EQ(r.top, wantTop);
  EXPECT_EQ(r.right - r.left, wantWidth);
  EXPECT_EQ(r.bottom - r.top, wantHeight);
  EXPECT_GE(r.left, work.left);
  EXPECT_GE(r.top, work.top);
  EXPECT_LE(r.right, work.right);
  EXPECT_LE(r.bottom, work.bottom);
}

INSTANTIATE_TEST_SUITE_P(Frames, Win32KeepsOnScreen,
                         testing::Values(TScreenCase{"fits", 40, 30, 465, 403},
                                         TScreenCase{"beyond_right_and_bottom", kFar, kFar, 465, 403},
                                         TScreenCase{"beyond_left_and_top", -kFar, -kFar, 465, 403},
                                         TScreenCase{"partly_off_the_left", -200, 30, 465, 403},
                                         TScreenCase{"larger_than_the_screen", 10, 10, kFar, kFar}),
                         [](const testing::TestParamInfo<TScreenCase>& info) { return std::string(info.param.Name); });

// What the error box looked like from inside its own modal loop: a thread
// timer fires there, notes the box and dismisses it. Its callback carries
// no context: the one probe in use is reached through `current`, set for
// its lifetime only.
class TErrorBoxProbe {
 public:
  TErrorBoxProbe(HWND form, TApplication& app) : Form(form), App(app) {
    current = this;
    FTimer = SetTimer(nullptr, 0, 20, Tick);
  }
  ~TErrorBoxProbe() {
    KillTimer(nullptr, FTimer);
    current = nullptr;
  }
  HWND Form;
  TApplication& App;
  HWND Box = nullptr, Owner = nullptr;
  bool FormEnabled = true, ShowingError = false;
  std::string Title;

 private:
  static BOOL CALLBACK FindBox(HWND window, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (std::wstring(name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    TErrorBoxProbe* self = current;
    if (!self || self->Box) return;
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
    if (!box) return;
    self->Box = box;
    self->Owner = GetWindow(box, GW_OWNER);
    self->FormEnabled = IsWindowEnabled(self->Form) != FALSE;
    self->ShowingError = self->App.ShowingError();
    wchar_t title[128] = {};
    GetWindowTextW(box, title, 128);
    self->Title = win32::Narrow(title);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
  static inline TErrorBoxProbe* current = nullptr;
  UINT_PTR FTimer = 0;
};

class Win32ErrorBox : public Win32Screen, public testing::WithParamInterface<bool> {};

// The box is owned by the form's window, which takes no input while it is
// up, also when another program's window is in front; once it is gone the
// application knows (ShowingError) and the window takes input again.
TEST_P(Win32ErrorBox, OwnedByTheFormAndModal) {
  ASSERT_NE(FForm, nullptr);
  FForm->Show();
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(Window()) != FALSE; }));
  HWND other = nullptr;
  if (!GetParam()) {
    other = CreateWindowExW(0, L"STATIC", L"another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    SetForegroundWindow(other);
    SetActiveWindow(other);
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == other; })) << "the other window never came to the front";
  }
  {
    TErrorBoxProbe probe(Window(), FApp);
    FApp.HandleException(std::make_exception_ptr(std::runtime_error("Something broke.")));
    EXPECT_NE(probe.Box, nullptr) << "no box came up";
    EXPECT_EQ(probe.Owner, Window());
    EXPECT_FALSE(probe.FormEnabled) << "the window took input while the box was up";
    EXPECT_TRUE(probe.ShowingError);
    EXPECT_EQ(probe.Title, FApp.Title());
    EXPECT_FALSE(IsWindow(probe.Box));
  }
  EXPECT_FALSE(FApp.ShowingError());
  EXPECT_TRUE(IsWindowEnabled(Window()));
  if (other) DestroyWindow(other);
}

INSTANTIATE_TEST_SUITE_P(Front, Win32ErrorBox, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
  return std::string(info.param ? "in_front" : "behind_another_window");
});

}  // namespace
