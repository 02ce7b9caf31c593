// "保存节目/设置参数至USB设备": programs, screen parameters, scan file, clock and brightness written
// to the folder "led" of a removable drive (or of a typed folder standing in for one).
#pragma once

#include "usb/usb_save.h"

#include <QDialog>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLayout;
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
    UsbExportWindow(Reporter& boxes, Reporter& log, EditorSession& session, QString configPath, QString zxDir,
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

    QComboBox* driveBox() const { return m_driveBox; }
    QCheckBox* box(const char* name) const;
    QListWidget* programList() const { return m_programList; }
    QPushButton* settingButton() const { return m_parametersButton; }
    QPushButton* brightnessButton() const { return m_brightnessButton; }
    QPushButton* nowButton() const { return m_nowButton; }
    QDateEdit* datePicker() const { return m_dateEdit; }
    QTimeEdit* timePicker() const { return m_timeEdit; }
    QLabel* statusText() const { return m_status; }

Q_SIGNALS:
    // 设置屏参 (after the password) and 调整亮度: the owner shows those windows in their USB mode
    // before this returns, so the summary below the button can follow what was set.
    void parametersRequested();
    void brightnessRequested();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QLayout* makeDriveRow();
    QLayout* makeChoices();
    QLayout* makeTimeRow();
    QStatusBar* makeStatusBar();
    void updateRules();
    void updateSummary();
    void openSettings();

    Reporter& m_boxes;
    Reporter& m_log;
    EditorSession& m_session;
    QString m_configPath;
    QString m_zxDir;
    std::shared_ptr<const DriveTable> m_table = std::make_shared<DriveTable>();
    std::vector<RemovableDrive> m_drives;

    QComboBox* m_driveBox;
    QPushButton* m_refreshButton;
    QCheckBox* m_programsCheck;
    QCheckBox* m_parametersCheck;
    QCheckBox* m_scanCheck;
    QCheckBox* m_timeCheck;
    QCheckBox* m_brightnessCheck;
    QCheckBox* m_firmwareCheck;
    QListWidget* m_programList;
    QCheckBox* m_clearCheck;
    QPushButton* m_parametersButton;
    QPushButton* m_brightnessButton;
    QLabel* m_timeLabel;
    QDateEdit* m_dateEdit;
    QTimeEdit* m_timeEdit;
    QPushButton* m_nowButton;
    QPushButton* m_saveButton;
    QStatusBar* m_statusBar;
    QLabel* m_status;
};

} // namespace ledsmith
