/*
 * Edits the current screen's parameters on a scratch copy and runs exchanges with the card over
 * the shared channel. On each showing, `load` copies the screen into `m_scratch` and fills the
 * boxes while `m_filling` is set, so their change signals skip the limit logic. It then records
 * `m_loaded`. `modelChanged`, `colorChanged` and `sizeChanged` recompute `m_limits` through the
 * panel rules, and `showLimits` writes the result back to the size boxes. Every card exchange
 * copies its inputs into a job and goes through `start`, which records its kind. `exchangeEnded`
 * then collects search results or status lines that the job filled through shared pointers.
 * Closing pushes one undoable command when the edits differ from what was loaded.
 */
#include "ui/delivery/screen_parameter_window.h"

#include "app/controller_definitions.h"
#include "editor/commands/screen_commands.h"
#include "editor/editor_session.h"
#include "editor/panel_rules.h"
#include "model/clock_source.h"
#include "model/reporter.h"
#include "serial/card_channel.h"
#include "ui/delivery/delivery_widgets.h"
#include "ui/form_builder.h"
#include "ui/object_names.h"
#include "usb/usb_save.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace ledsmith {

namespace {

QComboBox* listBox(const QStringList& items, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->addItems(items);
    return c;
}

// The screen size box: arrows and wheel move it by 8; a typed number is taken to the nearest
// allowed size when the field is left or Enter is pressed, and only then does the window's
// limit logic see it.
class ScreenSizeBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    // An empty field is Intermediate so typing can begin. More than six characters or any
    // non-digit is Invalid at once. A number is Acceptable only when `screenSizeTyped` returns it
    // unchanged under the current maximum; otherwise it is Intermediate and waits for `fixup`.
    QValidator::State validate(QString& text, int&) const override {
        const QString t = text.trimmed();
        if (t.isEmpty())
            return QValidator::Intermediate;
        if (t.size() > 6 || std::any_of(t.begin(), t.end(), [](QChar c) { return !c.isDigit(); }))
            return QValidator::Invalid;
        const int v = t.toInt();
        return v == panel::screenSizeTyped(v, maximum()) ? QValidator::Acceptable : QValidator::Intermediate;
    }
    void fixup(QString& text) const override {
        bool ok = false;
        const int v = text.trimmed().toInt(&ok);
        // An unparsable text falls back to the box's current value instead of a rule-adjusted
        // number.
        text = QString::number(ok ? panel::screenSizeTyped(v, maximum()) : value());
    }
    void keyPressEvent(QKeyEvent* e) override {
        QSpinBox::keyPressEvent(e);
        // Enter commits the typed size; it must not go on to press the window's default button
        // (which would send the parameters to the card).
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            e->accept();
    }
};

// With keyboard tracking off, `valueChanged` fires only when a value is committed, not on each
// keystroke. The given value is both the first value and the first maximum; `showLimits` resets
// the maximum later.
QSpinBox* sizeBox(const QString& edit, int value, QWidget* parent) {
    auto* s = new ScreenSizeBox(parent);
    // The inner line edit is named so it can be found by that name.
    s->findChild<QLineEdit*>()->setObjectName(edit);
    s->setKeyboardTracking(false);
    s->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    s->setRange(panel::kScreenSizeStep, value);
    s->setSingleStep(panel::kScreenSizeStep);
    s->setValue(value);
    s->setToolTip(QCoreApplication::translate("ledsmith::ScreenParameterWindow",
                                              "点击一次,增加/减少8点 ; 拨动鼠标滚轮,实现快速修改 ;"));
    return s;
}

QLineEdit* readOnlyEdit(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    return e;
}

