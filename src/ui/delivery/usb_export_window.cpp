#include "ui/delivery/usb_export_window.h"

#include "app/settings.h"
#include "controller_files/screen_generation.h"
#include "editor/editor_session.h"
#include "model/reporter.h"
#include "ui/delivery/delivery_widgets.h"
#include "ui/main_window/message_log.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace ledsmith {

namespace {

constexpr int kPathRole = Qt::UserRole + 1;

QCheckBox* check(const QString& name, const QString& text, bool on, QWidget* parent) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    c->setChecked(on);
    return c;
}

QPushButton* button(const QString& name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// What the export reports: boxes to the operator, lines to the status bar and the message log.
class UsbReporter : public Reporter {
public:
    UsbReporter(Reporter& boxes, Reporter& log, QLabel* status) : m_boxes(boxes), m_log(log), m_status(status) {}
    void log(LogColor color, const QString& text) override {
        m_status->setText(MessageLog::entryText(QDateTime::currentDateTime(), text));
        m_log.log(color, text);
    }
    void message(const QString& text, const QString& title) override { m_boxes.message(text, title); }
    bool confirm(const QString& text, const QString& title) override { return m_boxes.confirm(text, title); }
    bool question(const QString& text, const QString& title) override { return m_boxes.question(text, title); }
    bool input(const QString& t, const QString& p, int mode, QString& v) override {
        return m_boxes.input(t, p, mode, v);
    }

private:
    Reporter& m_boxes;
    Reporter& m_log;
    QLabel* m_status;
};

} // namespace

