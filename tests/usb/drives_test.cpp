/*
 * Checks drive discovery against string inputs and a fake system tree. parseMountInfo, the
 * file-system naming helpers and parseUdevRecord are fed text directly. The FakeSystem fixture
 * builds a small mountinfo file plus sys/block, dev and udev folders under one temp folder and
 * passes their paths to DriveTable. The tests then call list, isPresent and folderDrive on that
 * tree, rewriting the mount table between calls to stand for unplugging or remounting. The last
 * test writes a FAT32 image file and reads it back with probeWithBlkid.
 */
#include "test_support.h"
#include "usb/removable_drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace ledsmith;

namespace {

TEST(MountInfo, ParsesFieldsEscapesAndOptionalTags) {
    // Six lines: two well-formed mounts, the second with two optional tags before the "-"
    // separator; a garbage line; a mount of the subfolder /sub; a line whose major:minor field is
    // "nonsense"; and a line with nothing after the separator.
    const QByteArray text = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                            "90 22 8:17 / /media/u/MY\\040DISK rw,nosuid shared:40 master:2 - vfat /dev/sdb1 rw\n"
                            "garbage line\n"
                            "91 22 8:17 /sub /srv/x rw - vfat /dev/sdb1 rw\n"
                            "92 22 nonsense / /mnt rw - tmpfs tmpfs rw\n"
                            "93 22 0:50 / /a\\134b rw -\n";
    const auto m = parseMountInfo(text);
    // Only three entries are expected. The garbage line, the "nonsense" line and the line cut off
    // after "-" are dropped. The line carrying both shared:40 and master:2 still parses.
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].mountPoint, QStringLiteral("/"));
    EXPECT_EQ(m[1].majMin, QStringLiteral("8:17"));
    // The mountinfo octal escape \040 has to come back as a space in the mount point.
    EXPECT_EQ(m[1].mountPoint, QStringLiteral("/media/u/MY DISK"));
    EXPECT_EQ(m[1].fsType, QStringLiteral("vfat"));
    EXPECT_EQ(m[1].source, QStringLiteral("/dev/sdb1"));
    // m[2] is the line with mount id 91. Its root field /sub is kept apart from its mount point,
    // and the fake system tests below rely on this to tell subfolder mounts from whole-volume
    // mounts.
    EXPECT_EQ(m[2].root, QStringLiteral("/sub"));
}

