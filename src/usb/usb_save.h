// USB export: the folder "led" at a removable drive's root with the index "update.txt" and, as
// chosen, "para.cfg", "scan.cfg" and the programs' packages; the card reads them from the stick.
// The headless half of the USB window (`TForm13`): its choices, its texts and `btn_save_usbClick`.
#pragma once

#include "usb/removable_drives.h"
#include "usb/usb_files.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <vector>

namespace ledsmith {

struct play_list_struct;
class Reporter;
class Settings;

// Texts of the window and of the screen-parameter and brightness windows opened from it.
inline QString usbCaption() {
    return QCoreApplication::translate("UsbSave", "保存节目/设置参数至USB设备");
}
inline QString usbStatusFat32() {
    return QCoreApplication::translate("UsbSave", "支持FAT32文件系统");
}
inline QString usbParameterCaption() {
    return QCoreApplication::translate("UsbSave", "通过USB设备更新参数时,设置完成后不用发送,直接关闭即可");
}
inline QString parameterCaption() {
    return QCoreApplication::translate("UsbSave", "屏参设置");
}
inline QString brightnessCaption() {
    return QCoreApplication::translate("UsbSave", "亮度调整");
}

// A checked line of `chklst_prg`: program N (1-based) and its package file.
struct UsbProgram {
    int number = 0;
    QString package;
};

// The window's choices.
struct UsbOptions {
    bool programs = true;            // `chk_prg` "更新节目"
    bool clear = true;               // `chk_clear` "清空原节目"
    bool parameters = false;         // `chk_attr` "屏幕参数"
    bool scan = false;               // `chk_scan` "扫描配置"
    bool time = false;               // `chk_time` "校正时间"
    QDate date;                      // `dtp_date`
    QTime clock;                     // `dtp_time`
    bool brightness = false;         // `chk_set_bri` "亮度调整"
    std::vector<UsbProgram> checked; // the checked program lines, in list order
};

enum class UsbSaveResult {
    Saved,
    NoDrive,        // nothing selected
    DriveGone,      // the drive was unplugged or unmounted since the list was built
    Cancelled,      // the non-FAT32 question was cancelled
    ScanMissing,    // "扫描参数文件不存在 "
    PackageMissing, // "节目不存在 "
    WriteFailed,    // the stick refused a write (full, read-only, pulled mid-copy)
};

// tmp/prgN/prgN.prz below `tmpDir`.
QString usbPackagePath(const QString& tmpDir, int number);
// zx/<screen_type>.zx: the scan list stores the description, which names the file.
QString usbScanSourcePath(const QString& zxDir, const QString& screenType);
// The drive's "led" folder, with its final slash.
QString usbFolder(const QString& root);

// The index lines in their fixed order, "ver=1.0" first and "end" last.
QStringList usbIndexLines(const UsbOptions& options, const play_list_struct& pl);
// The lines in the ANSI code page, every one ended by CR LF, no byte-order mark.
QByteArray usbIndexBytes(const QStringList& lines);
// The 512-byte "para.cfg", its byte 9 making the XOR of the whole file 0.
QByteArray buildParaCfg(const play_list_struct& pl);
// The hint of `btn_setting`.
QString usbSettingsSummary(const play_list_struct& pl);
// `chklst_prgDblClick`: check all lines, or uncheck all when all were checked.
void toggleAllChecked(std::vector<bool>& checks);
// The settings password of `btn_setting`: "请输入密码" in password mode; a wrong one says "密码错误!".
// Cancelling says nothing. True opens the screen-parameter window.
bool askUsbSettingsPassword(Reporter& reporter, const Settings& settings);

class UsbSave {
public:
    // `zxDir`: the scan files. `files`: the writing layer (tests fill the drive up through it).
    UsbSave(Reporter& reporter, QString zxDir, const UsbFiles* files = nullptr);

    // How to tell that the chosen drive is still there; by default the system's mount table.
    void setPresenceCheck(std::function<bool(const RemovableDrive&)> check) { m_present = std::move(check); }

    // `btn_save_usbClick`. `drive` null: nothing is selected.
    UsbSaveResult save(const play_list_struct& pl, const UsbOptions& options, const RemovableDrive* drive);

private:
    void fail(const QString& message, const QString& path, const QString& error);

    Reporter& m_reporter;
    QString m_zxDir;
    UsbFiles m_defaultFiles;
    const UsbFiles* m_files;
    std::function<bool(const RemovableDrive&)> m_present;
};

} // namespace ledsmith
