/*
 * Each setter stores one field and then fires OnChange, and Assign copies every field and then
 * fires once. CopyFrom copies without firing and never touches OnChange, so the copy constructor
 * leaves the new font unwired.
 */
#include "vcl/font.h"

namespace vcl {

void TFont::SetName(const std::string& value) {
  // Every setter fires OnChange even when the value is unchanged.
  FName = value;
  Changed();
}
void TFont::SetHeight(int value) {
  FHeight = value;
  Changed();
}
void TFont::SetCharset(TFontCharset value) {
  FCharset = value;
  Changed();
}
void TFont::SetColor(TColor value) {
  FColor = value;
  Changed();
}
void TFont::SetStyle(TFontStyles value) {
  FStyle = value;
  Changed();
}

void TFont::CopyFrom(const TFont& other) {
  FName = other.FName;
  FHeight = other.FHeight;
  FCharset = other.FCharset;
  FColor = other.FColor;
  FStyle = other.FStyle;
}

void TFont::Assign(const TFont& other) {
  CopyFrom(other);
  Changed();
}

bool TFont::operator==(const TFont& other) const {
  return FName == other.FName && FHeight == other.FHeight && FCharset == other.FCharset && FColor == other.FColor &&
         FStyle == other.FStyle;
}

void TFont::Changed() {
  if (OnChange) OnChange();
}

}  // namespace vcl
