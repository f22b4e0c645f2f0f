#include "vcl/qt/contrast.h"

#include <algorithm>
#include <cmath>

namespace vcl::qt {

namespace {

double Channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double Luminance(const QColor& c) {
  const QColor rgb = c.toRgb();
  return 0.2126 * Channel(rgb.redF()) + 0.7152 * Channel(rgb.greenF()) + 0.0722 * Channel(rgb.blueF());
}

// The same hue at HSL lightness `l`, 0 to 255.
QColor AtLightness(const QColor& c, int l) {
  const QColor hsl = c.toHsl();
  return QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), l, hsl.alpha()).toRgb();
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Legible(const QColor& text, const QColor& background, double ratio) {
  if (ContrastRatio(text, background) >= ratio) return text;
  // Away from the background: darker on a light one, lighter on a dark one,
  // in small steps so that the colour changes no more than it must.
  const bool darker = Luminance(background) > 0.18;
  const int from = text.toHsl().lightness();
  for (int l = from; darker ? l >= 0 : l <= 255; l += darker ? -1 : 1) {
    const QColor candidate = AtLightness(text, l);
    if (ContrastRatio(candidate, background) >= ratio) return candidate;
  }
  return darker ? QColor(Qt::black) : QColor(Qt::white);
}

void MakeDisabledTextLegible(QPalette& palette) {
  constexpr QPalette::ColorRole kTexts[] = {QPalette::Text, QPalette::WindowText, QPalette::ButtonText};
  constexpr QPalette::ColorRole kBackgrounds[] = {QPalette::Base, QPalette::Window, QPalette::Button};
  for (QPalette::ColorRole role : kTexts) {
    QColor colour = palette.color(QPalette::Disabled, role);
    // A little above the line, so that antialiasing and rounding keep it.
    for (QPalette::ColorRole background : kBackgrounds)
      colour = Legible(colour, palette.color(QPalette::Disabled, background), 4.6);
    palette.setColor(QPalette::Disabled, role, colour);
  }
}

}  // namespace vcl::qt
