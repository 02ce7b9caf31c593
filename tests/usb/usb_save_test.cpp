/*
 * Tests USB export. UsbSave copies the compiled program packages and the scan file, builds
 * para.cfg and writes the update.txt index into the stick's led folder, reporting every outcome
 * through a RecordingReporter. The UsbExport fixture stands in for a stick with a plain temp
 * folder. SmallStick swaps in a UsbFiles whose writeChunk runs out of room, and setPresenceCheck
 * swaps the check for a drive that is still there. The remaining tests cover the settings summary,
 * the password prompt, the check-all toggle and the path helpers.
 */
#include "app/settings.h"
#include "model/records.h"
#include "model/reporter.h"
#include "model/text.h"
#include "test_support.h"
#include "usb/usb_save.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ledsmith;

namespace {

// Contents are arbitrary. Tests only compare them byte for byte with the scan.cfg copied to the
// stick.
QByteArray scanFile() {
    QByteArray b(1536, '\x5A');
    b.replace(32, 12, QByteArray("通用P10单红").leftJustified(12, '\0'));
    return b;
}

// A stick, scan files and three compiled programs in a temp folder.
class UsbExport : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    RecordingReporter reporter;
    play_list_struct pl;
    RemovableDrive drive;
    QString zxDir, tmpDir, folder;

    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        drive.root = tmp.filePath(QStringLiteral("stick"));
        drive.label = QStringLiteral("DISK");
        drive.fileSystem = QStringLiteral("FAT32");
        QDir().mkpath(drive.root);
        folder = drive.root + QStringLiteral("/led/");
        zxDir = tmp.filePath(QStringLiteral("zx"));
        QDir().mkpath(zxDir);
        // The scan file is looked up as zxDir/<screen_type>.zx.
        ASSERT_TRUE(test::writeAll(zxDir + QStringLiteral("/P10单红.zx"), scanFile()));
        pl.screen_type = QStringLiteral("P10单红");
        tmpDir = tmp.filePath(QStringLiteral("tmp"));
        for (int k = 1; k <= 3; ++k) {
            QDir().mkpath(tmpDir + QStringLiteral("/prg%1").arg(k));
            // Each package sits at tmpDir/prgK/prgK.prz and holds 1000 bytes; those sizes drive
            // the SmallStick room figures below.
            ASSERT_TRUE(test::writeAll(usbPackagePath(tmpDir, k), package(k)));
        }
        pl.screen_name_text = QStringLiteral("样例屏");
        pl.screen_width = 256;
        pl.screen_height = 64;
        pl.screen_color = 1;
        pl.screen_oe = 0;
        pl.screen_da = 1;
        // screen_b[0] becomes the brightness value in the index, as the "everything" case shows.
        pl.screen_b[0] = 16;
    }

    static QByteArray package(int k) { return QByteArray(1000, char('A' + k)); }
    UsbProgram program(int k) const { return {k, usbPackagePath(tmpDir, k)}; }
    QByteArray file(const char* name) const { return test::readAll(folder + QLatin1String(name)); }
    bool has(const char* name) const { return QFile::exists(folder + QLatin1String(name)); }
    QStringList folderEntries() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
};

