#pragma once

#include <string>

#include "vcl/font.h"
#include "vcl/web/dom.h"

namespace vcl::web {

// Shows `element`'s text in `font`: its face where the machine has it, or
// else the metric-compatible face the page ships; a fixed colour made
// legible on the element's background as the page's palette has it now.
void ApplyFont(val element, const TFont& font);
// Greyed text below `frame` (the stylesheet's --vcl-grey-text) as the core
// has it on the frame's face, in the page's palette as it is now.
void ApplyGreyedText(val frame);
// A CSS colour: system colours by the stylesheet's variables.
std::string CssColor(TColor color);

}  // namespace vcl::web
