#include "ui/delivery/screen_parameter_window.h"

#include "app/controller_definitions.h"
#include "editor/commands/screen_commands.h"
#include "editor/editor_session.h"
#include "editor/panel_rules.h"
#include "model/clock_source.h"
#include "model/reporter.h"
#include "ui/delivery/card_channel.h"
#include "ui/delivery/delivery_widgets.h"
#include "usb/usb_save.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

namespace ledsmith {

namespace {

QComboBox* listBox(const QString& name, const QStringList& items, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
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

QSpinBox* sizeBox(const QString& name, const QString& edit, int value, QWidget* parent) {
    auto* s = new ScreenSizeBox(parent);
    s->setObjectName(name);
    s->findChild<QLineEdit*>()->setObjectName(edit);
    s->setKeyboardTracking(false);
    s->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    s->setRange(panel::kScreenSizeStep, value);
    s->setSingleStep(panel::kScreenSizeStep);
    s->setValue(value);
    s->setToolTip(
        QCoreApplication::translate("ScreenParameterWindow", "点击一次,增加/减少8点 ; 拨动鼠标滚轮,实现快速修改 ;"));
    return s;
}

QLineEdit* readOnlyEdit(const QString& name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}

QPushButton* button(const QString& name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false); // these talk to the card: never pressed by Enter in a field
    return b;
}

// Groups stacked above each other start their fields at one edge: every label as wide as the
// widest label of any of them, whatever the language's lengths. A grid's labels are its first column.
void alignLabelColumns(std::initializer_list<QLayout*> layouts) {
    std::vector<QWidget*> labels;
    for (QLayout* layout : layouts) {
        if (auto* form = qobject_cast<QFormLayout*>(layout)) {
            for (int row = 0; row < form->rowCount(); ++row)
                if (QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole); label && label->widget())
                    labels.push_back(label->widget());
        } else if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            for (int row = 0; row < grid->rowCount(); ++row)
                if (QLayoutItem* label = grid->itemAtPosition(row, 0); label && label->widget())
                    labels.push_back(label->widget());
        }
    }
    int widest = 0;
    for (QWidget* label : labels)
        widest = std::max(widest, label->sizeHint().width());
    for (QWidget* label : labels)
        label->setMinimumWidth(widest);
}

void selectText(QComboBox* box, const QString& text) {
    box->setCurrentIndex(box->findText(text));
}

QStringList colourModeTexts() {
    return {QCoreApplication::translate("ScreenParameterWindow", "单色"),
            QCoreApplication::translate("ScreenParameterWindow", "双基色"),
            QCoreApplication::translate("ScreenParameterWindow", "三基色")};
}
QStringList oeTexts() {
    return {QCoreApplication::translate("ScreenParameterWindow", "低有效"),
            QCoreApplication::translate("ScreenParameterWindow", "高有效"),
            QCoreApplication::translate("ScreenParameterWindow", "默认")};
}
QStringList daTexts() {
    return {QCoreApplication::translate("ScreenParameterWindow", "负极性"),
            QCoreApplication::translate("ScreenParameterWindow", "正极性"),
            QCoreApplication::translate("ScreenParameterWindow", "默认")};
}

} // namespace

