#pragma once

#include <optional>

#include <QColor>
#include <QFont>

#include "vcl/font.h"

namespace vcl::qt {

// Maps the classic Windows faces the layouts name onto metric-compatible
// faces installed here, where the original face is missing.
void InstallFontSubstitutes();

QFont ToQFont(const TFont& font);
// A plain colour, or nothing for a system colour (the style's own stands).
std::optional<QColor> ToQColor(TColor color);

}  // namespace vcl::qt
