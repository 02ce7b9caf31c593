/*
 * Exports the playlist to a USB drive's led folder. save() first checks the drive, its file system
 * and every source file. It then creates the folder, deletes the old index, writes the parameter
 * file, copies the scan file and each checked program package, and writes the index last. The
 * stick therefore carries an index only after every file that index names is in place. Every
 * failure is shown through the Reporter, with the system reason also logged, and ends save() with
 * its own UsbSaveResult. The free functions build the paths, index lines, parameter bytes and
 * settings summary.
 */
#include "usb/usb_save.h"

#include "app/settings.h"
#include "model/records.h"
#include "model/reporter.h"
#include "model/text.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace ledsmith {

namespace {

const QString kIndexName = QStringLiteral("update.txt");
const QString kParaName = QStringLiteral("para.cfg");
const QString kScanName = QStringLiteral("scan.cfg");
QString notFat32Note() {
    return QCoreApplication::translate("UsbSave", "但是当前USB设备并非FAT32文件系统,控制卡可能无法识别!");
}

// Stores the low 16 bits of v high byte first; for example, 320 gives 0x01 then 0x40.
void putBe16(QByteArray& b, int at, int v) {
    b[at] = char((v >> 8) & 0xFF);
    b[at + 1] = char(v & 0xFF);
}

// Reads the system's real mount table through a fresh DriveTable on every call.
bool defaultPresence(const RemovableDrive& drive) {
    return DriveTable().isPresent(drive);
}

} // namespace

// For example, tmpDir /tmp/x and number 3 give /tmp/x/prg3/prg3.prz.
QString usbPackagePath(const QString& tmpDir, int number) {
    const QString prg = QStringLiteral("prg") + QString::number(number);
    return tmpDir + QLatin1Char('/') + prg + QLatin1Char('/') + prg + QStringLiteral(".prz");
}

QString usbScanSourcePath(const QString& zxDir, const QString& screenType) {
    return zxDir + QLatin1Char('/') + screenType + QStringLiteral(".zx");
}

// Trailing slashes are dropped and a bare root becomes empty. Both /media/usb/ and / therefore
// give a single slash before led: /media/usb/led/ and /led/.
QString usbFolder(const QString& root) {
    QString r = root;
    while (r.size() > 1 && r.endsWith(QLatin1Char('/')))
        r.chop(1);
    if (r == QLatin1String("/"))
        r.clear();
    return r + QStringLiteral("/led/");
}

// Each enabled option adds one line between ver=1.0 and end. For example, programs 1 and 3 checked
// with clear set give program=0,1,3, with a comma after the last number.
QStringList usbIndexLines(const UsbOptions& o, const play_list_struct& pl) {
    QStringList lines{QStringLiteral("ver=1.0")};
    if (o.time)
        lines << QStringLiteral("time=%1,%2")
                     .arg(o.date.toString(QStringLiteral("yyyy-MM-dd")), o.clock.toString(QStringLiteral("HH:mm:ss")));
    if (o.parameters)
        lines << QStringLiteral("parameter=") + kParaName;
    if (o.scan)
        lines << QStringLiteral("scan=") + kScanName;
    // Only the first entry of screen_b is written.
    if (o.brightness)
        lines << QStringLiteral("brightness=%1").arg(pl.screen_b[0]);
    if (o.programs) {
        QString p = o.clear ? QStringLiteral("program=0,") : QStringLiteral("program=");
        for (const UsbProgram& prg : o.checked)
            p += QString::number(prg.number) + QLatin1Char(',');
        lines << p;
    }
    lines << QStringLiteral("end");
    return lines;
}

// Each line is encoded as GBK and ended with CR LF.
QByteArray usbIndexBytes(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines)
        out += toGbk(l) + "\r\n";
    return out;
}

