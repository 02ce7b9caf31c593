/*
 * Finds mounted removable drives by joining the kernel's mountinfo table with the block devices
 * under sysfs, matched by their major:minor numbers. parseMountInfo() turns the table into
 * entries, and blockDevices() lists disks and partitions with a removable flag. list() keeps the
 * first whole-file-system mount of each removable device, asks the volume probe for label and
 * type, and sorts the result by mount point. folderDrive() does the same lookup for a single
 * folder through stat(). isPresent() rereads the table to check one drive. Every path comes from
 * DriveTable::Paths.
 */
#include "usb/removable_drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace ledsmith {

namespace {

// mountinfo writes blank, tab, newline and backslash as \ooo.
QString unescapeOctal(const QByteArray& s) {
    // Each backslash followed by three octal digits becomes one byte; for example, \040 becomes a
    // blank. A backslash with too few characters after it, or with non-octal digits, is kept as it
    // stands. The bytes are decoded with the file-name encoding only after all escapes are
    // resolved, so escaped multi-byte names survive.
    QByteArray out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size()) {
            bool ok = false;
            const int v = s.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(v));
                i += 3;
                continue;
            }
        }
        out.append(s[i]);
    }
    return QFile::decodeName(out);
}

QByteArray readSmall(const QString& path) {
    // Reads at most 4096 bytes and trims surrounding whitespace, so a sysfs value such as "1\n"
    // compares equal to "1". An unreadable file gives an empty array.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(4096).trimmed();
}

bool isFatType(const QString& t) {
    return t == QLatin1String("vfat") || t == QLatin1String("msdos") || t == QLatin1String("fat");
}

} // namespace

QString RemovableDrive::line() const {
    return QStringLiteral("%1(%2) - %3").arg(root, label, fileSystem);
}

std::vector<MountEntry> parseMountInfo(const QByteArray& text) {
    std::vector<MountEntry> out;
    for (const QByteArray& line : text.split('\n')) {
        // simplified() collapses runs of blanks, so each column becomes one field. An empty line
        // gives a single empty field, finds no separator and is skipped.
        const QList<QByteArray> f = line.simplified().split(' ');
        // id parent maj:min root mount-point options [optional...] - type source super-options
        const qsizetype sep = f.indexOf("-", 6);
        if (sep < 0 || sep + 1 >= f.size())
            continue;
        MountEntry e;
        e.majMin = QString::fromLatin1(f[2]);
        e.root = unescapeOctal(f[3]);
        e.mountPoint = unescapeOctal(f[4]);
        e.fsType = QString::fromLatin1(f[sep + 1]);
        if (sep + 2 < f.size())
            e.source = unescapeOctal(f[sep + 2]);
        // A third field without a colon is not a device number, so the entry is dropped.
        if (!e.majMin.contains(QLatin1Char(':')))
            continue;
        out.push_back(e);
    }
    return out;
}

QString fileSystemDisplayName(const QString& type, const QString& version) {
    // A FAT type shows its version only when that version is FAT32, FAT16 or FAT12. For example,
    // vfat with FAT32 gives "FAT32", but vfat with an empty version gives "FAT". Types other than
    // FAT, exFAT and NTFS pass through unchanged.
    if (isFatType(type)) {
        if (version == QLatin1String("FAT32") || version == QLatin1String("FAT16") || version == QLatin1String("FAT12"))
            return version;
        return QStringLiteral("FAT");
    }
    if (type == QLatin1String("exfat"))
        return QStringLiteral("exFAT");
    if (type == QLatin1String("ntfs") || type == QLatin1String("ntfs3"))
        return QStringLiteral("NTFS");
    return type;
}

DriveTable::DriveTable(Paths paths, const VolumeProbe* probe)
    : m_paths(std::move(paths)), m_systemProbe(m_paths.udevData), m_probe(probe ? probe : &m_systemProbe) {}

std::vector<std::pair<QString, DriveTable::BlockDevice>> DriveTable::blockDevices() const {
    std::vector<std::pair<QString, BlockDevice>> out;
    const QDir sys(m_paths.sysBlock);
    // Each entry under the block folder is a disk. Its partitions are subfolders that contain a
    // "partition" file, and they take the disk's removable flag.
    for (const QString& disk : sys.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString diskDir = sys.filePath(disk);
        // A stick may say it is not removable; being on the USB bus is enough.
        const bool removable = readSmall(diskDir + QStringLiteral("/removable")) == "1" ||
                               QFileInfo(diskDir).canonicalFilePath().contains(QLatin1String("/usb"));
        // The dev file holds the "major:minor" string that mount entries are matched against. A
        // disk without one is left out, but its partitions are still scanned.
        const QByteArray dev = readSmall(diskDir + QStringLiteral("/dev"));
        if (!dev.isEmpty())
            out.push_back({QString::fromLatin1(dev), {disk, removable}});
        const QDir d(diskDir);
        for (const QString& part : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name)) {
            const QString partDir = d.filePath(part);
            if (!QFileInfo::exists(partDir + QStringLiteral("/partition")))
                continue;
            const QByteArray pdev = readSmall(partDir + QStringLiteral("/dev"));
            if (!pdev.isEmpty())
                out.push_back({QString::fromLatin1(pdev), {part, removable}});
        }
    }
    return out;
}

