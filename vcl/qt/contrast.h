#pragma once

#include <QColor>
#include <QPalette>

namespace vcl::qt {

// The core's contrast rules (vcl/contrast.h) on Qt's colours.
double ContrastRatio(const QColor& a, const QColor& b);
QColor Legible(const QColor& text, const QColor& background, double ratio = 4.5);

// Greyed text stays grey but legible: the Disabled group's text colours
// are darkened (or, on a dark palette, lightened) until they reach the
// core's greyed contrast (vcl/contrast.h: GreyedText) against each of that
// group's backgrounds.
void MakeDisabledTextLegible(QPalette& palette);

}  // namespace vcl::qt
