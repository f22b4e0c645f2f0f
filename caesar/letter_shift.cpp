/*
 * Pure arithmetic on character codes, with 65 as "A" and 90 as "Z"; a result outside that range is
 * moved by 26 once.
 */
#include "caesar/letter_shift.h"

int KeyShift(std::uint8_t keyLetter) { return static_cast<int>(keyLetter) - 65; }

std::uint8_t ShiftLetter(std::uint8_t letter, std::uint8_t keyLetter, TCipherDirection direction) {
  const auto s = static_cast<std::uint8_t>(keyLetter - 65);
  std::uint8_t r = 0;
  if (direction == cdEncrypt) {
    // Example: "Y" (89) with key "C" (s = 2) gives 91, which is past 90, so it becomes 65, "A".
    r = static_cast<std::uint8_t>(letter + s);
    if (r > 90) r = static_cast<std::uint8_t>(r - 90 + 64);  // past "Z": back by 26
  } else {
    r = static_cast<std::uint8_t>(letter - s);
    if (r < 65) r = static_cast<std::uint8_t>(91 - (65 - r));  // before "A": on by 26
  }
  return r;
}

TCipherDirection DirectionFromIndex(int itemIndex) { return itemIndex == 0 ? cdEncrypt : cdDecrypt; }
