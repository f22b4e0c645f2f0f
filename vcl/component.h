#pragma once

#include <string>
#include <vector>

#include "vcl/types.h"

namespace vcl {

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
  TComponent* FindComponent(const std::string& name) const;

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
};

}  // namespace vcl
