#include "vcl/qt/simple_peers.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <cstdlib>

#include "vcl/up_down.h"

namespace vcl::qt {

namespace {

// A caption that ends in a colon and names no control captions the text
// that follows it on the same line ("Arbeitsstand:" and its date).
TControl* CaptionedText(const TControl& caption) {
  const std::string& text = caption.Caption();
  TWinControl* parent = caption.Parent();
  if (text.empty() || text.back() != ':' || !parent) return nullptr;
  TControl* nearest = nullptr;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    const bool text_like = dynamic_cast<TLabel*>(c) || dynamic_cast<TStaticText*>(c);
    const bool same_line = std::abs(c->Top() - caption.Top()) <= 4;
    if (c == &caption || !text_like || !same_line || c->Left() < caption.Left() + caption.Width()) continue;
    if (!nearest || c->Left() < nearest->Left()) nearest = c;
  }
  return nearest;
}

// Whether an arrow pair reads this box out already, as its value.
bool SteppedByArrows(const TEdit& box) {
  const TWinControl* parent = box.Parent();
  for (int i = 0; parent && i < parent->ControlCount(); ++i)
    if (auto* arrows = dynamic_cast<TUpDown*>(parent->Controls(i)); arrows && arrows->DisplayBox() == &box) return true;
  return false;
}

}  // namespace

TQtPanelPeer::TQtPanelPeer(TQtBackend& backend, TPanel& control)
    : TQtPeerOf(backend, control, new TPanelFrame(ParentWidget(control))) {  // owned by this peer
  auto* frame = static_cast<QFrame*>(Widget());
  frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
  frame->setLineWidth(1);
  SyncAll();
}

TQtGroupBoxPeer::TQtGroupBoxPeer(TQtBackend& backend, TGroupBox& control)
    : TQtPeerOf(backend, control, new QGroupBox(ParentWidget(control))) {  // owned by this peer
  SyncAll();
}

void TQtGroupBoxPeer::SyncText() {
  const QString title = QString::fromStdString(Control().Caption());
  static_cast<QGroupBox*>(Widget())->setTitle(title);
  // Left unnamed, Qt would name a box inside another box by the outer title.
  Widget()->setAccessibleName(title);
}

TQtLabelPeer::TQtLabelPeer(TQtBackend& backend, TControl& control)
    : TQtPeerOf(backend, control, new QLabel(ParentWidget(control))) {  // owned by this peer
  auto* label = static_cast<QLabel*>(Widget());
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SyncAll();
}

void TQtLabelPeer::Sync(TChange what) {
  if (what != TChange::FocusControl) return TQtPeerOf::Sync(what);
  // Qt's accessibility names a control after the label whose buddy it is.
  TControl* named = Control().FocusControl();
  if (!named) named = CaptionedText(Control());
  TQtPeer* peer = named ? TQtPeer::Of(*named) : nullptr;
  static_cast<QLabel*>(Widget())->setBuddy(peer ? peer->Widget() : nullptr);
}

void TQtLabelPeer::SyncText() {
  static_cast<QLabel*>(Widget())->setText(QString::fromStdString(Control().Caption()));
}

void TQtLabelPeer::ApplyAutoSize() {
  QWidget* w = Widget();
  const QSize size = w->sizeHint();
  w->resize(size);
  Control().AdjustedSize(size.width(), size.height());
}

TQtEditPeer::TQtEditPeer(TQtBackend& backend, TEdit& control)
    : TQtPeerOf(backend, control, new QLineEdit(ParentWidget(control))) {  // owned by this peer
  auto* edit = static_cast<QLineEdit*>(Widget());
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::NoFocus);
  edit->setContextMenuPolicy(Qt::NoContextMenu);
  edit->setTextMargins(0, 0, 0, 0);
  SyncAll();
}

void TQtEditPeer::SyncText() {
  auto* edit = static_cast<QLineEdit*>(Widget());
  const QString text = QString::fromStdString(Control().Text());
  const bool changed = edit->text() != text;
  edit->setText(text);
  // A box that takes no focus is not read when its text changes; a new
  // result there is told as the box's description, whose change Qt sends
  // on (AT-SPI: object:property-change:accessible-description).
  if (changed && edit->isVisible() && !SteppedByArrows(static_cast<TEdit&>(Control())))
    edit->setAccessibleDescription(text);
}

}  // namespace vcl::qt
