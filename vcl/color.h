#pragma once

#include <cstdint>
#include <optional>

#include "vcl/types.h"

namespace vcl {

struct TRGB {
  std::uint8_t R = 0;
  std::uint8_t G = 0;
  std::uint8_t B = 0;
  bool operator==(const TRGB&) const = default;
};

// A plain colour's red, green and blue. System colours and clDefault have
// none of their own: each backend shows them in its platform's colours, so
// that a dark or high-contrast theme carries through.
std::optional<TRGB> FixedRGB(TColor color);
// Which of the platform's system colours a system colour stands for (its
// index in the classic Windows table: 15 for clBtnFace), or -1.
int SystemColorIndex(TColor color);

}  // namespace vcl
