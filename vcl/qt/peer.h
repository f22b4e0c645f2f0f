#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "vcl/control.h"
#include "vcl/control_peer.h"

namespace vcl::qt {

class TQtBackend;

// What every Qt peer shares: one widget, kept in step with its control's
// place, size, enablement, visibility, font and colour.
class TQtPeer {
 public:
  TQtPeer(TQtBackend& backend, TControl& control, QWidget* widget);
  virtual ~TQtPeer();
  TQtPeer(const TQtPeer&) = delete;
  TQtPeer& operator=(const TQtPeer&) = delete;

  QWidget* Widget() const { return FWidget; }
  // The widget that children are placed in.
  virtual QWidget* Container() const { return FWidget; }
  // The widgets that hold the control's keyboard focus.
  virtual QList<QWidget*> FocusWidgets() const;
  // The widget that takes the focus when the control is given it.
  virtual QWidget* FocusTarget() const;
  TControl& Control() const { return FControl; }
  void Changed(TChange what) { Sync(what); }
  TQtBackend& Backend() const { return FBackend; }

  // The widget of the control's parent, where a new widget belongs.
  static QWidget* ParentWidget(const TControl& control);
  static TQtPeer* Of(const TControl& control);

 protected:
  // Brings everything over once the widget exists.
  void SyncAll();
  virtual void Sync(TChange what);
  virtual void SyncText() {}
  virtual void ApplyAutoSize() {}

 private:
  TQtBackend& FBackend;
  TControl& FControl;
  QPointer<QWidget> FWidget;
};

// Glue: a peer that is also the library's peer interface.
template <class TInterface = TControlPeer>
class TQtPeerOf : public TInterface, public TQtPeer {
 public:
  using TQtPeer::TQtPeer;
  void Changed(TChange what) override { TQtPeer::Changed(what); }
};

}  // namespace vcl::qt
