#pragma once

#include "vcl/control.h"
#include "vcl/control_peer.h"

namespace vcl {

// What every backend's base peer derives from. It turns each change of its
// control into a call of one named hook, so that which change leads to what
// (a caption that fits its text measures again after its font, text and
// place; a window shows and hides by Show and Hide alone) is decided here
// once, and a backend's peers hold only their toolkit's calls. A hook that a
// peer does not override does nothing.
class TPeerBase {
 public:
  explicit TPeerBase(TControl& control) : FControl(control) {}
  virtual ~TPeerBase() = default;
  TPeerBase(const TPeerBase&) = delete;
  TPeerBase& operator=(const TPeerBase&) = delete;

  TControl& Control() const { return FControl; }
  // The control's `what` changed: the hooks that follow it are called.
  void Sync(TChange what);

 protected:
  // Brings over what a new peer takes from its control (kInitialChanges);
  // a control that fits its text is measured once, at the end.
  void SyncAll();
  // Within SyncAll, where the native object may have been made with the
  // control's state already.
  bool SyncingAll() const { return FSyncingAll; }
  // Whether the toolkit's object is still there (it can go with its
  // parent's first); without it nothing is synced.
  virtual bool HasNative() const { return true; }

  virtual void SyncBounds() {}
  virtual void SyncText() {}
  virtual void SyncEnabled() {}
  virtual void SyncVisible() {}
  virtual void SyncFont() {}
  virtual void SyncColor() {}
  virtual void SyncTabStop() {}
  virtual void SyncFocusControl() {}
  virtual void SyncPosition() {}
  virtual void SyncRange() {}
  virtual void SyncItems() {}
  virtual void SyncItemIndex() {}
  virtual void SyncKind() {}
  virtual void SyncDefaultFrame() {}
  virtual void SyncActiveControl() {}
  // Sizes a control that takes the size of its text (AutoSize) to it, and
  // tells the control the size it took.
  virtual void ApplyAutoSize() {}

 private:
  void FitToText();

  TControl& FControl;
  bool FSyncingAll = false;
};

// A backend's peer that is also the library's peer interface (TControlPeer,
// or one of its own such as TUpDownPeer): the interface's Changed goes to
// the one dispatch. Every backend's peers are TPeerOf<its base peer, ...>.
template <class TBackendPeer, class TInterface = TControlPeer>
class TPeerOf : public TInterface, public TBackendPeer {
 public:
  using TBackendPeer::TBackendPeer;
  void Changed(TChange what) final { TBackendPeer::Sync(what); }
};

}  // namespace vcl
