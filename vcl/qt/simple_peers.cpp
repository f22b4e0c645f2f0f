#include "vcl/qt/simple_peers.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace vcl::qt {

TQtPanelPeer::TQtPanelPeer(TQtBackend& backend, TPanel& control)
    : TPeerOf(backend, control, new TPanelFrame(ParentWidget(control))) {  // owned by this peer
  auto* frame = static_cast<QFrame*>(Widget());
  frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
  frame->setLineWidth(1);
  SyncAll();
}

TQtGroupBoxPeer::TQtGroupBoxPeer(TQtBackend& backend, TGroupBox& control)
    : TPeerOf(backend, control, new QGroupBox(ParentWidget(control))) {  // owned by this peer
  SyncAll();
}

void TQtGroupBoxPeer::SyncText() {
  const QString title = QString::fromStdString(Control().Caption());
  static_cast<QGroupBox*>(Widget())->setTitle(title);
  // Left unnamed, Qt would name a box inside another box by the outer title.
  Widget()->setAccessibleName(title);
}

TQtLabelPeer::TQtLabelPeer(TQtBackend& backend, TControl& control)
    : TPeerOf(backend, control, new QLabel(ParentWidget(control))) {  // owned by this peer
  auto* label = static_cast<QLabel*>(Widget());
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SyncAll();
}

void TQtLabelPeer::SyncFocusControl() {
  // Qt's accessibility names a control after the label whose buddy it is.
  TControl* named = Control().FocusControl();
  TQtPeer* peer = named ? TQtPeer::Of(*named) : nullptr;
  static_cast<QLabel*>(Widget())->setBuddy(peer ? peer->Widget() : nullptr);
}

void TQtLabelPeer::SyncText() { static_cast<QLabel*>(Widget())->setText(QString::fromStdString(Control().Caption())); }

void TQtLabelPeer::ApplyAutoSize() {
  QWidget* w = Widget();
  const QSize size = w->sizeHint();
  w->resize(size);
  Control().AdjustedSize(size.width(), size.height());
}

TQtEditPeer::TQtEditPeer(TQtBackend& backend, TEdit& control)
    : TPeerOf(backend, control, new QLineEdit(ParentWidget(control))) {  // owned by this peer
  auto* edit = static_cast<QLineEdit*>(Widget());
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::NoFocus);
  edit->setContextMenuPolicy(Qt::NoContextMenu);
  edit->setTextMargins(0, 0, 0, 0);
  SyncAll();
}

void TQtEditPeer::SyncText() {
  // A new result is announced by the form (TFormPeer::Announce), since the
  // box never has the focus that would read it.
  static_cast<QLineEdit*>(Widget())->setText(QString::fromStdString(Control().Text()));
}

}  // namespace vcl::qt