TEST(FileSystemName, FatVersionsExfatNtfsAndOthers) {
    struct Case {
        const char* type;
        const char* version;
        const char* shown;
    };
    // vfat and msdos show their FAT version, or plain "FAT" when the version is empty. exfat
    // ignores its version. ntfs and ntfs3 both show as NTFS, and any other type, such as ext4,
    // passes through unchanged.
    const Case cases[] = {
        {"vfat", "FAT32", "FAT32"}, {"vfat", "FAT16", "FAT16"},  {"vfat", "FAT12", "FAT12"},
        {"vfat", "", "FAT"},        {"msdos", "FAT32", "FAT32"}, {"exfat", "1.0", "exFAT"},
        {"ntfs", "", "NTFS"},       {"ntfs3", "", "NTFS"},       {"ext4", "1.0", "ext4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileSystemDisplayName(QString::fromLatin1(c.type), QString::fromLatin1(c.version)),
                  QString::fromLatin1(c.shown))
            << c.type << " " << c.version;
}

TEST(FileSystemName, FatTypeFromClusterCountAtItsBoundaries) {
    // The four asserts pin both boundaries: 4084 clusters is still FAT12, 4085 starts FAT16, 65524
    // is still FAT16, and 65525 starts FAT32.
    EXPECT_EQ(fatVersionFromClusters(4084), QStringLiteral("FAT12"));
    EXPECT_EQ(fatVersionFromClusters(4085), QStringLiteral("FAT16"));
    EXPECT_EQ(fatVersionFromClusters(65524), QStringLiteral("FAT16"));
    EXPECT_EQ(fatVersionFromClusters(65525), QStringLiteral("FAT32"));
}

TEST(UdevRecord, EncodedLabelKeepsBlanksAndGbkBytes) {
    VolumeInfo info;
    ASSERT_TRUE(parseUdevRecord("S:disk/by-label/MY_DISK\nE:ID_FS_LABEL=MY_DISK\nE:ID_FS_LABEL_ENC=MY\\x20DISK\n"
                                "E:ID_FS_TYPE=vfat\nE:ID_FS_VERSION=FAT32\n",
                                info));
    // The label comes from ID_FS_LABEL_ENC with \x20 turned back into a space, not from
    // ID_FS_LABEL, which has an underscore in its place.
    EXPECT_EQ(info.label, QStringLiteral("MY DISK"));
    EXPECT_EQ(info.type, QStringLiteral("vfat"));
    EXPECT_EQ(info.version, QStringLiteral("FAT32"));

    // A FAT label is written in the OEM code page: "优盘" in GBK.
    ASSERT_TRUE(parseUdevRecord("E:ID_FS_LABEL_ENC=\\xd3\\xc5\\xc5\\xcc\nE:ID_FS_TYPE=vfat\n", info));
    EXPECT_EQ(info.label, QStringLiteral("优盘"));

    // A record without ID_FS_TYPE counts as no file system and returns false.
    EXPECT_FALSE(parseUdevRecord("E:ID_PART_TABLE_TYPE=dos\n", info));
}

// A fake /proc/self/mountinfo, /sys/block, /dev and /run/udev/data under one temp folder.
class FakeSystem : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    DriveTable::Paths paths;

    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        paths.mountInfo = tmp.filePath(QStringLiteral("mountinfo"));
        paths.sysBlock = tmp.filePath(QStringLiteral("sys/block"));
        paths.devDir = tmp.filePath(QStringLiteral("dev")); // no device nodes: blkid cannot open them
        paths.udevData = tmp.filePath(QStringLiteral("udev"));
        QDir().mkpath(paths.sysBlock);
        QDir().mkpath(paths.udevData);
        QDir().mkpath(tmp.filePath(QStringLiteral("media")));

        // sda: the fixed system disk. sdb: a removable stick with a FAT32 partition.
        disk(paths.sysBlock + QStringLiteral("/sda"), "8:0", "0");
        part(QStringLiteral("sda"), QStringLiteral("sda1"), "8:1");
        disk(paths.sysBlock + QStringLiteral("/sdb"), "8:16", "1");
        part(QStringLiteral("sdb"), QStringLiteral("sdb1"), "8:17");
        // sdc: a USB disk that says it is not removable, formatted without a partition table.
        const QString usbDir = tmp.filePath(QStringLiteral("sys/devices/pci0000:00/usb2/2-1/block/sdc"));
        // sdc's real folder lies on a usb2 device path and says removable=0. It is still listed
        // below, so being under a USB path is enough on its own.
        disk(usbDir, "8:32", "0");
        // As in a real /sys/block, the entry is a symlink into the devices tree.
        QFile::link(usbDir, paths.sysBlock + QStringLiteral("/sdc"));
        // sdd: removable, FAT16.
        disk(paths.sysBlock + QStringLiteral("/sdd"), "8:48", "1");
        part(QStringLiteral("sdd"), QStringLiteral("sdd1"), "8:49");

        // Udev records are keyed by the partition's major:minor, or by the whole disk's for sdc,
        // which has no partition table.
        udev("8:17", "E:ID_FS_TYPE=vfat\nE:ID_FS_VERSION=FAT32\nE:ID_FS_LABEL_ENC=MY\\x20DISK\n");
        udev("8:32", "E:ID_FS_TYPE=exfat\nE:ID_FS_VERSION=1.0\nE:ID_FS_LABEL_ENC=STICK\n");
        udev("8:49", "E:ID_FS_TYPE=vfat\nE:ID_FS_VERSION=FAT16\nE:ID_FS_LABEL_ENC=OLD\n");
        udev("8:1", "E:ID_FS_TYPE=ext4\n");
    }

    void disk(const QString& dir, const char* dev, const char* removable) {
        QDir().mkpath(dir);
        test::writeAll(dir + QStringLiteral("/dev"), QByteArray(dev) + "\n");
        test::writeAll(dir + QStringLiteral("/removable"), QByteArray(removable) + "\n");
    }
    void part(const QString& diskName, const QString& name, const char* dev) {
        const QString dir = paths.sysBlock + QLatin1Char('/') + diskName + QLatin1Char('/') + name;
        QDir().mkpath(dir);
        test::writeAll(dir + QStringLiteral("/dev"), QByteArray(dev) + "\n");
        test::writeAll(dir + QStringLiteral("/partition"), "1\n");
    }
    void udev(const char* majMin, const QByteArray& record) {
        // Udev data files are named "b" followed by major:minor, for example b8:17.
        test::writeAll(paths.udevData + QStringLiteral("/b") + QLatin1String(majMin), record);
    }
    // Returns the path as encoded bytes so it can be joined straight into mountinfo text.
    QByteArray mediaPath(const char* name) { return QFile::encodeName(tmp.filePath(QStringLiteral("media/"))) + name; }
    // Mount lines for a media folder; the folder itself is created so the drive looks present.
    QByteArray mount(int id, const char* majMin, const char* root, const char* dir, const char* type) {
        // The mount line keeps the \040 escape, but the folder on disk needs the real space, or
        // the drive would count as absent.
        QDir().mkpath(QFile::decodeName(mediaPath(dir)).replace(QStringLiteral("\\040"), QStringLiteral(" ")));
        return QByteArray::number(id) + " 22 " + majMin + " " + root + " " + mediaPath(dir) + " rw,nosuid shared:9 - " +
               type + " /dev/x rw\n";
    }
    // Besides sda1 at /, the table mounts sdd1 at OLD, sdb1 at MY DISK and again at "again", sdc
    // at STICK, a /sub bind of sdb1, and a loop device that has no sys/block entry.
    QByteArray standardTable() {
        return "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n" + mount(40, "8:49", "/", "OLD", "vfat") +
               mount(41, "8:17", "/", "MY\\040DISK", "vfat") + mount(42, "8:17", "/", "again", "vfat") +
               mount(43, "8:32", "/", "STICK", "exfat") + mount(44, "8:17", "/sub", "bound", "vfat") +
               mount(45, "7:0", "/", "loop", "squashfs");
    }
    QString media(const char* name) const { return tmp.filePath(QStringLiteral("media/")) + QString::fromUtf8(name); }
};

