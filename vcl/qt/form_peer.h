#pragma once

#include <optional>

#include <QWidget>

#include "vcl/form.h"
#include "vcl/geometry.h"
#include "vcl/qt/peer.h"

namespace vcl::qt {

class TAnnouncer;
class TQtFormPeer;

// The top-level window of a form. It hands the keys the form has rules for
// to the form first, tells it where the focus went, and lets the form decide
// on closing.
class TFormWindow : public QWidget {
  Q_OBJECT

 public:
  explicit TFormWindow(TQtFormPeer& peer);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  TQtFormPeer& FPeer;
};

class TQtFormPeer : public TPeerOf<TQtPeer, TFormPeer> {
 public:
  TQtFormPeer(TQtBackend& backend, TForm& form);

  TForm& Form() const { return static_cast<TForm&>(Control()); }

  void Show(bool maximized, bool minimized) override;
  void Hide() override;
  bool Visible() const override;
  void ChildrenCreated() override;
  void Announce(const std::string& text) override;
  // Qt has given the focus to `widget` of this window.
  void FocusMoved(QWidget* widget);

  // Once the window system reports a frame, sizes the window so that the
  // frame is the form's outer size (until then it assumes the designed
  // frame, kDesignedFrame).
  void FitFrame();
  // The frame's place and size: the form's, unless that would leave part
  // of it off the screen's available area.
  QRect PlacedFrame() const;
  // The client area while the window system reports no frame: `placed`
  // less the designed frame, small enough for the title bar to stay on
  // the screen wherever the compositor puts the window.
  TRect UnframedClient(const QRect& placed) const;

 protected:
  void SyncActiveControl() override;
  void SyncBounds() override;
  void SyncColor() override;
  void SyncText() override;

 private:
  // The available area of the screen the window opens on, if any.
  std::optional<QRect> Available() const;

  bool FFrameFitted = false;
  TAnnouncer* FAnnouncer;  // a child of the window
};

}  // namespace vcl::qt
