#pragma once

#include <string_view>

namespace vcl {

class TClassRegistry;
class TForm;

// Builds `form`'s controls from a description: creates each object by its
// class name, sets its properties by name, binds handlers and fields by
// name. Throws EFormError on the first fault, after freeing every control it
// made, so a form is either whole or has no controls at all.
//
// The result does not depend on the order in which an object's properties
// or a parent's children are written: each object's properties are set in
// the order its class lists them, the tab order of a parent's children is
// settled once all of them exist, and a property naming another control is
// set once every control exists. Identifiers compare without regard to case.
void ReadForm(TForm& form, std::string_view resourceName, std::string_view text);
// The same with classes of the caller's choice.
void ReadForm(TForm& form, std::string_view resourceName, std::string_view text, const TClassRegistry& classes);
// Reads `form`'s layout from the program's embedded resource `name`, as a
// form class's constructor does (throws EFormError).
void ReadFormResource(TForm& form, std::string_view name);

}  // namespace vcl
