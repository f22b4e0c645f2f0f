#include "vcl/control.h"

#include <stdexcept>

#include "vcl/accelerator.h"
#include "vcl/win_control.h"

namespace vcl {

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  FFont.OnChange = [this] { FontChanged(); };
}

std::unique_ptr<TControlPeer> TPeerFactory::Create(std::type_index type, TControl& control) {
  auto it = FMakers.find(type);
  if (it == FMakers.end() && FFallback) return FFallback(control);
  if (it == FMakers.end())
    throw std::logic_error("The window system has no control of the class " + std::string(type.name()) + " for " +
                           control.Name());
  return it->second(control);
}

namespace {

const TControl* FindCaptionOf(const TWinControl& parent, const TControl& target) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    const TControl* c = parent.Controls(i);
    if (c->AccessibleRole() == TAccessibleRole::Label && c->FocusControl() == &target) return c;
    if (auto* container = dynamic_cast<const TWinControl*>(c))
      if (const TControl* found = FindCaptionOf(*container, target)) return found;
  }
  return nullptr;
}

}  // namespace

void TControl::DescribeAccessible(TAccessibleInfo& info) const { info.Name = ParseCaption(Caption()).Text; }

void TControl::DescribeByCaption(TAccessibleInfo& info) const {
  const TControl* caption = NamingCaption();
  info.Name = caption ? ParseCaption(caption->Caption()).Text : std::string();
  info.LabelledBy = caption;
}

const TControl* TControl::NamingCaption() const {
  const TControl* top = this;
  while (top->Parent()) top = top->Parent();
  auto* window = dynamic_cast<const TWinControl*>(top);
  return window ? FindCaptionOf(*window, *this) : nullptr;
}

TControl::~TControl() {
  if (TWinControl* window = ParentWindow(); window && window != this) window->ControlLeaving(*this, true);
  TControl::DestroyHandle();
  if (FParent) FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* value) {
  if (value == FParent) return;
  // A toolkit widget lives inside its parent's: moved to another parent,
  // the control's peers are made anew there.
  TPeerFactory* backend = FPeerBackend;
  if (FPeer) {
    if (TWinControl* window = ParentWindow()) window->ControlLeaving(*this, false);
    DestroyHandle();
  }
  if (FParent) FParent->RemoveControl(this);
  FParent = value;
  if (FParent) {
    FParent->InsertControl(this);
    ParentFontChanged();
    if (backend && FParent->HandleAllocated()) {
      CreateHandle(*backend);
      if (TWinControl* window = ParentWindow()) window->ChildrenChanged();
    }
  }
}

TWinControl* TControl::ParentWindow() const {
  // A parent is a windowed control by its type: only a control without
  // one needs a look at what it is (a step of an arrow pair asks this on
  // every click).
  const TWinControl* window = FParent;
  if (window)
    while (window->FParent) window = window->FParent;
  else
    window = dynamic_cast<const TWinControl*>(this);
  // While a window is being freed it is no longer one: its own part has gone.
  return window && window->IsTopLevel() ? const_cast<TWinControl*>(window) : nullptr;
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
    if (TWinControl* window = ParentWindow()) window->ControlLeaving(*this, false);
  Changed(TChange::Enabled);
}

bool TControl::CanReceiveInput() const {
  for (const TControl* c = this; c; c = c->FParent)
    if (!c->FEnabled || !c->FVisible) return false;
  return true;
}

bool TControl::VisibleWithParents() const {
  for (const TControl* c = this; c; c = c->FParent)
    if (!c->FVisible) return false;
  return true;
}

void TControl::SetVisible(bool value) {
  if (value == FVisible) return;
  FVisible = value;
  if (!value)
    if (TWinControl* window = ParentWindow(); window && window != this) window->ControlLeaving(*this, false);
  Changed(TChange::Visible);
}

void TControl::SetText(const std::string& value) {
  if (value != FText) {
    FText = value;
    Changed(TChange::Text);
  }
  // Written again unchanged still counts: a result the same as the last
  // one is still news to whoever asked for it.
  if (TWinControl* window = ParentWindow(); window && window != this) window->ControlTextWritten(*this);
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

void TControl::CreateHandle(TPeerFactory& backend) {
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
  if (what == TChange::Enabled || what == TChange::Visible)
    if (TWinControl* window = ParentWindow(); window && window != this) window->ControlStateChanged(*this);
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
