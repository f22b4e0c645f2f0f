/*
 * Builds the message of EFormError from its parts and keeps the position for Where(), so callers
 * can read the place without parsing the text.
 */
#include "vcl/form_error.h"

namespace vcl {

namespace {

std::string Compose(std::string_view resource, TFormPosition where, std::string_view control, std::string_view property,
                    std::string_view what) {
  std::string m = "Form resource \"" + std::string(resource) + "\"";
  if (where.Line > 0) m += ", line " + std::to_string(where.Line) + ", column " + std::to_string(where.Column);
  if (!control.empty()) m += ", control " + std::string(control);
  if (!property.empty()) m += ", property " + std::string(property);
  m += ": " + std::string(what);
  return m;
}

}  // namespace

EFormError::EFormError(std::string_view resource, TFormPosition where, std::string_view control,
                       std::string_view property, std::string_view what)
    : std::runtime_error(Compose(resource, where, control, property, what)), FWhere(where) {}

}  // namespace vcl
