#include "vcl/win_control.h"

#include <algorithm>

namespace vcl {

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  // While the children still hang below: the focus may be on one of them.
  if (TWinControl* window = ParentWindow(); window && window != this) window->ControlLeaving(*this, true);
  TWinControl::DestroyHandle();
  for (TControl* child : FControls) child->FParent = nullptr;
  // Leave the parent's tab list while still a windowed control.
  if (Parent()) std::erase(Parent()->FTabList, this);
}

void TWinControl::SetTabStop(bool value) {
  if (value == FTabStop) return;
  FTabStop = value;
  Changed(TChange::TabStop);
}

int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  const auto& list = Parent()->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int value) {
  if (!Parent()) return;
  auto& list = Parent()->FTabList;
  std::erase(list, this);
  const auto at = std::clamp(value, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + at, this);
}

void TWinControl::CreateHandle(TPeerFactory& backend) {
  TControl::CreateHandle(backend);
  for (TControl* child : FControls) child->CreateHandle(backend);
}

void TWinControl::DestroyHandle() {
  // Children first: their toolkit widgets live inside ours.
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) (*it)->DestroyHandle();
  TControl::DestroyHandle();
}

void TWinControl::InsertControl(TControl* control) {
  FControls.push_back(control);
  if (auto* win = dynamic_cast<TWinControl*>(control)) FTabList.push_back(win);
}

void TWinControl::RemoveControl(TControl* control) {
  std::erase(FControls, control);
  // A windowed child still whole leaves the tab list here; one being
  // destroyed has left it in its own destructor.
  if (auto* win = dynamic_cast<TWinControl*>(control)) std::erase(FTabList, win);
}

}  // namespace vcl
