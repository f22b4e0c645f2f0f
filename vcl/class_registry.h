#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "vcl/form_text.h"

namespace vcl {

class TComponent;
class TForm;

// A value in a description that its property cannot take.
class EPropertyValue : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Sets one property of a component from a description's value; `root` is the
// form being read, whose handlers an event property names.
using TPropertySetter = std::function<void(TComponent& target, const TFormValue& value, TForm& root)>;

struct TClassInfo {
  std::string Name;
  const TClassInfo* Parent = nullptr;
  // Makes a component owned by `owner`; empty for classes that are only bases.
  std::function<TComponent*(TComponent* owner)> Create;
  std::map<std::string, TPropertySetter> Properties;
  // Properties that depend on others of the same object (an item index on
  // the items): set after the rest, wherever they stand.
  std::vector<std::string> Deferred;
  // Properties naming another control: set once every control exists.
  std::vector<std::string> References;
};

// The classes a description may name, and the properties each publishes.
class TClassRegistry {
 public:
  const TClassInfo* Find(const std::string& className) const;
  // Looks in the class and then in its ancestors.
  const TPropertySetter* FindProperty(const TClassInfo& info, const std::string& name) const;
  bool IsDeferred(const TClassInfo& info, const std::string& name) const;
  bool IsReference(const TClassInfo& info, const std::string& name) const;
  TClassInfo& Add(TClassInfo info);

 private:
  std::map<std::string, std::unique_ptr<TClassInfo>> FClasses;
};

// The registry of this library's controls.
TClassRegistry StandardClasses();

}  // namespace vcl
