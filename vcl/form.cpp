#include "vcl/form.h"

#include <cctype>

#include "vcl/application.h"
#include "vcl/backend.h"
#include "vcl/bit_btn.h"
#include "vcl/form_error.h"
#include "vcl/form_reader.h"
#include "vcl/up_down.h"

namespace vcl {

namespace {

template <class TFound>
TFound* FindControl(const TWinControl& parent, const std::function<bool(const TFound&)>& match) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* c = parent.Controls(i);
    if (auto* found = dynamic_cast<TFound*>(c); found && match(*found)) return found;
    if (auto* container = dynamic_cast<TWinControl*>(c))
      if (TFound* found = FindControl<TFound>(*container, match)) return found;
  }
  return nullptr;
}

bool Contains(const TControl& outer, const TControl* inner) {
  for (; inner; inner = inner->Parent())
    if (inner == &outer) return true;
  return false;
}

void CollectFocusChain(const TWinControl& parent, bool all, std::vector<TWinControl*>& out) {
  for (TWinControl* child : parent.TabList()) {
    if (!child->Visible()) continue;
    if (child->CanFocus() && (all || child->TabStop())) out.push_back(child);
    CollectFocusChain(*child, all, out);
  }
}

}  // namespace

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) { FIsForm = true; }

TForm::~TForm() {
  FActiveControl = nullptr;
  // Peers go before the controls they show, and while this is still a form.
  TWinControl::DestroyHandle();
  FIsForm = false;
}

TApplication& TForm::OwningApplication() const {
  auto* owner = dynamic_cast<TApplication*>(Owner());
  return owner ? *owner : *Application;
}

void TForm::Show() { ShowWith(TShowState::Normal); }

void TForm::ShowWith(TShowState state) {
  CreateHandle(OwningApplication().Backend());
  FormPeer()->Show(state == TShowState::Maximized, state == TShowState::MinimizedInactive);
}

void TForm::Close() {
  if (FormPeer()) FormPeer()->Hide();
  TApplication& application = OwningApplication();
  if (application.MainForm() == this) application.Terminate();
}

bool TForm::Showing() const { return FormPeer() && FormPeer()->Visible(); }

void TForm::PressDefaultButton() {
  TBitBtn* button = FindControl<TBitBtn>(*this, [](const TBitBtn& b) { return b.Default(); });
  if (button) button->Press();
}

void TForm::SetActiveControl(TWinControl* value) {
  if (value && (!Contains(*this, value) || !value->Focusable())) return;
  FActiveControl = value;
  Changed(TChange::ActiveControl);
}

void TForm::FocusReported(TWinControl* control) {
  FActiveControl = control && Contains(*this, control) ? control : nullptr;
}

void TForm::ControlLeaving(TControl& control) {
  if (FActiveControl && Contains(control, FActiveControl)) SetActiveControl(nullptr);
}

void TForm::ChildrenChanged() {
  if (FormPeer()) FormPeer()->ChildrenCreated();
}

bool TForm::KeyDown(TKey key, TShiftState shift) {
  const TShiftState modifiers = shift & (ssAlt | ssCtrl);
  if (key == vkReturn && modifiers == 0) {
    if (auto* button = dynamic_cast<TBitBtn*>(FActiveControl))
      button->Press();
    else
      PressDefaultButton();
    return true;
  }
  if ((key == vkUp || key == vkDown) && modifiers == 0) {
    auto* upDown = dynamic_cast<TUpDown*>(FActiveControl);
    if (!upDown) return false;
    upDown->ArrowPressed(key == vkUp ? btNext : btPrev);
    return true;
  }
  if (modifiers == ssAlt && key < 128 && std::isalnum(key)) {
    const char letter = static_cast<char>(std::tolower(key));
    // A disabled button keeps its letter: the key is used, and nothing happens.
    TBitBtn* button = FindControl<TBitBtn>(
        *this, [letter](const TBitBtn& b) { return b.Visible() && b.Accelerator() == letter; });
    if (!button) return false;
    button->Press();
    return true;
  }
  return false;
}

std::vector<TWinControl*> TForm::FocusChain(bool all) const {
  std::vector<TWinControl*> chain;
  CollectFocusChain(*this, all, chain);
  return chain;
}

void TForm::CreateHandle(TBackend& backend) {
  const bool fresh = !HandleAllocated();
  TWinControl::CreateHandle(backend);
  if (fresh) FormPeer()->ChildrenCreated();
}

TFormPeer* TForm::FormPeer() const { return static_cast<TFormPeer*>(FPeer.get()); }

void TForm::LoadFormResource(std::string_view name) {
  const auto text = OwningApplication().Backend().Resource(name);
  if (!text) throw EFormError(name, {0, 0}, ClassName(), "", "the program holds no such resource");
  ReadForm(*this, name, *text);
}

std::unique_ptr<TControlPeer> TForm::MakePeer(TBackend& backend) { return backend.CreatePeer(*this); }

}  // namespace vcl
