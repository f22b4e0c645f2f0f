#pragma once

namespace vcl {

// A rectangle in pixels: its left and top edge, and its size.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const TRect&) const = default;
};

// Where a window of the designed place and size goes on a screen whose
// usable area is `available`: moved just far enough to lie inside it, and
// only if it is larger shrunk to it. A window never opens partly off the
// screen, whatever the screen's size or scale.
TRect KeepOnScreen(TRect frame, const TRect& available);

}  // namespace vcl
