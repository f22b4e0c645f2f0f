// The controls a form description may create, and the properties each of
// them publishes, with the checks that keep a bad value out.

#include <limits>
#include <map>
#include <string>

#include "vcl/bit_btn.h"
#include "vcl/class_registry.h"
#include "vcl/edit.h"
#include "vcl/form.h"
#include "vcl/group_box.h"
#include "vcl/label.h"
#include "vcl/panel.h"
#include "vcl/radio_group.h"
#include "vcl/static_text.h"
#include "vcl/up_down.h"

namespace vcl {

namespace {

// Names value kinds for error messages; any kind not listed falls through to "a value".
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

void Need(const TFormValue& v, TFormValue::TKind kind) {
  // For example, a string given where a number belongs throws "expected a number, found a string".
  if (v.Kind != kind) throw EPropertyValue(std::string("expected ") + KindName(kind) + ", found " + KindName(v.Kind));
}

// Both bounds are inclusive and taken as long long, so a caller can admit numbers beyond int, as
// AsNamed does with 0xFFFFFFFF.
int AsInt(const TFormValue& v, long long lo, long long hi) {
  Need(v, TFormValue::Integer);
  if (v.IntValue < lo || v.IntValue > hi)
    throw EPropertyValue(std::to_string(v.IntValue) + " is out of range " + std::to_string(lo) + " to " +
                         std::to_string(hi));
  return static_cast<int>(v.IntValue);
}

bool AsBool(const TFormValue& v) {
  // A number or string is rejected before the name is compared; only the identifiers True and
  // False, in any letter case, are accepted.
  Need(v, TFormValue::Ident);
  if (SameText(v.Text, "True")) return true;
  if (SameText(v.Text, "False")) return false;
  throw EPropertyValue("expected True or False, found " + v.Text);
}

template <class T>
using TNames = std::map<std::string, T, TTextLess>;

// An identifier from a table of names, in any letter case; some also accept
// a plain number.
template <class T>
T AsNamed(const TFormValue& v, const TNames<T>& names, bool numbersToo, const char* what) {
  // With numbersToo set, a number skips the table and is accepted over the whole signed and
  // unsigned 32-bit spelling, so a colour can be written either way.
  if (numbersToo && v.Kind == TFormValue::Integer)
    return static_cast<T>(AsInt(v, std::numeric_limits<std::int32_t>::min(), 0xFFFFFFFFLL));
  Need(v, TFormValue::Ident);
  auto it = names.find(v.Text);
  // For example, an unknown colour name X throws "X is not a colour".
  if (it == names.end()) throw EPropertyValue(v.Text + " is not " + what);
  return it->second;
}

// A class whose Create makes something else than its properties expect is
// a registration fault; it still gets a message rather than a bad cast.
template <class C>
C& As(TComponent& target) {
  auto* c = dynamic_cast<C*>(&target);
  if (!c) throw EPropertyValue("the control is not of the class that publishes this property");
  return *c;
}

const TNames<TColor>& ColorNames() {
  // Built once, on the first call.
  static const TNames<TColor> names = {
      {"clBlack", clBlack},           {"clMaroon", 0x000080},   {"clGreen", clGreen},   {"clOlive", 0x008080},
      {"clNavy", 0x800000},           {"clPurple", 0x800080},   {"clTeal", 0x808000},   {"clGray", 0x808080},
      {"clSilver", 0xC0C0C0},         {"clRed", 0x0000FF},      {"clLime", 0x00FF00},   {"clYellow", 0x00FFFF},
      {"clBlue", 0xFF0000},           {"clFuchsia", 0xFF00FF},  {"clAqua", 0xFFFF00},   {"clWhite", clWhite},
      {"clWindowText", clWindowText}, {"clBtnFace", clBtnFace}, {"clWindow", clWindow}, {"clDefault", clDefault}};
  return names;
}

TColor AsColor(const TFormValue& v) { return AsNamed(v, ColorNames(), true, "a colour"); }

// Names another control of the form being read.
void SetFocusControl(TComponent& t, const TFormValue& v, TForm& root) {
  // The checks come in order so each failure gets its own message: not an identifier, no such
  // component in the form, then a component that is not a TWinControl.
  Need(v, TFormValue::Ident);
  TComponent* named = root.FindComponent(v.Text);
  if (!named) throw EPropertyValue("there is no control " + v.Text);
  auto* control = dynamic_cast<TWinControl*>(named);
  if (!control) throw EPropertyValue(v.Text + " cannot take the focus");
  As<TControl>(t).SetFocusControl(control);
}

using P = TPropertySetter;

template <class C>
P IntProp(void (C::*set)(int), long long lo = std::numeric_limits<std::int32_t>::min(),
          long long hi = std::numeric_limits<std::int32_t>::max()) {
  // Each setter captures the member pointer and its bounds, so one lambda serves every integer
  // property of a class.
  return [set, lo, hi](TComponent& t, const TFormValue& v, TForm&) { (As<C>(t).*set)(AsInt(v, lo, hi)); };
}

template <class C>
P BoolProp(void (C::*set)(bool)) {
  return [set](TComponent& t, const TFormValue& v, TForm&) { (As<C>(t).*set)(AsBool(v)); };
}

template <class C>
P StringProp(void (C::*set)(const std::string&)) {
  return [set](TComponent& t, const TFormValue& v, TForm&) {
    // Only a quoted string is accepted, so an identifier or number given as text is refused.
    Need(v, TFormValue::String);
    (As<C>(t).*set)(v.Text);
  };
}

// An event property: the value names a handler of the form being read.
template <class C, class TEvent>
P EventProp(TEvent C::*event, const char* needs) {
  return [event, needs](TComponent& t, const TFormValue& v, TForm& root) {
    Need(v, TFormValue::Ident);
    // The first handler whose name matches decides. If its stored method is not a TEvent, the
    // setter throws instead of looking further; otherwise the handler is copied into the event
    // member.
    for (const TMethodEntry& m : root.Methods()) {
      if (!SameText(m.Name, v.Text)) continue;
      const TEvent* handler = std::get_if<TEvent>(&m.Method);
      if (!handler) throw EPropertyValue("handler " + v.Text + " does not take " + needs);
      As<C>(t).*event = *handler;
      return;
    }
    // Reached only when no method of the form has the name.
    throw EPropertyValue(root.ClassName() + " has no handler " + v.Text);
  };
}

// ParentFont after the font: a font written on the control ends following
// the parent's unless the description asks to follow it all the same.
void AddControlProperties(TClassInfo& c) {
  // Assigning the list replaces any properties the class held before. Width and Height refuse
  // negatives, but Left and Top take any 32-bit value.
  c.Properties = {
      {"Left", IntProp(&TControl::SetLeft)},
      {"Top", IntProp(&TControl::SetTop)},
      {"Width", IntProp(&TControl::SetWidth, 0)},
      {"Height", IntProp(&TControl::SetHeight, 0)},
      {"Enabled", BoolProp(&TControl::SetEnabled)},
      {"Visible", BoolProp(&TControl::SetVisible)},
      {"Color", [](TComponent& t, const TFormValue& v, TForm&) { As<TControl>(t).SetColor(AsColor(v)); }},
      {"Font.Name",
       [](TComponent& t, const TFormValue& v, TForm&) {
         Need(v, TFormValue::String);
         // An empty string passes Need, so it is refused here.
         if (v.Text.empty()) throw EPropertyValue("a font needs a name");
         As<TControl>(t).Font().SetName(v.Text);
       }},
      {"Font.Height",
       [](TComponent& t, const TFormValue& v, TForm&) { As<TControl>(t).Font().SetHeight(AsInt(v, -1000, 1000)); }},
      {"Font.Color", [](TComponent& t, const TFormValue& v, TForm&) { As<TControl>(t).Font().SetColor(AsColor(v)); }},
      {"Font.Charset",
       [](TComponent& t, const TFormValue& v, TForm&) {
         static const TNames<int> names = {{"ANSI_CHARSET", ANSI_CHARSET}, {"DEFAULT_CHARSET", DEFAULT_CHARSET}};
         // A number is range-checked as a byte, and a name is looked up with numbersToo false, so
         // the two spellings never mix.
         const int charset = v.Kind == TFormValue::Integer ? AsInt(v, 0, 255) : AsNamed(v, names, false, "a charset");
         As<TControl>(t).Font().SetCharset(static_cast<TFontCharset>(charset));
       }},
      {"Font.Style",
       [](TComponent& t, const TFormValue& v, TForm&) {
         static const TNames<TFontStyle> names = {
             {"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}};
         Need(v, TFormValue::Set);
         TFontStyles styles = 0;
         for (const std::string& item : v.Items) {
           // Each set member is wrapped as an identifier so that AsNamed checks its name. For
           // example, [fsBold, fsItalic] gives bits 1 | 2 = 3, an empty set gives 0, and a
           // repeated member changes nothing.
           TFormValue member;
           member.Kind = TFormValue::Ident;
           member.Text = item;
           styles |= FontStyleBit(AsNamed(member, names, false, "a font style"));
         }
         As<TControl>(t).Font().SetStyle(styles);
       }},
      {"ParentFont", BoolProp(&TControl::SetParentFont)},
  };
}

template <class C>
TClassInfo Concrete(const char* name, const TClassInfo* parent) {
  TClassInfo info;
  info.Name = name;
  info.Parent = parent;
  // The Create lambda is the only thing that lets the reader make an instance; classes registered
  // without it cannot be created.
  info.Create = [](TComponent* owner) -> TComponent* { return new C(owner); };  // owned by `owner`
  return info;
}

}  // namespace

TClassRegistry StandardClasses() {
  TClassRegistry r;
  // TControl and TWinControl get no Create, so they only lend their properties to the classes that
  // name them as Parent.
  TClassInfo control;
  control.Name = "TControl";
  AddControlProperties(control);
  // Parent links hold the address returned by Add, so they rely on the registry keeping each entry
  // where it is as more classes are added.
  const TClassInfo& controlInfo = r.Add(std::move(control));

  TClassInfo win;
  win.Name = "TWinControl";
  win.Parent = &controlInfo;
  // TabStop after the class's own default, which its constructor set.
  // TabOrder is only checked here: the reader places each child once all its
  // siblings exist, and a place taken now would cost a pass over them.
  win.Properties = {{"TabStop", BoolProp(&TWinControl::SetTabStop)},
                    {"TabOrder",
                     [](TComponent& t, const TFormValue& v, TForm&) {
                       // The cast and the range are checked only so that a bad value still fails;
                       // the results are discarded.
                       As<TWinControl>(t);
                       AsInt(v, 0, 32767);
                     },
                     TPropertyStage::TabOrder}};
  const TClassInfo& winInfo = r.Add(std::move(win));

  // The form itself is never created by the reader, only filled.
  TClassInfo form;
  form.Name = "TForm";
  form.Parent = &winInfo;
  // The lower bound of 1 keeps zero and negative values out of both scale properties.
  form.Properties = {{"Caption", StringProp(&TControl::SetCaption)},
                     {"PixelsPerInch", IntProp(&TForm::SetPixelsPerInch, 1, 10000)},
                     {"TextHeight", IntProp(&TForm::SetTextHeight, 1, 10000)}};
  r.Add(std::move(form));

  // A panel publishes nothing of its own, only what TWinControl and TControl give it.
  r.Add(Concrete<TPanel>("TPanel", &winInfo));

  auto groupBox = Concrete<TGroupBox>("TGroupBox", &winInfo);
  groupBox.Properties = {{"Caption", StringProp(&TControl::SetCaption)}};
  r.Add(std::move(groupBox));

  // A label descends from TControl directly, so it has no TabStop or TabOrder.
  auto label = Concrete<TLabel>("TLabel", &controlInfo);
  label.Properties = {{"Caption", StringProp(&TControl::SetCaption)},
                      {"AutoSize", BoolProp(&TControl::SetAutoSize)},
                      {"FocusControl", SetFocusControl, TPropertyStage::Reference}};
  r.Add(std::move(label));

  auto staticText = Concrete<TStaticText>("TStaticText", &winInfo);
  staticText.Properties = {{"Caption", StringProp(&TControl::SetCaption)},
                           {"AutoSize", BoolProp(&TControl::SetAutoSize)},
                           {"FocusControl", SetFocusControl, TPropertyStage::Reference}};
  r.Add(std::move(staticText));

  auto edit = Concrete<TEdit>("TEdit", &winInfo);
  edit.Properties = {{"Text", StringProp(&TControl::SetText)}};
  r.Add(std::move(edit));

  // The bounds match the 16-bit position the control stores, and an Increment below 1 is refused,
  // so no step can be zero or backwards.
  auto upDown = Concrete<TUpDown>("TUpDown", &winInfo);
  // The range before the position, which it would clamp.
  upDown.Properties = {{"Min", IntProp(&TUpDown::SetMin, -32768, 32767)},
                       {"Max", IntProp(&TUpDown::SetMax, -32768, 32767)},
                       {"Increment", IntProp(&TUpDown::SetIncrement, 1, 32767)},
                       {"Wrap", BoolProp(&TUpDown::SetWrap)},
                       {"Position", IntProp(&TUpDown::SetPosition, -32768, 32767)},
                       {"OnClick", EventProp(&TUpDown::OnClick, "a sender and an arrow")}};
  r.Add(std::move(upDown));

  auto radioGroup = Concrete<TRadioGroup>("TRadioGroup", &winInfo);
  // The items before the index into them.
  radioGroup.Properties = {{"Caption", StringProp(&TControl::SetCaption)},
                           {"Items.Strings",
                            [](TComponent& t, const TFormValue& v, TForm&) {
                              Need(v, TFormValue::StringList);
                              As<TRadioGroup>(t).SetItems(v.Items);
                            }},
                           {"ItemIndex",
                            [](TComponent& t, const TFormValue& v, TForm&) {
                              auto& group = As<TRadioGroup>(t);
                              // This is checked against the items already set, so with no items
                              // only -1 passes.
                              group.SetItemIndex(AsInt(v, -1, static_cast<long long>(group.Items().size()) - 1));
                            }},
                           {"OnClick", EventProp(&TRadioGroup::OnClick, "a sender alone")}};
  r.Add(std::move(radioGroup));

  auto bitBtn = Concrete<TBitBtn>("TBitBtn", &winInfo);
  // The kind first: a caption, default flag or modal result written beside
  // it overrides the stock one.
  bitBtn.Properties = {{"Kind",
                        [](TComponent& t, const TFormValue& v, TForm&) {
                          static const TNames<TBitBtnKind> names = {
                              {"bkCustom", bkCustom}, {"bkOK", bkOK}, {"bkRetry", bkRetry}, {"bkClose", bkClose}};
                          // Names not in the table, including kinds this library does not draw,
                          // are refused with a message.
                          As<TBitBtn>(t).SetKind(AsNamed(v, names, false, "a button kind this library draws"));
                        }},
                       {"Caption", StringProp(&TControl::SetCaption)},
                       {"Default", BoolProp(&TBitBtn::SetDefault)},
                       {"ModalResult",
                        [](TComponent& t, const TFormValue& v, TForm&) {
                          static const TNames<int> names = {{"mrNone", mrNone}, {"mrOk", mrOk}, {"mrRetry", mrRetry}};
                          // A number is held to the 16-bit range; a name must be one of the three
                          // listed.
                          As<TBitBtn>(t).SetModalResult(v.Kind == TFormValue::Integer
                                                            ? AsInt(v, -32768, 32767)
                                                            : AsNamed(v, names, false, "a modal result"));
                        }},
                       {"OnClick", EventProp(&TBitBtn::OnClick, "a sender alone")}};
  r.Add(std::move(bitBtn));
  return r;
}

}  // namespace vcl
