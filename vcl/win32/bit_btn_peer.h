#pragma once

#include "vcl/win32/win_api.h"

#include "vcl/bit_btn.h"
#include "vcl/win32/peer.h"

namespace vcl::win32 {

// A push button with its stock picture, normal and greyed, from the
// program's icon resources, at the size for its DPI; the button that carries the form's default
// frame has the default look (BS_DEFPUSHBUTTON).
class TWin32BitBtnPeer : public TWin32PeerOf<> {
 public:
  TWin32BitBtnPeer(TWin32Backend& backend, TBitBtn& control);
  ~TWin32BitBtnPeer() override;

  void Command(HWND from, WORD code) override;
  // The picture too, at the size for the new DPI.
  void DpiChanged() override;

 protected:
  void Sync(TChange what) override;

 private:
  TBitBtn& Button() const { return static_cast<TBitBtn&>(Control()); }
  void ShowKind();
  void ShowDefaultFrame();

  HIMAGELIST FPicture = nullptr;
};

}  // namespace vcl::win32