// Builds a 512-byte block with a fixed tag at the start and the screen name from byte 32. Width
// and height are stored big-endian at 112 and 114, colour, OE and data polarity as single bytes at
// 116 to 118, and zeros everywhere else.
QByteArray buildParaCfg(const play_list_struct& pl) {
    QByteArray b(512, '\0');
    b.replace(0, 8, "gui_kdxw");
    b[13] = char(0x41);
    // Whole characters only, so that a cut never leaves half a GBK character before the terminator.
    const QByteArray name = toGbk(truncateGbk(pl.screen_name_text, 79));
    b.replace(32, name.size(), name);
    putBe16(b, 112, pl.screen_width);
    putBe16(b, 114, pl.screen_height);
    b[116] = char(pl.screen_color);
    b[117] = char(pl.screen_oe);
    b[118] = char(pl.screen_da);
    // Byte 9 is the XOR of the other 511 bytes. It is skipped while folding, so the result does
    // not depend on its earlier value.
    char x = 0;
    for (int i = 0; i < b.size(); ++i)
        if (i != 9)
            x = char(x ^ b[i]);
    b[9] = x;
    return b;
}

QString usbSettingsSummary(const play_list_struct& pl) {
    QString s = QCoreApplication::translate("UsbSave", "控制器型号: %1\n").arg(pl.screen_control);
    s += QCoreApplication::translate("UsbSave", "长:%1      高:%2\n").arg(pl.screen_width).arg(pl.screen_height);
    s += QCoreApplication::translate("UsbSave", "颜色:");
    // Any colour, OE or data value other than 1 or 2 falls to the last label.
    s += pl.screen_color == 1   ? QCoreApplication::translate("UsbSave", "双色\n")
         : pl.screen_color == 2 ? QCoreApplication::translate("UsbSave", "三基色\n")
                                : QCoreApplication::translate("UsbSave", "单色\n");
    s += QCoreApplication::translate("UsbSave", "OE极性:");
    s += pl.screen_oe == 1   ? QCoreApplication::translate("UsbSave", "高有效")
         : pl.screen_oe == 2 ? QCoreApplication::translate("UsbSave", "默认")
                             : QCoreApplication::translate("UsbSave", "低有效");
    s += QCoreApplication::translate("UsbSave", "   数据极性:");
    s += pl.screen_da == 1   ? QCoreApplication::translate("UsbSave", "正极性\n")
         : pl.screen_da == 2 ? QCoreApplication::translate("UsbSave", "默认\n")
                             : QCoreApplication::translate("UsbSave", "负极性\n");
    s += QCoreApplication::translate("UsbSave", "扫描参数: %1").arg(pl.screen_type);
    return s;
}

void toggleAllChecked(std::vector<bool>& checks) {
    // If every entry is checked, all are cleared; otherwise all are set. An empty list counts as
    // all checked and stays empty.
    bool all = true;
    for (bool c : checks)
        all = all && c;
    for (auto&& c : checks)
        c = !all;
}

// Returns false both when the dialog is cancelled and when the password is wrong; only a wrong
// password shows a message.
bool askUsbSettingsPassword(Reporter& reporter, const Settings& settings) {
    QString typed;
    if (!reporter.input(QCoreApplication::translate("UsbSave", "提示"),
                        QCoreApplication::translate("UsbSave", "请输入密码"), InputPassword, typed))
        return false;
    if (settings.checkParameterPassword(typed))
        return true;
    reporter.message(QCoreApplication::translate("UsbSave", "密码错误!"));
    return false;
}

// Without a files object, the saver uses its own UsbFiles, and m_present starts as
// defaultPresence.
UsbSave::UsbSave(Reporter& reporter, QString zxDir, const UsbFiles* files)
    : m_reporter(reporter), m_zxDir(std::move(zxDir)), m_files(files ? files : &m_defaultFiles),
      m_present(defaultPresence) {}

void UsbSave::fail(const QString& message, const QString& path, const QString& error) {
    // The log keeps the system's reason, which the box leaves out.
    if (!error.isEmpty())
        m_reporter.log(LogColor::Red, message + path + QStringLiteral(" (%1)").arg(error));
    m_reporter.message(message + path);
}

