#include "vcl/win32/dpi.h"

namespace vcl::win32 {

namespace {

// A function of user32 that older systems lack, or nullptr. Looked up on
// each call: a few dozen times while a window is made, cheaper in the
// program file than keeping it.
template <class TFunction>
TFunction UserFunction(const char* name) {
  // Through a plain function pointer: the documented way between function types.
  return reinterpret_cast<TFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

}  // namespace

UINT SystemDpi() {
  const auto forSystem = UserFunction<UINT(WINAPI*)()>("GetDpiForSystem");
  if (forSystem) return forSystem();
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kDesignedDpi;
}

UINT WindowDpi(HWND window) {
  const auto forWindow = UserFunction<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
  const UINT dpi = forWindow && window ? forWindow(window) : 0;
  return dpi ? dpi : SystemDpi();
}

TRect Scaled(const TRect& designed, UINT dpi) {
  const int left = Scaled(designed.Left, dpi), top = Scaled(designed.Top, dpi);
  return {left, top, Scaled(designed.Left + designed.Width, dpi) - left,
          Scaled(designed.Top + designed.Height, dpi) - top};
}

void AdjustFrame(RECT& rect, DWORD style, DWORD exStyle, UINT dpi) {
  const auto forDpi = UserFunction<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
  if (forDpi && forDpi(&rect, style, FALSE, exStyle, dpi)) return;
  // The frame at the screen's DPI, its widths taken to `dpi`.
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  const UINT system = SystemDpi();
  rect.left += MulDiv(frame.left, static_cast<int>(dpi), static_cast<int>(system));
  rect.top += MulDiv(frame.top, static_cast<int>(dpi), static_cast<int>(system));
  rect.right += MulDiv(frame.right, static_cast<int>(dpi), static_cast<int>(system));
  rect.bottom += MulDiv(frame.bottom, static_cast<int>(dpi), static_cast<int>(system));
}

int SystemMetric(int index, UINT dpi) {
  const auto forDpi = UserFunction<int(WINAPI*)(int, UINT)>("GetSystemMetricsForDpi");
  if (forDpi) return forDpi(index, dpi);
  return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(SystemDpi()));
}

void EnableFrameScaling(HWND window) {
  const auto enable = UserFunction<BOOL(WINAPI*)(HWND)>("EnableNonClientDpiScaling");
  if (enable) enable(window);
}

}  // namespace vcl::win32
