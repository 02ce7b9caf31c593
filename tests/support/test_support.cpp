/*
 * Small file and folder helpers for tests: where the data and source folders are, whole-file reads
 * and writes, byte strings written as numbers, tree copies and the set of colours in an image.
 */
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace ledsmith::test {

QString dataDir() {
    QString d = qEnvironmentVariable("LEDSMITH_DATA");
    // Without the variable, the folder is taken relative to the executable, which needs a
    // QCoreApplication to exist.
    return d.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../bin") : d;
}

QString sourceDir() {
    return qEnvironmentVariable("LEDSMITH_SOURCE");
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    // A missing or unreadable file reads as empty, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    const QDir src(from);
    // QFile::copy does not overwrite, so files already at the target are kept and copying the same
    // tree twice is harmless.
    for (const QString& f : src.entryList(QDir::Files))
        QFile::copy(src.filePath(f), to + QLatin1Char('/') + f);
    for (const QString& d : src.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        copyTree(src.filePath(d), to + QLatin1Char('/') + d);
}

bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // True only when every byte was written.
    return f.write(bytes) == bytes.size();
}

QSet<QRgb> coloursOf(const QImage& img) {
    QSet<QRgb> set;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            set.insert(img.pixel(x, y));
    return set;
}

} // namespace ledsmith::test
