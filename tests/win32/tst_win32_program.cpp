// What the program file carries for the Win32 backend: the layout as
// RCDATA, the stock button pictures, the version information, and the
// common controls of version 6 that its manifest asks for.

#include <gtest/gtest.h>

#include <string>

#include "vcl/win32/text.h"
#include "vcl/win32/backend.h"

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

TEST(Win32Program, CarriesTheStockButtonPictures) {
  for (const wchar_t* name : {L"VCL_OK", L"VCL_OK_DISABLED", L"VCL_RETRY", L"VCL_RETRY_DISABLED", L"VCL_CLOSE",
                              L"VCL_CLOSE_DISABLED"}) {
    auto* bitmap = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), name, IMAGE_BITMAP, 0, 0, 0));
    ASSERT_NE(bitmap, nullptr) << win32::Narrow(name);
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 18) << win32::Narrow(name);
    EXPECT_EQ(info.bmHeight, 18) << win32::Narrow(name);
    DeleteObject(bitmap);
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

TEST(Win32Program, CarriesItsVersionInformation) {
  const std::wstring self = win32::Widen(win32::TWin32Backend().ExecutablePath());
  EXPECT_EQ(win32::Narrow(VersionString(self, L"ProductName")), "C\xC3\x84SAR-Chiffrierung");
  EXPECT_EQ(win32::Narrow(VersionString(self, L"ProductVersion")), CAESAR_VERSION);
  EXPECT_NE(VersionString(self, L"FileDescription").rfind(L"(", 0), 0u);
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

}  // namespace
