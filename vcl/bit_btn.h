#pragma once

#include <string>

#include "vcl/win_control.h"

namespace vcl {

// A push button with a picture. A stock Kind gives its caption, accelerator,
// default flag, modal result and picture.
class TBitBtn : public TWinControl {
 public:
  explicit TBitBtn(TComponent* AOwner) : TWinControl(AOwner) { SetTabStop(true); }

  TBitBtnKind Kind() const { return FKind; }
  void SetKind(TBitBtnKind value);
  bool Default() const { return FDefault; }
  void SetDefault(bool value);
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult value) { FModalResult = value; }

  // Hands the modal result to the form, then runs OnClick; a Close button
  // closes its form instead.
  void Click() override;
  // Raw input from the backend: the user pressed the button (mouse, Space,
  // Enter or accelerator). A button that cannot receive input ignores it.
  void Press();
  // The letter its caption marks with "&", in lower case, or 0.
  char Accelerator() const;
  // Whether the button carries the default frame: the one Enter presses.
  // The form decides (SetDefaultFrame); the peer draws it.
  bool DefaultFrame() const { return FDefaultFrame; }
  void SetDefaultFrame(bool value);

  bool CanFocus() const override { return true; }
  TAccessibleRole AccessibleRole() const override { return TAccessibleRole::PushButton; }
  void DescribeAccessible(TAccessibleInfo& info) const override;

 protected:
  std::unique_ptr<TControlPeer> MakePeer(TPeerFactory& backend) override;

 private:
  TBitBtnKind FKind = bkCustom;
  bool FDefault = false;
  TModalResult FModalResult = mrNone;
  bool FDefaultFrame = false;
};

// The caption a stock kind shows, with its accelerator marked by "&".
std::string StockCaption(TBitBtnKind kind);
// The name of a stock kind's picture, as every backend finds it among the
// shared pictures (vcl/glyphs/NAME.xpm and NAME_disabled.xpm); nullptr for
// bkCustom.
const char* StockGlyphName(TBitBtnKind kind);
// The sizes a stock picture comes in, in pixels, for screens of 100, 150
// and 200 %: the first the picture as drawn, the others its version drawn
// at twice the size (NAME@2x.xpm), at 27 averaged down. The build renders
// them (vcl_stock_pictures, which reads this list); a backend shows the
// largest that fits its scale.
inline constexpr int kStockGlyphSizes[] = {18, 27, 36};

}  // namespace vcl
