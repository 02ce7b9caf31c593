// Removable drives: the mounted file systems of removable or USB-attached block devices, read from
// the kernel's mount table and sysfs. Every path is injectable so tests run on a fake table and tree.
#pragma once

#include "usb/volume_probe.h"

#include <QString>

#include <vector>

namespace ledsmith {

struct RemovableDrive {
    QString root;       // the mount point; the "led" folder goes below it
    QString label;      // volume label, may be empty
    QString fileSystem; // display name: "FAT32", "FAT16", "FAT12", "FAT", "exFAT", "NTFS", "ext4", ...
    QString device;     // /dev/sdb1; empty for a plain folder given on the command line
    QString majMin;     // "8:17"; empty for a plain folder

    // "%s(%s) - %s": root, label, file-system name.
    QString line() const;
    bool isFat32() const { return fileSystem == QLatin1String("FAT32"); }
};

// One line of a mountinfo table.
struct MountEntry {
    QString majMin;
    QString root;       // the mounted subtree of the file system ("/" for a whole file system)
    QString mountPoint; // octal escapes (\040) resolved
    QString fsType;
    QString source;
};

// Lines that cannot be parsed are skipped.
std::vector<MountEntry> parseMountInfo(const QByteArray& text);

// The name shown for a file system from its type and version as blkid reports them.
QString fileSystemDisplayName(const QString& type, const QString& version);

class DriveTable {
public:
    struct Paths {
        QString mountInfo = QStringLiteral("/proc/self/mountinfo");
        QString sysBlock = QStringLiteral("/sys/block");
        QString devDir = QStringLiteral("/dev");
        QString udevData = QStringLiteral("/run/udev/data");
    };

    DriveTable() : DriveTable(Paths{}) {}
    explicit DriveTable(Paths paths, const VolumeProbe* probe = nullptr);

    // Each removable device once (its first whole mount), ordered by mount point.
    std::vector<RemovableDrive> list() const;
    // The drive is still mounted at the same root from the same device.
    bool isPresent(const RemovableDrive& drive) const;
    // Any folder taken as a drive's root (the command line's --target): label and file system of the
    // mount that holds it. Its presence is the folder's existence.
    RemovableDrive folderDrive(const QString& dir) const;

    const Paths& paths() const { return m_paths; }

private:
    struct BlockDevice {
        QString name; // sdb1
        bool removable = false;
    };
    // Block devices by "major:minor", partitions inheriting their disk's removability.
    std::vector<std::pair<QString, BlockDevice>> blockDevices() const;

    Paths m_paths;
    SystemVolumeProbe m_systemProbe;
    const VolumeProbe* m_probe;
};

} // namespace ledsmith
