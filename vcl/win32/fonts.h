#pragma once

#include "vcl/win32/win_api.h"

#include "vcl/font.h"

namespace vcl::win32 {

// The control's font as a GDI font at `dpi` (its height scaled from the
// designed 96); the caller owns it (DeleteObject).
HFONT CreateFontFor(const TFont& font, UINT dpi);

// A colour as GDI draws it: a plain colour as itself, a system colour (and
// clDefault, as `fallback`, a COLOR_ index) in the system's current one, so
// that a high-contrast scheme carries through.
COLORREF ToColorRef(TColor color, int fallback = COLOR_WINDOW);

// A brush of `color`: the system's own for a system colour (never to be
// freed), else a new one that the caller owns (`owned` set).
HBRUSH BrushFor(TColor color, bool& owned);

}  // namespace vcl::win32
