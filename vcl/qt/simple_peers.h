#pragma once

#include <QFrame>

#include "vcl/edit.h"
#include "vcl/group_box.h"
#include "vcl/label.h"
#include "vcl/panel.h"
#include "vcl/qt/peer.h"
#include "vcl/static_text.h"

class QGroupBox;
class QLabel;
class QLineEdit;

namespace vcl::qt {

// A panel's widget, a class of its own so that it reads as a panel.
class TPanelFrame : public QFrame {
  Q_OBJECT

 public:
  using QFrame::QFrame;
};

class TQtPanelPeer : public TPeerOf<TQtPeer> {
 public:
  TQtPanelPeer(TQtBackend& backend, TPanel& control);
};

class TQtGroupBoxPeer : public TPeerOf<TQtPeer> {
 public:
  TQtGroupBoxPeer(TQtBackend& backend, TGroupBox& control);

 protected:
  void SyncText() override;
};

// Labels and static texts: a caption that fits its size to its text.
class TQtLabelPeer : public TPeerOf<TQtPeer> {
 public:
  TQtLabelPeer(TQtBackend& backend, TControl& control);

 protected:
  void SyncFocusControl() override;
  void SyncText() override;
  void ApplyAutoSize() override;
};

// A display box: it shows text and never takes focus or input.
class TQtEditPeer : public TPeerOf<TQtPeer> {
 public:
  TQtEditPeer(TQtBackend& backend, TEdit& control);

 protected:
  void SyncText() override;
};

}  // namespace vcl::qt
