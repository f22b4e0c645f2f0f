#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/types.h"

namespace vcl {

// Identifiers (component, class, property and handler names, enumeration
// values) compare without regard to ASCII letter case, as Pascal does.
bool SameText(std::string_view a, std::string_view b);
// Orders identifiers that way, for maps keyed by them.
struct TTextLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

// A named object that may own others. An owner frees what it owns when it is
// freed; a component freed earlier by hand leaves its owner's list.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  const std::string& Name() const { return FName; }
  void SetName(const std::string& value);
  TComponent* Owner() const { return FOwner; }

  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int index) const { return FComponents.at(static_cast<std::size_t>(index)); }
  // Names compare without regard to case: an owner never holds two names
  // that differ only in case. An empty name finds nothing.
  TComponent* FindComponent(std::string_view name) const;

  // Frees every owned component, the last created first.
  void DestroyComponents();

 protected:
  // `component`, owned by this one's owner, is going away: drop any
  // reference to it.
  virtual void Notification(TComponent* component) { (void)component; }

 private:
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

  std::string FName;
  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;  // owned
  // The named ones among them, so that a form of many controls is read and
  // named without a scan per control.
  std::map<std::string, TComponent*, TTextLess> FNames;
};

}  // namespace vcl
