/*
 * The dialog decides what goes onto a removable drive, and where. Five connected check boxes drive
 * updateRules, which enables or hides the controls that depend on them. showEvent refreshes the
 * drive list, resets the clock pickers to now and updates the parameter summary. save then
 * resolves the drive from the combo box, turns the controls into UsbOptions through options(),
 * asks about missing window content when programs are included, and hands everything to UsbSave. A
 * UsbReporter copies every log line into both the status label and the message log.
 */
#include "ui/delivery/usb_export_window.h"

#include "app/settings.h"
#include "controller_files/missing_content.h"
#include "controller_files/screen_generation.h"
#include "editor/editor_session.h"
#include "model/reporter.h"
#include "ui/delivery/delivery_widgets.h"
#include "ui/form_builder.h"
#include "ui/main_window/message_log.h"
#include "ui/object_names.h"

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

// Creates a named check box with its initial state, owned by parent.
QCheckBox* check(const QString& name, const QString& text, bool on, QWidget* parent) {
    auto* c = named(name, new QCheckBox(text, parent));
    c->setChecked(on);
    return c;
}

// What the export reports: boxes to the operator, lines to the status bar and the message log.
class UsbReporter : public BoxesTo {
public:
    // Question and message boxes go to the BoxesTo base built from boxes. Only log is overridden,
    // so each line shows once, timestamped, in the status label and once in the log reporter.
    UsbReporter(Reporter& boxes, Reporter& log, QLabel* status) : BoxesTo(boxes), m_log(log), m_status(status) {}
    void log(LogColor color, const QString& text) override {
        m_status->setText(MessageLog::entryText(QDateTime::currentDateTime(), text));
        m_log.log(color, text);
    }

private:
    Reporter& m_log;
    QLabel* m_status;
};

} // namespace

UsbExportWindow::UsbExportWindow(Reporter& boxes, Reporter& log, EditorSession& session, QString configPath,
                                 QString zxDir, QWidget* parent)
    : QDialog(parent), m_boxes(boxes), m_log(log), m_session(session), m_configPath(std::move(configPath)),
      m_zxDir(std::move(zxDir)) {
    namespace n = names::usb;
    setObjectName(n::window);
    setWindowTitle(usbCaption());
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(makeDriveRow());
    layout->addLayout(makeChoices());
    m_programList = named(n::programs, new QListWidget(this));
    m_programList->setToolTip(tr("鼠标双击可全选/反选"));
    m_programList->setAccessibleName(tr("节目列表"));
    // The filter watches the viewport because a QListWidget's mouse events arrive there, not at
    // the list itself.
    m_programList->viewport()->installEventFilter(this);
    layout->addWidget(m_programList, 1);
    m_clearCheck = check(n::clearCheck, tr("清空原节目"), true, this);
    m_clearCheck->setToolTip(tr("更新节目前清空控制卡内原有节目"));
    layout->addWidget(m_clearCheck);
    m_parametersButton = pushButton(n::parametersButton, tr("设置屏参"), this);
    m_brightnessButton = pushButton(n::brightnessButton, tr("调整亮度"), this);
    layout->addLayout(buttonRow({m_parametersButton, m_brightnessButton}));
    layout->addLayout(makeTimeRow());
    m_saveButton = pushButton(n::saveButton, tr("保存"), this);
    layout->addLayout(buttonRow({}, {m_saveButton}));
    layout->addWidget(makeStatusBar());
    resize(520, 480);

    // The firmware box is not in this list. Only parameters and scan refresh the summary, since
    // the button's tooltip describes those settings.
    for (QCheckBox* c : {m_programsCheck, m_parametersCheck, m_scanCheck, m_timeCheck, m_brightnessCheck})
        connect(c, &QCheckBox::toggled, this, [this, c] {
            updateRules();
            if (c == m_parametersCheck || c == m_scanCheck)
                updateSummary();
        });
    connect(m_refreshButton, &QPushButton::clicked, this, &UsbExportWindow::refreshDrives);
    connect(m_nowButton, &QPushButton::clicked, this, [this] {
        const QDateTime now = QDateTime::currentDateTime();
        m_dateEdit->setDate(now.date());
        m_timeEdit->setTime(now.time());
    });
    connect(m_parametersButton, &QPushButton::clicked, this, &UsbExportWindow::openSettings);
    connect(m_brightnessButton, &QPushButton::clicked, this, &UsbExportWindow::brightnessRequested);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { save(); });
    // Run once here so the controls match the starting ticks: programs on, everything else off.
    // The date and time pickers start disabled, and the parameters and brightness buttons start
    // hidden.
    updateRules();
}

