/*
 * Turns a caption with "&" marks into display text plus the byte offset and lower-case letter of
 * the marked character, and back into a toolkit's marked form or an Alt shortcut; ParseCaption
 * fills the fields the other methods read.
 */
#include "vcl/accelerator.h"

namespace vcl {

namespace {

// The length of the UTF-8 sequence that starts with `lead`.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

TCaptionText ParseCaption(std::string_view caption) {
  TCaptionText out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // A trailing lone "&" has nothing to mark and stays as text: "Save&" gives "Save&" with no
    // mark.
    if (caption[i] != '&' || i + 1 >= caption.size()) {
      out.Text += caption[i];
      continue;
    }
    ++i;  // the character after the mark
    if (caption[i] == '&') {
      out.Text += '&';
      continue;
    }
    if (out.Marked < 0) {
      // Only the first mark counts; Marked is taken before the character is appended, so "E&xit"
      // gives Marked 1.
      out.Marked = static_cast<int>(out.Text.size());
      const char c = caption[i];
      // Only an ASCII letter or digit sets Accelerator; a marked punctuation sign or multi-byte
      // character keeps Marked but leaves Accelerator 0.
      if (IsAsciiAlnum(c)) out.Accelerator = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    out.Text += caption[i];
  }
  return out;
}

std::string TCaptionText::MarkedCharacter() const {
  if (Marked < 0) return "";
  const auto at = static_cast<std::size_t>(Marked);
  return Text.substr(at, SequenceLength(static_cast<unsigned char>(Text[at])));
}

std::string TCaptionText::WithMark() const {
  std::string out;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (static_cast<int>(i) == Marked) out += '&';
    out += Text[i];
    if (Text[i] == '&') out += '&';
  }
  return out;
}

std::string TCaptionText::Shortcut() const {
  if (!Accelerator) return "";
  const char c = Accelerator >= 'a' && Accelerator <= 'z' ? static_cast<char>(Accelerator - 'a' + 'A') : Accelerator;
  return std::string("Alt+") + c;
}

}  // namespace vcl
