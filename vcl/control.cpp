#include "vcl/control.h"

#include "vcl/form.h"
#include "vcl/win_control.h"

namespace vcl {

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  FFont.OnChange = [this] { FontChanged(); };
}

TControl::~TControl() {
  TControl::DestroyHandle();
  if (FParent) FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* value) {
  if (value == FParent) return;
  if (FParent) FParent->RemoveControl(this);
  FParent = value;
  if (FParent) {
    FParent->InsertControl(this);
    ParentFontChanged();
  }
}

TForm* TControl::ParentForm() {
  TControl* top = this;
  while (top->FParent) top = top->FParent;
  return dynamic_cast<TForm*>(top);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  Changed(TChange::Bounds);
}

void TControl::SetFocusControl(TWinControl* value) {
  FFocusControl = value;
  Changed(TChange::FocusControl);
}

void TControl::Notification(TComponent* component) {
  if (component == static_cast<TComponent*>(FFocusControl)) FFocusControl = nullptr;
}

void TControl::AdjustedSize(int width, int height) {
  FWidth = width;
  FHeight = height;
}

void TControl::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  Changed(TChange::Enabled);
}

void TControl::SetVisible(bool value) {
  if (value == FVisible) return;
  FVisible = value;
  Changed(TChange::Visible);
}

void TControl::SetText(const std::string& value) {
  if (value == FText) return;
  FText = value;
  Changed(TChange::Text);
}

void TControl::SetParentFont(bool value) {
  FParentFont = value;
  if (value) ParentFontChanged();
}

void TControl::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  Changed(TChange::Color);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::CreateHandle(TBackend& backend) {
  if (!FPeer) FPeer = MakePeer(backend);
}

void TControl::DestroyHandle() { FPeer.reset(); }

void TControl::Changed(TChange what) {
  if (FPeer) FPeer->Changed(what);
}

void TControl::FontChanged() {
  // A font set on the control itself stops it following its parent's.
  if (!FFollowingParent) FParentFont = false;
  Changed(TChange::Font);
  if (auto* self = dynamic_cast<TWinControl*>(this))
    for (TControl* child : self->FControls) child->ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!FParentFont || !FParent || FFont == FParent->Font()) return;
  FFollowingParent = true;
  FFont.Assign(FParent->Font());
  FFollowingParent = false;
}

}  // namespace vcl
