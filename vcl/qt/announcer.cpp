#include "vcl/qt/announcer.h"

namespace vcl::qt {

TAnnouncement::TAnnouncement(QWidget& window) : QWidget(&window) {  // owned by the window
  setGeometry(0, 0, 0, 0);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // Hidden until the first announcement, so that opening the window says
  // nothing of it.
  hide();
}

void Announce(QWidget& window, const QString& text) {
  auto* notice = window.findChild<TAnnouncement*>(QString(), Qt::FindDirectChildrenOnly);
  if (!notice) notice = new TAnnouncement(window);
  // Qt tells AT-SPI of the showing (object:state-changed:showing), which
  // Orca presents for the notification role. Shown again, the same text is
  // spoken again.
  notice->hide();
  notice->setAccessibleName(text);
  notice->show();
}

}  // namespace vcl::qt
