#pragma once

#include <string>

#include "vcl/form_text.h"

// Writes a parsed form description back as text, for tests that read one
// description in several shapes.
struct TWriteShape {
  // Every object's properties, and every parent's children, last first.
  bool Reversed = false;
  // Every identifier but the components' own names in a letter case other
  // than written: the words object and end, classes, properties, values.
  bool OtherCase = false;
};

std::string WriteFormText(const vcl::TFormObject& root, TWriteShape shape);
