#pragma once

#include <optional>
#include <string>

#include "vcl/accessible_info.h"

namespace vcl {

class TControl;

// Each control states its own role and what only it knows
// (TControl::AccessibleRole, DescribeAccessible); this puts it together
// with what every control shares.
TAccessibleInfo AccessibleInfo(const TControl& control);
// The caption on the same form whose FocusControl is `control`, or nullptr.
const TControl* CaptionOf(const TControl& control);
// The accessible name alone.
std::string AccessibleName(const TControl& control);

// What to announce when `control`'s text has changed, if anything: a
// display box that no arrow pair reads out (the result) is told by its
// name and new text, since it never has the focus that would read it.
std::optional<std::string> AnnouncementFor(const TControl& control);

}  // namespace vcl
