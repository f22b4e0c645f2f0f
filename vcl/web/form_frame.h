#pragma once

#include "vcl/form.h"
#include "vcl/web/web_peer.h"

namespace vcl::web {

// A form as a window-like frame on the page: a title bar with the caption
// and a close box, and the client area its controls sit in. Its keyboard
// listener sees every key before the focused control does, so that the
// form's rules (Enter, accelerators, arrows) hold wherever the focus is.
class TWebFormPeer : public TWebPeerOf<TFormPeer> {
 public:
  TWebFormPeer(TWebBackend& backend, TForm& form);

  val Container() const override { return FClient; }
  val FocusTarget() const override { return Element(); }

  void Show(bool maximized, bool minimized) override;
  void Hide() override;
  bool Visible() const override { return FVisible; }
  void ChildrenCreated() override;

  TForm& Form() const { return static_cast<TForm&>(Control()); }

  // The frame's edges: its border, and the title bar's height.
  static constexpr int kBorder = 4;
  static constexpr int kTitleBar = 22;

 protected:
  void Sync(TChange what) override;
  void SyncText() override;

 private:
  void KeyDown(val event);
  // Tab and Shift+Tab go round the window, not out of it into the page.
  bool WrapTab(bool backwards);
  void FocusIn(val event);
  void MouseDown(val event);
  void Focus(TWinControl* control);
  TWinControl* ControlAt(val node) const;

  val FTitle = val::undefined();
  val FCloseBox = val::undefined();
  val FClient = val::undefined();
  bool FVisible = false;
};

}  // namespace vcl::web
