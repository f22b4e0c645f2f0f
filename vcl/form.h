#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vcl/class_registry.h"
#include "vcl/win_control.h"

namespace vcl {

class TBitBtn;
class TForm;
class TFormPeer;

// A control field that a form publishes for its layout to fill by name.
struct TFieldEntry {
  std::string Name;
  // Stores the component if it is of the field's class; false otherwise.
  std::function<bool(TComponent*)> Bind;
};

template <class T>
TFieldEntry Field(std::string name, T*& field) {
  return {std::move(name), [&field](TComponent* c) { return (field = dynamic_cast<T*>(c)) != nullptr; }};
}

// What a form needs of whoever runs it (the application object, a layer
// above): the window system, the end of the program, the error box.
class TFormHost {
 public:
  virtual TPeerFactory& FormBackend() = 0;
  // The form has closed; closing the main form ends the program.
  virtual void FormClosed(TForm& form) = 0;
  // While a modal box is up.
  virtual bool ModalBoxShowing() const = 0;

 protected:
  ~TFormHost() = default;
};

// The program's application object, for forms that no application owns.
TFormHost& DefaultFormHost();

// A top-level window. Its outer size and place are Width, Height, Left and
// Top; its layout comes from a form description read when it is created.
//
// The window system's rules live here, so that every backend follows them
// alike; a backend reports raw input (KeyDown, FocusReported) and draws
// what the form decides (the focus, the default frame, announcements).
class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int value) { FPixelsPerInch = value; }
  int TextHeight() const { return FTextHeight; }
  void SetTextHeight(int value) { FTextHeight = value; }

  TModalResult ModalResult() const { return FModalResult; }
  // The form is never shown modally, so this only records the value.
  void SetModalResult(TModalResult value) { FModalResult = value; }

  void Show();
  void ShowWith(TShowState state);
  // Closes the form; closing the main form ends the application.
  void Close();
  bool Showing() const;

  // The button marked Default, if any (the first in the window's order).
  TBitBtn* DefaultButton() const;
  // The button Enter would press now: the focused button, or else the
  // default button; nullptr if that cannot take input. It carries the
  // default frame (TBitBtn::DefaultFrame).
  TBitBtn* EnterTarget() const;
  // Presses the default button if there is one and it is enabled.
  void PressDefaultButton();

  // The control that has the keyboard focus, or nullptr when the window
  // itself has it. Setting it moves the focus there.
  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* value);
  // Where Tab goes on from when the focus rests on the window: the control
  // that had it last.
  TWinControl* FocusRest() const { return FFocusRest; }

  // Raw input from the backend.
  // The toolkit has moved the focus to `control` (nullptr: to no control).
  void FocusReported(TWinControl* control);
  // A key went down while this window was active. True if the key was
  // used: the backend then drops it. The rules:
  // - Tab and Shift+Tab move the focus along FocusChain, round the window,
  //   on from where it rests if no control has it;
  // - Enter presses EnterTarget;
  // - Up and Down step a focused up-down; Home and End take it to the
  //   lowest and the highest position, step by step as the arrows would
  //   (TUpDown::ValueRequested);
  // - Alt with a letter or digit presses the button whose caption marks it
  //   (a disabled one still takes the key, and nothing happens);
  // - a plain letter or digit does nothing at all: it is used, so that no
  //   toolkit takes it for an accelerator (a stray "c" must not close the
  //   window);
  // - Esc does nothing (there is no cancel button) and is not used.
  // A key TakesKey refuses is never used.
  bool KeyDown(TKey key, TShiftState shift);
  // Whether a form has a rule for `key` held with `shift` (KeyDown's
  // list). A backend hands a form these keys and leaves every other one to
  // its toolkit, so that each platform's form takes the same keys.
  static bool TakesKey(TKey key, TShiftState shift);
  // Moves the focus to the next (or previous) tab stop that can take it.
  void SelectNext(bool backwards);

  // Every control that takes the focus, in tab order: a container's
  // children stand at its place. Tab stops only, unless `all`.
  std::vector<TWinControl*> FocusChain(bool all = false) const;

  // The handlers and fields a layout may name. A plain form has none.
  virtual std::vector<TMethodEntry> Methods() { return {}; }
  virtual std::vector<TFieldEntry> Fields() { return {}; }
  // The class name the layout's root object must carry.
  virtual std::string ClassName() const { return "TForm"; }

  TFormPeer* FormPeer() const;
  void CreateHandle(TPeerFactory& backend) override;
  // The host that runs the form: its owner if that is one, or else the
  // program's application object.
  TFormHost& Host() const;

  // The window's side of its controls (see TWinControl).
  bool IsTopLevel() const override { return true; }
  TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Window; }
  void ControlLeaving(TControl& control, bool freed) override;
  void ChildrenChanged() override;
  void ControlStateChanged(TControl& control) override;
  void ControlTextWritten(TControl& control) override;
  void CloseWindow() override { Close(); }
  void SetWindowModalResult(TModalResult value) override { SetModalResult(value); }
  bool InputSuspended() const override;
  void StepBegins() override { ++FStepping; }
  void StepEnds() override { --FStepping; }

 protected:
  std::unique_ptr<TControlPeer> MakePeer(TPeerFactory& backend) override;

 private:
  // Moves the default frame to EnterTarget.
  void UpdateDefaultFrame();

  // The owner as a host, found once: an owner is set for good when the
  // form is made, and every arrow's step asks for it.
  TFormHost* const FHost;
  TWinControl* FActiveControl = nullptr;
  TWinControl* FFocusRest = nullptr;
  TBitBtn* FFramed = nullptr;
  int FStepping = 0;
  int FPixelsPerInch = 96;
  int FTextHeight = 13;
  TModalResult FModalResult = mrNone;
};

// The form `control` sits on (the form itself for a form), or nullptr.
TForm* GetParentForm(const TControl& control);

}  // namespace vcl
