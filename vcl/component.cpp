/*
 * Keeps the ownership tree of components: a constructor links a new component into its owner's
 * list, and destruction frees owned components, last first, then unlinks from the owner. Each
 * owner also keeps a map of case-blind names, so FindComponent needs no scan, and SetName keeps
 * that map in step with FName. Removing a component tells each remaining sibling and the owner, so
 * they can drop pointers to it.
 */
#include "vcl/component.h"

#include <algorithm>
#include <stdexcept>

namespace vcl {

namespace {

// Folds only ASCII capitals; any other byte, including one from a multibyte character, compares as
// it is.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool SameText(std::string_view a, std::string_view b) {
  // The sizes are compared first, so "Edit1" matches "EDIT1", but "Edit" never matches "Edit1".
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool TTextLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Lower(x) < Lower(y); });
}

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::SetName(const std::string& value) {
  if (value == FName) return;
  // Renaming to the same name in another case is no clash with itself.
  const TComponent* other = FOwner && !value.empty() ? FOwner->FindComponent(value) : nullptr;
  if (other && other != this) throw std::invalid_argument("A component named " + value + " already exists");
  if (FOwner) {
    // The old key is erased before the new one is added, because emplace does nothing when an
    // equal key exists. Without this order, a rename that only changes case (Edit1 to EDIT1) would
    // lose its entry.
    if (!FName.empty()) FOwner->FNames.erase(FName);
    if (!value.empty()) FOwner->FNames.emplace(value, this);
  }
  FName = value;
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  auto it = FNames.find(name);
  return it == FNames.end() ? nullptr : it->second;
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* last = FComponents.back();
    FComponents.pop_back();
    if (!last->FName.empty()) FNames.erase(last->FName);
    // Cleared first, so that the child's destructor skips RemoveComponent on this owner while the
    // loop is still working on the list.
    last->FOwner = nullptr;
    delete last;  // owned: this is the one place owned components are freed
  }
}

// Only from the constructor, so the component has no name yet.
void TComponent::InsertComponent(TComponent* component) {
  component->FOwner = this;
  FComponents.push_back(component);
}

void TComponent::RemoveComponent(TComponent* component) {
  std::erase(FComponents, component);
  if (!component->FName.empty()) FNames.erase(component->FName);
  component->FOwner = nullptr;
  // The siblings are told only after the component has left the list and the map.
  for (TComponent* sibling : FComponents) sibling->Notification(component);
  Notification(component);
}

}  // namespace vcl