ScreenParameterWindow::ScreenParameterWindow(CardChannel& channel, Reporter& boxes, EditorSession& session,
                                             const AppPaths& paths, QWidget* parent)
    : QDialog(parent), m_channel(channel), m_boxes(boxes), m_session(session), m_paths(paths) {
    setObjectName(QStringLiteral("TForm10"));
    setWindowTitle(parameterCaption());
    setModal(true);
    m_scratch.play_list = new play_list_struct;

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc"));

    // "基本参数".
    auto* basic = new QWidget(m_pages);
    basic->setObjectName(QStringLiteral("ts_basic"));
    auto* controller = new QGroupBox(QCoreApplication::translate("ScreenParameterWindow", "控制器设置"), basic);
    m_modelBox = listBox(QStringLiteral("cbb_control"), {QStringLiteral("RK-V7")}, controller);
    m_connectionBox =
        listBox(QStringLiteral("cbb_mode"), {QCoreApplication::translate("ScreenParameterWindow", "串口")}, controller);
    m_portBox = new PortBox(QStringLiteral("cbb_no"), controller);
    m_baudBox = listBox(QStringLiteral("cbb_btl"), {QStringLiteral("57600"), QStringLiteral("115200")}, controller);
    m_baudBox->setEnabled(false);
    auto* cform = new QFormLayout(controller);
    cform->addRow(
        buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "控制器型号"), m_modelBox, controller),
        m_modelBox);
    cform->addRow(
        buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "通信模式"), m_connectionBox, controller),
        m_connectionBox);
    cform->addRow(buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "串口号"), m_portBox, controller),
                  m_portBox);
    cform->addRow(buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "波特率"), m_baudBox, controller),
                  m_baudBox);

    auto* screen = new QGroupBox(QCoreApplication::translate("ScreenParameterWindow", "屏参设置"), basic);
    m_widthSpin = sizeBox(QStringLiteral("ud_width"), QStringLiteral("edt_width"), 512, screen);
    m_heightSpin = sizeBox(QStringLiteral("ud_height"), QStringLiteral("edt_height"), 32, screen);
    m_maxWidthLabel = new QLabel(QCoreApplication::translate("ScreenParameterWindow", "最大 512"), screen);
    m_maxWidthLabel->setObjectName(QStringLiteral("lbl_max_width"));
    m_maxHeightLabel = new QLabel(QCoreApplication::translate("ScreenParameterWindow", "最大 32"), screen);
    m_maxHeightLabel->setObjectName(QStringLiteral("lbl_max_height"));
    m_nameEdit = new QLineEdit(QStringLiteral("显示屏1"), screen);
    m_nameEdit->setObjectName(QStringLiteral("edt_name"));
    m_nameEdit->setMaxLength(32);
    m_colorBox = listBox(QStringLiteral("cbb_color"), colourModeTexts(), screen);
    m_oePolarityBox = listBox(QStringLiteral("cbb_oe"), oeTexts(), screen);
    m_dataPolarityBox = listBox(QStringLiteral("cbb_da"), daTexts(), screen);
    auto* sgrid = new QGridLayout(screen);
    sgrid->addWidget(buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "屏宽"), m_widthSpin, screen), 0,
                     0);
    sgrid->addWidget(m_widthSpin, 0, 1);
    sgrid->addWidget(m_maxWidthLabel, 0, 2);
    sgrid->addWidget(buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "屏高"), m_heightSpin, screen), 1,
                     0);
    sgrid->addWidget(m_heightSpin, 1, 1);
    sgrid->addWidget(m_maxHeightLabel, 1, 2);
    sgrid->addWidget(buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "名称"), m_nameEdit, screen), 2,
                     0);
    sgrid->addWidget(m_nameEdit, 2, 1, 1, 2);
    sgrid->addWidget(buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "颜色"), m_colorBox, screen), 3,
                     0);
    sgrid->addWidget(m_colorBox, 3, 1, 1, 2);
    sgrid->addWidget(
        buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "OE极性"), m_oePolarityBox, screen), 4, 0);
    sgrid->addWidget(m_oePolarityBox, 4, 1, 1, 2);
    sgrid->addWidget(
        buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "数据极性"), m_dataPolarityBox, screen), 5, 0);
    sgrid->addWidget(m_dataPolarityBox, 5, 1, 1, 2);

    alignLabelColumns({cform, sgrid});

    m_infoText = new QTextEdit(basic);
    m_infoText->setObjectName(QStringLiteral("redt_info"));
    m_infoText->setReadOnly(true);
    m_infoText->setAccessibleName(QCoreApplication::translate("ScreenParameterWindow", "控制器性能"));

    auto* scan = new QGroupBox(QCoreApplication::translate("ScreenParameterWindow", "扫描参数"), basic);
    m_scanBox = new QComboBox(scan);
    m_scanBox->setObjectName(QStringLiteral("cbb_scan"));
    m_scanBox->setAccessibleName(QCoreApplication::translate("ScreenParameterWindow", "扫描参数"));
    m_scanFileBox = new QComboBox(scan);
    m_scanFileBox->setObjectName(QStringLiteral("cbb_scan_file"));
    m_scanFileBox->setVisible(false);
    auto* scanRow = new QHBoxLayout(scan);
    scanRow->addWidget(m_scanBox, 1);

    m_sendParametersButton =
        button(QStringLiteral("sbtn_send"), QCoreApplication::translate("ScreenParameterWindow", "发送屏参"), basic);
    m_sendScanButton = button(QStringLiteral("sbtn_setting"),
                              QCoreApplication::translate("ScreenParameterWindow", "发送扫描参数"), basic);
    m_setTimeButton = button(QStringLiteral("sbtn_set_time"),
                             QCoreApplication::translate("ScreenParameterWindow", "校正时间"), basic);
    m_closeButton =
        button(QStringLiteral("sbtn_close"), QCoreApplication::translate("ScreenParameterWindow", "保存 "), basic);
    auto* basicButtons = new QHBoxLayout;
    for (QPushButton* b : {m_sendParametersButton, m_sendScanButton, m_setTimeButton})
        basicButtons->addWidget(b);
    basicButtons->addStretch(1);
    basicButtons->addWidget(m_closeButton);
    auto* basicGrid = new QGridLayout(basic);
    basicGrid->addWidget(controller, 0, 0);
    basicGrid->addWidget(screen, 1, 0);
    basicGrid->addWidget(m_infoText, 0, 1, 2, 1);
    basicGrid->addWidget(scan, 2, 0, 1, 2);
    basicGrid->addLayout(basicButtons, 3, 0, 1, 2);
    m_pages->addTab(basic, QCoreApplication::translate("ScreenParameterWindow", "基本参数"));

    // "参数回读".
    auto* read = new QWidget(m_pages);
    read->setObjectName(QStringLiteral("ts_read"));
    m_deviceList = new QListWidget(read);
    m_deviceList->setObjectName(QStringLiteral("lv_device"));
    m_deviceList->setViewMode(QListView::IconMode);
    m_deviceList->setAccessibleName(QCoreApplication::translate("ScreenParameterWindow", "控制卡列表"));
    m_deviceList->setMaximumHeight(110);
    m_searchButton =
        button(QStringLiteral("sbtn_search"), QCoreApplication::translate("ScreenParameterWindow", "查找控制卡"), read);
    m_statusButton = button(QStringLiteral("sbtn_status"),
                            QCoreApplication::translate("ScreenParameterWindow", "获取当前状态"), read);
    m_readCloseButton =
        button(QStringLiteral("sbtn_close2"), QCoreApplication::translate("ScreenParameterWindow", "关闭"), read);
    m_log = new CardLog(QStringLiteral("redt_log"), 500, read);

    auto* readController = new QGroupBox(QCoreApplication::translate("ScreenParameterWindow", "控制器设置"), read);
    m_readModelBox = listBox(QStringLiteral("cbb_read_type"), {}, readController);
    m_readPortBox = listBox(QStringLiteral("cbb_read_no"), {}, readController);
    m_readConnectionBox = listBox(QStringLiteral("cbb_read_com"),
                                  {QCoreApplication::translate("ScreenParameterWindow", "串口")}, readController);
    m_readBaudBox = listBox(QStringLiteral("cbb_read_bord"), {QStringLiteral("57600")}, readController);
    m_readConnectionBox->setEnabled(false);
    m_readBaudBox->setEnabled(false);
    m_readWidthEdit = readOnlyEdit(QStringLiteral("edt_read_width"), readController);
    m_readHeightEdit = readOnlyEdit(QStringLiteral("edt_read_height"), readController);
    auto* rcform = new QFormLayout(readController);
    rcform->addRow(
        buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "控制器型号"), m_readModelBox, readController),
        m_readModelBox);
    rcform->addRow(buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "通信模式"), m_readConnectionBox,
                              readController),
                   m_readConnectionBox);
    rcform->addRow(
        buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "串口号"), m_readPortBox, readController),
        m_readPortBox);
    rcform->addRow(
        buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "波特率"), m_readBaudBox, readController),
        m_readBaudBox);
    rcform->addRow(
        buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "屏宽"), m_readWidthEdit, readController),
        m_readWidthEdit);
    rcform->addRow(
        buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "屏高"), m_readHeightEdit, readController),
        m_readHeightEdit);

    auto* readScreen = new QGroupBox(QCoreApplication::translate("ScreenParameterWindow", "屏参设置"), read);
    m_readNameEdit = readOnlyEdit(QStringLiteral("edt_read_name"), readScreen);
    m_readColorBox = listBox(QStringLiteral("cbb_read_color"), colourModeTexts(), readScreen);
    m_readOePolarityBox = listBox(QStringLiteral("cbb_read_oe"), oeTexts(), readScreen);
    m_readDataPolarityBox = listBox(QStringLiteral("cbb_read_da"), daTexts(), readScreen);
    m_readScanEdit = readOnlyEdit(QStringLiteral("edt_read_scan"), readScreen);
    // Shown, not chosen: the boxes only display what the card reported.
    for (QComboBox* c : {m_readModelBox, m_readPortBox, m_readColorBox, m_readOePolarityBox, m_readDataPolarityBox})
        c->setEnabled(false);
    auto* rsform = new QFormLayout(readScreen);
    rsform->addRow(buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "名称"), m_readNameEdit, readScreen),
                   m_readNameEdit);
    rsform->addRow(buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "颜色"), m_readColorBox, readScreen),
                   m_readColorBox);
    rsform->addRow(
        buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "OE极性"), m_readOePolarityBox, readScreen),
        m_readOePolarityBox);
    rsform->addRow(
        buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "数据极性"), m_readDataPolarityBox, readScreen),
        m_readDataPolarityBox);
    rsform->addRow(
        buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "扫描参数"), m_readScanEdit, readScreen),
        m_readScanEdit);

    alignLabelColumns({rcform, rsform});

    auto* readButtons = new QHBoxLayout;
    readButtons->addWidget(m_searchButton);
    readButtons->addWidget(m_statusButton);
    readButtons->addStretch(1);
    readButtons->addWidget(m_readCloseButton);
    auto* readGrid = new QGridLayout(read);
    readGrid->addWidget(m_deviceList, 0, 0, 1, 2);
    readGrid->addWidget(m_log, 1, 0, 2, 1);
    readGrid->addWidget(readController, 1, 1);
    readGrid->addWidget(readScreen, 2, 1);
    readGrid->addLayout(readButtons, 3, 0, 1, 2);
    readGrid->setColumnStretch(0, 1);
    m_pages->addTab(read, QCoreApplication::translate("ScreenParameterWindow", "参数回读"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    resize(760, 560);

    // The scan list is made once, as the window is created.
    for (const ScanFile& f : listScanFiles(m_paths.zxDir())) {
        m_scanFiles.push_back(f);
        m_scanBox->addItem(f.description);
        m_scanFileBox->addItem(f.fileName);
    }

    connect(m_modelBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            modelChanged();
    });
    connect(m_colorBox, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_filling && i >= 0)
            colorChanged(i);
    });
    connect(m_oePolarityBox, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            m_scratch.play_list->screen_oe = uint8_t(i);
    });
    connect(m_dataPolarityBox, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            m_scratch.play_list->screen_da = uint8_t(i);
    });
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
}

