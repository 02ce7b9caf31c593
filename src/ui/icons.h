// Our own command and tree icons, compiled into the editor from data/icons.
#pragma once

#include <QIcon>
#include <QString>

namespace ledsmith {

// The icon read from its SVG file the first time it is drawn or measured: the editor's window
// shows before its two dozen icons are parsed.
QIcon uiIcon(const QString& name);

} // namespace ledsmith
