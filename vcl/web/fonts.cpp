#include "vcl/web/fonts.h"

#include <cstdio>

#include "vcl/color.h"

namespace vcl::web {

namespace {

// The faces the page ships (vcl.css): Liberation Sans cut down, with
// Arial's widths, the nearest free match for the sans serif face; Liberation
// Mono cut down, with Courier New's widths exactly.
std::string Family(const std::string& face) {
  if (face == "Courier New") return "\"Courier New\", \"Caesar Mono\", monospace";
  if (face == "MS Sans Serif") return "\"MS Sans Serif\", \"Caesar Sans\", sans-serif";
  return "\"" + face + "\", \"Caesar Sans\", sans-serif";
}

}  // namespace

void ApplyFont(val element, const TFont& font) {
  val style = element["style"];
  style.set("fontFamily", Family(font.Name()));
  // A layout's character height is the em size.
  style.set("fontSize", std::to_string(font.PixelHeight() > 0 ? font.PixelHeight() : 11) + "px");
  style.set("fontWeight", font.Style() & FontStyleBit(fsBold) ? "700" : "400");
  style.set("fontStyle", font.Style() & FontStyleBit(fsItalic) ? "italic" : "normal");
  std::string decoration;
  if (font.Style() & FontStyleBit(fsUnderline)) decoration += " underline";
  if (font.Style() & FontStyleBit(fsStrikeOut)) decoration += " line-through";
  style.set("textDecoration", decoration.empty() ? std::string("none") : decoration.substr(1));
  // Text in a system colour, or the default, is the stylesheet's.
  style.set("color", FixedRGB(font.Color()) ? CssColor(font.Color()) : std::string());
}

std::string CssColor(TColor color) {
  if (auto rgb = FixedRGB(color)) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb->R, rgb->G, rgb->B);
    return text;
  }
  // The stylesheet's own colours stand for the system's, by number.
  if (color == clDefault) return "";
  return "var(--vcl-system-" + std::to_string(SystemColorIndex(color)) + ")";
}

}  // namespace vcl::web
