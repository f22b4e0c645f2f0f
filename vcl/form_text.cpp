/*
 * Turns the text of a form description into a tree of TFormObject values. ParseFormText runs one
 * TParser over the text in a single forward pass, keeping the byte position together with a
 * one-based line and column. ParseObject calls itself for nested objects and hands each "name =
 * value" line to ParseProperty and ParseValue. FControl and FProperty hold the object and the
 * property being read, so that each EFormError from Fail names them. The first fault ends the
 * whole parse.
 */
#include "vcl/form_text.h"

#include <cctype>
#include <optional>

#include "vcl/component.h"
#include "vcl/form_error.h"

namespace vcl {

namespace {

// Code page 1252's characters 128 to 159, where it differs from Latin-1;
// older descriptions write non-ASCII text as #nnn in that code page.
constexpr char32_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Encodes one code point in one to four bytes, chosen by its range. For example, 196 is below
// 0x800, so it becomes 0xC3 0x84. The caller has already rejected surrogates and codes above
// 0x10FFFF.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Deeper than any real window, and shallow enough that reading it, and
// every walk over the controls after it, stays far from the end of a stack.
constexpr int kMaxNesting = 100;

// The casts to unsigned char keep UTF-8 bytes, which are negative as char, out of the range where
// the <cctype> functions are undefined.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

class TParser {
 public:
  TParser(std::string_view resource, std::string_view text) : FResource(resource), FText(text) {}

  // Blanks and // comments may come before the one root object; any text after its "end" other
  // than blanks is a fault.
  TFormObject ParseRoot() {
    SkipBlanks();
    TFormObject root = ParseObject();
    SkipBlanks();
    if (!AtEnd()) Fail("unexpected text after the last \"end\"");
    return root;
  }

 private:
  [[noreturn]] void Fail(std::string_view what) { Fail(Here(), what); }
  [[noreturn]] void Fail(TFormPosition where, std::string_view what) {
    throw EFormError(FResource, where, FControl, FProperty, what);
  }

  TFormPosition Here() const { return {FLine, FColumn}; }
  bool AtEnd() const { return FPos >= FText.size(); }
  char Peek() const { return AtEnd() ? '\0' : FText[FPos]; }

  // Reads FText directly, so callers must check AtEnd first. Only bytes that do not start with the
  // bits 10 move the column, so a two-byte UTF-8 character counts as one column.
  void Advance() {
    const char c = FText[FPos++];
    if (c == '\n') {
      ++FLine;
      FColumn = 1;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++FColumn;  // columns count characters, not UTF-8 bytes
    }
  }

  // A // comment is skipped up to its newline, and the next turn of the loop consumes that
  // newline.
  void SkipBlanks() {
    while (!AtEnd()) {
      const char c = Peek();
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        Advance();
      } else if (c == '/' && FPos + 1 < FText.size() && FText[FPos + 1] == '/') {
        while (!AtEnd() && Peek() != '\n') Advance();
      } else {
        break;
      }
    }
  }

  // Returns an empty string when the current character cannot be part of an identifier, so callers
  // test IsIdentStart first.
  std::string Word() {
    std::string w;
    while (!AtEnd() && IsIdentChar(Peek())) {
      w += Peek();
      Advance();
    }
    return w;
  }

  std::string ExpectIdent(std::string_view what) {
    SkipBlanks();
    if (!IsIdentStart(Peek())) Fail("expected " + std::string(what));
    return Word();
  }

  void Expect(char c, std::string_view what) {
    SkipBlanks();
    if (Peek() != c) Fail("expected " + std::string(what));
    Advance();
  }

  TFormObject ParseObject() {
    TFormObject obj;
    obj.Where = Here();
    // If the text does not start with an identifier, the keyword stays empty and the fault is
    // reported at the object's own position.
    const std::string keyword = IsIdentStart(Peek()) ? Word() : std::string();
    if (!SameText(keyword, "object")) Fail(obj.Where, "expected \"object\"");
    obj.Name = ExpectIdent("a component name after \"object\"");
    // The outer name is saved here and restored after "end", so faults that come after a child's
    // end name the parent again.
    const std::string outer = FControl;
    FControl = obj.Name;
    // The counter goes up after FControl is set, so the depth fault names the object that went too
    // deep.
    if (++FNesting > kMaxNesting) Fail(obj.Where, "objects nested more than " + std::to_string(kMaxNesting) + " deep");
    Expect(':', "\":\" after the component name");
    obj.ClassName = ExpectIdent("a class name after \":\"");
    for (;;) {
      SkipBlanks();
      if (AtEnd()) Fail("missing \"end\" of " + obj.Name);
      const TFormPosition at = Here();
      if (!IsIdentStart(Peek())) Fail("expected a property, \"object\" or \"end\"");
      const std::size_t mark = FPos;
      const int line = FLine, column = FColumn;
      const std::string word = Word();
      if (SameText(word, "end")) break;
      // A word "object" followed by "." starts a dotted property name rather than a child. For a
      // child, the position is rewound so that the child's ParseObject reads the keyword itself
      // and records where it starts.
      if (SameText(word, "object") && Peek() != '.') {
        FPos = mark;
        FLine = line;
        FColumn = column;
        obj.Children.push_back(ParseObject());
        continue;
      }
      obj.Properties.push_back(ParseProperty(word, at));
    }
    FControl = outer;
    --FNesting;
    return obj;
  }

