#pragma once

#include <QColor>
#include <QPalette>

namespace vcl::qt {

// Contrast as the web's accessibility guidelines measure it, from 1:1 to 21:1.
double ContrastRatio(const QColor& a, const QColor& b);

// `text` itself if it reaches `ratio` against `background`; otherwise the
// nearest colour of the same hue, darker or lighter, that does.
QColor Legible(const QColor& text, const QColor& background, double ratio = 4.5);

// Greyed text stays grey but legible: the Disabled group's text colours
// are darkened (or, on a dark palette, lightened) until they reach 4.5:1
// against each of that group's backgrounds.
void MakeDisabledTextLegible(QPalette& palette);

}  // namespace vcl::qt