// The fields both pages show, each named once.
namespace field {
// These only mark the texts for translation; `text` below translates them at use, in the same
// context.
const char* const model = QT_TRANSLATE_NOOP("ledsmith::ScreenParameterWindow", "控制器型号");
const char* const connection = QT_TRANSLATE_NOOP("ledsmith::ScreenParameterWindow", "通信模式");
const char* const port = QT_TRANSLATE_NOOP("ledsmith::ScreenParameterWindow", "串口号");
const char* const baud = QT_TRANSLATE_NOOP("ledsmith::ScreenParameterWindow", "波特率");
const char* const width = QT_TRANSLATE_NOOP("ledsmith::ScreenParameterWindow", "屏宽");
const char* const height = QT_TRANSLATE_NOOP("ledsmith::ScreenParameterWindow", "屏高");
const char* const name = QT_TRANSLATE_NOOP("ledsmith::ScreenParameterWindow", "名称");
const char* const colour = QT_TRANSLATE_NOOP("ledsmith::ScreenParameterWindow", "颜色");
const char* const oe = QT_TRANSLATE_NOOP("ledsmith::ScreenParameterWindow", "OE极性");
const char* const da = QT_TRANSLATE_NOOP("ledsmith::ScreenParameterWindow", "数据极性");
const char* const scan = QT_TRANSLATE_NOOP("ledsmith::ScreenParameterWindow", "扫描参数");
const char* const controller = QT_TRANSLATE_NOOP("ledsmith::ScreenParameterWindow", "控制器设置");
const char* const screen = QT_TRANSLATE_NOOP("ledsmith::ScreenParameterWindow", "屏参设置");
} // namespace field

QString text(const char* source) {
    return QCoreApplication::translate("ledsmith::ScreenParameterWindow", source);
}

// A text that is not in the box gives index -1, which clears the selection.
void selectText(QComboBox* box, const QString& text) {
    box->setCurrentIndex(box->findText(text));
}

// The position of each text is the stored value: `screen_color`, `screen_oe` and `screen_da` hold
// these indexes directly, so the order must stay as it is.
QStringList colourModeTexts() {
    return {QCoreApplication::translate("ledsmith::ScreenParameterWindow", "单色"),
            QCoreApplication::translate("ledsmith::ScreenParameterWindow", "双基色"),
            QCoreApplication::translate("ledsmith::ScreenParameterWindow", "三基色")};
}
QStringList oeTexts() {
    return {QCoreApplication::translate("ledsmith::ScreenParameterWindow", "低有效"),
            QCoreApplication::translate("ledsmith::ScreenParameterWindow", "高有效"),
            QCoreApplication::translate("ledsmith::ScreenParameterWindow", "默认")};
}
QStringList daTexts() {
    return {QCoreApplication::translate("ledsmith::ScreenParameterWindow", "负极性"),
            QCoreApplication::translate("ledsmith::ScreenParameterWindow", "正极性"),
            QCoreApplication::translate("ledsmith::ScreenParameterWindow", "默认")};
}

} // namespace

