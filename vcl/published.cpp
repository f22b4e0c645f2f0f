// The properties every control publishes, and the checks that keep a bad
// value out.

#include "vcl/published.h"

#include "vcl/win_control.h"

namespace vcl {

namespace {

// Names a value's kind for error messages; the final return covers a kind value outside the listed
// enumerators.
const char* KindName(TFormValue::TKind kind) {
  switch (kind) {
    case TFormValue::Integer:
      return "a number";
    case TFormValue::String:
      return "a string";
    case TFormValue::Ident:
      return "an identifier";
    case TFormValue::Set:
      return "a set";
    case TFormValue::StringList:
      return "a list of strings";
  }
  return "a value";
}

// The table is built on the first call and then kept; lookups ignore letter case through the
// TTextLess ordering of TNames.
const TNames<TColor>& ColorNames() {
  static const TNames<TColor> names = {
      {"clBlack", clBlack},           {"clMaroon", 0x000080},   {"clGreen", clGreen},   {"clOlive", 0x008080},
      {"clNavy", 0x800000},           {"clPurple", 0x800080},   {"clTeal", 0x808000},   {"clGray", 0x808080},
      {"clSilver", 0xC0C0C0},         {"clRed", 0x0000FF},      {"clLime", 0x00FF00},   {"clYellow", 0x00FFFF},
      {"clBlue", 0xFF0000},           {"clFuchsia", 0xFF00FF},  {"clAqua", 0xFFFF00},   {"clWhite", clWhite},
      {"clWindowText", clWindowText}, {"clBtnFace", clBtnFace}, {"clWindow", clWindow}, {"clDefault", clDefault}};
  return names;
}

// Names another control of the form being read.
void SetFocusControl(TComponent& t, const TFormValue& v, const TReadRoot& root) {
  // Only an identifier can name a control.
  Need(v, TFormValue::Ident);
  TComponent* named = root.Form.FindComponent(v.Text);
  // A missing name and a component that is not windowed get different messages.
  if (!named) throw EPropertyValue("there is no control " + v.Text);
  auto* control = dynamic_cast<TWinControl*>(named);
  if (!control) throw EPropertyValue(v.Text + " cannot take the focus");
  // Reached only when the named component is a TWinControl; the target itself must be a TControl,
  // or As throws.
  As<TControl>(t).SetFocusControl(control);
}

}  // namespace

// Every check below starts here, so a wrong kind reports both kinds, for example "expected a
// number, found a string".
void Need(const TFormValue& v, TFormValue::TKind kind) {
  if (v.Kind != kind) throw EPropertyValue(std::string("expected ") + KindName(kind) + ", found " + KindName(v.Kind));
}

int AsInt(const TFormValue& v, long long lo, long long hi) {
  Need(v, TFormValue::Integer);
  // Bounds are inclusive and taken as long long. For example, 1001 checked against -1000..1000
  // gives "1001 is out of range -1000 to 1000".
  if (v.IntValue < lo || v.IntValue > hi)
    throw EPropertyValue(std::to_string(v.IntValue) + " is out of range " + std::to_string(lo) + " to " +
                         std::to_string(hi));
  // The value is within lo..hi here, so it fits an int whenever the range does.
  return static_cast<int>(v.IntValue);
}

bool AsBool(const TFormValue& v) {
  Need(v, TFormValue::Ident);
  // The comparison ignores case, so true, TRUE and True all read as true; any other identifier is
  // refused.
  if (SameText(v.Text, "True")) return true;
  if (SameText(v.Text, "False")) return false;
  throw EPropertyValue("expected True or False, found " + v.Text);
}

// A colour is either a name from the table or a plain number, because numbersToo is true.
TColor AsColor(const TFormValue& v) { return AsNamed(v, ColorNames(), true, "a colour"); }

TPropertyInfo CaptionProperty() { return {"Caption", StringProp(&TControl::SetCaption)}; }

// Set in the Reference stage, so the control it names already exists when it is looked up.
TPropertyInfo FocusControlProperty() { return {"FocusControl", SetFocusControl, TPropertyStage::Reference}; }

namespace {

// ParentFont after the font: a font written on the control ends following
// the parent's unless the description asks to follow it all the same.
const TPublishedClass kControl{
    "TControl", "", nullptr, [] {
      // Width and Height refuse negative values; Left and Top take any int.
      return TPropertyList{
          {"Left", IntProp(&TControl::SetLeft)},
          {"Top", IntProp(&TControl::SetTop)},
          {"Width", IntProp(&TControl::SetWidth, 0)},
          {"Height", IntProp(&TControl::SetHeight, 0)},
          {"Enabled", BoolProp(&TControl::SetEnabled)},
          {"Visible", BoolProp(&TControl::SetVisible)},
          {"Color", [](TComponent& t, const TFormValue& v, const TReadRoot&) { As<TControl>(t).SetColor(AsColor(v)); }},
          {"Font.Name",
           [](TComponent& t, const TFormValue& v, const TReadRoot&) {
             Need(v, TFormValue::String);
             // An empty string passes Need because it is still a string, so this check is the one
             // that refuses it.
             if (v.Text.empty()) throw EPropertyValue("a font needs a name");
             As<TControl>(t).Font().SetName(v.Text);
           }},
          {"Font.Height", [](TComponent& t, const TFormValue& v,
                             const TReadRoot&) { As<TControl>(t).Font().SetHeight(AsInt(v, -1000, 1000)); }},
          {"Font.Color",
           [](TComponent& t, const TFormValue& v, const TReadRoot&) { As<TControl>(t).Font().SetColor(AsColor(v)); }},
          {"Font.Charset",
           [](TComponent& t, const TFormValue& v, const TReadRoot&) {
             static const TNames<int> names = {{"ANSI_CHARSET", ANSI_CHARSET}, {"DEFAULT_CHARSET", DEFAULT_CHARSET}};
             // A charset is either a number from 0 to 255 or one of the two names; the names are
             // looked up only when the value is not an integer.
             const int charset =
                 v.Kind == TFormValue::Integer ? AsInt(v, 0, 255) : AsNamed(v, names, false, "a charset");
             As<TControl>(t).Font().SetCharset(static_cast<TFontCharset>(charset));
           }},
          {"Font.Style",
           [](TComponent& t, const TFormValue& v, const TReadRoot&) {
             static const TNames<TFontStyle> names = {{"fsBold", fsBold},
                                                      {"fsItalic", fsItalic},
                                                      {"fsUnderline", fsUnderline},
                                                      {"fsStrikeOut", fsStrikeOut}};
             // A set's members arrive as plain strings.
             Need(v, TFormValue::Set);
             // Starts empty, so an empty set clears every style.
             TFontStyles styles = 0;
             for (const std::string& item : v.Items) {
               // Each member is wrapped as an identifier so that AsNamed's lookup and message
               // apply to it. One unknown member throws before SetStyle, leaving the font
               // unchanged.
               TFormValue member;
               member.Kind = TFormValue::Ident;
               member.Text = item;
               styles |= FontStyleBit(AsNamed(member, names, false, "a font style"));
             }
             As<TControl>(t).Font().SetStyle(styles);
           }},
          {"ParentFont", BoolProp(&TControl::SetParentFont)},
      };
    }};

// TabStop after the class's own default, which its constructor set.
// TabOrder is only checked here: the reader places each child once all its
// siblings exist, and a place taken now would cost a pass over them.
const TPublishedClass kWinControl{"TWinControl", "TControl", nullptr, [] {
                                    return TPropertyList{{"TabStop", BoolProp(&TWinControl::SetTabStop)},
                                                         {"TabOrder",
                                                          [](TComponent& t, const TFormValue& v, const TReadRoot&) {
                                                            // Called only for its check: a target that is not a
                                                            // TWinControl throws.
                                                            As<TWinControl>(t);
                                                            // The result is dropped; only a value that is not a
                                                            // number or lies outside 0..32767 is refused here.
                                                            AsInt(v, 0, 32767);
                                                          },
                                                          TPropertyStage::TabOrder}};
                                  }};

}  // namespace

}  // namespace vcl
