#include "vcl/web/fonts.h"

#include <cstdio>
#include <vector>

#include "vcl/color.h"
#include "vcl/contrast.h"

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

std::string CssRgb(const TRGB& rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.R, rgb.G, rgb.B);
  return text;
}

// The numbers in a computed colour: "rgb(r, g, b)" or "rgba(r, g, b, a)".
// (By hand: the C library's scanf would double the module's growth.)
std::vector<double> Numbers(const std::string& text) {
  std::vector<double> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto part = [&] { return i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.'); };
    if (!part()) {
      ++i;
      continue;
    }
    double value = 0, scale = 0;  // scale: 10 to the digits after the point
    for (; part(); ++i) {
      if (text[i] == '.') {
        scale = 1;
      } else {
        value = value * 10 + (text[i] - '0');
        scale *= 10;
      }
    }
    out.push_back(scale > 0 ? value / scale : value);
  }
  return out;
}

// The colour behind `element`'s text: the first background, from the
// element out, that is not transparent.
TRGB Behind(val element) {
  for (val at = element; !at.isNull() && !at.isUndefined(); at = at["parentElement"]) {
    const auto c = Numbers(val::global("getComputedStyle")(at)["backgroundColor"].as<std::string>());
    if (c.size() >= 3 && (c.size() < 4 || c[3] > 0))
      return {static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]), static_cast<std::uint8_t>(c[2])};
  }
  return {255, 255, 255};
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
  // Text in a system colour, or the default, is the stylesheet's. A fixed
  // colour is drawn as near to itself as keeps it legible on what is behind
  // it, which a dark palette makes dark (vcl/contrast.h).
  const auto rgb = FixedRGB(font.Color());
  style.set("color", rgb ? CssRgb(Legible(*rgb, Behind(element))) : std::string());
}

void ApplyGreyedText(val frame) {
  frame["style"].call<void>("setProperty", std::string("--vcl-grey-text"), CssRgb(GreyedText(Behind(frame))));
}

std::string CssColor(TColor color) {
  if (auto rgb = FixedRGB(color)) return CssRgb(*rgb);
  // The stylesheet's own colours stand for the system's, by number.
  if (color == clDefault) return "";
  return "var(--vcl-system-" + std::to_string(SystemColorIndex(color)) + ")";
}

}  // namespace vcl::web
