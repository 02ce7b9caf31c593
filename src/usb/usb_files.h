// The file operations of the USB export. Every file is written whole into a temporary name beside
// its target, synced to the stick and then renamed over the target: a stick that fills up or is
// pulled mid-copy never leaves a short file under a name the card reads.
#pragma once

#include <QByteArray>
#include <QString>

class QFile;

namespace ledsmith {

class UsbFiles {
public:
    virtual ~UsbFiles() = default;

    bool makeFolder(const QString& path, QString* error) const;
    bool writeFile(const QString& target, const QByteArray& bytes, QString* error) const;
    // `sourceMissing` tells a source that cannot be read from a target that cannot be written.
    bool copyFile(const QString& source, const QString& target, QString* error, bool* sourceMissing) const;
    bool removeFile(const QString& path) const;

    static QString temporaryName(const QString& target) { return target + QStringLiteral(".part"); }

protected:
    // One write to the stick; the seam where tests fill the drive up.
    virtual bool writeChunk(QFile& file, const char* data, qint64 size, QString* error) const;

private:
    class Target;
};

} // namespace ledsmith
