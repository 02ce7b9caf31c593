// Texts the model keeps in their Chinese form because they are data (effect and speed names land in
// files and machine output) but that a person also reads. The marked sources sit where the texts are
// defined; shown() gives them in the interface language at the point they reach the screen.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace ledsmith {

inline QString shown(const char* context, const QString& text) {
    return QCoreApplication::translate(context, text.toUtf8().constData());
}

inline QStringList shown(const char* context, const QStringList& texts) {
    QStringList out;
    out.reserve(texts.size());
    for (const QString& t : texts)
        out << shown(context, t);
    return out;
}

} // namespace ledsmith
