#pragma once

#include <cstdint>

#include "vcl/win_control.h"

namespace vcl {

// A pair of arrows that steps a position between Min and Max, without a
// buddy control. Each step that changes the position raises OnClick after
// the change; a step past either end changes nothing and raises nothing.
class TUpDown : public TWinControl {
 public:
  explicit TUpDown(TComponent* AOwner);

  int Min() const { return FMin; }
  void SetMin(int value);
  int Max() const { return FMax; }
  void SetMax(int value);
  // Read from the live control once it exists.
  std::int16_t Position() const;
  void SetPosition(int value);
  // For the peer: the position last set or stepped, without asking the peer.
  std::int16_t StoredPosition() const { return FPosition; }
  bool Wrap() const { return FWrap; }
  void SetWrap(bool value);
  int Increment() const { return FIncrement; }
  void SetIncrement(int value);

  // Hides the plain OnClick: an up-down also tells which arrow was pressed.
  TUDClickEvent OnClick;
  // For the peer: the position has been stepped by `button`.
  void Click(TUDBtnType button);

 protected:
  std::unique_ptr<TControlPeer> MakePeer(TBackend& backend) override;

 private:
  int FMin = 0;
  int FMax = 100;
  std::int16_t FPosition = 0;
  bool FWrap = false;
  int FIncrement = 1;
};

}  // namespace vcl
