#include "vcl/qt/form_window.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "vcl/qt/fonts.h"
#include "vcl/qt/qt_backend.h"

namespace vcl::qt {

namespace {

// Every control in tab order: a container's children stand at its place.
void CollectFocusWidgets(const TWinControl& parent, QList<QWidget*>& out) {
  for (TWinControl* child : parent.TabList()) {
    if (!child->Visible()) continue;
    if (TQtPeer* peer = TQtPeer::Of(*child)) out += peer->FocusWidgets();
    CollectFocusWidgets(*child, out);
  }
}

// A caption's control may get its peer after the caption's own.
void LinkCaptions(const TWinControl& parent) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* c = parent.Controls(i);
    if (TQtPeer* peer = TQtPeer::Of(*c)) peer->Changed(TChange::FocusControl);
    if (auto* container = dynamic_cast<TWinControl*>(c)) LinkCaptions(*container);
  }
}

}  // namespace

TFormWindow::TFormWindow(TQtFormPeer& peer) : QWidget(nullptr), FPeer(peer) {}

void TFormWindow::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
    FPeer.Backend().Deliver([this] { FPeer.Form().PressDefaultButton(); });
    return;
  }
  QWidget::keyPressEvent(event);
}

void TFormWindow::closeEvent(QCloseEvent* event) {
  // The form hides the window itself (and ends the program if it is the
  // main form); Qt must not close it behind the form's back.
  event->ignore();
  FPeer.Backend().Deliver([this] { FPeer.Form().Close(); });
}

bool TFormWindow::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show)
    FPeer.FitFrame();
  return handled;
}

TQtFormPeer::TQtFormPeer(TQtBackend& backend, TForm& form)
    : TQtPeerOf(backend, form, new TFormWindow(*this)) {  // a top-level window, owned by this peer
  SyncAll();
}

void TQtFormPeer::Sync(TChange what) {
  QWidget* w = Widget();
  if (!w) return;
  switch (what) {
    case TChange::Bounds:
      // move() places the frame; resize() sizes the inside, so until the
      // frame is known the inside takes the whole outer size.
      w->move(Form().Left(), Form().Top());
      w->resize(Form().Width(), Form().Height());
      FFrameFitted = false;
      FitFrame();
      break;
    case TChange::Visible:
      break;  // shown and hidden by Show and Hide only
    case TChange::Color:
      if (auto color = ToQColor(Form().Color())) {
        QPalette palette = w->palette();
        palette.setColor(QPalette::Window, *color);
        w->setPalette(palette);
      }
      break;
    default:
      TQtPeerOf::Sync(what);
  }
}

void TQtFormPeer::SyncText() { Widget()->setWindowTitle(QString::fromStdString(Form().Caption())); }

void TQtFormPeer::FitFrame() {
  QWidget* w = Widget();
  if (FFrameFitted || !w || !w->isVisible() || w->windowState() != Qt::WindowNoState) return;
  const QSize frame = w->frameGeometry().size() - w->geometry().size();
  if (frame.width() <= 0 && frame.height() <= 0) return;
  FFrameFitted = true;
  w->resize(Form().Width() - frame.width(), Form().Height() - frame.height());
  w->move(Form().Left(), Form().Top());
}

void TQtFormPeer::Show(bool maximized, bool minimized) {
  QWidget* w = Widget();
  if (maximized) {
    w->showMaximized();
  } else if (minimized) {
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->showMinimized();
  } else {
    w->show();
  }
  FitFrame();
}

void TQtFormPeer::Hide() { Widget()->hide(); }

bool TQtFormPeer::Visible() const { return Widget() && Widget()->isVisible(); }

void TQtFormPeer::ChildrenCreated() {
  QList<QWidget*> chain;
  CollectFocusWidgets(Form(), chain);
  for (qsizetype i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
  LinkCaptions(Form());
}

}  // namespace vcl::qt