void ScreenParameterWindow::showEvent(QShowEvent* e) {
    load();
    QDialog::showEvent(e);
}

void ScreenParameterWindow::load() {
    const screen_struct* real = m_session.root().current_screen;
    if (!real || !real->play_list)
        return;
    ScreenParameters::load(*real).store(m_scratch);
    play_list_struct& pl = *m_scratch.play_list;
    m_filling = true;
    const QStringList ports = CardChannel::systemPorts();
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
    m_oePolarityBox->setCurrentIndex(pl.screen_oe < m_oePolarityBox->count() ? pl.screen_oe : -1);
    m_dataPolarityBox->setCurrentIndex(pl.screen_da < m_dataPolarityBox->count() ? pl.screen_da : -1);
    m_nameEdit->setText(screenName(m_session.root()));
    m_limits.width = pl.screen_width;
    m_limits.height = pl.screen_height;
    m_filling = false;
    // The model's limits apply from the first showing on, whichever model it is.
    modelChanged();
    m_limits.changed = false;
    readControls();
    m_loaded = ScreenParameters::load(m_scratch);
}

void ScreenParameterWindow::modelChanged() {
    if (m_modelBox->count() == 0)
        return;
    play_list_struct& pl = *m_scratch.play_list;
    const ModelChange mc =
        applyModelChange(pl, &m_scratch, ControllerDefinitions(m_paths.ledCtl()), m_modelBox->currentText(), m_limits);
    m_infoText->setPlainText(mc.info.join(u'\n'));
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
    m_limits.width = m_widthSpin->value();
    m_limits.height = m_heightSpin->value();
    if (height)
        heightChange(*m_scratch.play_list, m_limits);
    else
        widthChange(m_limits);
    showLimits();
}

