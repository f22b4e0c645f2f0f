#pragma once

#include <QString>
#include <QWidget>

namespace vcl::qt {

// Has the screen reader speak `text` for the top-level widget `window`,
// wherever the focus is, without moving it. Orca speaks changes only of the
// object it is on, except for a notification that becomes showing: so the
// window holds one, unseen (no size, no input), renamed to the text and
// shown again for each announcement. Orca says "notification <text>".
void Announce(QWidget& window, const QString& text);

// That notification: a widget of its own class so that it reads as one.
class TAnnouncement : public QWidget {
  Q_OBJECT

 public:
  explicit TAnnouncement(QWidget& window);
};

}  // namespace vcl::qt
