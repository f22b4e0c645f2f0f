/*
 * Gives a top-level form its keyboard handling. It builds a focus chain from each container's tab
 * list, and Tab or Shift+Tab cycles through it. Enter presses the focused button or the default
 * one, arrow, Home and End keys drive a focused up-down, and Alt with a letter presses a button by
 * its accelerator. The form tracks three pointers: the active control, the last control that had
 * the focus (FFocusRest), and the button drawn with the default frame. Controls report leaving,
 * state changes and text writes back here, so that those pointers stay current.
 */
#include "vcl/form.h"

#include <algorithm>

#include "vcl/accessibility.h"
#include "vcl/bit_btn.h"
#include "vcl/published.h"
#include "vcl/up_down.h"

namespace vcl {

namespace {

// Searches depth first in child order, so the first match in that order wins. It descends into
// every windowed child, whether that child matched or not.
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

// Also true when inner is outer itself; a null inner gives false.
bool Contains(const TControl& outer, const TControl* inner) {
  for (; inner; inner = inner->Parent())
    if (inner == &outer) return true;
  return false;
}

void CollectFocusChain(const TWinControl& parent, bool all, std::vector<TWinControl*>& out) {
  // A hidden control is skipped along with all its children. A visible container that cannot take
  // the focus still adds its children.
  for (TWinControl* child : parent.TabList()) {
    if (!child->Visible()) continue;
    if (child->CanFocus() && (all || child->TabStop())) out.push_back(child);
    CollectFocusChain(*child, all, out);
  }
}

bool IsLetterOrDigit(TKey key) { return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'); }

}  // namespace

TForm* GetParentForm(const TControl& control) { return dynamic_cast<TForm*>(control.ParentWindow()); }

// FHost is null when the owner is no form host; Host() then falls back to DefaultFormHost.
TForm::TForm(TComponent* AOwner) : TWinControl(AOwner), FHost(dynamic_cast<TFormHost*>(AOwner)) {}

TForm::~TForm() {
  FActiveControl = nullptr;
  FFocusRest = nullptr;
  FFramed = nullptr;
  // Peers go before the controls they show, and while this is still a form.
  TWinControl::DestroyHandle();
}

TFormHost& TForm::Host() const { return FHost ? *FHost : DefaultFormHost(); }

void TForm::Show() { ShowWith(TShowState::Normal); }

void TForm::ShowWith(TShowState state) {
  CreateHandle(Host().FormBackend());
  // Settled only after the peers exist, because UpdateDefaultFrame does nothing without a form
  // peer.
  UpdateDefaultFrame();
  FormPeer()->Show(state == TShowState::Maximized, state == TShowState::MinimizedInactive);
  // A window opens with the focus on its first tab stop that can take it.
  if (!FActiveControl) SelectNext(false);
}

void TForm::Close() {
  if (FormPeer()) FormPeer()->Hide();
  Host().FormClosed(*this);
}

bool TForm::Showing() const { return FormPeer() && FormPeer()->Visible(); }

bool TForm::InputSuspended() const { return Host().ModalBoxShowing(); }

TBitBtn* TForm::DefaultButton() const {
  return FindControl<TBitBtn>(*this, [](const TBitBtn& b) { return b.Default(); });
}

TBitBtn* TForm::EnterTarget() const {
  auto* focused = dynamic_cast<TBitBtn*>(FActiveControl);
  TBitBtn* target = focused ? focused : DefaultButton();
  // A focused button takes Enter ahead of the default button. A target that cannot receive input
  // gives no framed button at all.
  return target && target->CanReceiveInput() ? target : nullptr;
}

void TForm::PressDefaultButton() {
  if (TBitBtn* button = DefaultButton()) button->Press();
}

void TForm::UpdateDefaultFrame() {
  if (!FormPeer()) return;  // nothing drawn yet; shown, the form sets it
  TBitBtn* target = EnterTarget();
  // Only the button losing the frame and the one gaining it are touched.
  if (target == FFramed) return;
  if (FFramed) FFramed->SetDefaultFrame(false);
  FFramed = target;
  if (FFramed) FFramed->SetDefaultFrame(true);
}

void TForm::SetActiveControl(TWinControl* value) {
  // A control outside this form, or one that cannot take the focus, is ignored. Null is always
  // accepted: it clears the focus, while FFocusRest keeps the last control that had it.
  if (value && (!Contains(*this, value) || !value->Focusable())) return;
  FActiveControl = value;
  if (value) FFocusRest = value;
  Changed(TChange::ActiveControl);
  UpdateDefaultFrame();
}

void TForm::FocusReported(TWinControl* control) {
  // A focus reported outside this form becomes null.
  FActiveControl = control && Contains(*this, control) ? control : nullptr;
  if (FActiveControl) FFocusRest = FActiveControl;
  UpdateDefaultFrame();
}

void TForm::ControlLeaving(TControl& control, bool freed) {
  if (freed) {
    // Only a freed control clears FFocusRest and FFramed. A hidden or disabled control keeps them,
    // so Tab resumes from it.
    if (Contains(control, FFocusRest)) FFocusRest = nullptr;
    if (Contains(control, FFramed)) FFramed = nullptr;
  }
  // The focus goes to nobody, as in a native dialog; Tab goes on from here.
  if (FActiveControl && Contains(control, FActiveControl)) SetActiveControl(nullptr);
  // A freed control is still in the tree at this point, so the frame is not worked out again.
  if (!freed) UpdateDefaultFrame();
}

void TForm::ChildrenChanged() {
  if (FormPeer()) FormPeer()->ChildrenCreated();
}

void TForm::ControlStateChanged(TControl&) { UpdateDefaultFrame(); }

void TForm::ControlTextWritten(TControl& control) {
  // Nothing is announced while FStepping is above zero or while the form is not showing.
  if (FStepping > 0 || !Showing()) return;
  if (auto text = AnnouncementFor(control)) FormPeer()->Announce(*text);
}

void TForm::SelectNext(bool backwards) {
  const std::vector<TWinControl*> stops = FocusChain();
  const int count = static_cast<int>(stops.size());
  // With no focus, Tab resumes from FFocusRest. If that control is not in the chain, at stays -1
  // and the search starts from one end.
  TWinControl* from = FActiveControl ? FActiveControl : FFocusRest;
  int at = -1;
  for (int i = 0; i < count; ++i)
    if (stops[static_cast<std::size_t>(i)] == from) at = i;
  // Each stop is tried at most once; if none can take the focus, nothing changes.
  for (int step = 1; step <= count; ++step) {
    int next = 0;
    if (at < 0)
      next = backwards ? count - step : step - 1;
    else
      next = ((backwards ? at - step : at + step) % count + count) % count;
    TWinControl* candidate = stops[static_cast<std::size_t>(next)];
    if (candidate->Focusable()) {
      SetActiveControl(candidate);
      return;
    }
  }
}

bool TForm::TakesKey(TKey key, TShiftState shift) {
  // Shift is masked out, so Shift+Tab and shifted letters still qualify.
  const TShiftState modifiers = shift & (ssAlt | ssCtrl);
  switch (key) {
    case vkTab:
    case vkReturn:
    case vkUp:
    case vkDown:
    case vkHome:
    case vkEnd:
      return modifiers == 0;
    default:
      return IsLetterOrDigit(key) && (modifiers == 0 || modifiers == ssAlt);
  }
}

bool TForm::KeyDown(TKey key, TShiftState shift) {
  if (!TakesKey(key, shift)) return false;
  switch (key) {
    case vkTab:
      SelectNext((shift & ssShift) != 0);
      return true;
    case vkReturn:
      if (auto* button = dynamic_cast<TBitBtn*>(FActiveControl))
        button->Press();
      else
        PressDefaultButton();
      return true;
    case vkUp:
    case vkDown:
    case vkHome:
    case vkEnd: {
      auto* upDown = dynamic_cast<TUpDown*>(FActiveControl);
      // Without a focused up-down, the arrow and Home/End keys are left unused.
      if (!upDown) return false;
      if (key == vkUp || key == vkDown) {
        upDown->ArrowPressed(key == vkUp ? btNext : btPrev);
      } else {
        // Min may exceed Max, so Home and End use the true extremes.
        const int lowest = std::min(upDown->Min(), upDown->Max());
        const int highest = std::max(upDown->Min(), upDown->Max());
        upDown->ValueRequested(key == vkHome ? lowest : highest);
      }
      return true;
    }
    default:
      break;
  }
  // A letter or digit, alone or with Alt.
  if ((shift & ssAlt) == 0) return true;
  // Capital key codes are folded to lowercase before being compared with each button's
  // Accelerator().
  const char letter = key >= 'A' && key <= 'Z' ? static_cast<char>(key - 'A' + 'a') : static_cast<char>(key);
  // A disabled button keeps its letter: the key is used, and nothing
  // happens. A hidden one, or one inside a hidden box, has none.
  TBitBtn* button = FindControl<TBitBtn>(
      *this, [letter](const TBitBtn& b) { return b.VisibleWithParents() && b.Accelerator() == letter; });
  if (!button) return false;
  button->Press();
  return true;
}

std::vector<TWinControl*> TForm::FocusChain(bool all) const {
  std::vector<TWinControl*> chain;
  CollectFocusChain(*this, all, chain);
  return chain;
}

void TForm::CreateHandle(TPeerFactory& backend) {
  // ChildrenCreated runs here only on the first creation; a child re-created later reports through
  // ChildrenChanged.
  const bool fresh = !HandleAllocated();
  TWinControl::CreateHandle(backend);
  if (fresh) FormPeer()->ChildrenCreated();
}

TFormPeer* TForm::FormPeer() const { return dynamic_cast<TFormPeer*>(FPeer.get()); }

std::unique_ptr<TControlPeer> TForm::MakePeer(TPeerFactory& backend) { return backend.CreatePeerFor(*this); }

namespace {

// The form itself is never created by the reader, only filled.
const TPublishedClass kPublished{"TForm", "TWinControl", nullptr, [] {
                                   // Both integer properties carry a range of 1 to 10000.
                                   return TPropertyList{CaptionProperty(),
                                                        {"PixelsPerInch", IntProp(&TForm::SetPixelsPerInch, 1, 10000)},
                                                        {"TextHeight", IntProp(&TForm::SetTextHeight, 1, 10000)}};
                                 }};

}  // namespace

}  // namespace vcl
