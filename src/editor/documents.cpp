#include "editor/documents.h"

#include "model/shown_text.h"
#include "render/rtf_writer.h"

#include <QDir>
#include <QFile>
#include <QTextDocument>

namespace ledsmith {

QString newDocumentPath(const QString& docDir, DocumentKind kind, int programIndex) {
    if (!QDir().mkpath(docDir))
        return {};
    const QString folder = QDir(docDir).absolutePath() + QLatin1Char('/');
    const QString stem = kind == DocumentKind::Subtitle ? QStringLiteral("字幕") : QStringLiteral("文本");
    for (int n = 0; n <= 200; ++n) {
        const QString path = QStringLiteral("%1%2_%3_%4.rtf").arg(folder, stem).arg(programIndex).arg(n);
        if (!QFile::exists(path))
            return path;
    }
    return {};
}

bool createEmptyDocument(const QString& path, QString* error) {
    QFile out(path);
    // NewOnly: a name taken in the meantime is not overwritten.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (error)
            *error = shownError(out);
        return false;
    }
    const QTextDocument empty;
    const QByteArray bytes = writeRtf(empty);
    if (out.write(bytes) != bytes.size()) {
        if (error)
            *error = shownError(out);
        out.remove();
        return false;
    }
    return true;
}

} // namespace ledsmith
