#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "vcl/control.h"
#include "vcl/peer_base.h"

namespace vcl::qt {

class TQtBackend;

// What every Qt peer shares: one widget, kept in step with its control's
// place, size, enablement, visibility, font and colour. Each peer is a
// TPeerOf<TQtPeer, ...>.
class TQtPeer : public TPeerBase {
 public:
  TQtPeer(TQtBackend& backend, TControl& control, QWidget* widget);
  ~TQtPeer() override;

  QWidget* Widget() const { return FWidget; }
  // The widget that children are placed in.
  virtual QWidget* Container() const { return FWidget; }
  // The widgets that hold the control's keyboard focus.
  virtual QList<QWidget*> FocusWidgets() const;
  // The widget that takes the focus when the control is given it.
  virtual QWidget* FocusTarget() const;
  TQtBackend& Backend() const { return FBackend; }

  // The widget of the control's parent, where a new widget belongs.
  static QWidget* ParentWidget(const TControl& control);
  static TQtPeer* Of(const TControl& control);

 protected:
  bool HasNative() const override { return FWidget; }
  void SyncBounds() override;
  void SyncEnabled() override;
  void SyncVisible() override;
  void SyncFont() override;

 private:
  TQtBackend& FBackend;
  QPointer<QWidget> FWidget;
};

}  // namespace vcl::qt
