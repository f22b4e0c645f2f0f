#pragma once

#include <string>
#include <string_view>

namespace vcl {

// A caption as shown: "&" marks the next character as the accelerator
// (the first such mark counts; later ones are shown as plain text) and
// "&&" is a plain ampersand.
struct TCaptionText {
  std::string Text;      // without the marks
  int Marked = -1;       // byte offset in Text of the marked character, or -1
  char Accelerator = 0;  // that character in lower case, if it is a letter or digit; else 0
  // The marked character itself (one UTF-8 sequence), or empty.
  std::string MarkedCharacter() const;
  // For toolkits that read the marks themselves (Qt, Win32): one "&"
  // before the marked character, every other ampersand doubled, so that
  // they underline and bind exactly what the form's rule presses.
  std::string WithMark() const;
  // "Alt+W", as assistive technology announces a shortcut; empty if none.
  std::string Shortcut() const;
};

TCaptionText ParseCaption(std::string_view caption);

}  // namespace vcl
