#include "vcl/component.h"

#include <algorithm>
#include <stdexcept>

namespace vcl {

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::SetName(const std::string& value) {
  if (value == FName) return;
  if (FOwner && !value.empty() && FOwner->FindComponent(value))
    throw std::invalid_argument("A component named " + value + " already exists");
  FName = value;
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  auto it = std::find_if(FComponents.begin(), FComponents.end(),
                         [&](const TComponent* c) { return c->FName == name; });
  return it == FComponents.end() ? nullptr : *it;
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* last = FComponents.back();
    FComponents.pop_back();
    last->FOwner = nullptr;
    delete last;  // owned: this is the one place owned components are freed
  }
}

void TComponent::InsertComponent(TComponent* component) {
  component->FOwner = this;
  FComponents.push_back(component);
}

void TComponent::RemoveComponent(TComponent* component) {
  std::erase(FComponents, component);
  component->FOwner = nullptr;
  for (TComponent* sibling : FComponents) sibling->Notification(component);
  Notification(component);
}

}  // namespace vcl