// "请选择USB设备": the drives found, or a folder typed in.
QLayout* UsbExportWindow::makeDriveRow() {
    m_driveBox = named(names::usb::drive, new QComboBox(this));
    // A folder can be typed in: a stick mounted where the list does not look, or a test folder.
    m_driveBox->setEditable(true);
    // Typed text is never added as an item. save tells a typed folder from a listed drive by
    // comparing the text with the listed line, not by the index alone.
    m_driveBox->setInsertPolicy(QComboBox::NoInsert);
    m_driveBox->lineEdit()->setPlaceholderText(tr("U盘挂载目录"));
    m_refreshButton = pushButton(names::usb::refreshButton, tr("刷新"), this);
    auto* row = new QHBoxLayout;
    row->addWidget(buddyLabel(tr("请选择USB设备"), m_driveBox, this));
    row->addWidget(m_driveBox, 1);
    row->addWidget(m_refreshButton);
    return row;
}

// What goes onto the stick, three a row.
QLayout* UsbExportWindow::makeChoices() {
    namespace n = names::usb;
    m_programsCheck = check(n::programsCheck, tr("更新节目"), true, this);
    m_parametersCheck = check(n::parametersCheck, tr("屏幕参数"), false, this);
    m_scanCheck = check(n::scanCheck, tr("扫描配置"), false, this);
    m_timeCheck = check(n::timeCheck, tr("校正时间"), false, this);
    m_brightnessCheck = check(n::brightnessCheck, tr("亮度调整"), false, this);
    m_firmwareCheck = check(n::firmwareCheck, tr("控制卡升级"), false, this);
    m_firmwareCheck->setEnabled(false);
    auto* grid = new QGridLayout;
    QCheckBox* const order[] = {m_programsCheck, m_parametersCheck, m_scanCheck,
                                m_timeCheck,     m_brightnessCheck, m_firmwareCheck};
    // Box i goes to row i / 3, column i % 3. For example, i = 4 (brightness) lands at row 1,
    // column 1.
    for (int i = 0; i < 6; ++i)
        grid->addWidget(order[i], i / 3, i % 3);
    return grid;
}

// The card's clock as the stick sets it.
QLayout* UsbExportWindow::makeTimeRow() {
    namespace n = names::usb;
    m_timeLabel = named(n::timeLabel, new QLabel(tr("校正时间"), this));
    m_dateEdit = named(n::date, new QDateEdit(QDate::currentDate(), this));
    m_dateEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_dateEdit->setAccessibleName(tr("校正日期"));
    m_timeEdit = named(n::time, new QTimeEdit(QTime::currentTime(), this));
    m_timeEdit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_timeEdit->setAccessibleName(tr("校正时间"));
    m_nowButton = pushButton(n::nowButton, tr("当前时间"), this);
    return buttonRow({m_timeLabel, m_dateEdit, m_timeEdit, m_nowButton});
}

QStatusBar* UsbExportWindow::makeStatusBar() {
    m_statusBar = named(names::usb::statusBar, new QStatusBar(this));
    m_statusBar->setSizeGripEnabled(false);
    m_status = named(names::usb::status, new QLabel(this));
    m_status->setMinimumWidth(180);
    m_statusBar->addWidget(m_status, 1);
    m_statusBar->addPermanentWidget(new QLabel(usbStatusFat32(), this));
    return m_statusBar;
}

QCheckBox* UsbExportWindow::box(const char* name) const {
    // Looks a box up by its object name among all children. Returns null when no check box has
    // that name.
    return findChild<QCheckBox*>(QString::fromLatin1(name));
}

void UsbExportWindow::updateRules() {
    m_programList->setEnabled(m_programsCheck->isChecked());
    m_clearCheck->setEnabled(m_programsCheck->isChecked());
    // One button serves both the parameters box and the scan box, so it shows when either is
    // ticked.
    m_parametersButton->setVisible(m_parametersCheck->isChecked() || m_scanCheck->isChecked());
    const bool time = m_timeCheck->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{m_dateEdit, m_timeEdit, m_timeLabel})
        w->setEnabled(time);
    m_nowButton->setVisible(time);
    m_brightnessButton->setVisible(m_brightnessCheck->isChecked());
}

void UsbExportWindow::updateSummary() {
    // Without a play list, the tooltip keeps whatever it last showed.
    if (const play_list_struct* pl = m_session.playList())
        m_parametersButton->setToolTip(usbSettingsSummary(*pl));
}

void UsbExportWindow::tickStartup() {
    // setChecked emits toggled only when the state changes. The connections then run updateRules
    // and updateSummary.
    m_parametersCheck->setChecked(true);
    m_scanCheck->setChecked(true);
}

void UsbExportWindow::setPrograms(const std::vector<ProgramPackage>& programs) {
    fillPackageList(m_programList, programs);
}

void UsbExportWindow::toggleAll() {
    toggleAllPackages(m_programList);
}

