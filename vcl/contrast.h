#pragma once

#include "vcl/color.h"

namespace vcl {

// Contrast as the web's accessibility guidelines measure it, from 1:1 to 21:1.
double ContrastRatio(const TRGB& a, const TRGB& b);

// `text` itself if it reaches `ratio` against `background`; otherwise the
// nearest colour of the same hue and saturation, darker on a light
// background or lighter on a dark one, that does. Every backend draws a
// layout's fixed colours (the green date) and its greyed text this way, so
// that a dark or high-contrast theme keeps them legible.
TRGB Legible(const TRGB& text, const TRGB& background, double ratio = 4.5);

// Greyed text's least contrast on the face it is drawn on: a little above
// the guidelines' 4.5:1, so that antialiasing and rounding keep it.
inline constexpr double kGreyedTextContrast = 4.6;
// The grey of the classic system colours, for a platform with none of its own.
inline constexpr TRGB kGrayText{128, 128, 128};

// Greyed text on `face`: the platform's `grey`, made legible at
// kGreyedTextContrast. Every backend that colours greyed text asks this.
TRGB GreyedText(const TRGB& face, const TRGB& grey = kGrayText);

}  // namespace vcl
