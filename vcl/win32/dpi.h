#pragma once

#include "vcl/win32/win_api.h"

#include "vcl/geometry.h"

namespace vcl::win32 {

// The core's places, sizes and font heights are in designed units: pixels
// at 96 dots per inch. The program is aware of each monitor's DPI (its
// manifest says so), so the system scales nothing: the backend shows the
// designed numbers at DPI / 96. The calls that know a window's own DPI
// came with Windows 10 (1607, 1703); where the system lacks them (Windows
// 7 to 8.1, or an older Wine) the screen's DPI stands for every window's.
constexpr UINT kDesignedDpi = 96;

// The DPI `window` is shown at.
UINT WindowDpi(HWND window);
// The system's DPI, that of the primary screen.
UINT SystemDpi();

// A designed length at `dpi`, rounded half away from zero.
inline int Scaled(int value, UINT dpi) { return MulDiv(value, static_cast<int>(dpi), kDesignedDpi); }
// A designed rectangle at `dpi`: its edges are scaled, so that controls
// that touch keep touching.
TRect Scaled(const TRect& designed, UINT dpi);

// AdjustWindowRectEx for the frame of a window at `dpi`.
void AdjustFrame(RECT& rect, DWORD style, DWORD exStyle, UINT dpi);
// GetSystemMetrics at `dpi`.
int SystemMetric(int index, UINT dpi);
// Lets the system scale the frame of a window of a program that is aware
// of each monitor in the first way only (Windows 10 before 1703); to be
// called on WM_NCCREATE.
void EnableFrameScaling(HWND window);

}  // namespace vcl::win32
