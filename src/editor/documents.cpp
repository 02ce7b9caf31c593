/*
 * Names, creates and copies the editor's own RTF documents, and walks the file names held in
 * windows. Names follow a stem_program_number.rtf pattern: newDocumentPath finds the first free
 * number, createEmptyDocument writes it without overwriting, and copyEditorDocuments combines both
 * to copy documents all or none. The visitFileNames overloads descend from the root through
 * programs to image-text and subtitle windows, giving a callback each file name to read or rewrite
 * in place.
 */
#include "editor/documents.h"

#include "model/records.h"
#include "model/shown_text.h"
#include "render/rtf_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextDocument>

namespace ledsmith {

QString newDocumentPath(const QString& docDir, DocumentKind kind, int programIndex) {
    if (!QDir().mkpath(docDir))
        return {};
    const QString folder = QDir(docDir).absolutePath() + QLatin1Char('/');
    const QString stem = kind == DocumentKind::Subtitle ? QStringLiteral("字幕") : QStringLiteral("文本");
    // The first missing name wins: with _0 and _1 present, _2 is returned; when all 201 names are
    // taken, the result is empty.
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
        // A short write removes the partial file, so no broken document is left under the name.
        out.remove();
        return false;
    }
    return true;
}

namespace {
const QRegularExpression& editorDocumentName() {
    static const QRegularExpression re(QStringLiteral("^(字幕|文本)_(\\d+)_\\d+\\.rtf$"));
    return re;
}
} // namespace

bool isEditorDocument(const QString& path) {
    return editorDocumentName().match(QFileInfo(path).fileName()).hasMatch();
}

bool copyEditorDocuments(const QStringList& paths, const QString& docDir, QHash<QString, QString>& copies,
                         QString* error) {
    QHash<QString, QString> made;
    auto fail = [&](const QString& why) {
        // Every copy made so far is deleted, so a failure leaves no new files behind and leaves
        // copies untouched.
        for (const QString& copy : std::as_const(made))
            QFile::remove(copy);
        if (error)
            *error = why;
        return false;
    };
    for (const QString& path : paths) {
        // Repeated paths, names outside the editor pattern and non-files are skipped, so each
        // editor document is copied once.
        if (made.contains(path) || !isEditorDocument(path) || !QFileInfo(path).isFile())
            continue;
        const QRegularExpressionMatch m = editorDocumentName().match(QFileInfo(path).fileName());
        const DocumentKind kind =
            m.captured(1) == QStringLiteral("字幕") ? DocumentKind::Subtitle : DocumentKind::ImageText;
        // The copy keeps the kind and program number of the source name but takes the first free
        // number in docDir.
        const QString copy = newDocumentPath(docDir, kind, m.captured(2).toInt());
        if (copy.isEmpty())
            return fail(QCoreApplication::translate("Documents", "%1 中已没有可用的文档名").arg(docDir));
        if (!QFile::copy(path, copy))
            return fail(QCoreApplication::translate("Documents", "无法将 %1 复制为 %2").arg(path, copy));
        made.insert(path, copy);
    }
    copies = made;
    return true;
}

void visitFileNames(panel_struct& window, const FileNameVisitor& visit) {
    if (window.panel_type != PanelImageText && window.panel_type != PanelSubtitle)
        return;
    for (int i = 0; i < window.file_count; ++i)
        if (file_struct* f = window.fileAt(i))
            visit(f->file_name);
}

void visitFileNames(program_struct& program, const FileNameVisitor& visit) {
    for (int i = 0; i < program.window_count; ++i)
        if (panel_struct* w = program.windowAt(i))
            visitFileNames(*w, visit);
}

void visitFileNames(screen_list_struct& root, const FileNameVisitor& visit) {
    play_list_struct* pl = root.playList();
    for (int i = 0; pl && i < pl->program_count; ++i)
        if (program_struct* p = pl->programAt(i))
            visitFileNames(*p, visit);
}

} // namespace ledsmith
