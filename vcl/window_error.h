#pragma once

#include <stdexcept>
#include <string_view>

#include "vcl/control.h"

namespace vcl {

// The window system would not make a control's window. A backend throws it
// from the peer that asked, with the class of window it asked for (in its
// toolkit's terms) and the toolkit's own words why not; the message names
// the control first, a form with its class. While the main form is being
// made it is a failed start like any other (TApplication::CreateForm): the
// box, the line on standard error, exit code 1, no event loop.
class EWindowError : public std::runtime_error {
 public:
  EWindowError(const TControl& control, std::string_view windowClass, std::string_view reason);
};

}  // namespace vcl
