#pragma once

#include <cstdint>

// The Caesar shift of one capital letter. Pure functions on 8-bit character
// codes; no toolkit is involved so that the arithmetic can be tested alone.

enum TCipherDirection { cdEncrypt = 0, cdDecrypt = 1 };

// The distance of a key letter from "A": 0 for "A", 25 for "Z".
int KeyShift(std::uint8_t keyLetter);

// Shifts `letter` forwards (encrypt) or backwards (decrypt) by the key
// letter's distance from "A", wrapping within "A".."Z". All sums wrap
// modulo 256 and comparisons are unsigned.
std::uint8_t ShiftLetter(std::uint8_t letter, std::uint8_t keyLetter, TCipherDirection direction);

// Any radio index other than 0 means decrypt.
TCipherDirection DirectionFromIndex(int itemIndex);
