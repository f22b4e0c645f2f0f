#pragma once

#include <functional>
#include <string>

#include "vcl/types.h"

namespace vcl {

// A font description. Height < 0 is the character height in pixels (the
// usual way layouts store it); Height > 0 is the cell height.
class TFont {
 public:
  TFont() = default;
  // A copy takes the description, never the change callback: that belongs
  // to the control that owns the original.
  TFont(const TFont& other) { CopyFrom(other); }
  TFont& operator=(const TFont& other) {
    Assign(other);
    return *this;
  }

  const std::string& Name() const { return FName; }
  void SetName(const std::string& value);
  int Height() const { return FHeight; }
  void SetHeight(int value);
  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles value);

  // Pixel height of the characters, whichever way Height was given.
  int PixelHeight() const { return FHeight < 0 ? -FHeight : FHeight; }

  void Assign(const TFont& other);
  bool operator==(const TFont& other) const;

  // Called after every change, so the owning control can follow.
  std::function<void()> OnChange;

 private:
  void Changed();
  void CopyFrom(const TFont& other);

  std::string FName = "MS Sans Serif";
  int FHeight = -11;
  TFontCharset FCharset = DEFAULT_CHARSET;
  TColor FColor = clWindowText;
  TFontStyles FStyle = 0;
};

}  // namespace vcl
