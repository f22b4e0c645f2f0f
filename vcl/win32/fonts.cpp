#include "vcl/win32/fonts.h"

#include "vcl/color.h"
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
                     (style & FontStyleBit(fsStrikeOut)) != 0, font.Charset(), OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

COLORREF ToColorRef(TColor color, int fallback) {
  if (const auto rgb = FixedRGB(color)) return RGB(rgb->R, rgb->G, rgb->B);
  return GetSysColor(IsSystemColor(color) ? SystemColorIndex(color) : fallback);
}

HBRUSH BrushFor(TColor color, bool& owned) {
  owned = !IsSystemColor(color);
  if (!owned) return GetSysColorBrush(SystemColorIndex(color));
  return CreateSolidBrush(ToColorRef(color));
}

}  // namespace vcl::win32
