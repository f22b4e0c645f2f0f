#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vcl/win_control.h"

namespace vcl {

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

  // The handlers and fields a layout may name. A plain form has none.
  virtual std::vector<TMethodEntry> Methods() { return {}; }
  virtual std::vector<TFieldEntry> Fields() { return {}; }
  // The class name the layout's root object must carry.
  virtual std::string ClassName() const { return "TForm"; }

  TFormPeer* FormPeer() const;
  void CreateHandle(TBackend& backend) override;

 protected:
  // Reads the layout from the embedded resource `name` (throws EFormError).
  void LoadFormResource(std::string_view name);
  std::unique_ptr<TControlPeer> MakePeer(TBackend& backend) override;

 private:
  int FPixelsPerInch = 96;
  int FTextHeight = 13;
  TModalResult FModalResult = mrNone;
};

}  // namespace vcl
