#include "vcl/win32/fonts.h"

#include "vcl/color.h"
#include "vcl/contrast.h"
#include "vcl/win32/dpi.h"
#include "vcl/win32/text.h"

namespace vcl::win32 {

namespace {

// The face the system draws `name` with. "MS Sans Serif" is a bitmap face,
// which cannot scale smoothly and has no ClearType: its TrueType twin has
// the same metrics.
std::wstring FaceFor(const std::string& name) { return Widen(name == "MS Sans Serif" ? "Microsoft Sans Serif" : name); }

}  // namespace

HFONT CreateFontFor(const TFont& font, UINT dpi) {
  const std::wstring face = FaceFor(font.Name());
  const TFontStyles style = font.Style();
  // A negative height is the characters' height, a positive one the
  // cell's: the same convention as the layout's, in designed pixels.
  return CreateFontW(Scaled(font.Height(), dpi), 0, 0, 0, (style & FontStyleBit(fsBold)) ? FW_BOLD : FW_NORMAL,
                     (style & FontStyleBit(fsItalic)) != 0, (style & FontStyleBit(fsUnderline)) != 0,
                     (style & FontStyleBit(fsStrikeOut)) != 0, font.Charset(), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

bool HighContrast() {
  HIGHCONTRASTW theme{};
  theme.cbSize = sizeof theme;
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof theme, &theme, 0) && (theme.dwFlags & HCF_HIGHCONTRASTON);
}

COLORREF ToColorRef(TColor color, int fallback) {
  if (const auto rgb = FixedRGB(color); rgb && !HighContrast()) return RGB(rgb->R, rgb->G, rgb->B);
  return GetSysColor(IsSystemColor(color) ? SystemColorIndex(color) : fallback);
}

HBRUSH BrushFor(TColor color, int fallback, bool& owned) {
  owned = FixedRGB(color) && !HighContrast();
  if (!owned) return GetSysColorBrush(IsSystemColor(color) ? SystemColorIndex(color) : fallback);
  return CreateSolidBrush(ToColorRef(color));
}

TRGB TextColor(std::optional<TRGB> fixed, TRGB system, TRGB background, bool highContrast) {
  if (!fixed || highContrast) return system;
  return Legible(*fixed, background);
}

COLORREF TextColorOn(TColor color, COLORREF background, int fallback) {
  const auto rgb = [](COLORREF c) { return TRGB{GetRValue(c), GetGValue(c), GetBValue(c)}; };
  const TRGB shown = TextColor(FixedRGB(color), rgb(ToColorRef(color, fallback)), rgb(background), HighContrast());
  return RGB(shown.R, shown.G, shown.B);
}

}  // namespace vcl::win32
