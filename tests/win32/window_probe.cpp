// Tells, from inside Wine, where a top-level window is and how it shows:
// the outer rectangle that the program set (the window manager's frame
// differs from the Win32 one), whether it is maximised or minimised, and
// whether it is visible. Waits up to 10 s for the window to appear.
//
//   window_probe.exe TITLE   prints "LEFT TOP WIDTH HEIGHT STATE", STATE
//                            being normal, maximized or minimized
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_probe TITLE\n");
    return 2;
  }
  HWND window = nullptr;
  for (int i = 0; i < 200 && !(window && IsWindowVisible(window)); ++i) {
    window = FindWindowW(nullptr, argv[1]);
    if (!(window && IsWindowVisible(window))) Sleep(50);
  }
  if (!window) {
    std::fprintf(stderr, "window_probe: no window titled so\n");
    return 1;
  }
  RECT r;
  GetWindowRect(window, &r);
  const char* state = IsZoomed(window) ? "maximized" : IsIconic(window) ? "minimized" : "normal";
  std::printf("%ld %ld %ld %ld %s\n", r.left, r.top, r.right - r.left, r.bottom - r.top, state);
  return 0;
}