ScreenParameterWindow::ScreenParameterWindow(CardChannel& channel, Reporter& boxes, EditorSession& session,
                                             const AppPaths& paths, QWidget* parent)
    : QDialog(parent), m_channel(channel), m_boxes(boxes), m_session(session), m_paths(paths) {
    namespace n = names::parameters;
    setObjectName(n::window);
    setWindowTitle(parameterCaption());
    setModal(true);
    // The scratch screen needs its own play list before any handler below dereferences
    // `m_scratch.play_list`.
    m_scratch.play_list = new play_list_struct;
    m_pages = named(n::pages, new QTabWidget(this));
    m_pages->addTab(makeBasicPage(), tr("基本参数"));
    m_pages->addTab(makeReadPage(), tr("参数回读"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    resize(760, 560);

    // The scan list is made once, as the window is created.
    for (const ScanFile& f : listScanFiles(m_paths.zxDir())) {
        m_scanFiles.push_back(f);
        m_scanBox->addItem(f.description);
        m_scanFileBox->addItem(f.fileName);
    }

    // While `load` clears and refills the model box, this is suppressed; `load` then calls
    // `modelChanged` once itself.
    connect(m_modelBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            modelChanged();
    });
    // Index -1, emitted when the box is cleared, is skipped.
    connect(m_colorBox, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_filling && i >= 0)
            colorChanged(i);
    });
    // These two handlers have no `m_filling` guard, so indexes set during `load` also land in the
    // scratch play list.
    connect(m_oePolarityBox, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            m_scratch.play_list->screen_oe = uint8_t(i);
    });
    connect(m_dataPolarityBox, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            m_scratch.play_list->screen_da = uint8_t(i);
    });
    // The guard keeps `showLimits`' own `setValue` calls from feeding back into `sizeChanged`.
    connect(m_widthSpin, &QSpinBox::valueChanged, this, [this] {
        if (!m_filling)
            sizeChanged(false);
    });
    connect(m_heightSpin, &QSpinBox::valueChanged, this, [this] {
        if (!m_filling)
            sizeChanged(true);
    });
    connect(m_sendParametersButton, &QPushButton::clicked, this, [this] { sendParameters(); });
    connect(m_sendScanButton, &QPushButton::clicked, this, [this] { sendScanFile(); });
    connect(m_setTimeButton, &QPushButton::clicked, this, [this] { setCardTime(); });
    connect(m_closeButton, &QPushButton::clicked, this, &ScreenParameterWindow::saveAndClose);
    connect(m_readCloseButton, &QPushButton::clicked, this, &ScreenParameterWindow::saveAndClose);
    connect(m_searchButton, &QPushButton::clicked, this, [this] { search(); });
    connect(m_statusButton, &QPushButton::clicked, this, [this] { readStatus(); });
    connect(m_deviceList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showDevice(m_deviceList->row(item)); });
    connect(&m_channel, &CardChannel::busyChanged, this, &ScreenParameterWindow::setBusy);
    // The channel serves every card window: only this window's exchanges write into its log.
    connect(&m_channel, &CardChannel::logLine, this, [this](quint32 color, const QString& text) {
        if (m_running != Exchange::None)
            m_log->addLog(text, LogColor(color));
    });
    // `exchangeEnded` returns early when `m_running` is None, so exchanges started by other
    // windows end here without effect.
    connect(&m_channel, &CardChannel::finished, this, &ScreenParameterWindow::exchangeEnded);
    if (m_channel.busy()) // made on first use, perhaps while another window talks to the card
        setBusy(true);
}

