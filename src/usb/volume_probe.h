// Volume label and file-system type and version of a mounted device. The kernel's mount table says
// only "vfat" for every FAT; the card reads FAT32 alone, so the version has to come from the volume.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace ledsmith {

struct VolumeInfo {
    QString label;
    QString type;    // blkid's names: "vfat", "exfat", "ntfs", "ext4", ...
    QString version; // "FAT32", "FAT16", "FAT12" for vfat; often empty for others
};

struct MountedDevice {
    QString devicePath; // /dev/sdb1
    QString majMin;     // "8:17"
    QString mountPoint;
    QString fsType; // the mount table's type ("vfat", "fuseblk", ...)
};

class VolumeProbe {
public:
    virtual ~VolumeProbe() = default;
    virtual VolumeInfo probe(const MountedDevice& device) const = 0;
};

// libblkid on the device when it can be read (it usually needs the "disk" group), then udev's
// database (world-readable, filled by the same blkid code at plug-in time), then the mount itself:
// the FAT version from the cluster count, the label from /dev/disk/by-label.
class SystemVolumeProbe : public VolumeProbe {
public:
    explicit SystemVolumeProbe(QString udevDataDir = QStringLiteral("/run/udev/data"))
        : m_udevData(std::move(udevDataDir)) {}
    VolumeInfo probe(const MountedDevice& device) const override;

private:
    QString m_udevData;
};

// libblkid's superblock probe of a device or image file; false when it cannot be opened or identified.
bool probeWithBlkid(const QString& devicePath, VolumeInfo& info);
// The fields of a udev database record ("E:ID_FS_TYPE=vfat" lines); false when it names no file system.
bool parseUdevRecord(const QByteArray& record, VolumeInfo& info);
// FAT type by the count of data clusters, the rule FAT drivers use.
QString fatVersionFromClusters(uint64_t clusters);

} // namespace ledsmith
