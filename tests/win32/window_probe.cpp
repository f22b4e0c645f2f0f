// Tells, from inside Wine, where a top-level window is and how it shows:
// the outer rectangle that the program set (the window manager's frame
// differs from the Win32 one), whether it is maximised or minimised, and
// whether it is visible. Waits up to 10 s for the window to appear.
//
//   window_probe.exe --show-state FILE   writes the show state it was
//                            launched with to FILE (the SW_ number, or -1)
//   window_probe.exe TITLE   prints "LEFT TOP WIDTH HEIGHT STATE", STATE
//                            being normal, maximized or minimized, then a
//                            line "CLASS LEFT TOP ENABLED TEXT" for each
//                            control, its place within its parent
//                            (window texts read with WM_GETTEXT, which
//                            crosses processes for edits too)
//   window_probe.exe --accessible TITLE   prints "CLASS LEFT TOP ROLE
//                            NAME = VALUE" for each control, as an MSAA
//                            client (a screen reader) reads it through
//                            oleacc from this other process: the role's
//                            number, "(none)" for a name or value not given
//   window_probe.exe --dpi TITLE   prints "DPI CLIENT_WIDTH CLIENT_HEIGHT
//                            FRAME_WIDTH FRAME_HEIGHT": the screen's DPI
//                            as the system has it (Wine 8 tells another
//                            process's window's as 96), its client area, and
//                            how much wider and taller than its client
//                            area a frame of its style is at 96 DPI
//   window_probe.exe --modules TITLE   prints the file of each module
//                            loaded in the window's process, one a line
#include <windows.h>
#include <oleacc.h>
#include <psapi.h>

#include <cstdio>
#include <string>

#include "utf8.h"

namespace {

// A string the object gave, freed; "(none)" for none.
std::string Taken(BSTR text) {
  if (!text) return "(none)";
  std::string out = Utf8(text);
  SysFreeString(text);
  return out;
}

// Role, name and value, as an MSAA client reads them through oleacc. The
// interface's id comes from its declaration: mingw-w64's import library
// carries a wrong one.
std::string Accessible(HWND control) {
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, OBJID_CLIENT, __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&object))) ||
      !object)
    return "(no object)";
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr, value = nullptr;
  VARIANT role;
  VariantInit(&role);
  if (object->get_accName(self, &name) != S_OK) name = nullptr;
  if (object->get_accValue(self, &value) != S_OK) value = nullptr;
  const long roleNumber = SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4 ? role.lVal : -1;
  object->Release();
  return std::to_string(roleNumber) + " " + Taken(name) + " = " + Taken(value);
}

BOOL CALLBACK PrintControl(HWND control, LPARAM accessible) {
  wchar_t name[64] = {};
  GetClassNameW(control, name, 64);
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  std::string shown;
  if (accessible) {
    shown = Accessible(control);
  } else {
    std::wstring text(256, L'\0');
    const auto length = SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    shown = std::to_string(IsWindowEnabled(control) ? 1 : 0) + " " + Utf8(text);
  }
  std::printf("%s %ld %ld %s\n", Utf8(name).c_str(), r.left, r.top, shown.c_str());
  return TRUE;
}

// The files of the modules loaded in `window`'s process, as the system's
// loader lists them.
int PrintModules(HWND window) {
  DWORD id = 0;
  GetWindowThreadProcessId(window, &id);
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id);
  if (!process) {
    std::fprintf(stderr, "window_probe: the window's process cannot be opened (error %lu)\n", GetLastError());
    return 1;
  }
  HMODULE modules[512];
  DWORD needed = 0;
  const bool listed = EnumProcessModules(process, modules, sizeof modules, &needed);
  for (DWORD i = 0; listed && i < needed / sizeof modules[0] && i < 512; ++i) {
    wchar_t file[MAX_PATH];
    if (GetModuleFileNameExW(process, modules[i], file, MAX_PATH)) std::printf("%s\n", Utf8(file).c_str());
  }
  CloseHandle(process);
  if (!listed)
    std::fprintf(stderr, "window_probe: the process's modules cannot be listed (error %lu)\n", GetLastError());
  return listed ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 3 && std::wstring(argv[1]) == L"--show-state") {
    // How this probe itself was asked to show: what a launch hands on.
    STARTUPINFOW info{};
    info.cb = sizeof info;
    GetStartupInfoW(&info);
    // Into a file: a program that "start" launches has no console of ours.
    FILE* out = _wfopen(argv[2], L"w");
    if (!out) return 1;
    std::fprintf(out, "%d\n", (info.dwFlags & STARTF_USESHOWWINDOW) ? info.wShowWindow : -1);
    std::fclose(out);
    return 0;
  }
  const bool accessible = argc == 3 && std::wstring(argv[1]) == L"--accessible";
  const bool dpiWanted = argc == 3 && std::wstring(argv[1]) == L"--dpi";
  const bool modulesWanted = argc == 3 && std::wstring(argv[1]) == L"--modules";
  if (argc != 2 && !accessible && !dpiWanted && !modulesWanted) {
    std::fprintf(stderr, "usage: window_probe [--accessible | --dpi | --modules] TITLE\n");
    return 2;
  }
  const wchar_t* title = argv[argc - 1];
  HWND window = nullptr;
  for (int i = 0; i < 200 && !(window && IsWindowVisible(window)); ++i) {
    window = FindWindowW(nullptr, title);
    if (!(window && IsWindowVisible(window))) Sleep(50);
  }
  if (!window) {
    std::fprintf(stderr, "window_probe: no window titled so\n");
    return 1;
  }
  if (modulesWanted) return PrintModules(window);
  if (dpiWanted) {
    RECT client;
    GetClientRect(window, &client);
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                             static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)), 96);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    std::printf("%d %ld %ld %ld %ld\n", dpi, client.right, client.bottom, frame.right - frame.left,
                frame.bottom - frame.top);
    return 0;
  }
  RECT r;
  GetWindowRect(window, &r);
  const char* state = IsZoomed(window) ? "maximized" : IsIconic(window) ? "minimized" : "normal";
  std::printf("%ld %ld %ld %ld %s\n", r.left, r.top, r.right - r.left, r.bottom - r.top, state);
  if (accessible) CoInitialize(nullptr);
  EnumChildWindows(window, PrintControl, accessible);
  if (accessible) CoUninitialize();
  return 0;
}
