#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// A form description as written: objects with properties, in text form.
//
//   object Form1: TForm1
//     Caption = 'C'#196'SAR'
//     Font.Style = [fsBold]
//     object Panel1: TPanel
//       Left = 8
//     end
//   end

struct TFormPosition {
  int Line = 0;
  int Column = 0;
};

struct TFormValue {
  enum TKind { Integer, String, Ident, Set, StringList };
  TKind Kind = Integer;
  long long IntValue = 0;
  std::string Text;                // a string (UTF-8) or an identifier
  std::vector<std::string> Items;  // set members or list strings
  TFormPosition Where;
};

struct TFormProperty {
  std::string Name;  // may be dotted: Font.Name
  TFormValue Value;
  TFormPosition Where;
};

struct TFormObject {
  std::string Name;
  std::string ClassName;
  TFormPosition Where;
  std::vector<TFormProperty> Properties;
  std::vector<TFormObject> Children;
};

// Parses one description; throws EFormError naming the resource, line and
// column of the first fault.
TFormObject ParseFormText(std::string_view resourceName, std::string_view text);

}  // namespace vcl
