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

// How far a window's frame reaches beyond its client area on each side.
struct TFrameEdges {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Left + Right; }
  int Height() const { return Top + Bottom; }
  bool operator==(const TFrameEdges&) const = default;
};

// The frame a form's designed outer size takes in: a border of 4 pixels
// all round and a title bar of 22 under the top one. A backend that draws
// the frame itself draws this one (the page's, vcl/web/vcl.css); one whose
// window system draws a frame without saying how large leaves room for it.
inline constexpr TFrameEdges kDesignedFrame{4, 4 + 22, 4, 4};

// The client area of `frame`, whose edges are `edges`.
TRect ClientArea(const TRect& frame, const TFrameEdges& edges);

// Where a window of the designed place and size goes on a screen whose
// usable area is `available`: moved just far enough to lie inside it, and
// only if it is larger shrunk to it. A window never opens partly off the
// screen, whatever the screen's size or scale.
TRect KeepOnScreen(TRect frame, const TRect& available);

}  // namespace vcl
