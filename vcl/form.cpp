#include "vcl/form.h"

#include "vcl/application.h"
#include "vcl/backend.h"
#include "vcl/bit_btn.h"
#include "vcl/form_error.h"
#include "vcl/form_reader.h"

namespace vcl {

namespace {

TBitBtn* FindDefaultButton(TWinControl& parent) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* c = parent.Controls(i);
    if (auto* button = dynamic_cast<TBitBtn*>(c); button && button->Default()) return button;
    if (auto* container = dynamic_cast<TWinControl*>(c))
      if (TBitBtn* found = FindDefaultButton(*container)) return found;
  }
  return nullptr;
}

// The application that owns the form, or the program's own.
TApplication& OwningApplication(const TForm& form) {
  auto* owner = dynamic_cast<TApplication*>(form.Owner());
  return owner ? *owner : *Application;
}

bool EnabledInChain(const TControl* c) {
  for (; c; c = c->Parent())
    if (!c->Enabled() || !c->Visible()) return false;
  return true;
}

}  // namespace

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {}

TForm::~TForm() {
  // Peers go before the controls they show, and while this is still a form.
  TWinControl::DestroyHandle();
}

void TForm::Show() { ShowWith(TShowState::Normal); }

void TForm::ShowWith(TShowState state) {
  CreateHandle(OwningApplication(*this).Backend());
  FormPeer()->Show(state == TShowState::Maximized, state == TShowState::MinimizedInactive);
}

void TForm::Close() {
  if (FormPeer()) FormPeer()->Hide();
  TApplication& application = OwningApplication(*this);
  if (application.MainForm() == this) application.Terminate();
}

bool TForm::Showing() const { return FormPeer() && FormPeer()->Visible(); }

void TForm::PressDefaultButton() {
  TBitBtn* button = FindDefaultButton(*this);
  if (button && EnabledInChain(button)) button->Click();
}

void TForm::CreateHandle(TBackend& backend) {
  const bool fresh = !HandleAllocated();
  TWinControl::CreateHandle(backend);
  if (fresh) FormPeer()->ChildrenCreated();
}

TFormPeer* TForm::FormPeer() const { return static_cast<TFormPeer*>(FPeer.get()); }

void TForm::LoadFormResource(std::string_view name) {
  const auto text = OwningApplication(*this).Backend().Resource(name);
  if (!text) throw EFormError(name, {0, 0}, ClassName(), "", "the program holds no such resource");
  ReadForm(*this, name, *text);
}

std::unique_ptr<TControlPeer> TForm::MakePeer(TBackend& backend) { return backend.CreatePeer(*this); }

}  // namespace vcl
