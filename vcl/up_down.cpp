#include "vcl/up_down.h"

#include <algorithm>

#include "vcl/backend.h"

namespace vcl {

TUpDown::TUpDown(TComponent* AOwner) : TWinControl(AOwner) {
  SetTabStop(true);  // reachable by Tab, stepped with the arrow keys
}

void TUpDown::SetMin(int value) {
  FMin = value;
  Changed(TChange::Range);
}

void TUpDown::SetMax(int value) {
  FMax = value;
  Changed(TChange::Range);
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
  if (FPeer) return static_cast<const TUpDownPeer&>(*FPeer).Position();
  return FPosition;
}

void TUpDown::SetPosition(int value) {
  FPosition = static_cast<std::int16_t>(std::clamp(value, std::min(FMin, FMax), std::max(FMin, FMax)));
  Changed(TChange::Position);
}

void TUpDown::Click(TUDBtnType button) {
  if (FPeer) FPosition = Position();
  if (OnClick) OnClick(this, button);
}

std::unique_ptr<TControlPeer> TUpDown::MakePeer(TBackend& backend) { return backend.CreatePeer(*this); }

}  // namespace vcl
