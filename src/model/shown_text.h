// Texts the model keeps in their Chinese form because they are data (effect and speed names land in
// files and machine output) but that a person also reads. The marked sources sit where the texts are
// defined; shown() gives them in the interface language at the point they reach the screen.
#pragma once

#include <QCoreApplication>
#include <QIODevice>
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

// A file's error text in the interface language. Qt gives the commonest ones ("No such file or
// directory", "Permission denied", "No space left on device") in English whatever the language;
// its own catalogue, loaded for the Chinese interface, holds them translated. The others come from
// the C library in the locale's language.
inline QString shownError(const QIODevice& device) {
    return shown("QIODevice", device.errorString());
}

} // namespace ledsmith