// "基本参数": the controller and screen fields beside the model's description, the scan type, and
// the buttons that send them.
QWidget* ScreenParameterWindow::makeBasicPage() {
    namespace n = names::parameters;
    auto* basic = named(n::basicPage, new QWidget(m_pages));
    FieldRows controller(new QGroupBox(text(field::controller), basic));
    // The single initial entry is replaced by the definitions' model list on each `load`.
    m_modelBox = controller.add(text(field::model), n::model, listBox({QStringLiteral("RK-V7")}, controller.owner()));
    m_connectionBox = controller.add(text(field::connection), n::connection, listBox({tr("串口")}, controller.owner()));
    m_portBox = controller.add(text(field::port), n::port, new PortBox(n::port, controller.owner()));
    m_baudBox = controller.add(text(field::baud), n::baud,
                               listBox({QStringLiteral("57600"), QStringLiteral("115200")}, controller.owner()));
    // The baud box cannot be changed here; `load` still selects the stored rate, 57600 when none
    // is stored.
    m_baudBox->setEnabled(false);

    auto screen = FieldRows::withNotes(new QGroupBox(text(field::screen), basic));
    QWidget* s = screen.owner();
    // 512 by 32 serve as both value and maximum only until `load` applies the model's limits.
    m_widthSpin = sizeBox(n::widthEdit, 512, s);
    m_heightSpin = sizeBox(n::heightEdit, 32, s);
    m_maxWidthLabel = named(n::maxWidth, new QLabel(tr("最大 512"), s));
    m_maxHeightLabel = named(n::maxHeight, new QLabel(tr("最大 32"), s));
    screen.add(text(field::width), n::width, m_widthSpin, m_maxWidthLabel);
    screen.add(text(field::height), n::height, m_heightSpin, m_maxHeightLabel);
    m_nameEdit = screen.add(text(field::name), n::name, new QLineEdit(QStringLiteral("显示屏1"), s));
    m_nameEdit->setMaxLength(32);
    m_colorBox = screen.add(text(field::colour), n::colour, listBox(colourModeTexts(), s));
    m_oePolarityBox = screen.add(text(field::oe), n::oePolarity, listBox(oeTexts(), s));
    m_dataPolarityBox = screen.add(text(field::da), n::dataPolarity, listBox(daTexts(), s));
    alignLabels({&controller, &screen});

    m_infoText = named(n::info, new QTextEdit(basic));
    m_infoText->setReadOnly(true);
    m_infoText->setAccessibleName(tr("控制器性能"));

    auto* scan = new QGroupBox(text(field::scan), basic);
    m_scanBox = named(n::scan, new QComboBox(scan));
    m_scanBox->setAccessibleName(text(field::scan));
    m_scanFileBox = named(n::scanFile, new QComboBox(scan));
    // Hidden: it only holds the file names that run parallel to `m_scanBox`.
    m_scanFileBox->setVisible(false);
    auto* scanRow = new QHBoxLayout(scan);
    scanRow->addWidget(m_scanBox, 1);

    m_sendParametersButton = pushButton(n::sendButton, tr("发送屏参"), basic);
    m_sendScanButton = pushButton(n::sendScanButton, tr("发送扫描参数"), basic);
    m_setTimeButton = pushButton(n::setTimeButton, tr("校正时间"), basic);
    m_closeButton = pushButton(n::closeButton, tr("保存 "), basic);

    auto* grid = new QGridLayout(basic);
    grid->addWidget(controller.owner(), 0, 0);
    grid->addWidget(screen.owner(), 1, 0);
    grid->addWidget(m_infoText, 0, 1, 2, 1);
    grid->addWidget(scan, 2, 0, 1, 2);
    grid->addLayout(buttonRow({m_sendParametersButton, m_sendScanButton, m_setTimeButton}, {m_closeButton}), 3, 0, 1,
                    2);
    return basic;
}