TEST_F(UsbExport, IndexLinesFollowTheChoices) {
    struct Case {
        const char* what;
        UsbOptions options;
        QByteArray index;
        QStringList files;
    };
    // Default options export programs and clear first. Clearing shows as a leading 0 in the
    // program line.
    UsbOptions some; // programs 1 and 3 of three, clearing first
    some.checked = {program(1), program(3)};
    UsbOptions noneChecked;
    noneChecked.clear = false;
    UsbOptions nothing;
    nothing.programs = false;
    UsbOptions full;
    full.time = true;
    full.date = QDate(2012, 4, 2);
    full.clock = QTime(9, 30, 0);
    full.parameters = full.scan = full.brightness = true;
    full.checked = {program(1), program(2)};
    // Only programs=false drops the program line. With clear off and nothing checked, the line
    // stays as an empty "program=". Time is written as yyyy-MM-dd,HH:mm:ss.
    const Case cases[] = {
        {"two of three",
         some,
         "ver=1.0\r\nprogram=0,1,3,\r\nend\r\n",
         {QStringLiteral("prg1.prz"), QStringLiteral("prg3.prz"), QStringLiteral("update.txt")}},
        {"none checked, no clear", noneChecked, "ver=1.0\r\nprogram=\r\nend\r\n", {QStringLiteral("update.txt")}},
        {"nothing", nothing, "ver=1.0\r\nend\r\n", {QStringLiteral("update.txt")}},
        {"everything",
         full,
         "ver=1.0\r\ntime=2012-04-02,09:30:00\r\nparameter=para.cfg\r\nscan=scan.cfg\r\nbrightness=16\r\n"
         "program=0,1,2,\r\nend\r\n",
         {QStringLiteral("para.cfg"), QStringLiteral("prg1.prz"), QStringLiteral("prg2.prz"),
          QStringLiteral("scan.cfg"), QStringLiteral("update.txt")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder, so the entry list shows only what that case
        // wrote.
        QDir(folder).removeRecursively();
        reporter.clear();
        UsbSave save(reporter, zxDir);
        ASSERT_EQ(save.save(pl, c.options, &drive), UsbSaveResult::Saved);
        EXPECT_EQ(file("update.txt"), c.index);
        EXPECT_EQ(folderEntries(), c.files);
        // Exactly one message is expected per save, and no question for a FAT32 drive.
        EXPECT_EQ(reporter.messages, QStringList{QStringLiteral("已成功保存至:") + folder});
        EXPECT_TRUE(reporter.questions.isEmpty());
    }
    // After the last case, the copied files must match their sources byte for byte.
    EXPECT_EQ(file("prg2.prz"), package(2));
    EXPECT_EQ(file("scan.cfg"), scanFile());
    EXPECT_TRUE(reporter.logged(LogColor::Black, QStringLiteral("准备保存到 ") + folder));
    EXPECT_TRUE(reporter.logged(LogColor::Blue, QStringLiteral("已保存至 ") + folder));
}

TEST_F(UsbExport, ParaCfgIsFiveHundredTwelveBytesXoringToZero) {
    const QByteArray p = buildParaCfg(pl);
    ASSERT_EQ(p.size(), 512);
    // All 512 bytes must XOR to zero.
    char x = 0;
    for (char c : p)
        x = char(x ^ c);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(p.left(8), QByteArray("gui_kdxw"));
    EXPECT_EQ(p[13], char(0x41));
    EXPECT_EQ(p.mid(32, 7), toGbk(QStringLiteral("样例屏")) + '\0');
    EXPECT_EQ(p.mid(112, 7), QByteArray::fromHex("01000040010001"));
    // Everything after the seven fixed bytes at 112 is zero, as are bytes 10 to 12 and 14 to 31.
    EXPECT_EQ(p.mid(119), QByteArray(393, '\0'));
    EXPECT_EQ(p.mid(10, 3) + p.mid(14, 18), QByteArray(21, '\0'));

    // Long names stop at 79 bytes, and never in the middle of a two-byte character.
    pl.screen_name_text = QString(100, QLatin1Char('N'));
    // The name field holds at most 79 bytes plus a NUL: 100 ASCII characters keep 79.
    EXPECT_EQ(buildParaCfg(pl).mid(32, 80), QByteArray(79, 'N') + '\0');
    pl.screen_name_text = QString(50, QChar(0x5C4F)); // 屏, two bytes each
    const QByteArray cut = buildParaCfg(pl).mid(32, 80);
    // In GBK each 屏 takes two bytes. Thirty-nine take 78, and a fortieth would need bytes 79 and
    // 80, past the 79-byte limit. The cut stops at 78 and the last two bytes stay zero.
    EXPECT_EQ(cut.left(78), toGbk(QString(39, QChar(0x5C4F))));
    EXPECT_EQ(cut.mid(78), QByteArray(2, '\0'));

    UsbOptions o;
    o.programs = false;
    o.parameters = true;
    UsbSave save(reporter, zxDir);
    // With only parameters chosen, the written para.cfg matches buildParaCfg for the same record.
    ASSERT_EQ(save.save(pl, o, &drive), UsbSaveResult::Saved);
    EXPECT_EQ(file("para.cfg"), buildParaCfg(pl));
}

TEST_F(UsbExport, MissingScanFileOrPackageStopsBeforeTheStickIsTouched) {
    // An earlier complete export stays as it was.
    QDir().mkpath(folder);
    ASSERT_TRUE(test::writeAll(folder + QStringLiteral("update.txt"), "ver=1.0\r\nend\r\n"));

    UsbOptions scan;
    scan.parameters = scan.scan = true;
    scan.checked = {program(1)};
    pl.screen_type = QStringLiteral("no such scan");
    UsbSave save(reporter, zxDir);
    // Reports the full path of the missing .zx file.
    EXPECT_EQ(save.save(pl, scan, &drive), UsbSaveResult::ScanMissing);
    EXPECT_EQ(reporter.messages,
              QStringList{QStringLiteral("扫描参数文件不存在 ") + zxDir + QStringLiteral("/no such scan.zx")});

    reporter.clear();
    pl.screen_type = QStringLiteral("P10单红");
    QFile::remove(usbPackagePath(tmpDir, 3));
    UsbOptions prg;
    prg.parameters = true;
    prg.checked = {program(1), program(3)};
    // Program 3's package was deleted, so the save stops and names the missing path.
    EXPECT_EQ(save.save(pl, prg, &drive), UsbSaveResult::PackageMissing);
    EXPECT_EQ(reporter.messages, QStringList{QStringLiteral("节目不存在 ") + usbPackagePath(tmpDir, 3)});

    // Both failures leave the earlier export untouched. Every source is checked before anything on
    // the stick is written.
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("update.txt")});
    EXPECT_EQ(file("update.txt"), QByteArray("ver=1.0\r\nend\r\n"));
}

