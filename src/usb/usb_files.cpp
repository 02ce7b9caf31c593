/*
 * Writes files to the stick through Target, which writes a temporary file beside the target, syncs
 * it and renames it into place. If commit() never succeeds, Target's destructor closes and deletes
 * the temporary file. writeFile() and copyFile() both run open, write and commit, stop at the
 * first failure and fill the error text. Every byte written passes through the virtual
 * writeChunk().
 */
#include "usb/usb_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace ledsmith {

namespace {
QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}
} // namespace

// A temporary file that becomes the target only when every byte reached the stick.
class UsbFiles::Target {
public:
    Target(const UsbFiles& files, const QString& target)
        : m_files(files), m_target(target), m_temp(temporaryName(target)) {}
    ~Target() {
        if (!m_done) {
            m_temp.close();
            m_temp.remove();
        }
    }

    bool open(QString* error) {
        // Unbuffered, so a full stick fails the write that hits it and not a later flush.
        if (m_temp.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            return true;
        if (error)
            *error = m_temp.errorString();
        return false;
    }
    bool write(const char* data, qint64 size, QString* error) {
        // An empty write succeeds without touching the file, so writeFile() with an empty array
        // still commits an empty target.
        return size <= 0 || m_files.writeChunk(m_temp, data, size, error);
    }
    bool commit(QString* error) {
        // The sync comes before close and rename, so the bytes are on the device before the target
        // name shows them.
        if (::fsync(m_temp.handle()) != 0) {
            if (error)
                *error = systemError();
            return false;
        }
        // Errors raised while closing are checked separately, after the sync.
        m_temp.close();
        if (m_temp.error() != QFileDevice::NoError) {
            if (error)
                *error = m_temp.errorString();
            return false;
        }
        // rename() replaces an existing target in one step; QFile::rename refuses to.
        if (std::rename(QFile::encodeName(m_temp.fileName()).constData(), QFile::encodeName(m_target).constData()) !=
            0) {
            if (error)
                *error = systemError();
            return false;
        }
        // Only a completed rename stops the destructor from deleting the temporary file.
        m_done = true;
        return true;
    }

private:
    const UsbFiles& m_files;
    QString m_target;
    QFile m_temp;
    bool m_done = false;
};

bool UsbFiles::writeChunk(QFile& file, const char* data, qint64 size, QString* error) const {
    if (file.write(data, size) == size)
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

bool UsbFiles::makeFolder(const QString& path, QString* error) const {
    // mkpath() also succeeds on an existing folder. If it fails while the path exists, the path is
    // something other than a folder; otherwise the system error text is given.
    if (QDir().mkpath(path))
        return true;
    if (error)
        *error = QFileInfo::exists(path) ? QStringLiteral("not a folder") : systemError();
    return false;
}

bool UsbFiles::writeFile(const QString& target, const QByteArray& bytes, QString* error) const {
    Target t(*this, target);
    return t.open(error) && t.write(bytes.constData(), bytes.size(), error) && t.commit(error);
}

bool UsbFiles::copyFile(const QString& source, const QString& target, QString* error, bool* sourceMissing) const {
    if (sourceMissing)
        *sourceMissing = false;
    QFile in(source);
    // A source that is not a regular file or cannot be opened is reported as missing before the
    // target is created.
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly)) {
        if (sourceMissing)
            *sourceMissing = true;
        if (error)
            *error = in.errorString();
        return false;
    }
    Target t(*this, target);
    if (!t.open(error))
        return false;
    // Copies in 64 KiB chunks. A read error marks the source missing, and a read of 0 bytes ends
    // the loop.
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(chunk.data(), chunk.size());
        if (n < 0) {
            if (sourceMissing)
                *sourceMissing = true;
            if (error)
                *error = in.errorString();
            return false;
        }
        if (n == 0)
            break;
        if (!t.write(chunk.constData(), n, error))
            return false;
    }
    return t.commit(error);
}

bool UsbFiles::removeFile(const QString& path) const {
    // A file that does not exist counts as removed.
    return !QFileInfo::exists(path) || QFile::remove(path);
}

} // namespace ledsmith
