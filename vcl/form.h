#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vcl/win_control.h"

namespace vcl {

class TApplication;
class TFormPeer;

// A handler that a form publishes for its layout to bind by name.
using TMethod = std::variant<TNotifyEvent, TUDClickEvent>;
struct TMethodEntry {
  std::string Name;
  TMethod Method;
};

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

// A top-level window. Its outer size and place are Width, Height, Left and
// Top; its layout comes from a form description read when it is created.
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

  // Presses the default button if there is one and it is enabled.
  void PressDefaultButton();

  // The control that has the keyboard focus, or nullptr when the window
  // itself has it. Setting it moves the focus there.
  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* value);

  // Raw input from the backend. The rules of the window system live here,
  // so that every backend follows them alike.
  // The toolkit has moved the focus to `control` (nullptr: to no control).
  void FocusReported(TWinControl* control);
  // A key went down while this window was active. Enter presses the focused
  // button, or else the default button if it is enabled; Alt with a letter
  // presses the enabled button whose caption marks that letter; Up and Down
  // step a focused up-down. True if the key was used (even if it pressed a
  // button that turned out disabled): the backend then drops it.
  bool KeyDown(TKey key, TShiftState shift);

  // Every control that takes the focus, in tab order: a container's
  // children stand at its place. Tab stops only, unless `all`.
  std::vector<TWinControl*> FocusChain(bool all = false) const;

  // For controls: `control` is about to be disabled, hidden, re-parented or
  // freed; if it holds the focus, the focus goes to nobody.
  void ControlLeaving(TControl& control);
  // For controls: a control's peer was made anew; the window lays down its
  // tab order and caption links again.
  void ChildrenChanged();

  // The handlers and fields a layout may name. A plain form has none.
  virtual std::vector<TMethodEntry> Methods() { return {}; }
  virtual std::vector<TFieldEntry> Fields() { return {}; }
  // The class name the layout's root object must carry.
  virtual std::string ClassName() const { return "TForm"; }

  TFormPeer* FormPeer() const;
  void CreateHandle(TBackend& backend) override;
  // The application that owns the form, or else the program's own.
  TApplication& OwningApplication() const;

 protected:
  // Reads the layout from the embedded resource `name` (throws EFormError).
  void LoadFormResource(std::string_view name);
  std::unique_ptr<TControlPeer> MakePeer(TBackend& backend) override;

 private:
  TWinControl* FActiveControl = nullptr;
  int FPixelsPerInch = 96;
  int FTextHeight = 13;
  TModalResult FModalResult = mrNone;
};

}  // namespace vcl
