#include "vcl/win_control.h"

#include <algorithm>

namespace vcl {

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  TWinControl::DestroyHandle();
  for (TControl* child : FControls) child->FParent = nullptr;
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

void TWinControl::CreateHandle(TBackend& backend) {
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
  // Compared as plain controls: this also runs while the child is half destroyed.
  std::erase_if(FTabList, [control](TWinControl* w) { return static_cast<TControl*>(w) == control; });
}

}  // namespace vcl
