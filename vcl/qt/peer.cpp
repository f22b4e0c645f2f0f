#include "vcl/qt/peer.h"

#include "vcl/qt/contrast.h"
#include "vcl/qt/fonts.h"
#include "vcl/win_control.h"

namespace vcl::qt {

TQtPeer::TQtPeer(TQtBackend& backend, TControl& control, QWidget* widget)
    : TPeerBase(control), FBackend(backend), FWidget(widget) {
  FWidget->setObjectName(QString::fromStdString(control.Name()));
}

TQtPeer::~TQtPeer() {
  // A widget can already be gone with its parent's; QPointer knows.
  delete FWidget.data();
}

QList<QWidget*> TQtPeer::FocusWidgets() const {
  auto* win = dynamic_cast<TWinControl*>(&Control());
  if (FWidget && win && win->CanFocus()) return {FWidget.data()};
  return {};
}

QWidget* TQtPeer::FocusTarget() const {
  const QList<QWidget*> widgets = FocusWidgets();
  return widgets.isEmpty() ? nullptr : widgets.front();
}

QWidget* TQtPeer::ParentWidget(const TControl& control) {
  TQtPeer* parent = control.Parent() ? Of(*control.Parent()) : nullptr;
  return parent ? parent->Container() : nullptr;
}

TQtPeer* TQtPeer::Of(const TControl& control) { return dynamic_cast<TQtPeer*>(control.Peer()); }

void TQtPeer::SyncBounds() {
  const TControl& c = Control();
  FWidget->setGeometry(c.Left(), c.Top(), c.Width(), c.Height());
}

void TQtPeer::SyncEnabled() { FWidget->setEnabled(Control().Enabled()); }

void TQtPeer::SyncVisible() { FWidget->setVisible(Control().Visible()); }

void TQtPeer::SyncFont() {
  FWidget->setFont(ToQFont(Control().Font()));
  // A system colour leaves the style's palette alone. A fixed one is
  // drawn as near to itself as keeps it legible on the palette's
  // background, which a dark desktop theme makes dark; greyed text
  // keeps the palette's own grey.
  if (auto color = ToQColor(Control().Font().Color())) {
    QPalette palette = FWidget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      palette.setColor(group, QPalette::WindowText, Legible(*color, palette.color(group, QPalette::Window)));
      palette.setColor(group, QPalette::Text, Legible(*color, palette.color(group, QPalette::Base)));
      palette.setColor(group, QPalette::ButtonText, Legible(*color, palette.color(group, QPalette::Button)));
    }
    FWidget->setPalette(palette);
  }
}

}  // namespace vcl::qt
