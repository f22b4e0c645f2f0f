#pragma once

#include <QWidget>

#include "vcl/form.h"
#include "vcl/qt/qt_peer.h"

namespace vcl::qt {

class TQtFormPeer;

// The top-level window of a form. Enter with the focus on no button presses
// the default button; closing asks the form, which decides.
class TFormWindow : public QWidget {
 public:
  explicit TFormWindow(TQtFormPeer& peer);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  TQtFormPeer& FPeer;
};

class TQtFormPeer : public TQtPeerOf<TFormPeer> {
 public:
  TQtFormPeer(TQtBackend& backend, TForm& form);

  TForm& Form() const { return static_cast<TForm&>(Control()); }

  void Show(bool maximized, bool minimized) override;
  void Hide() override;
  bool Visible() const override;
  void ChildrenCreated() override;

  // Once the window system reports a frame, sizes the window so that the
  // frame is the form's outer size.
  void FitFrame();

 protected:
  void Sync(TChange what) override;
  void SyncText() override;

 private:
  bool FFrameFitted = false;
};

}  // namespace vcl::qt