// "参数回读": the cards found, the chosen card's log, and what it reported, shown and not chosen.
QWidget* ScreenParameterWindow::makeReadPage() {
    namespace n = names::parameters;
    auto* read = named(n::readPage, new QWidget(m_pages));
    m_deviceList = named(n::devices, new QListWidget(read));
    m_deviceList->setViewMode(QListView::IconMode);
    m_deviceList->setAccessibleName(tr("控制卡列表"));
    m_deviceList->setMaximumHeight(110);
    m_searchButton = pushButton(n::searchButton, tr("查找控制卡"), read);
    m_statusButton = pushButton(n::statusButton, tr("获取当前状态"), read);
    m_readCloseButton = pushButton(n::readCloseButton, tr("关闭"), read);
    m_log = new CardLog(n::log, 500, read);

    FieldRows controller(new QGroupBox(text(field::controller), read));
    QWidget* c = controller.owner();
    m_readModelBox = controller.add(text(field::model), n::readModel, listBox({}, c));
    m_readPortBox = listBox({}, c); // made before its row: the tab order is the original's
    m_readConnectionBox = controller.add(text(field::connection), n::readConnection, listBox({tr("串口")}, c));
    controller.add(text(field::port), n::readPort, m_readPortBox);
    m_readBaudBox = controller.add(text(field::baud), n::readBaud, listBox({QStringLiteral("57600")}, c));
    m_readWidthEdit = controller.add(text(field::width), n::readWidth, readOnlyEdit(c));
    m_readHeightEdit = controller.add(text(field::height), n::readHeight, readOnlyEdit(c));

    FieldRows screen(new QGroupBox(text(field::screen), read));
    QWidget* s = screen.owner();
    m_readNameEdit = screen.add(text(field::name), n::readName, readOnlyEdit(s));
    m_readColorBox = screen.add(text(field::colour), n::readColour, listBox(colourModeTexts(), s));
    m_readOePolarityBox = screen.add(text(field::oe), n::readOePolarity, listBox(oeTexts(), s));
    m_readDataPolarityBox = screen.add(text(field::da), n::readDataPolarity, listBox(daTexts(), s));
    m_readScanEdit = screen.add(text(field::scan), n::readScan, readOnlyEdit(s));
    // The read page only shows what a card reported, so its boxes are disabled.
    for (QComboBox* box : {m_readModelBox, m_readPortBox, m_readConnectionBox, m_readBaudBox, m_readColorBox,
                           m_readOePolarityBox, m_readDataPolarityBox})
        box->setEnabled(false);
    alignLabels({&controller, &screen});

    auto* grid = new QGridLayout(read);
    grid->addWidget(m_deviceList, 0, 0, 1, 2);
    grid->addWidget(m_log, 1, 0, 2, 1);
    grid->addWidget(controller.owner(), 1, 1);
    grid->addWidget(screen.owner(), 2, 1);
    grid->addLayout(buttonRow({m_searchButton, m_statusButton}, {m_readCloseButton}), 3, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    return read;
}

// Each showing reloads from the current screen; edits reach the screen only through `store` on
// close.
void ScreenParameterWindow::showEvent(QShowEvent* e) {
    load();
    QDialog::showEvent(e);
}

void ScreenParameterWindow::load() {
    const screen_struct* real = m_session.root().current_screen;
    // Without a current screen or play list, the boxes keep whatever they showed before.
    if (!real || !real->play_list)
        return;
    ScreenParameters::load(*real).store(m_scratch);
    play_list_struct& pl = *m_scratch.play_list;
    m_filling = true;
    const QStringList ports = CardChannel::systemPorts();
    // The port box gets the system's ports together with the stored port.
    m_portBox->fill(ports, pl.screen_com);
    m_readPortBox->clear();
    m_readPortBox->addItems(ports);
    const QStringList models = ControllerDefinitions(m_paths.ledCtl()).models();
    m_modelBox->clear();
    m_modelBox->addItems(models);
    m_readModelBox->clear();
    m_readModelBox->addItems(models);
    selectText(m_modelBox, pl.screen_control);
    selectText(m_scanBox, pl.screen_type);
    selectText(m_baudBox, pl.screen_com_b.isEmpty() ? QStringLiteral("57600") : pl.screen_com_b);
    // A stored index beyond the list selects nothing (-1); `readControls` later stores such a box
    // as 0.
    m_oePolarityBox->setCurrentIndex(pl.screen_oe < m_oePolarityBox->count() ? pl.screen_oe : -1);
    m_dataPolarityBox->setCurrentIndex(pl.screen_da < m_dataPolarityBox->count() ? pl.screen_da : -1);
    m_nameEdit->setText(screenName(m_session.root()));
    // The stored size goes into `m_limits` before `modelChanged`, so the model's rules start from
    // it.
    m_limits.width = pl.screen_width;
    m_limits.height = pl.screen_height;
    m_filling = false;
    // The model's limits apply from the first showing on, whichever model it is.
    modelChanged();
    // This clears whatever the forced `modelChanged` set in `m_limits.changed`, so no flag from
    // loading carries over.
    m_limits.changed = false;
    readControls();
    // `m_loaded` is taken after `readControls`, so it already holds any size the limits clamped.
    // Opening and closing without edits then pushes no command.
    m_loaded = ScreenParameters::load(m_scratch);
}

void ScreenParameterWindow::modelChanged() {
    // With no models loaded there is nothing to apply, and the limits stay as they are.
    if (m_modelBox->count() == 0)
        return;
    play_list_struct& pl = *m_scratch.play_list;
    const ModelChange mc =
        applyModelChange(pl, &m_scratch, ControllerDefinitions(m_paths.ledCtl()), m_modelBox->currentText(), m_limits);
    m_infoText->setPlainText(mc.info.join(u'\n'));
    // The colour box is refilled with the new model's colour names; a stored colour beyond them
    // selects nothing.
    m_filling = true;
    m_colorBox->clear();
    m_colorBox->addItems(mc.colorNames);
    m_colorBox->setCurrentIndex(pl.screen_color < m_colorBox->count() ? pl.screen_color : -1);
    m_filling = false;
    showLimits();
}

void ScreenParameterWindow::colorChanged(int index) {
    play_list_struct& pl = *m_scratch.play_list;
    colorChange(pl, index, m_limits);
    // A lower height maximum pulls the height down, and with it the width limit.
    heightChange(pl, m_limits);
    widthChange(m_limits);
    showLimits();
}

void ScreenParameterWindow::sizeChanged(bool height) {
    // Both boxes are read, but only the edited side's rule runs; `showLimits` then writes back
    // what the rule left.
    m_limits.width = m_widthSpin->value();
    m_limits.height = m_heightSpin->value();
    if (height)
        heightChange(*m_scratch.play_list, m_limits);
    else
        widthChange(m_limits);
    showLimits();
}

void ScreenParameterWindow::showLimits() {
    // Setting the maximum and value can change the value and emit `valueChanged`; `m_filling`
    // keeps that from re-entering `sizeChanged`.
    m_filling = true;
    // The boxes never go below one step of 8, even where a model names no size at all.
    m_widthSpin->setMaximum(std::max(8, m_limits.maxWidth));
    m_heightSpin->setMaximum(std::max(8, m_limits.maxHeight));
    m_widthSpin->setValue(m_limits.width);
    m_heightSpin->setValue(m_limits.height);
    m_filling = false;
    // The boxes clamp to their range, so the limits are read back. With a 256 maximum and a width
    // of 512, the box shows 256 and `m_limits.width` becomes 256.
    m_limits.width = m_widthSpin->value();
    m_limits.height = m_heightSpin->value();
    // The labels show the model's maximum as it is, even where the boxes use at least 8.
    m_maxWidthLabel->setText(tr("最大 %1").arg(m_limits.maxWidth));
    m_maxHeightLabel->setText(tr("最大 %1").arg(m_limits.maxHeight));
}

void ScreenParameterWindow::setUsbMode(bool usb) {
    m_usb = usb;
    setWindowTitle(usb ? usbParameterCaption() : parameterCaption());
    // This reapplies the busy state so the two send buttons follow the new mode at once.
    setBusy(m_channel.busy());
}

void ScreenParameterWindow::setBusy(bool busy) {
    // In USB mode the parameter and scan sends stay disabled even when the channel is idle.
    m_sendParametersButton->setEnabled(!busy && !m_usb);
    m_sendScanButton->setEnabled(!busy && !m_usb);
    for (QWidget* w : std::initializer_list<QWidget*>{m_setTimeButton, m_searchButton, m_statusButton, m_closeButton,
                                                      m_readCloseButton, m_portBox})
        w->setEnabled(!busy);
}

bool ScreenParameterWindow::start(Exchange kind, std::function<LinkResult(SerialLink&, Reporter&)> job) {
    // `m_running` is set only when the channel accepts the job, so a refused start changes
    // nothing.
    if (!m_channel.start(std::move(job)))
        return false;
    m_running = kind;
    return true;
}

void ScreenParameterWindow::exchangeEnded(LinkResult result) {
    // `m_running` is cleared first, so channel log lines that arrive after this are no longer
    // written to this window's log.
    const Exchange ended = std::exchange(m_running, Exchange::None);
    if (ended == Exchange::None)
        return;
    if (ended == Exchange::Search) {
        // The job has filled `m_found` on the card's thread; it is copied only now that the job
        // has finished.
        m_devices = *m_found;
        m_deviceList->clear();
        for (const DeviceItem& d : m_devices)
            m_deviceList->addItem(d.caption);
    } else if (ended == Exchange::Status) {
        for (const QString& l : *m_statusLines)
            m_log->addPlain(l);
    }
    Q_EMIT exchangeFinished(result);
}

bool ScreenParameterWindow::sendParameters() {
    if (m_usb)
        return false;
    // Every value is read here on the GUI thread and copied into the job.
    const CardParameters p{m_nameEdit->text(),
                           m_widthSpin->value(),
                           m_heightSpin->value(),
                           m_colorBox->currentIndex(),
                           m_oePolarityBox->currentIndex(),
                           m_dataPolarityBox->currentIndex()};
    const QString port = m_portBox->port();
    return start(Exchange::Send,
                 [p, port](SerialLink& link, Reporter& rep) { return sendScreenParameters(link, rep, port, p); });
}

bool ScreenParameterWindow::sendScanFile() {
    const int i = m_scanBox->currentIndex();
    // `i` also indexes `m_scanFileBox`, which was filled in step with `m_scanBox`.
    if (m_usb || i < 0 || size_t(i) >= m_scanFiles.size())
        return false;
    const QString port = m_portBox->port(), dir = m_paths.zxDir(), name = m_scanFileBox->itemText(i);
    return start(Exchange::Send, [port, dir, name](SerialLink& link, Reporter& rep) {
        return ledsmith::sendScanFile(link, rep, port, dir, name);
    });
}

bool ScreenParameterWindow::setCardTime() {
    // The port shown here is the one the operator is setting up; the menu item uses the stored one.
    const QString port = m_portBox->port();
    return start(Exchange::Send, [port](SerialLink& link, Reporter& rep) {
        return ledsmith::setCardTime(link, rep, port, SystemClock());
    });
}

// The log is cleared before the search, and `m_found` is replaced, so results from an earlier
// search are not kept.
bool ScreenParameterWindow::search() {
    m_log->clear();
    QStringList ports = CardChannel::systemPorts();
    // A typed device (an adapter the system does not list, a pseudo-terminal) is searched too.
    if (!m_portBox->port().isEmpty() && !ports.contains(m_portBox->port()))
        ports << m_portBox->port();
    m_found = std::make_shared<std::vector<DeviceItem>>();
    // The job closes the link after searching, whatever `SearchCards` returned.
    return start(Exchange::Search, [items = m_found, ports](SerialLink& link, Reporter& rep) {
        const LinkResult r = SearchCards(link, rep, *items, ports);
        link.close();
        return r;
    });
}

void ScreenParameterWindow::showDevice(int row) {
    // A row outside the search results, such as a stale click, is ignored.
    if (row < 0 || size_t(row) >= m_devices.size())
        return;
    const DeviceItem& item = m_devices[size_t(row)];
    const QStringList lines = cardDetailLines(item, ControllerDefinitions(m_paths.ledCtl()));
    // When the card gives no detail lines, the read page keeps what it showed.
    if (lines.isEmpty())
        return;
    m_log->clear();
    for (const QString& l : lines)
        m_log->addPlain(l);
    m_readNameEdit->setText(item.caption);
    // The reported fields are taken by position: 0 port, 1 model id, 2 width, 3 height, 4 colour,
    // 5 OE, 6 data polarity, 7 scan. A missing position gives an empty text, which selects
    // nothing.
    selectText(m_readColorBox, item.sub.value(4));
    selectText(m_readOePolarityBox, item.sub.value(5));
    selectText(m_readDataPolarityBox, item.sub.value(6));
    selectText(m_readModelBox, ControllerDefinitions(m_paths.ledCtl()).modelOfId(item.sub.value(1).toInt()));
    // A reported port that this system does not list is added, so it can still be shown.
    if (m_readPortBox->findText(item.sub.value(0)) < 0)
        m_readPortBox->addItem(item.sub.value(0));
    selectText(m_readPortBox, item.sub.value(0));
    m_readWidthEdit->setText(item.sub.value(2));
    m_readHeightEdit->setText(item.sub.value(3));
    m_readScanEdit->setText(item.sub.value(7));
}

bool ScreenParameterWindow::readStatus() {
    const int row = m_deviceList->currentRow();
    if (row < 0 || size_t(row) >= m_devices.size()) {
        m_boxes.message(tr("请先选择要获取状态的控制卡"));
        return false;
    }
    // The device is copied into the job, so the job does not depend on `m_devices`, which a later
    // search replaces.
    const DeviceItem item = m_devices[size_t(row)];
    m_statusLines = std::make_shared<QStringList>();
    m_log->clear();
    return start(Exchange::Status, [item, lines = m_statusLines](SerialLink& link, Reporter& rep) {
        return ReadStatus(link, rep, &item, *lines);
    });
}

void ScreenParameterWindow::saveAndClose() {
    // While the channel is busy, the button does nothing and shows no message.
    if (m_channel.busy())
        return;
    // Confirming goes through `reject`, which stores the edits before closing.
    if (m_boxes.question(tr("已保存,是否退出参数设置?"), tr("提示")))
        reject();
}

void ScreenParameterWindow::readControls() {
    const screen_struct* real = m_session.root().current_screen;
    if (!real || !real->play_list)
        return;
    play_list_struct& pl = *m_scratch.play_list;
    pl.screen_width = m_widthSpin->value();
    pl.screen_height = m_heightSpin->value();
    pl.screen_control = m_modelBox->currentText();
    pl.screen_com_b = m_baudBox->currentText();
    pl.screen_com = m_portBox->port();
    pl.port_number = portNumber(pl.screen_com);
    // A box with no selection (-1) is stored as 0.
    pl.screen_color = uint8_t(std::max(0, m_colorBox->currentIndex()));
    pl.screen_oe = uint8_t(std::max(0, m_oePolarityBox->currentIndex()));
    pl.screen_da = uint8_t(std::max(0, m_dataPolarityBox->currentIndex()));
    pl.screen_type = m_scanBox->currentText();
    // The name the operator gives the screen is the one the tree shows and the project keeps.
    const QString name = m_nameEdit->text().trimmed();
    // An empty name, or one equal to the screen's current name, leaves `screen_name_text` empty.
    pl.screen_name_text = name.isEmpty() || name == real->screen_name.text() ? QString() : name;
}

void ScreenParameterWindow::store() {
    const screen_struct* real = m_session.root().current_screen;
    if (!real || !real->play_list)
        return;
    readControls();
    const ScreenParameters edited = ScreenParameters::load(m_scratch);
    // When nothing differs from what `load` recorded, no command is pushed.
    if (edited == m_loaded)
        return;
    // The edits reach the real screen only through this command on the session.
    m_session.push(new ScreenParametersCommand(m_session, edited));
}

void ScreenParameterWindow::keyPressEvent(QKeyEvent* e) {
    // Enter is swallowed at window level, so it never presses a default button such as the
    // parameter send.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// The close buttons, Esc and the title bar all end here: each is refused while the channel is
// busy, and otherwise stores the edits before the dialog closes.
void ScreenParameterWindow::reject() {
    if (m_channel.busy()) {
        m_boxes.message(tr("正在通信中,请稍后再退出"));
        return;
    }
    store();
    QDialog::reject();
}

} // namespace ledsmith