// A stick with room for `room` more bytes.
class SmallStick : public UsbFiles {
public:
    // Mutable because writeChunk is const. Every chunk written through this object draws from the
    // same budget.
    mutable qint64 room;
    explicit SmallStick(qint64 r) : room(r) {}

protected:
    bool writeChunk(QFile& file, const char* data, qint64 size, QString* error) const override {
        // Writes what fits, then fails with the message a full disk gives.
        const qint64 n = std::min(size, room);
        file.write(data, n);
        room -= n;
        if (n == size)
            return true;
        *error = QStringLiteral("No space left on device");
        return false;
    }
};

TEST_F(UsbExport, FullStickIsReportedAndLeavesNoIndexNorShortFile) {
    QDir().mkpath(folder);
    ASSERT_TRUE(test::writeAll(folder + QStringLiteral("update.txt"), "ver=1.0\r\nprogram=3,\r\nend\r\n"));
    ASSERT_TRUE(test::writeAll(folder + QStringLiteral("prg3.prz"), "old package"));

    // prg1's 1000 bytes fit, leaving 500. prg3's 1000 bytes do not.
    const SmallStick stick(1500); // prg1 fits, prg3 does not
    UsbSave save(reporter, zxDir, &stick);
    UsbOptions o;
    o.checked = {program(1), program(3)};
    EXPECT_EQ(save.save(pl, o, &drive), UsbSaveResult::WriteFailed);
    // The message names the final file name, not a temporary one, and the log line adds the write
    // error in parentheses.
    EXPECT_EQ(reporter.messages, QStringList{QStringLiteral("写入USB设备失败 ") + folder + QStringLiteral("prg3.prz")});
    EXPECT_TRUE(reporter.logged(LogColor::Red, QStringLiteral("写入USB设备失败 ") + folder +
                                                   QStringLiteral("prg3.prz (No space left on device)")));
    // The old update.txt is gone, prg1 is new, and prg3 still holds its previous contents. The
    // short write of prg3 never replaced it.
    EXPECT_EQ(folderEntries(), (QStringList{QStringLiteral("prg1.prz"), QStringLiteral("prg3.prz")}));
    EXPECT_EQ(file("prg1.prz"), package(1));
    EXPECT_EQ(file("prg3.prz"), QByteArray("old package"));

    // No room even for the index.
    reporter.clear();
    // Both packages use 2000 bytes, leaving 10. The index "ver=1.0\r\nprogram=0,1,3,\r\nend\r\n"
    // needs 30, so it fails.
    const SmallStick tiny(2000 + 10);
    UsbSave save2(reporter, zxDir, &tiny);
    EXPECT_EQ(save2.save(pl, o, &drive), UsbSaveResult::WriteFailed);
    EXPECT_FALSE(has("update.txt"));
    // The failed index leaves neither the final file nor its .part file.
    EXPECT_FALSE(has("update.txt.part"));
}

