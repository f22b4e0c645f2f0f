/*
 * Picks accessibility interfaces for the backend's widgets by class name. Up-downs get
 * TUpDownAccessible, form windows get the Window role, and panels get the Pane role. Every other
 * object gets nullptr.
 */
#include "vcl/qt/accessible_factory.h"

#include <QAccessibleWidget>

#include "vcl/qt/form_window.h"
#include "vcl/qt/simple_peers.h"
#include "vcl/qt/up_down_accessible.h"
#include "vcl/qt/up_down_widget.h"

namespace vcl::qt {

QAccessibleInterface* AccessibleFactory(const QString& className, QObject* object) {
  // Objects that are not widgets are refused before the static cast to QWidget.
  if (!object || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  // Qt's accessibility cache owns what is made here.
  if (className == QLatin1String(TUpDownWidget::staticMetaObject.className()))
    return new TUpDownAccessible(static_cast<TUpDownWidget*>(widget));
  if (className == QLatin1String(TFormWindow::staticMetaObject.className()))
    return new QAccessibleWidget(widget, QAccessible::Window);
  if (className == QLatin1String(TPanelFrame::staticMetaObject.className()))
    return new QAccessibleWidget(widget, QAccessible::Pane);
  return nullptr;
}

}  // namespace vcl::qt