UsbSaveResult UsbSave::save(const play_list_struct& pl, const UsbOptions& o, const RemovableDrive* drive) {
    if (!drive || drive->root.isEmpty()) {
        m_reporter.message(QCoreApplication::translate("UsbSave", "请选择USB设备!"));
        return UsbSaveResult::NoDrive;
    }
    // The drive is checked against the mount table again before anything is written.
    if (!m_present(*drive)) {
        m_reporter.message(
            QCoreApplication::translate("UsbSave", "USB设备 %1 已移除,请刷新后重新选择!").arg(drive->root));
        return UsbSaveResult::DriveGone;
    }
    const QString folder = usbFolder(drive->root);
    // The file system, not the whole line: a label may well read "FAT32".
    const bool fat32 = drive->isFat32();
    if (!fat32 && !m_reporter.confirm(QCoreApplication::translate(
                                          "UsbSave", "非FAT32文件系统控制卡可能无法识别,仍然要保存到当前USB设备吗?"),
                                      QCoreApplication::translate("UsbSave", "USB设备并非FAT32文件系统")))
        return UsbSaveResult::Cancelled;

    m_reporter.log(LogColor::Black, QCoreApplication::translate("UsbSave", "准备保存到 ") + folder);

    // Every source is checked before the stick is touched, so a missing file stops a clean drive.
    const QString scanSource = usbScanSourcePath(m_zxDir, pl.screen_type);
    if (o.scan && !QFileInfo(scanSource).isFile()) {
        fail(QCoreApplication::translate("UsbSave", "扫描参数文件不存在 "), scanSource, {});
        return UsbSaveResult::ScanMissing;
    }
    if (o.programs)
        for (const UsbProgram& p : o.checked)
            if (!QFileInfo(p.package).isFile()) {
                fail(QCoreApplication::translate("UsbSave", "节目不存在 "), p.package, {});
                return UsbSaveResult::PackageMissing;
            }

    const QString writeFailed = QCoreApplication::translate("UsbSave", "写入USB设备失败 ");
    QString error;
    if (!m_files->makeFolder(folder, &error)) {
        fail(writeFailed, folder, error);
        return UsbSaveResult::WriteFailed;
    }
    // An index from an earlier export must not survive a half-written one and name its files.
    const QString index = folder + kIndexName;
    if (!m_files->removeFile(index)) {
        fail(writeFailed, index, {});
        return UsbSaveResult::WriteFailed;
    }

    // A failed parameter file logs its path and reason directly and shows a general message
    // instead of going through fail().
    if (o.parameters && !m_files->writeFile(folder + kParaName, buildParaCfg(pl), &error)) {
        m_reporter.log(LogColor::Red, writeFailed + folder + kParaName + QStringLiteral(" (%1)").arg(error));
        m_reporter.message(QCoreApplication::translate("UsbSave", "生成文件失败!"));
        return UsbSaveResult::WriteFailed;
    }
    bool sourceMissing = false;
    // copyFile() reports a source that cannot be read separately, so a scan file removed after the
    // earlier check still ends as ScanMissing rather than WriteFailed.
    if (o.scan && !m_files->copyFile(scanSource, folder + kScanName, &error, &sourceMissing)) {
        if (sourceMissing) {
            fail(QCoreApplication::translate("UsbSave", "扫描参数文件不存在 "), scanSource, error);
            return UsbSaveResult::ScanMissing;
        }
        fail(writeFailed, folder + kScanName, error);
        return UsbSaveResult::WriteFailed;
    }
    if (o.programs)
        for (const UsbProgram& p : o.checked) {
            // Each package goes into the folder as prgN.prz, named by the program number; for
            // example, number 2 becomes led/prg2.prz.
            const QString target = folder + QStringLiteral("prg%1.prz").arg(p.number);
            if (m_files->copyFile(p.package, target, &error, &sourceMissing))
                continue;
            if (sourceMissing) {
                fail(QCoreApplication::translate("UsbSave", "节目不存在 "), p.package, error);
                return UsbSaveResult::PackageMissing;
            }
            fail(writeFailed, target, error);
            return UsbSaveResult::WriteFailed;
        }

    // A failure at any earlier step returns before this write, so an interrupted export leaves no
    // index on the stick.
    if (!m_files->writeFile(index, usbIndexBytes(usbIndexLines(o, pl)), &error)) {
        fail(writeFailed, index, error);
        return UsbSaveResult::WriteFailed;
    }
    m_reporter.log(LogColor::Blue, QCoreApplication::translate("UsbSave", "已保存至 ") + folder);
    QString done = QCoreApplication::translate("UsbSave", "已成功保存至:") + folder;
    // A drive that is not FAT32 but that the user chose to keep still gets the warning appended to
    // the success message.
    if (!fat32)
        done += QLatin1Char('\n') + notFat32Note();
    m_reporter.message(done);
    return UsbSaveResult::Saved;
}

} // namespace ledsmith