void ScreenParameterWindow::showLimits() {
    m_filling = true;
    // The boxes never go below one step of 8, even where a model names no size at all.
    m_widthSpin->setMaximum(std::max(8, m_limits.maxWidth));
    m_heightSpin->setMaximum(std::max(8, m_limits.maxHeight));
    m_widthSpin->setValue(m_limits.width);
    m_heightSpin->setValue(m_limits.height);
    m_filling = false;
    m_limits.width = m_widthSpin->value();
    m_limits.height = m_heightSpin->value();
    m_maxWidthLabel->setText(QCoreApplication::translate("ScreenParameterWindow", "最大 %1").arg(m_limits.maxWidth));
    m_maxHeightLabel->setText(QCoreApplication::translate("ScreenParameterWindow", "最大 %1").arg(m_limits.maxHeight));
}

void ScreenParameterWindow::setUsbMode(bool usb) {
    m_usb = usb;
    setWindowTitle(usb ? usbParameterCaption() : parameterCaption());
    setBusy(m_channel.busy());
}

void ScreenParameterWindow::setBusy(bool busy) {
    m_sendParametersButton->setEnabled(!busy && !m_usb);
    m_sendScanButton->setEnabled(!busy && !m_usb);
    for (QWidget* w : std::initializer_list<QWidget*>{m_setTimeButton, m_searchButton, m_statusButton, m_closeButton,
                                                      m_readCloseButton, m_portBox})
        w->setEnabled(!busy);
}

