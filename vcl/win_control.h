#pragma once

#include <vector>

#include "vcl/control.h"

namespace vcl {

// A control that can hold other controls and take part in the tab order.
class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;


  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int index) const { return FControls.at(static_cast<std::size_t>(index)); }

  // The position in the parent's tab order; setting it moves the control
  // there, the others move up.
  int TabOrder() const;
  void SetTabOrder(int value);
  // Whether Tab stops at this control; one that cannot take the focus at
  // all (a caption, a display box) ignores it.
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool value);
  virtual bool CanFocus() const { return false; }
  // Whether the control takes the keyboard focus now: focusable, a tab stop
  // or not, and reachable by input.
  bool Focusable() const { return CanFocus() && CanReceiveInput(); }
  const std::vector<TWinControl*>& TabList() const { return FTabList; }

  void CreateHandle(TBackend& backend) override;
  void DestroyHandle() override;

 private:
  friend class TControl;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);

  std::vector<TControl*> FControls;     // children, not owned
  std::vector<TWinControl*> FTabList;   // windowed children in tab order
  bool FTabStop = false;
};

}  // namespace vcl
