/*
 * Splits a fixed colour into red, green and blue bytes and gives a system colour's index; system
 * colours and clDefault have no fixed value.
 */
#include "vcl/color.h"

namespace vcl {

std::optional<TRGB> FixedRGB(TColor color) {
  if (IsSystemColor(color) || color == clDefault) return std::nullopt;
  const auto c = static_cast<std::uint32_t>(color);  // 0x00BBGGRR
  return TRGB{static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
              static_cast<std::uint8_t>((c >> 16) & 0xFF)};
}

int SystemColorIndex(TColor color) {
  return IsSystemColor(color) ? static_cast<int>(static_cast<std::uint32_t>(color) & 0xFF) : -1;
}

}  // namespace vcl
