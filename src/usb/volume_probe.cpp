#include "usb/volume_probe.h"

#include "model/text.h"

#include <QFile>
#include <QStorageInfo>

#include <blkid.h>
#include <sys/statvfs.h>

namespace ledsmith {

namespace {

bool isFatType(const QString& t) {
    return t == QLatin1String("vfat") || t == QLatin1String("msdos") || t == QLatin1String("fat");
}

// udev writes unsafe label bytes as \xHH.
QByteArray unescapeUdev(const QByteArray& s) {
    QByteArray out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x') {
            bool ok = false;
            const int v = s.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out.append(char(v));
                i += 3;
                continue;
            }
        }
        out.append(s[i]);
    }
    return out;
}

} // namespace

QString fatVersionFromClusters(uint64_t clusters) {
    if (clusters < 4085)
        return QStringLiteral("FAT12");
    if (clusters < 65525)
        return QStringLiteral("FAT16");
    return QStringLiteral("FAT32");
}

bool probeWithBlkid(const QString& devicePath, VolumeInfo& info) {
    blkid_probe pr = blkid_new_probe_from_filename(QFile::encodeName(devicePath).constData());
    if (!pr)
        return false;
    blkid_probe_enable_superblocks(pr, 1);
    blkid_probe_set_superblocks_flags(pr, BLKID_SUBLKS_LABEL | BLKID_SUBLKS_TYPE | BLKID_SUBLKS_VERSION);
    const bool found = blkid_do_safeprobe(pr) == 0;
    if (found) {
        auto value = [pr](const char* name) {
            const char* v = nullptr;
            size_t len = 0;
            if (blkid_probe_lookup_value(pr, name, &v, &len) != 0 || !v)
                return QByteArray();
            return QByteArray(v); // NUL-terminated; len counts the terminator
        };
        info.type = QString::fromLatin1(value("TYPE"));
        info.version = QString::fromLatin1(value("VERSION"));
        info.label = decodeUtf8OrGbk(value("LABEL"));
    }
    blkid_free_probe(pr);
    return found && !info.type.isEmpty();
}

bool parseUdevRecord(const QByteArray& record, VolumeInfo& info) {
    QByteArray label, labelEnc;
    VolumeInfo found;
    for (const QByteArray& raw : record.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (!line.startsWith("E:"))
            continue;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = line.mid(2, eq - 2);
        const QByteArray value = line.mid(eq + 1);
        if (key == "ID_FS_TYPE")
            found.type = QString::fromLatin1(value);
        else if (key == "ID_FS_VERSION")
            found.version = QString::fromLatin1(value);
        else if (key == "ID_FS_LABEL_ENC")
            labelEnc = value;
        else if (key == "ID_FS_LABEL")
            label = value;
    }
    if (found.type.isEmpty())
        return false;
    // ID_FS_LABEL has blanks replaced by '_'; the encoded form keeps the label as it is.
    found.label = decodeUtf8OrGbk(labelEnc.isEmpty() ? label : unescapeUdev(labelEnc));
    info = found;
    return true;
}

VolumeInfo SystemVolumeProbe::probe(const MountedDevice& device) const {
    VolumeInfo info;
    if (!device.devicePath.isEmpty() && probeWithBlkid(device.devicePath, info))
        return info;
    if (!device.majMin.isEmpty()) {
        QFile f(m_udevData + QStringLiteral("/b") + device.majMin);
        if (f.open(QIODevice::ReadOnly) && parseUdevRecord(f.readAll(), info))
            return info;
    }
    info = {};
    info.type = device.fsType;
    if (isFatType(device.fsType)) {
        // The vfat driver reports the data clusters as the block count.
        struct statvfs st {};
        if (statvfs(QFile::encodeName(device.mountPoint).constData(), &st) == 0 && st.f_blocks > 0)
            info.version = fatVersionFromClusters(st.f_blocks);
    }
    info.label = QStorageInfo(device.mountPoint).name();
    return info;
}

} // namespace ledsmith