UsbExportWindow::UsbExportWindow(Reporter& boxes, Reporter& log, EditorSession& session, QString configPath,
                                 QString zxDir, std::function<void()> openParameters,
                                 std::function<void()> openBrightness, QWidget* parent)
    : QDialog(parent), m_boxes(boxes), m_log(log), m_session(session), m_configPath(std::move(configPath)),
      m_zxDir(std::move(zxDir)), m_openParameters(std::move(openParameters)),
      m_openBrightness(std::move(openBrightness)) {
    setObjectName(QStringLiteral("TForm13"));
    setWindowTitle(usbCaption());
    setModal(true);

    cbb_usb_drv = new QComboBox(this);
    cbb_usb_drv->setObjectName(QStringLiteral("cbb_usb_drv"));
    // A folder can be typed in: a stick mounted where the list does not look, or a test folder.
    cbb_usb_drv->setEditable(true);
    cbb_usb_drv->setInsertPolicy(QComboBox::NoInsert);
    cbb_usb_drv->lineEdit()->setPlaceholderText(QCoreApplication::translate("UsbExportWindow", "U盘挂载目录"));
    btn_refresh = button(QStringLiteral("btn_refresh"), QCoreApplication::translate("UsbExportWindow", "刷新"), this);

    chk_prg = check(QStringLiteral("chk_prg"), QCoreApplication::translate("UsbExportWindow", "更新节目"), true, this);
    chk_attr =
        check(QStringLiteral("chk_attr"), QCoreApplication::translate("UsbExportWindow", "屏幕参数"), false, this);
    chk_scan =
        check(QStringLiteral("chk_scan"), QCoreApplication::translate("UsbExportWindow", "扫描配置"), false, this);
    chk_time =
        check(QStringLiteral("chk_time"), QCoreApplication::translate("UsbExportWindow", "校正时间"), false, this);
    chk_set_bri =
        check(QStringLiteral("chk_set_bri"), QCoreApplication::translate("UsbExportWindow", "亮度调整"), false, this);
    chk_soft =
        check(QStringLiteral("chk_soft"), QCoreApplication::translate("UsbExportWindow", "控制卡升级"), false, this);
    chk_soft->setEnabled(false);

    chklst_prg = new QListWidget(this);
    chklst_prg->setObjectName(QStringLiteral("chklst_prg"));
    chklst_prg->setToolTip(QCoreApplication::translate("UsbExportWindow", "鼠标双击可全选/反选"));
    chklst_prg->setAccessibleName(QCoreApplication::translate("UsbExportWindow", "节目列表"));
    chklst_prg->viewport()->installEventFilter(this);
    chk_clear =
        check(QStringLiteral("chk_clear"), QCoreApplication::translate("UsbExportWindow", "清空原节目"), true, this);
    chk_clear->setToolTip(QCoreApplication::translate("UsbExportWindow", "更新节目前清空控制卡内原有节目"));

    btn_setting =
        button(QStringLiteral("btn_setting"), QCoreApplication::translate("UsbExportWindow", "设置屏参"), this);
    btn_set_bri =
        button(QStringLiteral("btn_set_bri"), QCoreApplication::translate("UsbExportWindow", "调整亮度"), this);
    lbl_time = new QLabel(QCoreApplication::translate("UsbExportWindow", "校正时间"), this);
    lbl_time->setObjectName(QStringLiteral("lbl_time"));
    dtp_date = new QDateEdit(QDate::currentDate(), this);
    dtp_date->setObjectName(QStringLiteral("dtp_date"));
    dtp_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtp_date->setAccessibleName(QCoreApplication::translate("UsbExportWindow", "校正日期"));
    dtp_time = new QTimeEdit(QTime::currentTime(), this);
    dtp_time->setObjectName(QStringLiteral("dtp_time"));
    dtp_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    dtp_time->setAccessibleName(QCoreApplication::translate("UsbExportWindow", "校正时间"));
    btn_cur = button(QStringLiteral("btn_cur"), QCoreApplication::translate("UsbExportWindow", "当前时间"), this);
    btn_save_usb = button(QStringLiteral("btn_save_usb"), QCoreApplication::translate("UsbExportWindow", "保存"), this);

    stat = new QStatusBar(this);
    stat->setObjectName(QStringLiteral("stat"));
    stat->setSizeGripEnabled(false);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("stat_panel0"));
    m_status->setMinimumWidth(180);
    stat->addWidget(m_status, 1);
    stat->addPermanentWidget(new QLabel(usbStatusFat32(), this));

    auto* driveRow = new QHBoxLayout;
    driveRow->addWidget(buddyLabel(QCoreApplication::translate("UsbExportWindow", "请选择USB设备"), cbb_usb_drv, this));
    driveRow->addWidget(cbb_usb_drv, 1);
    driveRow->addWidget(btn_refresh);
    auto* checks = new QGridLayout;
    checks->addWidget(chk_prg, 0, 0);
    checks->addWidget(chk_attr, 0, 1);
    checks->addWidget(chk_scan, 0, 2);
    checks->addWidget(chk_time, 1, 0);
    checks->addWidget(chk_set_bri, 1, 1);
    checks->addWidget(chk_soft, 1, 2);
    auto* settingRow = new QHBoxLayout;
    settingRow->addWidget(btn_setting);
    settingRow->addWidget(btn_set_bri);
    settingRow->addStretch(1);
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(lbl_time);
    timeRow->addWidget(dtp_date);
    timeRow->addWidget(dtp_time);
    timeRow->addWidget(btn_cur);
    timeRow->addStretch(1);
    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch(1);
    saveRow->addWidget(btn_save_usb);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(driveRow);
    layout->addLayout(checks);
    layout->addWidget(chklst_prg, 1);
    layout->addWidget(chk_clear);
    layout->addLayout(settingRow);
    layout->addLayout(timeRow);
    layout->addLayout(saveRow);
    layout->addWidget(stat);
    resize(520, 480);

    for (QCheckBox* c : {chk_prg, chk_attr, chk_scan, chk_time, chk_set_bri})
        connect(c, &QCheckBox::toggled, this, [this, c] {
            updateRules();
            if (c == chk_attr || c == chk_scan)
                updateSummary();
        });
    connect(btn_refresh, &QPushButton::clicked, this, &UsbExportWindow::refreshDrives);
    connect(btn_cur, &QPushButton::clicked, this, [this] {
        const QDateTime now = QDateTime::currentDateTime();
        dtp_date->setDate(now.date());
        dtp_time->setTime(now.time());
    });
    connect(btn_setting, &QPushButton::clicked, this, &UsbExportWindow::openSettings);
    connect(btn_set_bri, &QPushButton::clicked, this, [this] {
        if (m_openBrightness)
            m_openBrightness();
    });
    connect(btn_save_usb, &QPushButton::clicked, this, [this] { save(); });
    updateRules();
}

QCheckBox* UsbExportWindow::box(const char* name) const {
    return findChild<QCheckBox*>(QString::fromLatin1(name));
}

void UsbExportWindow::updateRules() {
    chklst_prg->setEnabled(chk_prg->isChecked());
    chk_clear->setEnabled(chk_prg->isChecked());
    btn_setting->setVisible(chk_attr->isChecked() || chk_scan->isChecked());
    const bool time = chk_time->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{dtp_date, dtp_time, lbl_time})
        w->setEnabled(time);
    btn_cur->setVisible(time);
    btn_set_bri->setVisible(chk_set_bri->isChecked());
}

