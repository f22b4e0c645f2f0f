#include "vcl/up_down.h"

#include <algorithm>

#include "vcl/control_peer.h"
#include "vcl/edit.h"
#include "vcl/published.h"

namespace vcl {

TUpDown::TUpDown(TComponent* AOwner) : TWinControl(AOwner) {
  SetTabStop(true);  // reachable by Tab, stepped with the arrow keys
}

void TUpDown::SetMin(int value) {
  FMin = value;
  KeepInRange();
  Changed(TChange::Range);
}

void TUpDown::SetMax(int value) {
  FMax = value;
  KeepInRange();
  Changed(TChange::Range);
}

void TUpDown::KeepInRange() {
  const int kept = std::clamp(int(FPosition), Lowest(), Highest());
  if (kept == FPosition) return;
  FPosition = static_cast<std::int16_t>(kept);
  Changed(TChange::Position);
}

void TUpDown::SetWrap(bool value) {
  FWrap = value;
  Changed(TChange::Range);
}

void TUpDown::SetIncrement(int value) {
  FIncrement = value;
  Changed(TChange::Range);
}

std::int16_t TUpDown::Position() const {
  if (auto* peer = dynamic_cast<const TUpDownPeer*>(FPeer.get())) return peer->Position();
  return FPosition;
}

void TUpDown::SetPosition(int value) {
  FPosition = static_cast<std::int16_t>(std::clamp(value, Lowest(), Highest()));
  Changed(TChange::Position);
}

void TUpDown::Click(TUDBtnType button) {
  if (OnClick) OnClick(this, button);
}

bool TUpDown::ArrowPressed(TUDBtnType button) {
  if (!CanReceiveInput()) return false;
  // While an error box is up, a held arrow must not go on stepping.
  TWinControl* window = ParentWindow();
  if (window && window->InputSuspended()) return false;
  // With Min above Max the arrows still point the same way on screen.
  const int delta = (button == btNext) == (FMin <= FMax) ? FIncrement : -FIncrement;
  int next = FPosition + delta;
  if (next > Highest()) {
    if (!FWrap) return false;
    next = Lowest();
  } else if (next < Lowest()) {
    if (!FWrap) return false;
    next = Highest();
  }
  if (next == FPosition) return false;
  FPosition = static_cast<std::int16_t>(next);
  Changed(TChange::Position);
  // What the step's handler writes is read out as the arrows' new value,
  // not announced beside it.
  if (window) window->StepBegins();
  try {
    Click(button);
  } catch (...) {
    if (window) window->StepEnds();
    throw;
  }
  if (window) window->StepEnds();
  return true;
}

bool TUpDown::ValueRequested(int value) {
  if (!CanReceiveInput() || value < Lowest() || value > Highest()) return false;
  // Step by step, so that every step raises its event; never more steps
  // than the range has, whatever the increment does at the ends.
  for (int left = Highest() - Lowest(); left > 0 && FPosition != value; --left) {
    const bool up = value > FPosition;
    if (!ArrowPressed(up == (FMin <= FMax) ? btNext : btPrev)) break;
    if (up ? FPosition > value : FPosition < value) break;  // an increment overshot
  }
  return true;
}

namespace {

// Whether `arrows` sit against the right edge of `box`, beside it: where
// an arrow pair's box is. The places are checked before the types, which
// cost more (every change of a box's text asks which arrows read it).
bool SitsBeside(const TControl& arrows, const TControl& box) {
  const int right = box.Left() + box.Width();
  const bool meets = right >= arrows.Left() - 2 && right <= arrows.Left() + 2;
  const bool level = box.Top() < arrows.Top() + arrows.Height() && arrows.Top() < box.Top() + box.Height();
  return meets && level;
}

}  // namespace

TEdit* TUpDown::DisplayBox() const {
  if (!Parent()) return nullptr;
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    TControl* sibling = Parent()->Controls(i);
    if (!SitsBeside(*this, *sibling)) continue;
    if (auto* box = dynamic_cast<TEdit*>(sibling)) return box;
  }
  return nullptr;
}

TUpDown* ArrowsReading(const TEdit& box) {
  const TWinControl* parent = box.Parent();
  for (int i = 0; parent && i < parent->ControlCount(); ++i) {
    TControl* sibling = parent->Controls(i);
    if (!SitsBeside(*sibling, box)) continue;
    if (auto* arrows = dynamic_cast<TUpDown*>(sibling); arrows && arrows->DisplayBox() == &box) return arrows;
  }
  return nullptr;
}

void TUpDown::DescribeAccessible(TAccessibleInfo& info) const {
  const TEdit* box = DisplayBox();
  if (box) {
    TAccessibleInfo read;
    box->DescribeAccessible(read);
    info.Name = read.Name;
    info.LabelledBy = read.LabelledBy;
  }
  const int position = Position();
  info.Value = position;
  info.Minimum = std::min(Min(), Max());
  info.Maximum = std::max(Min(), Max());
  info.ValueText = box && !box->Text().empty() ? box->Text() : std::to_string(position);
}

std::unique_ptr<TControlPeer> TUpDown::MakePeer(TPeerFactory& backend) { return backend.CreatePeerFor(*this); }

namespace {

// The range before the position, which it would clamp.
const TPublishedClass kPublished = Publish<TUpDown>("TUpDown", "TWinControl", [] {
  return TPropertyList{{"Min", IntProp(&TUpDown::SetMin, -32768, 32767)},
                       {"Max", IntProp(&TUpDown::SetMax, -32768, 32767)},
                       {"Increment", IntProp(&TUpDown::SetIncrement, 1, 32767)},
                       {"Wrap", BoolProp(&TUpDown::SetWrap)},
                       {"Position", IntProp(&TUpDown::SetPosition, -32768, 32767)},
                       {"OnClick", EventProp(&TUpDown::OnClick, "a sender and an arrow")}};
});

}  // namespace

}  // namespace vcl