TEST_F(FakeSystem, ListsRemovableAndUsbMountsOnceInMountPointOrder) {
    ASSERT_TRUE(test::writeAll(paths.mountInfo, standardTable()));
    const auto drives = DriveTable(paths).list();
    QStringList lines;
    for (const RemovableDrive& d : drives)
        lines << d.line();
    // Each drive appears once, in mount-point order rather than mount-id order. OLD has id 40 but
    // sorts after MY DISK. The second mount of 8:17, the /sub bind, the fixed sda and the loop
    // device add nothing.
    EXPECT_EQ(lines, (QStringList{media("MY DISK") + QStringLiteral("(MY DISK) - FAT32"),
                                  media("OLD") + QStringLiteral("(OLD) - FAT16"),
                                  media("STICK") + QStringLiteral("(STICK) - exFAT")}));
    ASSERT_EQ(drives.size(), 3u);
    EXPECT_TRUE(drives[0].isFat32());
    EXPECT_FALSE(drives[1].isFat32());
    EXPECT_EQ(drives[0].majMin, QStringLiteral("8:17"));
    EXPECT_EQ(drives[0].device, paths.devDir + QStringLiteral("/sdb1"));
    // sdc has no partition, so its device is the whole disk.
    EXPECT_EQ(drives[2].device, paths.devDir + QStringLiteral("/sdc"));
}

TEST_F(FakeSystem, WithoutUdevRecordsTheMountTypeIsShown) {
    // Without udev data, the type is taken from the mount line and still goes through the
    // display-name mapping, so exfat shows as exFAT.
    QDir(paths.udevData).removeRecursively();
    ASSERT_TRUE(test::writeAll(paths.mountInfo, mount(43, "8:32", "/", "STICK", "exfat")));
    const auto drives = DriveTable(paths).list();
    ASSERT_EQ(drives.size(), 1u);
    EXPECT_EQ(drives[0].fileSystem, QStringLiteral("exFAT"));
}

TEST_F(FakeSystem, NoMountTableMeansNoDrives) {
    // The mountinfo file was never written, and an unreadable table gives an empty list.
    EXPECT_TRUE(DriveTable(paths).list().empty());
}

TEST_F(FakeSystem, DriveIsGoneWhenUnmountedRemountedElsewhereOrItsFolderVanished) {
    ASSERT_TRUE(test::writeAll(paths.mountInfo, standardTable()));
    const DriveTable table(paths);
    const auto drives = table.list();
    ASSERT_EQ(drives.size(), 3u);
    const RemovableDrive stick = drives[2];
    EXPECT_TRUE(table.isPresent(stick));

    // Another device now mounted on the same folder is not the chosen drive.
    ASSERT_TRUE(test::writeAll(paths.mountInfo, mount(50, "8:64", "/", "STICK", "vfat")));
    // Presence checks the device as well as the folder: 8:64 now sits on STICK, so the saved 8:32
    // drive is gone.
    EXPECT_FALSE(table.isPresent(stick));

    ASSERT_TRUE(test::writeAll(paths.mountInfo, standardTable()));
    ASSERT_TRUE(QDir(media("STICK")).removeRecursively());
    // With the table back but the folder removed, the drive is again not present.
    EXPECT_FALSE(table.isPresent(stick));

    RemovableDrive folder;
    folder.root = media("OLD");
    // A drive with no majMin is treated as a plain folder and only needs its root to exist.
    EXPECT_TRUE(table.isPresent(folder)); // a plain folder only has to exist
}

