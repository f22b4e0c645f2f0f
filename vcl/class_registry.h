#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vcl/component.h"
#include "vcl/form_text.h"

namespace vcl {

class TControl;

// A value in a description that its property cannot take.
class EPropertyValue : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A handler that a form publishes for its layout to bind by name.
using TMethod = std::variant<TNotifyEvent, TUDClickEvent>;
struct TMethodEntry {
  std::string Name;
  TMethod Method;
};

// The form being read, as a value may name it: its controls (FocusControl)
// and its handlers (OnClick).
struct TReadRoot {
  TComponent& Form;
  std::string ClassName;
  std::vector<TMethodEntry> Methods;
};

// Sets one property of a component from a description's value.
using TPropertySetter = std::function<void(TComponent& target, const TFormValue& value, const TReadRoot& root)>;

// When the reader sets a property. Within a stage, properties are set in the
// order their classes list them, ancestors first, never in the order a
// description writes them: a range before its position, items before the
// index into them.
enum class TPropertyStage {
  Own,        // as soon as the object is made
  TabOrder,   // the place in the parent's tab order: checked at once, settled once all siblings exist
  Reference,  // names another control: once every control exists
};

struct TPropertyInfo {
  std::string Name;  // may be dotted: Font.Name
  TPropertySetter Set;
  TPropertyStage Stage = TPropertyStage::Own;
};

struct TClassInfo {
  std::string Name;
  const TClassInfo* Parent = nullptr;
  // Makes a component owned by `owner`; empty for classes that are only bases.
  std::function<TComponent*(TComponent* owner)> Create;
  // In the order they are set.
  std::vector<TPropertyInfo> Properties;
};

// The classes a description may name, and the properties each publishes.
// Class and property names compare without regard to case.
class TClassRegistry {
 public:
  const TClassInfo* Find(std::string_view className) const;
  // Looks in the class and then in its ancestors.
  const TPropertyInfo* FindProperty(const TClassInfo& info, std::string_view name) const;
  // Every property of the class, in the order they are set: the ancestors'
  // first.
  std::vector<const TPropertyInfo*> PropertiesInOrder(const TClassInfo& info) const;
  // Makes a control of the class, owned by `owner`. Throws EPropertyValue,
  // having freed what it made, if the class makes no control.
  TControl& CreateControl(const TClassInfo& info, TComponent& owner) const;
  // Throws std::invalid_argument for a name taken already, in any case.
  TClassInfo& Add(TClassInfo info);

 private:
  std::map<std::string, std::unique_ptr<TClassInfo>, TTextLess> FClasses;
};

// Publishes a class to the form reader, from the class's own file, as an
// object there at namespace scope (see vcl/published.h). `parent` names the
// class it inherits its properties from, or is empty. A control's file is
// linked whole into every program (vcl_classes in vcl/CMakeLists.txt), so
// that a control only a layout names is not left out; TForm publishes from
// form.cpp, which every program with a form links anyway.
// `create` is null for a class that is only a base; `properties` makes the
// class's own properties, in the order they are set, when a registry is
// made rather than while the program starts.
using TPropertyList = std::vector<TPropertyInfo>;
class TPublishedClass {
 public:
  TPublishedClass(const char* name, const char* parent, TComponent* (*create)(TComponent* owner),
                  TPropertyList (*properties)());
  TPublishedClass(const TPublishedClass&) = delete;
  TPublishedClass& operator=(const TPublishedClass&) = delete;
};

// A registry of every published class, ancestors before their heirs.
// Throws std::logic_error for a class whose parent is not published.
TClassRegistry StandardClasses();

}  // namespace vcl