TEST_F(UsbExport, NoDriveOrAGoneDriveWritesNothing) {
    UsbOptions o;
    o.checked = {program(1)};
    UsbSave save(reporter, zxDir);
    EXPECT_EQ(save.save(pl, o, nullptr), UsbSaveResult::NoDrive);
    EXPECT_EQ(reporter.messages, QStringList{QStringLiteral("请选择USB设备!")});

    reporter.clear();
    // The injected check replaces the default check on the mount point.
    save.setPresenceCheck([](const RemovableDrive&) { return false; });
    EXPECT_EQ(save.save(pl, o, &drive), UsbSaveResult::DriveGone);
    ASSERT_EQ(reporter.messages.size(), 1);
    EXPECT_TRUE(reporter.messages[0].contains(QStringLiteral("已移除")));

    // The default check: the mount point itself is gone.
    reporter.clear();
    RemovableDrive pulled = drive;
    pulled.root = tmp.filePath(QStringLiteral("pulled"));
    UsbSave plain(reporter, zxDir);
    // The default check only looks for the drive root folder.
    EXPECT_EQ(plain.save(pl, o, &pulled), UsbSaveResult::DriveGone);
    EXPECT_FALSE(QFileInfo::exists(pulled.root));
    // Neither the missing root nor the original drive's led folder was created.
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// The question depends on fileSystem alone; a label reading FAT32 does not count.
TEST_F(UsbExport, NonFat32DriveAsksFirstEvenWhenItsLabelSaysFat32) {
    drive.fileSystem = QStringLiteral("NTFS");
    drive.label = QStringLiteral("FAT32");
    UsbOptions o;
    o.programs = false;
    const QString question = QStringLiteral("非FAT32文件系统控制卡可能无法识别,仍然要保存到当前USB设备吗?");

    reporter.confirmReply = false;
    UsbSave save(reporter, zxDir);
    EXPECT_EQ(save.save(pl, o, &drive), UsbSaveResult::Cancelled);
    EXPECT_EQ(reporter.questions, QStringList{question});
    // Declining cancels before anything is written.
    EXPECT_FALSE(QFileInfo::exists(folder));

    reporter.clear();
    reporter.confirmReply = true;
    EXPECT_EQ(save.save(pl, o, &drive), UsbSaveResult::Saved);
    // Accepting still saves, and the success message gets the non-FAT32 warning appended.
    EXPECT_EQ(reporter.messages, QStringList{QStringLiteral("已成功保存至:") + folder +
                                             QStringLiteral("\n但是当前USB设备并非FAT32文件系统,控制卡可能无法识别!")});
}

TEST_F(UsbExport, SettingsSummaryAndPasswordGuard) {
    pl.screen_control = QStringLiteral("ZN-4H8");
    pl.screen_oe = 2;
    EXPECT_EQ(usbSettingsSummary(pl), QStringLiteral("控制器型号: ZN-4H8\n长:256      高:64\n颜色:双色\n"
                                                     "OE极性:默认   数据极性:正极性\n扫描参数: P10单红"));

    const Settings settings(tmp.filePath(QStringLiteral("config.cfg")));
    reporter.inputAccepted = true;
    reporter.inputReply = QStringLiteral("907");
    // With a fresh settings file, "907" is accepted, and only the prompt is recorded.
    EXPECT_TRUE(askUsbSettingsPassword(reporter, settings));
    EXPECT_EQ(reporter.questions, QStringList{QStringLiteral("请输入密码")});
    EXPECT_TRUE(reporter.messages.isEmpty());
    reporter.inputReply = QStringLiteral("907 ");
    // The reply is compared as typed: a trailing space fails and shows an error.
    EXPECT_FALSE(askUsbSettingsPassword(reporter, settings));
    EXPECT_EQ(reporter.messages, QStringList{QStringLiteral("密码错误!")});
    reporter.clear();
    reporter.inputAccepted = false;
    // Cancelling the prompt fails silently.
    EXPECT_FALSE(askUsbSettingsPassword(reporter, settings));
    EXPECT_TRUE(reporter.messages.isEmpty());
}

TEST(UsbLists, DoubleClickChecksAllUnlessAllAreChecked) {
    std::vector<bool> some{true, false, true};
    // Not all checked, so every item becomes checked. When all are checked, the next call clears
    // them all.
    toggleAllChecked(some);
    EXPECT_EQ(some, (std::vector<bool>{true, true, true}));
    toggleAllChecked(some);
    EXPECT_EQ(some, (std::vector<bool>{false, false, false}));
}

TEST(UsbPaths, FolderAtTheMountPoint) {
    EXPECT_EQ(usbFolder(QStringLiteral("/media/u/DISK")), QStringLiteral("/media/u/DISK/led/"));
    // A trailing slash on the mount point does not double up, and / gives /led/.
    EXPECT_EQ(usbFolder(QStringLiteral("/media/u/DISK/")), QStringLiteral("/media/u/DISK/led/"));
    EXPECT_EQ(usbFolder(QStringLiteral("/")), QStringLiteral("/led/"));
    EXPECT_EQ(usbPackagePath(QStringLiteral("/a/tmp"), 2), QStringLiteral("/a/tmp/prg2/prg2.prz"));
}

} // namespace
