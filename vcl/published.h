#pragma once

#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "vcl/class_registry.h"
#include "vcl/control.h"

namespace vcl {

// What a class's own file publishes its properties with: setters that check
// a description's value and say what is wrong with it. The file holds
//
//   const TPublishedClass kPublished =
//       Publish<TThing>("TThing", "TWinControl", [] { return TPropertyList{CaptionProperty(), ...}; });
//
// with the class's own properties in the order they are set.

void Need(const TFormValue& v, TFormValue::TKind kind);
int AsInt(const TFormValue& v, long long lo, long long hi);
bool AsBool(const TFormValue& v);
TColor AsColor(const TFormValue& v);

template <class T>
using TNames = std::map<std::string, T, TTextLess>;

// An identifier from a table of names, in any letter case; some also accept
// a plain number.
template <class T>
T AsNamed(const TFormValue& v, const TNames<T>& names, bool numbersToo, const char* what) {
  if (numbersToo && v.Kind == TFormValue::Integer)
    return static_cast<T>(AsInt(v, std::numeric_limits<std::int32_t>::min(), 0xFFFFFFFFLL));
  Need(v, TFormValue::Ident);
  auto it = names.find(v.Text);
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

template <class C>
TPropertySetter IntProp(void (C::*set)(int), long long lo = std::numeric_limits<std::int32_t>::min(),
                        long long hi = std::numeric_limits<std::int32_t>::max()) {
  return [set, lo, hi](TComponent& t, const TFormValue& v, const TReadRoot&) { (As<C>(t).*set)(AsInt(v, lo, hi)); };
}

template <class C>
TPropertySetter BoolProp(void (C::*set)(bool)) {
  return [set](TComponent& t, const TFormValue& v, const TReadRoot&) { (As<C>(t).*set)(AsBool(v)); };
}

template <class C>
TPropertySetter StringProp(void (C::*set)(const std::string&)) {
  return [set](TComponent& t, const TFormValue& v, const TReadRoot&) {
    Need(v, TFormValue::String);
    (As<C>(t).*set)(v.Text);
  };
}

// An event property: the value names a handler of the form being read.
template <class C, class TEvent>
TPropertySetter EventProp(TEvent C::*event, const char* needs) {
  return [event, needs](TComponent& t, const TFormValue& v, const TReadRoot& root) {
    Need(v, TFormValue::Ident);
    for (const TMethodEntry& m : root.Methods) {
      if (!SameText(m.Name, v.Text)) continue;
      const TEvent* handler = std::get_if<TEvent>(&m.Method);
      if (!handler) throw EPropertyValue("handler " + v.Text + " does not take " + needs);
      As<C>(t).*event = *handler;
      return;
    }
    throw EPropertyValue(root.ClassName + " has no handler " + v.Text);
  };
}

// Caption, which most controls publish.
TPropertyInfo CaptionProperty();
// FocusControl: names another control of the form, set once every control
// exists.
TPropertyInfo FocusControlProperty();

template <class C>
TComponent* Make(TComponent* owner) {
  return new C(owner);  // owned by `owner`
}

// The object that publishes class C (made by the reader) under `name`.
template <class C>
TPublishedClass Publish(const char* name, const char* parent, TPropertyList (*properties)()) {
  return {name, parent, &Make<C>, properties};
}

}  // namespace vcl
