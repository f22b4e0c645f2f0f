#include "vcl/control.h"

#include "vcl/form.h"
#include "vcl/win_control.h"

namespace vcl {

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  FFont.OnChange = [this] { FontChanged(); };
}

TControl::~TControl() {
  if (TForm* form = ParentForm(); form && form != this) form->ControlLeaving(*this);
  TControl::DestroyHandle();
  if (FParent) FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* value) {
  if (value == FParent) return;
  // A toolkit widget lives inside its parent's: moved to another parent,
  // the control's peers are made anew there.
  TBackend* backend = FPeerBackend;
  if (FPeer) {
    if (TForm* form = ParentForm()) form->ControlLeaving(*this);
    DestroyHandle();
  }
  if (FParent) FParent->RemoveControl(this);
  FParent = value;
  if (FParent) {
    FParent->InsertControl(this);
    ParentFontChanged();
    if (backend && FParent->HandleAllocated()) {
      CreateHandle(*backend);
      if (TForm* form = ParentForm()) form->ChildrenChanged();
    }
  }
}

TForm* TControl::ParentForm() const {
  const TControl* top = this;
  while (top->FParent) top = top->FParent;
  return top->FIsForm ? static_cast<TForm*>(const_cast<TControl*>(top)) : nullptr;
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
  // A control disabled while it has the focus leaves the focus with nobody,
  // as native dialogs do: a toolkit would hand it to the next control, and
  // an Enter meant for the disabled one would press that instead.
  if (!value)
    if (TForm* form = ParentForm()) form->ControlLeaving(*this);
  Changed(TChange::Enabled);
}

bool TControl::CanReceiveInput() const {
  for (const TControl* c = this; c; c = c->FParent)
    if (!c->FEnabled || !c->FVisible) return false;
  return true;
}

void TControl::SetVisible(bool value) {
  if (value == FVisible) return;
  FVisible = value;
  if (!value)
    if (TForm* form = ParentForm(); form && form != this) form->ControlLeaving(*this);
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
  if (FPeer) return;
  FPeer = MakePeer(backend);
  FPeerBackend = &backend;
}

void TControl::DestroyHandle() {
  FPeer.reset();
  FPeerBackend = nullptr;
}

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