bool ScreenParameterWindow::start(const std::function<LinkResult(SerialLink&, Reporter&)>& job,
                                  std::function<void(LinkResult)> done) {
    QPointer<ScreenParameterWindow> self(this);
    return m_channel.start(job, std::move(done), [self](LogColor color, const QString& text) {
        if (self)
            self->m_log->addLog(text, color);
    });
}

bool ScreenParameterWindow::sendParameters() {
    if (m_usb)
        return false;
    const CardParameters p{m_nameEdit->text(),
                           m_widthSpin->value(),
                           m_heightSpin->value(),
                           m_colorBox->currentIndex(),
                           m_oePolarityBox->currentIndex(),
                           m_dataPolarityBox->currentIndex()};
    const QString port = m_portBox->port();
    return start([p, port](SerialLink& link, Reporter& rep) { return SendScreenParameters(link, rep, port, p); });
}

bool ScreenParameterWindow::sendScanFile() {
    const int i = m_scanBox->currentIndex();
    if (m_usb || i < 0 || size_t(i) >= m_scanFiles.size())
        return false;
    const QString port = m_portBox->port(), dir = m_paths.zxDir(), name = m_scanFileBox->itemText(i);
    return start(
        [port, dir, name](SerialLink& link, Reporter& rep) { return SendScanFile(link, rep, port, dir, name); });
}

