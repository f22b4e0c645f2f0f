#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/component.h"
#include "vcl/form_text.h"

namespace vcl {

class TControl;
class TForm;

// A value in a description that its property cannot take.
class EPropertyValue : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Sets one property of a component from a description's value; `root` is the
// form being read, whose handlers an event property names.
using TPropertySetter = std::function<void(TComponent& target, const TFormValue& value, TForm& root)>;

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

// The registry of this library's controls.
TClassRegistry StandardClasses();

}  // namespace vcl
