#pragma once

#include "vcl/win32/win_api.h"

#include <optional>

#include "vcl/color.h"
#include "vcl/font.h"

namespace vcl::win32 {

// The control's font as a GDI font at `dpi` (its height scaled from the
// designed 96); the caller owns it (DeleteObject).
HFONT CreateFontFor(const TFont& font, UINT dpi);

// Whether a high-contrast theme is on: the layout's plain colours then give
// way to the system's.
bool HighContrast();

// A colour as GDI draws it: a plain colour as itself, a system colour (and
// clDefault, as `fallback`, a COLOR_ index) in the system's current one, so
// that a high-contrast scheme carries through; under high contrast a plain
// colour is `fallback` too.
COLORREF ToColorRef(TColor color, int fallback = COLOR_WINDOW);

// A brush of `color`: the system's own for a system colour, and for any
// other under high contrast (`fallback`; never to be freed), else a new one
// that the caller owns (`owned` set).
HBRUSH BrushFor(TColor color, int fallback, bool& owned);

// The colour that text of a layout's colour is drawn in on `background`: a
// system colour (`system`) as it is, and every colour so under high
// contrast; a plain one (`fixed`, the green date) as near to itself as
// reads at 4.5:1 on the background (vcl/contrast.h: Legible).
TRGB TextColor(std::optional<TRGB> fixed, TRGB system, TRGB background, bool highContrast);
// The same for `color` with the system's colours and theme as they are
// now; `fallback` is the system's text colour that it stands for.
COLORREF TextColorOn(TColor color, COLORREF background, int fallback = COLOR_BTNTEXT);

}  // namespace vcl::win32
