#include "vcl/qt/form_peer.h"

#include <algorithm>
#include <optional>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>

#include "vcl/geometry.h"
#include "vcl/qt/accessibility.h"
#include "vcl/qt/backend.h"
#include "vcl/qt/fonts.h"

namespace vcl::qt {

namespace {

// The key as the form knows it, or 0 for one it has no name for.
TKey FormKey(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return vkTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return vkReturn;
    case Qt::Key_Up:
      return vkUp;
    case Qt::Key_Down:
      return vkDown;
    case Qt::Key_Home:
      return vkHome;
    case Qt::Key_End:
      return vkEnd;
    case Qt::Key_Escape:
      return vkEscape;
    default:
      break;
  }
  if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) return static_cast<TKey>(event.key());
  if (event.key() >= Qt::Key_0 && event.key() <= Qt::Key_9) return static_cast<TKey>(event.key());
  return 0;
}

TShiftState FormShift(Qt::KeyboardModifiers modifiers) {
  TShiftState shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= ssShift;
  if (modifiers & Qt::AltModifier) shift |= ssAlt;
  if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
  return shift;
}

// A caption's control may get its peer after the caption's own.
void LinkCaptions(const TWinControl& parent) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* c = parent.Controls(i);
    if (TQtPeer* peer = TQtPeer::Of(*c)) peer->Sync(TChange::FocusControl);
    if (auto* container = dynamic_cast<TWinControl*>(c)) LinkCaptions(*container);
  }
}

}  // namespace

TFormWindow::TFormWindow(TQtFormPeer& peer) : QWidget(nullptr), FPeer(peer) {
  // Keys go to the form before any widget of it sees them, so that its
  // rules (Enter, accelerators, arrows) hold wherever the focus is.
  QApplication::instance()->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && now->window() == this) FPeer.FocusMoved(now);
  });
}

bool TFormWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != this)
    return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const TKey formKey = FormKey(*key);
  TShiftState shift = FormShift(key->modifiers());
  if (key->key() == Qt::Key_Backtab) shift |= ssShift;
  if (!TForm::TakesKey(formKey, shift)) return false;
  bool used = false;
  FPeer.Backend().Deliver([&] { used = FPeer.Form().KeyDown(formKey, shift); });
  return used;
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
    : TPeerOf(backend, form, new TFormWindow(*this)),  // a top-level window, owned by this peer
      FAnnouncer(new TAnnouncer(Widget())) {           // owned by the window
  SyncAll();
}

void TQtFormPeer::Announce(const std::string& text) { FAnnouncer->Say(QString::fromStdString(text)); }

void TQtFormPeer::SyncActiveControl() {
  TWinControl* active = Form().ActiveControl();
  TQtPeer* peer = active ? TQtPeer::Of(*active) : nullptr;
  QWidget* target = peer ? peer->FocusTarget() : nullptr;
  // Nobody: the window itself holds the focus, so keys still reach it.
  (target ? target : Widget())->setFocus(Qt::OtherFocusReason);
}

void TQtFormPeer::SyncBounds() {
  // move() places the frame; resize() sizes the inside. Until the
  // window system reports a frame, the inside leaves room for the
  // designed one: where a compositor draws the frame without saying
  // how large it is (Wayland's server-side decorations), or nobody
  // draws one (X without a window manager), the window keeps its
  // designed client area and its title bar on the screen.
  const QRect placed = PlacedFrame();
  const TRect client = UnframedClient(placed);
  Widget()->move(placed.topLeft());
  Widget()->resize(client.Width, client.Height);
  FFrameFitted = false;
  FitFrame();
}

void TQtFormPeer::SyncColor() {
  if (auto color = ToQColor(Form().Color())) {
    QPalette palette = Widget()->palette();
    palette.setColor(QPalette::Window, *color);
    Widget()->setPalette(palette);
  }
}

void TQtFormPeer::SyncText() { Widget()->setWindowTitle(QString::fromStdString(Form().Caption())); }

void TQtFormPeer::FitFrame() {
  QWidget* w = Widget();
  if (FFrameFitted || !w || !w->isVisible() || w->windowState() != Qt::WindowNoState) return;
  const QSize frame = w->frameGeometry().size() - w->geometry().size();
  if (frame.width() <= 0 && frame.height() <= 0) return;
  FFrameFitted = true;
  const QRect placed = PlacedFrame();
  w->resize(placed.width() - frame.width(), placed.height() - frame.height());
  w->move(placed.topLeft());
}

std::optional<QRect> TQtFormPeer::Available() const {
  // The screen the designed place lies on, else the one the window is on;
  // Qt's geometry is in its scaled pixels, as the layout is.
  const QRect designed(Form().Left(), Form().Top(), Form().Width(), Form().Height());
  QScreen* screen = QGuiApplication::screenAt(designed.center());
  if (!screen) screen = Widget()->screen();
  if (!screen) return std::nullopt;
  return screen->availableGeometry();
}

QRect TQtFormPeer::PlacedFrame() const {
  const QRect designed(Form().Left(), Form().Top(), Form().Width(), Form().Height());
  const std::optional<QRect> available = Available();
  if (!available) return designed;
  const TRect placed = KeepOnScreen({designed.x(), designed.y(), designed.width(), designed.height()},
                                    {available->x(), available->y(), available->width(), available->height()});
  return {placed.Left, placed.Top, placed.Width, placed.Height};
}

TRect TQtFormPeer::UnframedClient(const QRect& placed) const {
  TRect client = ClientArea({placed.x(), placed.y(), placed.width(), placed.height()}, kDesignedFrame);
  // A compositor that draws the frame also places the window, and may
  // centre the client area alone on the screen (sway does): the title bar
  // then stays on the screen only if the client leaves the frame's room
  // below it and to the right as well as above it and to the left.
  if (const std::optional<QRect> available = Available()) {
    const int across = std::max(kDesignedFrame.Left, kDesignedFrame.Right);
    const int down = std::max(kDesignedFrame.Top, kDesignedFrame.Bottom);
    client.Width = std::min(client.Width, available->width() - 2 * across);
    client.Height = std::min(client.Height, available->height() - 2 * down);
  }
  return client;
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
  // Tab is the form's (TForm::KeyDown); what remains is Qt's caption links.
  LinkCaptions(Form());
}

void TQtFormPeer::FocusMoved(QWidget* widget) {
  TWinControl* owner = nullptr;
  for (TWinControl* control : Form().FocusChain(true)) {
    TQtPeer* peer = TQtPeer::Of(*control);
    if (peer && peer->FocusWidgets().contains(widget)) owner = control;
  }
  Form().FocusReported(owner);
}

}  // namespace vcl::qt
