/*
 * Collects the published classes while the program starts and builds a registry in which each
 * class points to its parent's info. Each TPublishedClass object appends one record;
 * StandardClasses orders the records so that a parent is added before its heirs, and only then
 * calls each class's property function. Lookups walk the Parent chain heir first, so a heir's
 * property shadows an ancestor's of the same name.
 */
#include "vcl/class_registry.h"

#include "vcl/control.h"

namespace vcl {

namespace {

struct TPublished {
  const char* Name;
  const char* Parent;
  TComponent* (*Create)(TComponent* owner);
  TPropertyList (*Properties)();
};

// Filled while the program starts, from the published classes' files.
std::vector<TPublished>& Published() {
  // A function-local static exists before the first TPublishedClass in any file appends to it,
  // whatever order the files start in.
  static std::vector<TPublished> published;
  return published;
}

}  // namespace

TPublishedClass::TPublishedClass(const char* name, const char* parent, TComponent* (*create)(TComponent* owner),
                                 TPropertyList (*properties)()) {
  Published().push_back({name, parent, create, properties});
}

TClassRegistry StandardClasses() {
  // The order the files started in is no order at all: each class goes in
  // once its parent is in.
  TClassRegistry r;
  std::vector<const TPublished*> pending;
  for (const TPublished& p : Published()) pending.push_back(&p);
  // Each pass adds every pending class whose parent is already in; a pass that adds none means the
  // rest name an unpublished parent, or each other in a cycle.
  while (!pending.empty()) {
    bool added = false;
    for (auto it = pending.begin(); it != pending.end();) {
      const bool base = *(*it)->Parent == '\0';
      const TClassInfo* parent = base ? nullptr : r.Find((*it)->Parent);
      if (!base && !parent) {
        ++it;
        continue;
      }
      TClassInfo info;
      info.Name = (*it)->Name;
      info.Parent = parent;
      if ((*it)->Create) info.Create = (*it)->Create;
      info.Properties = (*it)->Properties();
      r.Add(std::move(info));
      it = pending.erase(it);
      added = true;
    }
    if (!added)
      throw std::logic_error(std::string("the class ") + pending.front()->Name + " inherits from " +
                             pending.front()->Parent + ", which is not published");
  }
  return r;
}

const TClassInfo* TClassRegistry::Find(std::string_view className) const {
  auto it = FClasses.find(className);
  return it == FClasses.end() ? nullptr : it->second.get();
}

const TPropertyInfo* TClassRegistry::FindProperty(const TClassInfo& info, std::string_view name) const {
  for (const TClassInfo* c = &info; c; c = c->Parent)
    for (const TPropertyInfo& p : c->Properties)
      if (SameText(p.Name, name)) return &p;
  return nullptr;
}

std::vector<const TPropertyInfo*> TClassRegistry::PropertiesInOrder(const TClassInfo& info) const {
  std::vector<const TClassInfo*> lineage;
  // Inserting at the front reverses the walk, so the root comes first and its properties precede
  // the heir's.
  for (const TClassInfo* c = &info; c; c = c->Parent) lineage.insert(lineage.begin(), c);
  std::vector<const TPropertyInfo*> all;
  for (const TClassInfo* c : lineage)
    for (const TPropertyInfo& p : c->Properties) all.push_back(&p);
  return all;
}

TControl& TClassRegistry::CreateControl(const TClassInfo& info, TComponent& owner) const {
  if (!info.Create) throw EPropertyValue(info.Name + " is only a base class and cannot be made");
  // Held until it proves to be a control; freeing it takes it off the owner.
  std::unique_ptr<TComponent> made(info.Create(&owner));
  auto* control = dynamic_cast<TControl*>(made.get());
  if (!control) throw EPropertyValue(info.Name + " is not a control");
  made.release();  // the owner has it
  return *control;
}

TClassInfo& TClassRegistry::Add(TClassInfo info) {
  // The map compares with TTextLess, so this also rejects a name that differs only in case.
  if (FClasses.count(info.Name)) throw std::invalid_argument("the class " + info.Name + " is registered already");
  auto& slot = FClasses[info.Name];
  slot = std::make_unique<TClassInfo>(std::move(info));
  return *slot;
}

}  // namespace vcl
