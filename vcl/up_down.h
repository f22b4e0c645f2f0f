#pragma once

#include <cstdint>

#include "vcl/win_control.h"

namespace vcl {

class TEdit;

// A pair of arrows that steps a position between Min and Max, without a
// buddy control. Each step that changes the position raises OnClick after
// the change; a step past either end changes nothing and raises nothing.
class TUpDown : public TWinControl {
 public:
  explicit TUpDown(TComponent* AOwner);

  // Setting either end keeps the position inside the range.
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
  // Runs OnClick for a step by `button`. The plain Click stays in view (it
  // raises nothing), so that this one adds to it rather than hides it.
  using TWinControl::Click;
  void Click(TUDBtnType button);

  // Raw input from the backend: the user pressed an arrow (once, or once
  // more while holding it). Steps by one increment within the range, or
  // wraps if Wrap is set; if the position changed, raises OnClick after the
  // change. False if nothing changed.
  bool ArrowPressed(TUDBtnType button);
  // Raw input from assistive technology: the user asked for `value`. Taken
  // only if it lies inside the range; it then counts as the steps that lead
  // there, one OnClick each. False if refused.
  bool ValueRequested(int value);

  // The display box this free-standing up-down sits against, if any: the
  // edit in the same parent whose right edge meets its left edge at the
  // same height. Assistive technology reads the arrows by that box.
  TEdit* DisplayBox() const;

  bool CanFocus() const override { return true; }
  TAccessibleRole AccessibleRole() const override { return TAccessibleRole::SpinButton; }
  // Named like its display box, and read as the letter that box shows.
  void DescribeAccessible(TAccessibleInfo& info) const override;

 protected:
  std::unique_ptr<TControlPeer> MakePeer(TPeerFactory& backend) override;

 private:
  int Lowest() const { return FMin < FMax ? FMin : FMax; }
  int Highest() const { return FMin < FMax ? FMax : FMin; }
  void KeepInRange();

  int FMin = 0;
  int FMax = 100;
  std::int16_t FPosition = 0;
  bool FWrap = false;
  int FIncrement = 1;
};

// The up-down whose display box `box` is, if any.
TUpDown* ArrowsReading(const TEdit& box);

}  // namespace vcl