std::vector<RemovableDrive> DriveTable::list() const {
    QFile f(m_paths.mountInfo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const std::vector<MountEntry> mounts = parseMountInfo(f.readAll());
    const auto devices = blockDevices();
    std::vector<RemovableDrive> out;
    QSet<QString> seen;
    for (const MountEntry& m : mounts) {
        // Only mounts of a whole file system count, and only the first one per device. A bind
        // mount of a subfolder or a second mount point of the same stick is therefore not listed
        // again.
        if (m.root != QLatin1String("/") || seen.contains(m.majMin))
            continue;
        const auto it =
            std::find_if(devices.begin(), devices.end(), [&](const auto& d) { return d.first == m.majMin; });
        if (it == devices.end() || !it->second.removable)
            continue;
        seen.insert(m.majMin);
        MountedDevice md{m_paths.devDir + QLatin1Char('/') + it->second.name, m.majMin, m.mountPoint, m.fsType};
        const VolumeInfo info = m_probe->probe(md);
        RemovableDrive d;
        d.root = m.mountPoint;
        d.label = info.label;
        // The probe's type wins; the mount's type is used only when the probe reports none.
        d.fileSystem = fileSystemDisplayName(info.type.isEmpty() ? m.fsType : info.type, info.version);
        d.device = md.devicePath;
        d.majMin = m.majMin;
        out.push_back(d);
    }
    // stable_sort keeps mountinfo order among equal roots.
    std::stable_sort(out.begin(), out.end(),
                     [](const RemovableDrive& a, const RemovableDrive& b) { return a.root < b.root; });
    return out;
}

RemovableDrive DriveTable::folderDrive(const QString& dir) const {
    RemovableDrive d;
    d.root = dir;
    // stat() gives the device number of the file system that holds dir. If stat, the table or the
    // match below fails, the drive carries only its root.
    struct stat st {};
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0)
        return d;
    const QString majMin = QStringLiteral("%1:%2").arg(major(st.st_dev)).arg(minor(st.st_dev));
    QFile f(m_paths.mountInfo);
    if (!f.open(QIODevice::ReadOnly))
        return d;
    const QString path = QFileInfo(dir).canonicalFilePath();
    const MountEntry* best = nullptr;
    const std::vector<MountEntry> mounts = parseMountInfo(f.readAll());
    for (const MountEntry& m : mounts) {
        if (m.majMin != majMin)
            continue;
        // A root mount holds every path. Otherwise the slash in the prefix test keeps /media/usb
        // from claiming /media/usb2. The longest matching mount point wins.
        const bool holds = path == m.mountPoint || m.mountPoint == QLatin1String("/") ||
                           path.startsWith(m.mountPoint + QLatin1Char('/'));
        if (holds && (!best || m.mountPoint.size() > best->mountPoint.size()))
            best = &m;
    }
    if (!best)
        return d;
    QString device;
    // If no block device has this number, the device path stays empty, and the probe is still
    // called with it.
    for (const auto& b : blockDevices())
        if (b.first == majMin)
            device = m_paths.devDir + QLatin1Char('/') + b.second.name;
    const VolumeInfo info = m_probe->probe({device, majMin, best->mountPoint, best->fsType});
    d.label = info.label;
    d.fileSystem = fileSystemDisplayName(info.type.isEmpty() ? best->fsType : info.type, info.version);
    d.device = device;
    return d;
}

bool DriveTable::isPresent(const RemovableDrive& drive) const {
    // A folder drive with no device number counts as present while its root is a directory. A real
    // drive must also still have a mount of the same device at the same root. An unreadable table
    // means the drive is absent.
    if (drive.root.isEmpty() || !QFileInfo(drive.root).isDir())
        return false;
    if (drive.majMin.isEmpty())
        return true;
    QFile f(m_paths.mountInfo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    for (const MountEntry& m : parseMountInfo(f.readAll()))
        if (m.majMin == drive.majMin && m.mountPoint == drive.root)
            return true;
    return false;
}

} // namespace ledsmith
