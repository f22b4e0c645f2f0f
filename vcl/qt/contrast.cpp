/*
 * Converts Qt colours to the core's RGB triples so that the core's contrast rules can work on
 * them, and rewrites a palette's Disabled text colours through the core's GreyedText.
 */
#include "vcl/qt/contrast.h"

#include "vcl/contrast.h"

namespace vcl::qt {

namespace {

TRGB ToRgb(const QColor& c) {
  // toRgb first converts colours held in HSV, CMYK or other specs; the alpha is dropped here.
  const QColor rgb = c.toRgb();
  return {static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
          static_cast<std::uint8_t>(rgb.blue())};
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) { return vcl::ContrastRatio(ToRgb(a), ToRgb(b)); }

QColor Legible(const QColor& text, const QColor& background, double ratio) {
  const TRGB legible = vcl::Legible(ToRgb(text), ToRgb(background), ratio);
  // The core works on RGB alone, so the text's own alpha is put back.
  return QColor(legible.R, legible.G, legible.B, text.alpha());
}

void MakeDisabledTextLegible(QPalette& palette) {
  constexpr QPalette::ColorRole kTexts[] = {QPalette::Text, QPalette::WindowText, QPalette::ButtonText};
  constexpr QPalette::ColorRole kBackgrounds[] = {QPalette::Base, QPalette::Window, QPalette::Button};
  for (QPalette::ColorRole role : kTexts) {
    QColor colour = palette.color(QPalette::Disabled, role);
    // Each background adjusts the colour the previous one left, in the order Base, Window, Button.
    for (QPalette::ColorRole background : kBackgrounds) {
      const TRGB greyed = GreyedText(ToRgb(palette.color(QPalette::Disabled, background)), ToRgb(colour));
      colour = QColor(greyed.R, greyed.G, greyed.B, colour.alpha());
    }
    palette.setColor(QPalette::Disabled, role, colour);
  }
}

}  // namespace vcl::qt
