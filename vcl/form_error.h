#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "vcl/form_text.h"

namespace vcl {

// A fault in a form description. The message names the resource, the line
// and column, and where known the control and the property.
class EFormError : public std::runtime_error {
 public:
  EFormError(std::string_view resource, TFormPosition where, std::string_view control, std::string_view property,
             std::string_view what);
  // Where in the description; line 0 when the fault has no place in it.
  TFormPosition Where() const { return FWhere; }

 private:
  TFormPosition FWhere;
};

}  // namespace vcl
