// Our own command and tree icons, compiled into the editor from data/icons.
#pragma once

#include <QIcon>
#include <QString>

namespace ledsmith {

inline QIcon uiIcon(const QString& name) {
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(name));
}

} // namespace ledsmith
