#include "vcl/qt/fonts.h"

#include <QFontDatabase>

#include "vcl/color.h"

namespace vcl::qt {

void InstallFontSubstitutes() {
  // Liberation Sans has Arial's metrics, the nearest free match for the
  // sans serif face; Liberation Mono has Courier New's exactly.
  struct TSubstitute {
    const char* Face;
    const char* With;
  };
  static constexpr TSubstitute kSubstitutes[] = {{"MS Sans Serif", "Liberation Sans"},
                                                 {"Courier New", "Liberation Mono"}};
  // hasFamily, unlike listing the families, does not load every face's styles.
  for (const TSubstitute& s : kSubstitutes)
    if (!QFontDatabase::hasFamily(QLatin1String(s.Face)))
      QFont::insertSubstitution(QLatin1String(s.Face), QLatin1String(s.With));
}

QFont ToQFont(const TFont& font) {
  // Asked for by its substitute's name at once, Qt does not first look for
  // a face it already knows is missing.
  QFont f(QFont::substitute(QString::fromStdString(font.Name())));
  f.setPixelSize(font.PixelHeight() > 0 ? font.PixelHeight() : 11);
  f.setBold(font.Style() & FontStyleBit(fsBold));
  f.setItalic(font.Style() & FontStyleBit(fsItalic));
  f.setUnderline(font.Style() & FontStyleBit(fsUnderline));
  f.setStrikeOut(font.Style() & FontStyleBit(fsStrikeOut));
  return f;
}

std::optional<QColor> ToQColor(TColor color) {
  const auto rgb = FixedRGB(color);
  if (!rgb) return std::nullopt;
  return QColor(rgb->R, rgb->G, rgb->B);
}

}  // namespace vcl::qt
