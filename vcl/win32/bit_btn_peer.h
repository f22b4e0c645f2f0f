#pragma once

#include "vcl/win32/win_api.h"

#include "vcl/bit_btn.h"
#include "vcl/win32/peer.h"

namespace vcl::win32 {

// A push button with its stock picture, normal or greyed as the button is,
// from the program's icon resources, at the size for its DPI; the button
// that carries the form's default frame has the default look
// (BS_DEFPUSHBUTTON).
class TWin32BitBtnPeer : public TPeerOf<TWin32Peer> {
 public:
  TWin32BitBtnPeer(TWin32Backend& backend, TBitBtn& control);
  ~TWin32BitBtnPeer() override;

  void Command(HWND from, WORD code) override;
  // The picture too, at the size for the new DPI.
  void DpiChanged() override;

 protected:
  void SyncKind() override { ShowKind(); }
  void SyncEnabled() override;
  void SyncDefaultFrame() override { ShowDefaultFrame(); }

 private:
  TBitBtn& Button() const { return static_cast<TBitBtn&>(Control()); }
  // The picture lists made anew (a new kind, a new DPI).
  void ShowKind();
  // The list for the button as it is now: enabled or greyed.
  void ShowPicture();
  void ShowDefaultFrame();
  void ForgetPictures();

  // The normal and the greyed picture, each made when first shown.
  HIMAGELIST FPictures[2] = {nullptr, nullptr};
};

}  // namespace vcl::win32
