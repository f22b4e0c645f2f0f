/*
 * Works out a client area by taking frame edges off a window's outer rectangle. It also fits a
 * window into a screen's usable area by first shrinking it and then clamping its position.
 */
#include "vcl/geometry.h"

#include <algorithm>

namespace vcl {

TRect ClientArea(const TRect& frame, const TFrameEdges& edges) {
  // Neither size goes below zero. For example, a frame 10 wide with edges of 8 and 8 gives a width
  // of 0, not -6.
  return {frame.Left + edges.Left, frame.Top + edges.Top, std::max(0, frame.Width - edges.Width()),
          std::max(0, frame.Height - edges.Height())};
}

TRect KeepOnScreen(TRect frame, const TRect& available) {
  frame.Width = std::min(frame.Width, available.Width);
  frame.Height = std::min(frame.Height, available.Height);
  // Shrinking first keeps the clamp's upper bound at or above its lower bound, which std::clamp
  // requires.
  frame.Left = std::clamp(frame.Left, available.Left, available.Left + available.Width - frame.Width);
  frame.Top = std::clamp(frame.Top, available.Top, available.Top + available.Height - frame.Height);
  return frame;
}

}  // namespace vcl