  TFormProperty ParseProperty(std::string name, TFormPosition at) {
    // Dots must follow the names directly. In "Font .Name", the blank stops the loop, and Expect
    // then fails because it finds "." where "=" should be.
    while (Peek() == '.') {
      Advance();
      if (!IsIdentStart(Peek())) Fail("expected a name after \".\"");
      name += '.';
      name += Word();
    }
    TFormProperty prop;
    prop.Name = name;
    prop.Where = at;
    FProperty = name;
    Expect('=', "\"=\" after the property name");
    prop.Value = ParseValue();
    FProperty.clear();
    return prop;
  }

  // The first character decides the kind of value: a sign, a digit or $ means an integer; a quote
  // or # means a string; a letter or _ means an identifier; [ means a set; ( means a string list.
  TFormValue ParseValue() {
    SkipBlanks();
    TFormValue v;
    v.Where = Here();
    const char c = Peek();
    if (c == '-' || c == '+' || std::isdigit(static_cast<unsigned char>(c)) || c == '$') {
      v.Kind = TFormValue::Integer;
      v.IntValue = ParseInteger();
    } else if (c == '\'' || c == '#') {
      v.Kind = TFormValue::String;
      v.Text = ParseString();
    } else if (IsIdentStart(c)) {
      v.Kind = TFormValue::Ident;
      v.Text = Word();
    } else if (c == '[') {
      v.Kind = TFormValue::Set;
      Advance();
      SkipBlanks();
      if (Peek() != ']') {
        for (;;) {
          v.Items.push_back(ExpectIdent("a set member"));
          SkipBlanks();
          if (Peek() == ']') break;
          Expect(',', "\",\" or \"]\" in the set");
        }
      }
      // Here Peek is always "]", because the empty case and the loop both stop only on it.
      Advance();
    } else if (c == '(') {
      v.Kind = TFormValue::StringList;
      Advance();
      for (;;) {
        SkipBlanks();
        // List strings need no separator between them, and at the end of the text ParseString
        // fails because Peek returns a NUL character.
        if (Peek() == ')') break;
        if (Peek() != '\'' && Peek() != '#') Fail("expected a string or \")\" in the list");
        v.Items.push_back(ParseString());
      }
      Advance();
    } else {
      Fail(AtEnd() ? "missing value" : "expected a value");
    }
    return v;
  }

  long long ParseInteger() {
    bool negative = false;
    if (Peek() == '-' || Peek() == '+') {
      negative = Peek() == '-';
      Advance();
    }
    // "$FF" reads as 255 and "-12" as -12. The magnitude is checked after each digit, so it never
    // goes above 0xFFFFFFFF.
    const int base = Peek() == '$' ? 16 : 10;
    if (base == 16) Advance();
    long long value = 0;
    int digits = 0;
    while (!AtEnd() && std::isxdigit(static_cast<unsigned char>(Peek()))) {
      const char d = Peek();
      if (base == 10 && !std::isdigit(static_cast<unsigned char>(d))) break;
      const int n = std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : std::tolower(d) - 'a' + 10;
      value = value * base + n;
      if (value > 0xFFFFFFFFLL) Fail("number too large");
      ++digits;
      Advance();
    }
    // A bare sign or a bare $ has no digits. A digit run followed by an identifier character, such
    // as "12a", is also rejected.
    if (digits == 0 || IsIdentChar(Peek())) Fail("malformed number");
    return negative ? -value : value;
  }

  // 'text' and #nnn parts, joined; a "+" joins strings across lines.
  std::string ParseString() {
    std::string out;
    for (;;) {
      bool any = false;
      for (;;) {
        if (Peek() == '\'') {
          Advance();
          for (;;) {
            // A quoted piece must end on its own line; "+" joins pieces across lines.
            if (AtEnd() || Peek() == '\n') Fail("unterminated string");
            // Two quotes in a row stand for one quote, so 'it''s' gives it's.
            if (Peek() == '\'') {
              Advance();
              if (Peek() != '\'') break;
            }
            out += Peek();
            Advance();
          }
          any = true;
        } else if (Peek() == '#') {
          const TFormPosition at = Here();
          Advance();
          const long long code = ParseInteger();
          // The code goes through ParseInteger, so #$41 and signs are also accepted. Negative
          // codes, surrogates and codes above 0x10FFFF are reported at the "#".
          if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            Fail(at, "character code out of range");
          const auto c = static_cast<char32_t>(code);
          // Codes 128 to 159 are looked up in the table; every other code is encoded as it stands.
          AppendUtf8(out, c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : c);
          any = true;
        } else {
          break;
        }
      }
      // Reached when nothing follows a "+" that can start a string, as in 'a' + 5.
      if (!any) Fail("expected a string");
      SkipBlanks();
      if (Peek() != '+') break;
      Advance();
      SkipBlanks();
    }
    return out;
  }

  std::string_view FResource;
  std::string_view FText;
  // FPos counts bytes, while FLine and FColumn count from one.
  std::size_t FPos = 0;
  int FLine = 1;
  int FColumn = 1;
  std::string FControl;
  std::string FProperty;
  int FNesting = 0;
};

}  // namespace

// The tree holds its own strings, so it does not depend on `text` after the call returns.
TFormObject ParseFormText(std::string_view resourceName, std::string_view text) {
  return TParser(resourceName, text).ParseRoot();
}

}  // namespace vcl
