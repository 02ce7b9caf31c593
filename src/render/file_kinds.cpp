/*
 * Classifies content files by the extension after the last dot of the file name, comparing without
 * regard to case.
 */
#include "render/file_kinds.h"

namespace ledsmith {

namespace {

// The position of the dot that starts the file name's extension, or -1.
qsizetype extensionDot(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot before the last '/' belongs to a folder, so "a.b/c" has no extension; only '/' counts
    // as a separator.
    return dot > path.lastIndexOf(QLatin1Char('/')) ? dot : -1;
}

} // namespace

QString fileExtension(const QString& path) {
    const qsizetype dot = extensionDot(path);
    return dot < 0 ? QString() : path.mid(dot + 1).toLower();
}

bool hasExtension(const QString& path, QLatin1String ext) {
    const qsizetype dot = extensionDot(path);
    return dot >= 0 && QStringView(path).mid(dot + 1).compare(ext, Qt::CaseInsensitive) == 0;
}

ContentFileKind contentFileKind(const QString& path) {
    if (extensionDot(path) < 0)
        return ContentFileKind::None;
    if (hasExtension(path, QLatin1String("rtf")) || hasExtension(path, QLatin1String("txt")))
        return ContentFileKind::Document;
    // Any other extension, including the empty one of "name.", counts as a picture.
    return ContentFileKind::Picture;
}

} // namespace ledsmith
