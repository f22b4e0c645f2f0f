#pragma once

#include <vector>

#include "vcl/control.h"
#include "vcl/types.h"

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

  void CreateHandle(TPeerFactory& backend) override;
  void DestroyHandle() override;

  // A top-level window (a form) answers these for the controls on it,
  // which sit in a lower layer than the form and so reach it only here.
  // A plain container is no window and ignores them.
  virtual bool IsTopLevel() const { return false; }
  // `control` is about to be disabled, hidden, re-parented or (`freed`)
  // freed.
  virtual void ControlLeaving(TControl& control, bool freed) {
    (void)control;
    (void)freed;
  }
  // A control's peer was made anew.
  virtual void ChildrenChanged() {}
  // A control was enabled or disabled, shown or hidden.
  virtual void ControlStateChanged(TControl& control) { (void)control; }
  // A control's text was written (changed or not).
  virtual void ControlTextWritten(TControl& control) { (void)control; }
  // A button closes its window, or hands it its modal result.
  virtual void CloseWindow() {}
  virtual void SetWindowModalResult(TModalResult value) { (void)value; }
  // A modal box is up: held input must stop.
  virtual bool InputSuspended() const { return false; }
  // An arrow pair is stepping: what it changes is read out as its value.
  virtual void StepBegins() {}
  virtual void StepEnds() {}

 private:
  friend class TControl;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);

  std::vector<TControl*> FControls;    // children, not owned
  std::vector<TWinControl*> FTabList;  // windowed children in tab order
  bool FTabStop = false;
};

}  // namespace vcl
