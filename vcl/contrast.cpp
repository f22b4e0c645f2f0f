/*
 * Works out relative luminance from sRGB bytes and a contrast ratio from two luminances. It also
 * moves a text colour's HSL lightness, one 1/255 step at a time, until the colour reaches a target
 * ratio against a background, keeping the hue and saturation that ToHsl gives. GreyedText is
 * Legible at kGreyedTextContrast.
 */
#include "vcl/contrast.h"

#include <algorithm>
#include <cmath>

namespace vcl {

namespace {

double Channel(std::uint8_t value) {
  const double c = value / 255.0;
  // Undoes the sRGB transfer curve; values up to 0.04045 use the linear segment.
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// For white this gives 1, and for black 0.
double Luminance(const TRGB& c) { return 0.2126 * Channel(c.R) + 0.7152 * Channel(c.G) + 0.0722 * Channel(c.B); }

struct THsl {
  double H = 0, S = 0, L = 0;  // hue 0 to 6 (sixths of the circle), saturation and lightness 0 to 1
};

THsl ToHsl(const TRGB& c) {
  const double r = c.R / 255.0, g = c.G / 255.0, b = c.B / 255.0;
  const double high = std::max({r, g, b}), low = std::min({r, g, b});
  THsl out;
  out.L = (high + low) / 2;
  const double span = high - low;
  // For a grey, with all channels equal, the hue and saturation stay 0, so nothing is divided by a
  // zero span.
  if (span <= 0) return out;
  out.S = span / (1 - std::abs(2 * out.L - 1));
  // The hue is in sixths of the circle. For pure red (255,0,0): (0-0)/1+6, mod 6, gives 0. The
  // fmod folds the negative values of reds toward magenta into the range 0 to 6.
  if (high == r)
    out.H = std::fmod((g - b) / span + 6, 6);
  else if (high == g)
    out.H = (b - r) / span + 2;
  else
    out.H = (r - g) / span + 4;
  return out;
}

TRGB FromHsl(const THsl& c) {
  const double chroma = (1 - std::abs(2 * c.L - 1)) * c.S;
  const double x = chroma * (1 - std::abs(std::fmod(c.H, 2) - 1));
  double r = 0, g = 0, b = 0;
  // The whole sixth picks the sector; a hue of 5.x falls to the default branch.
  switch (static_cast<int>(c.H) % 6) {
    case 0:
      r = chroma, g = x;
      break;
    case 1:
      r = x, g = chroma;
      break;
    case 2:
      g = chroma, b = x;
      break;
    case 3:
      g = x, b = chroma;
      break;
    case 4:
      r = x, b = chroma;
      break;
    default:
      r = chroma, b = x;
      break;
  }
  const double m = c.L - chroma / 2;
  // Clamped before rounding, so drift can never wrap a byte past 0 or 255.
  const auto byte = [m](double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v + m, 0.0, 1.0) * 255)); };
  return {byte(r), byte(g), byte(b)};
}

}  // namespace

double ContrastRatio(const TRGB& a, const TRGB& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  // Black on white gives (1+0.05)/(0+0.05) = 21, the top of the range.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TRGB Legible(const TRGB& text, const TRGB& background, double ratio) {
  if (ContrastRatio(text, background) >= ratio) return text;
  // Away from the background, in small steps, so that the colour changes no
  // more than it must.
  const bool darker = Luminance(background) > 0.18;
  THsl hsl = ToHsl(text);
  // At most 256 steps, which is enough to cross the whole lightness range. Once the lightness is
  // clamped at an end, each further step repeats the same candidate.
  for (int step = 0; step <= 255; ++step) {
    hsl.L = std::clamp(hsl.L + (darker ? -1.0 : 1.0) / 255, 0.0, 1.0);
    const TRGB candidate = FromHsl(hsl);
    if (ContrastRatio(candidate, background) >= ratio) return candidate;
  }
  // At lightness 0 or 1 the chroma is 0, so the last clamped step already gave this black or
  // white.
  return darker ? TRGB{0, 0, 0} : TRGB{255, 255, 255};
}

TRGB GreyedText(const TRGB& face, const TRGB& grey) { return Legible(grey, face, kGreyedTextContrast); }

}  // namespace vcl
