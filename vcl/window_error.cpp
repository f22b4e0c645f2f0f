#include "vcl/window_error.h"

#include <string>

#include "vcl/form.h"

namespace vcl {

namespace {

std::string Compose(const TControl& control, std::string_view windowClass, std::string_view reason) {
  // A control's name is unique on its form; a form's is the program's
  // choice, its class the one its code declares.
  std::string m = control.Name();
  if (const auto* form = dynamic_cast<const TForm*>(&control)) m += " (" + form->ClassName() + ")";
  m += ": the window system could not make its window of class " + std::string(windowClass);
  // A toolkit may say nothing at all: better that than an empty reason.
  m += ": " + (reason.empty() ? std::string("it gave no reason") : std::string(reason));
  return m;
}

}  // namespace

EWindowError::EWindowError(const TControl& control, std::string_view windowClass, std::string_view reason)
    : std::runtime_error(Compose(control, windowClass, reason)) {}

}  // namespace vcl
