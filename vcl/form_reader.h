#pragma once

#include <string_view>

namespace vcl {

class TForm;

// Builds `form`'s controls from a description: creates each object by its
// class name, sets its properties by name, binds handlers and fields by
// name. Throws EFormError on the first fault, after freeing every control it
// made, so a form is either whole or has no controls at all.
void ReadForm(TForm& form, std::string_view resourceName, std::string_view text);

}  // namespace vcl
