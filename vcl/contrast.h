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

}  // namespace vcl
