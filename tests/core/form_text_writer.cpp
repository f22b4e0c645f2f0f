/*
 * Turns a TFormObject tree back into form text. TWriter::Object writes an object's header line,
 * then its properties two spaces deeper, then its children recursively with the same extra indent,
 * then a closing end line. TWriteShape steers two things. Reversed lists properties and children
 * last first through InOrder. OtherCase runs keywords, classes, property names and identifier
 * values through Flip, while object names and quoted text stay as written.
 */
#include "form_text_writer.h"

#include <algorithm>
#include <vector>

using namespace vcl;

namespace {

// Swaps the case of ASCII letters only, so TEdit becomes tEDIT; digits and other bytes stay as
// they are.
std::string Flip(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// Doubles each single quote inside the text, so it's becomes 'it''s'.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    out += c;
    if (c == '\'') out += c;
  }
  out += '\'';
  return out;
}

// The pointers point into items, so items must outlive the result; reversing the pointers leaves
// items in their order.
template <class T>
std::vector<const T*> InOrder(const std::vector<T>& items, bool reversed) {
  std::vector<const T*> out;
  for (const T& item : items) out.push_back(&item);
  if (reversed) std::reverse(out.begin(), out.end());
  return out;
}

class TWriter {
 public:
  explicit TWriter(TWriteShape shape) : FShape(shape) {}

  std::string Object(const TFormObject& obj, const std::string& indent) {
    std::string out = indent + Ident("object") + " " + obj.Name + ": " + Ident(obj.ClassName) + "\n";
    for (const TFormProperty* p : InOrder(obj.Properties, FShape.Reversed))
      out += indent + "  " + Ident(p->Name) + " = " + Value(p->Value) + "\n";
    for (const TFormObject* child : InOrder(obj.Children, FShape.Reversed)) out += Object(*child, indent + "  ");
    return out + indent + Ident("end") + "\n";
  }

 private:
  std::string Ident(const std::string& word) const { return FShape.OtherCase ? Flip(word) : word; }

  std::string Value(const TFormValue& v) const {
    switch (v.Kind) {
      case TFormValue::Integer:
        return std::to_string(v.IntValue);
      case TFormValue::String:
        return Quoted(v.Text);
      case TFormValue::Ident:
        return Ident(v.Text);
      case TFormValue::Set: {
        std::string out = "[";
        for (const std::string& item : v.Items) {
          // A size above one means an item is already written, so a and b give [a, b], and no
          // items give [].
          if (out.size() > 1) out += ", ";
          out += Ident(item);
        }
        out += ']';
        return out;
      }
      case TFormValue::StringList: {
        std::string out = "(";
        for (const std::string& item : v.Items) {
          // Every item gets a leading space, so x and y give ( 'x' 'y').
          out += ' ';
          out += Quoted(item);
        }
        out += ')';
        return out;
      }
    }
    return "";
  }

  TWriteShape FShape;
};

}  // namespace

std::string WriteFormText(const TFormObject& root, TWriteShape shape) { return TWriter(shape).Object(root, ""); }
