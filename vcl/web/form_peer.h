#pragma once

#include <memory>

#include "vcl/form.h"
#include "vcl/geometry.h"
#include "vcl/web/accessibility.h"
#include "vcl/web/peer.h"

namespace vcl::web {

// A form as a window-like frame on the page: a title bar with the caption
// and a close box, and the client area its controls sit in. Its keyboard
// listener sees every key before the focused control does and hands the
// form the keys it has rules for (Tab, Enter, the arrows, letters and
// digits); what the form uses, the browser never sees.
class TWebFormPeer : public TPeerOf<TWebPeer, TFormPeer> {
 public:
  TWebFormPeer(TWebBackend& backend, TForm& form);

  val Container() const override { return FClient; }
  val FocusTarget() const override { return Element(); }

  void Show(bool maximized, bool minimized) override;
  void Hide() override;
  bool Visible() const override { return FVisible; }
  void ChildrenCreated() override;
  void Announce(const std::string& text) override;

  TForm& Form() const { return static_cast<TForm&>(Control()); }

 protected:
  void SyncBounds() override { Place(); }
  void SyncColor() override;
  void SyncActiveControl() override { Focus(Form().ActiveControl()); }
  void SyncText() override;

 private:
  // The part of the page the browser shows, in the desktop's coordinates.
  TRect Viewport() const;
  // The designed frame, kept inside the viewport once shown, and reflowed
  // where the viewport is narrower than the window.
  void Place();
  void SetFrame(const TRect& frame);
  // Draws the fonts of every control below `parent` again.
  void Recolour(const TWinControl& parent);
  // Clears the stacks, and where the window is narrow marks them anew.
  void Restack(bool narrow);
  // Marks each box below `parent` that is wider than the room `container`
  // gives it as one that stacks its controls (vcl-stack), and so on below it.
  void MarkStacks(const TWinControl& parent, val container);
  void KeyDown(const val& event);
  void FocusIn(const val& event);
  void MouseDown(const val& event);
  void Focus(TWinControl* control);
  TWinControl* ControlAt(val node) const;

  val FTitle;
  val FCloseBox;
  val FClient;
  std::unique_ptr<TLiveRegion> FLive;
  bool FVisible = false;
};

}  // namespace vcl::web
