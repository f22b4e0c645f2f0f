#include "vcl/class_registry.h"

#include <algorithm>

namespace vcl {

const TClassInfo* TClassRegistry::Find(const std::string& className) const {
  auto it = FClasses.find(className);
  return it == FClasses.end() ? nullptr : it->second.get();
}

const TPropertySetter* TClassRegistry::FindProperty(const TClassInfo& info, const std::string& name) const {
  for (const TClassInfo* c = &info; c; c = c->Parent) {
    auto it = c->Properties.find(name);
    if (it != c->Properties.end()) return &it->second;
  }
  return nullptr;
}

bool TClassRegistry::IsDeferred(const TClassInfo& info, const std::string& name) const {
  for (const TClassInfo* c = &info; c; c = c->Parent)
    if (std::find(c->Deferred.begin(), c->Deferred.end(), name) != c->Deferred.end()) return true;
  return false;
}

bool TClassRegistry::IsReference(const TClassInfo& info, const std::string& name) const {
  for (const TClassInfo* c = &info; c; c = c->Parent)
    if (std::find(c->References.begin(), c->References.end(), name) != c->References.end()) return true;
  return false;
}

TClassInfo& TClassRegistry::Add(TClassInfo info) {
  auto& slot = FClasses[info.Name];
  slot = std::make_unique<TClassInfo>(std::move(info));
  return *slot;
}

}  // namespace vcl
