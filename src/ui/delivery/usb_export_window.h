// "保存节目/设置参数至USB设备": programs, screen parameters, scan file, clock and brightness written
// to the folder "led" of a removable drive (or of a typed folder standing in for one).
#pragma once

#include "usb/usb_save.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QStatusBar;
class QTimeEdit;

namespace ledsmith {

class EditorSession;
class Reporter;
struct ProgramPackage;

class UsbExportWindow : public QDialog {
    Q_OBJECT
public:
    // `openParameters` / `openBrightness` show those windows in their USB mode.
    UsbExportWindow(Reporter& boxes, Reporter& log, EditorSession& session, QString configPath, QString zxDir,
                    std::function<void()> openParameters, std::function<void()> openBrightness,
                    QWidget* parent = nullptr);

    // Where drives are looked for (tests use a fake mount table).
    void setDriveTable(std::shared_ptr<const DriveTable> table) { m_table = std::move(table); }
    // Start-up without a previous project: screen parameters and scan file go onto the stick too.
    void tickStartup();
    void setPrograms(const std::vector<ProgramPackage>& programs);
    // `btn_refreshClick`.
    void refreshDrives();
    // `btn_save_usbClick`.
    UsbSaveResult save();
    // `chklst_prgDblClick`.
    void toggleAll();
    UsbOptions options() const;

    QComboBox* driveBox() const { return cbb_usb_drv; }
    QCheckBox* box(const char* name) const;
    QListWidget* programList() const { return chklst_prg; }
    QPushButton* settingButton() const { return btn_setting; }
    QPushButton* brightnessButton() const { return btn_set_bri; }
    QPushButton* nowButton() const { return btn_cur; }
    QDateEdit* datePicker() const { return dtp_date; }
    QTimeEdit* timePicker() const { return dtp_time; }
    QLabel* statusText() const { return m_status; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void updateRules();
    void updateSummary();
    void openSettings();

    Reporter& m_boxes;
    Reporter& m_log;
    EditorSession& m_session;
    QString m_configPath;
    QString m_zxDir;
    std::function<void()> m_openParameters;
    std::function<void()> m_openBrightness;
    std::shared_ptr<const DriveTable> m_table = std::make_shared<DriveTable>();
    std::vector<RemovableDrive> m_drives;

    QComboBox* cbb_usb_drv;
    QPushButton* btn_refresh;
    QCheckBox* chk_prg;
    QCheckBox* chk_attr;
    QCheckBox* chk_scan;
    QCheckBox* chk_time;
    QCheckBox* chk_set_bri;
    QCheckBox* chk_soft;
    QListWidget* chklst_prg;
    QCheckBox* chk_clear;
    QPushButton* btn_setting;
    QPushButton* btn_set_bri;
    QLabel* lbl_time;
    QDateEdit* dtp_date;
    QTimeEdit* dtp_time;
    QPushButton* btn_cur;
    QPushButton* btn_save_usb;
    QStatusBar* stat;
    QLabel* m_status;
};

} // namespace ledsmith