void UsbExportWindow::updateSummary() {
    if (const play_list_struct* pl = m_session.playList())
        btn_setting->setToolTip(usbSettingsSummary(*pl));
}

void UsbExportWindow::tickStartup() {
    chk_attr->setChecked(true);
    chk_scan->setChecked(true);
}

void UsbExportWindow::setPrograms(const std::vector<ProgramPackage>& programs) {
    chklst_prg->clear();
    for (const ProgramPackage& p : programs) {
        auto* item = new QListWidgetItem(p.line, chklst_prg);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(p.checked ? Qt::Checked : Qt::Unchecked);
        item->setData(kPathRole, p.przPath);
    }
}

void UsbExportWindow::toggleAll() {
    std::vector<bool> checks;
    for (int i = 0; i < chklst_prg->count(); ++i)
        checks.push_back(chklst_prg->item(i)->checkState() == Qt::Checked);
    toggleAllChecked(checks);
    for (int i = 0; i < chklst_prg->count(); ++i)
        chklst_prg->item(i)->setCheckState(checks[size_t(i)] ? Qt::Checked : Qt::Unchecked);
}

bool UsbExportWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == chklst_prg->viewport() && e->type() == QEvent::MouseButtonDblClick && chklst_prg->isEnabled()) {
        toggleAll();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void UsbExportWindow::refreshDrives() {
    const QString typed = cbb_usb_drv->currentIndex() < 0 ? cbb_usb_drv->currentText() : QString();
    m_drives = m_table->list();
    cbb_usb_drv->clear();
    for (const RemovableDrive& d : m_drives)
        cbb_usb_drv->addItem(d.line());
    if (!typed.isEmpty())
        cbb_usb_drv->setEditText(typed);
    else if (cbb_usb_drv->count() > 0)
        cbb_usb_drv->setCurrentIndex(0);
}

void UsbExportWindow::showEvent(QShowEvent* e) {
    refreshDrives();
    const QDateTime now = QDateTime::currentDateTime();
    dtp_date->setDate(now.date());
    dtp_time->setTime(now.time());
    m_status->clear();
    updateSummary();
    QDialog::showEvent(e);
}

void UsbExportWindow::openSettings() {
    if (!askUsbSettingsPassword(m_boxes, Settings(m_configPath)))
        return;
    if (m_openParameters)
        m_openParameters();
    updateSummary();
}

UsbOptions UsbExportWindow::options() const {
    UsbOptions o;
    o.programs = chk_prg->isChecked();
    o.clear = chk_clear->isChecked();
    o.parameters = chk_attr->isChecked();
    o.scan = chk_scan->isChecked();
    o.time = chk_time->isChecked();
    o.date = dtp_date->date();
    o.clock = dtp_time->time();
    o.brightness = chk_set_bri->isChecked();
    for (int i = 0; i < chklst_prg->count(); ++i)
        if (chklst_prg->item(i)->checkState() == Qt::Checked)
            o.checked.push_back({i + 1, chklst_prg->item(i)->data(kPathRole).toString()});
    return o;
}

UsbSaveResult UsbExportWindow::save() {
    const play_list_struct* pl = m_session.playList();
    if (!pl)
        return UsbSaveResult::NoDrive;
    UsbReporter rep(m_boxes, m_log, m_status);
    UsbSave saver(rep, m_zxDir);
    RemovableDrive drive;
    const int i = cbb_usb_drv->currentIndex();
    const QString text = cbb_usb_drv->currentText().trimmed();
    if (i >= 0 && size_t(i) < m_drives.size() && text == m_drives[size_t(i)].line()) {
        drive = m_drives[size_t(i)];
        saver.setPresenceCheck([table = m_table](const RemovableDrive& d) { return table->isPresent(d); });
    } else if (!text.isEmpty()) {
        drive = m_table->folderDrive(QFileInfo(text).absoluteFilePath());
        saver.setPresenceCheck([](const RemovableDrive& d) { return QFileInfo(d.root).isDir(); });
    }
    const UsbSaveResult r = saver.save(*pl, options(), drive.root.isEmpty() ? nullptr : &drive);
    if (r != UsbSaveResult::Saved && r != UsbSaveResult::Cancelled && !drive.root.isEmpty())
        m_status->setText(MessageLog::entryText(QDateTime::currentDateTime(),
                                                QCoreApplication::translate("UsbExportWindow", "保存失败")));
    return r;
}

} // namespace ledsmith