bool UsbExportWindow::eventFilter(QObject* watched, QEvent* e) {
    // The double click is consumed only while the list is enabled, that is, while programs are
    // ticked. Returning true keeps the list from also handling it as a click on an item.
    if (watched == m_programList->viewport() && e->type() == QEvent::MouseButtonDblClick &&
        m_programList->isEnabled()) {
        toggleAll();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void UsbExportWindow::refreshDrives() {
    // Text counts as typed only when no item is current. It is saved because clear() would lose
    // it, then restored as edit text after the refill. With no typed text, the first drive is
    // selected. With no drives either, the box stays empty.
    const QString typed = m_driveBox->currentIndex() < 0 ? m_driveBox->currentText() : QString();
    // m_table may have been replaced through setDriveTable.
    m_drives = m_table->list();
    m_driveBox->clear();
    for (const RemovableDrive& d : m_drives)
        m_driveBox->addItem(d.line());
    if (!typed.isEmpty())
        m_driveBox->setEditText(typed);
    else if (m_driveBox->count() > 0)
        m_driveBox->setCurrentIndex(0);
}

void UsbExportWindow::showEvent(QShowEvent* e) {
    refreshDrives();
    const QDateTime now = QDateTime::currentDateTime();
    m_dateEdit->setDate(now.date());
    m_timeEdit->setTime(now.time());
    m_status->clear();
    updateSummary();
    QDialog::showEvent(e);
}

void UsbExportWindow::openSettings() {
    // A refused or cancelled password returns before the signal, so no settings window opens.
    if (!askUsbSettingsPassword(m_boxes, Settings(m_configPath)))
        return;
    Q_EMIT parametersRequested();
    // Runs after the signal's handlers return. With direct connections, the summary therefore
    // reads whatever those windows stored.
    updateSummary();
}

UsbOptions UsbExportWindow::options() const {
    UsbOptions o;
    o.programs = m_programsCheck->isChecked();
    o.clear = m_clearCheck->isChecked();
    o.parameters = m_parametersCheck->isChecked();
    o.scan = m_scanCheck->isChecked();
    o.time = m_timeCheck->isChecked();
    o.date = m_dateEdit->date();
    o.clock = m_timeEdit->time();
    o.brightness = m_brightnessCheck->isChecked();
    // Numbers are 1-based list positions: item 0 becomes program 1. Only fully checked items
    // count.
    for (int i = 0; i < m_programList->count(); ++i)
        if (m_programList->item(i)->checkState() == Qt::Checked)
            o.checked.push_back({i + 1, packagePathAt(m_programList, i)});
    return o;
}

UsbSaveResult UsbExportWindow::save() {
    const play_list_struct* pl = m_session.playList();
    // Without a play list nothing is reported and nothing is written.
    if (!pl)
        return UsbSaveResult::NoDrive;
    UsbReporter rep(m_boxes, m_log, m_status);
    UsbSave saver(rep, m_zxDir);
    RemovableDrive drive;
    const int i = m_driveBox->currentIndex();
    const QString text = m_driveBox->currentText().trimmed();
    // A listed drive is used only when the index is valid and the text still equals that drive's
    // line. Any other non-empty text is taken as a folder, made absolute. Empty text leaves
    // drive.root empty, so the saver gets a null drive.
    if (i >= 0 && size_t(i) < m_drives.size() && text == m_drives[size_t(i)].line()) {
        drive = m_drives[size_t(i)];
        // The lambda captures a copy of the shared table pointer, so the table outlives any later
        // setDriveTable call.
        saver.setPresenceCheck([table = m_table](const RemovableDrive& d) { return table->isPresent(d); });
    } else if (!text.isEmpty()) {
        drive = m_table->folderDrive(QFileInfo(text).absoluteFilePath());
        saver.setPresenceCheck([](const RemovableDrive& d) { return QFileInfo(d.root).isDir(); });
    }
    const UsbOptions o = options();
    // A window whose file is gone would go onto the stick empty: the operator decides.
    if (o.programs) {
        std::vector<int> numbers;
        for (const UsbProgram& c : o.checked)
            numbers.push_back(c.number);
        const std::vector<MissingContent> missing = missingContent(*pl, numbers);
        // Refusing logs in red and returns Cancelled before anything is written.
        if (!missing.empty() &&
            !m_boxes.question(tr("以下窗口的内容文件已不存在,导出后这些窗口没有内容:\n%1\n\n继续导出?")
                                  .arg(missingContentLines(missing).join(u'\n')),
                              windowTitle())) {
            rep.log(LogColor::Red, tr("已取消,未导出"));
            return UsbSaveResult::Cancelled;
        }
    }
    const UsbSaveResult r = saver.save(*pl, o, drive.root.isEmpty() ? nullptr : &drive);
    // "保存失败" appears only when a drive was given and the result is neither Saved nor Cancelled.
    // Without a drive, the status shows whatever the saver logged.
    if (r != UsbSaveResult::Saved && r != UsbSaveResult::Cancelled && !drive.root.isEmpty())
        m_status->setText(MessageLog::entryText(QDateTime::currentDateTime(), tr("保存失败")));
    return r;
}

} // namespace ledsmith