bool ScreenParameterWindow::setCardTime() {
    // The port shown here is the one the operator is setting up; the menu item uses the stored one.
    const QString port = m_portBox->port();
    return start([port](SerialLink& link, Reporter& rep) { return SetCardTime(link, rep, port, SystemClock()); });
}

bool ScreenParameterWindow::search() {
    m_log->clear();
    QStringList ports = CardChannel::systemPorts();
    // A typed device (an adapter the system does not list, a pseudo-terminal) is searched too.
    if (!m_portBox->port().isEmpty() && !ports.contains(m_portBox->port()))
        ports << m_portBox->port();
    auto items = std::make_shared<std::vector<DeviceItem>>();
    QPointer<ScreenParameterWindow> self(this);
    return start(
        [items, ports](SerialLink& link, Reporter& rep) {
            const LinkResult r = SearchCards(link, rep, *items, ports);
            link.close();
            return r;
        },
        [self, items](LinkResult) {
            if (!self)
                return;
            self->m_devices = *items;
            self->m_deviceList->clear();
            for (const DeviceItem& d : self->m_devices)
                self->m_deviceList->addItem(d.caption);
        });
}

void ScreenParameterWindow::showDevice(int row) {
    if (row < 0 || size_t(row) >= m_devices.size())
        return;
    const DeviceItem& item = m_devices[size_t(row)];
    const QStringList lines = cardDetailLines(item, ControllerDefinitions(m_paths.ledCtl()));
    if (lines.isEmpty())
        return;
    m_log->clear();
    for (const QString& l : lines)
        m_log->addPlain(l);
    m_readNameEdit->setText(item.caption);
    selectText(m_readColorBox, item.sub.value(4));
    selectText(m_readOePolarityBox, item.sub.value(5));
    selectText(m_readDataPolarityBox, item.sub.value(6));
    selectText(m_readModelBox, ControllerDefinitions(m_paths.ledCtl()).modelOfId(item.sub.value(1).toInt()));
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
        m_boxes.message(QCoreApplication::translate("ScreenParameterWindow", "请先选择要获取状态的控制卡"));
        return false;
    }
    const DeviceItem item = m_devices[size_t(row)];
    auto lines = std::make_shared<QStringList>();
    m_log->clear();
    QPointer<ScreenParameterWindow> self(this);
    return start([item, lines](SerialLink& link, Reporter& rep) { return ReadStatus(link, rep, &item, *lines); },
                 [self, lines](LinkResult) {
                     if (self)
                         for (const QString& l : *lines)
                             self->m_log->addPlain(l);
                 });
}

void ScreenParameterWindow::saveAndClose() {
    if (m_channel.busy())
        return;
    if (m_boxes.question(QCoreApplication::translate("ScreenParameterWindow", "已保存,是否退出参数设置?"),
                         QCoreApplication::translate("ScreenParameterWindow", "提示")))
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
    pl.screen_color = uint8_t(std::max(0, m_colorBox->currentIndex()));
    pl.screen_oe = uint8_t(std::max(0, m_oePolarityBox->currentIndex()));
    pl.screen_da = uint8_t(std::max(0, m_dataPolarityBox->currentIndex()));
    pl.screen_type = m_scanBox->currentText();
    // The name the operator gives the screen is the one the tree shows and the project keeps.
    const QString name = m_nameEdit->text().trimmed();
    pl.screen_name_text = name.isEmpty() || name == real->screen_name.text() ? QString() : name;
}

void ScreenParameterWindow::store() {
    const screen_struct* real = m_session.root().current_screen;
    if (!real || !real->play_list)
        return;
    readControls();
    const ScreenParameters edited = ScreenParameters::load(m_scratch);
    if (edited == m_loaded)
        return;
    m_session.push(new ScreenParametersCommand(m_session, edited));
}

void ScreenParameterWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void ScreenParameterWindow::reject() {
    if (m_channel.busy()) {
        m_boxes.message(QCoreApplication::translate("ScreenParameterWindow", "正在通信中,请稍后再退出"));
        return;
    }
    store();
    QDialog::reject();
}

} // namespace ledsmith