TEST_F(FakeSystem, FolderTakesTheFileSystemOfTheMountHoldingIt) {
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(tmp.path()).constData(), &st), 0);
    // Uses the real device numbers of the temp folder, so the lookup's own stat of the folder
    // matches the fake mount line.
    const QByteArray majMin = QByteArray::number(major(st.st_dev)) + ':' + QByteArray::number(minor(st.st_dev));
    // The mount point is written in canonical form, with symlinks resolved, so it matches however
    // the temp path was reached.
    const QByteArray here = QFile::encodeName(QFileInfo(tmp.path()).canonicalFilePath());
    ASSERT_TRUE(test::writeAll(paths.mountInfo, "22 1 " + majMin + " / / rw - ext4 /dev/sda1 rw\n" + "60 22 " + majMin +
                                                    " / " + here + " rw - vfat /dev/sdx rw\n"));
    test::writeAll(paths.udevData + QStringLiteral("/b") + QString::fromLatin1(majMin),
                   "E:ID_FS_TYPE=vfat\nE:ID_FS_VERSION=FAT32\nE:ID_FS_LABEL_ENC=CARD\n");
    const RemovableDrive d = DriveTable(paths).folderDrive(tmp.filePath(QStringLiteral("media")));
    EXPECT_EQ(d.line(), tmp.filePath(QStringLiteral("media")) + QStringLiteral("(CARD) - FAT32"));
    // A folder drive takes its label and file system from the mount that holds it, but keeps no
    // majMin of its own.
    EXPECT_TRUE(d.majMin.isEmpty());
}

// A FAT32 boot sector as a formatter writes it, in a sparse image file.
QByteArray fat32BootSector(const QByteArray& label) {
    // One 512-byte sector, filled with le16 and le32, which write little-endian values at a byte
    // offset.
    QByteArray b(512, '\0');
    auto le16 = [&](int at, int v) {
        b[at] = char(v & 0xFF);
        b[at + 1] = char((v >> 8) & 0xFF);
    };
    auto le32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    b[0] = char(0xEB);
    b[1] = 0x58;
    b[2] = char(0x90);
    b.replace(3, 8, "MSWIN4.1");
    le16(11, 512);
    b[13] = 1;    // sectors per cluster
    le16(14, 32); // reserved sectors
    b[16] = 2;    // FATs
    b[21] = char(0xF8);
    le16(24, 32);
    le16(26, 64);
    // With 32 reserved sectors and two FATs of 547, data starts at sector 1126. That leaves 70000
    // - 1126 = 68874 one-sector clusters, which is at least 65525, so the volume is FAT32 by
    // cluster count.
    le32(32, 70000); // sectors
    le32(36, 547);   // sectors per FAT
    le32(44, 2);     // root cluster
    le16(48, 1);     // FS information sector
    le16(50, 6);     // backup boot sector
    b[64] = char(0x80);
    b[66] = 0x29;
    le32(67, 0x12345678);
    // The boot-sector label is padded with spaces to the fixed 11 bytes.
    b.replace(71, 11, label.leftJustified(11, ' '));
    b.replace(82, 8, "FAT32   ");
    b[510] = 0x55;
    b[511] = char(0xAA);
    return b;
}

TEST(Blkid, TellsFat32FromTheVolumeAndReadsItsLabel) {
    QTemporaryDir tmp;
    const QString image = tmp.filePath(QStringLiteral("sdb1"));
    QFile f(image);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(fat32BootSector("NO NAME")), 512);
    // Grows the file to the full 70000 sectors the boot sector declares, without writing the gap.
    ASSERT_TRUE(f.resize(qint64(70000) * 512));
    // The label a formatter writes as the root folder's volume entry (cluster 2, after two FATs).
    ASSERT_TRUE(f.seek(qint64(32) * 512 + 8));
    f.write(QByteArray::fromHex("ffffff0f"));
    // Cluster 2, the root folder, is the first data sector after the reserved area and both FATs.
    ASSERT_TRUE(f.seek(qint64(32 + 2 * 547) * 512));
    // An 11-byte name followed by the volume-label attribute byte.
    f.write(QByteArray("LEDSTICK   ") + char(0x08));
    f.close();
    VolumeInfo info;
    ASSERT_TRUE(probeWithBlkid(image, info));
    EXPECT_EQ(info.type, QStringLiteral("vfat"));
    EXPECT_EQ(info.version, QStringLiteral("FAT32"));
    // The label is read from the root-folder entry, not the boot sector's "NO NAME".
    EXPECT_EQ(info.label, QStringLiteral("LEDSTICK"));

    // A path that does not exist makes the probe fail.
    EXPECT_FALSE(probeWithBlkid(tmp.filePath(QStringLiteral("missing")), info));
}

} // namespace
