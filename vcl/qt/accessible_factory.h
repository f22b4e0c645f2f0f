#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

namespace vcl::qt {

// For QAccessible::installFactory: the accessibility interfaces of the
// backend's own widgets, where Qt's generic ones would give the wrong role
// (a form's window as a filler, a panel as a frame) or none at all.
QAccessibleInterface* AccessibleFactory(const QString& className, QObject* object);

}  // namespace vcl::qt
