#include "ui/delivery/screen_parameter_window.h"

#include "app/controller_definitions.h"
#include "editor/commands/screen_commands.h"
#include "editor/editor_session.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <memory>

namespace ledsmith {

namespace {

QComboBox* listBox(const QString& name, const QStringList& items, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    return c;
}

QSpinBox* sizeBox(const QString& name, const QString& edit, int value, QWidget* parent) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    auto* line = s->findChild<QLineEdit*>();
    line->setObjectName(edit);
    // The size moves in steps of 8 only: arrows and wheel, no typing.
    line->setReadOnly(true);
    s->setRange(8, value);
    s->setSingleStep(8);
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
    return b;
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

    pgc = new QTabWidget(this);
    pgc->setObjectName(QStringLiteral("pgc"));

    // "基本参数".
    auto* basic = new QWidget(pgc);
    basic->setObjectName(QStringLiteral("ts_basic"));
    auto* controller = new QGroupBox(QCoreApplication::translate("ScreenParameterWindow", "控制器设置"), basic);
    cbb_control = listBox(QStringLiteral("cbb_control"), {QStringLiteral("RK-V7")}, controller);
    cbb_mode =
        listBox(QStringLiteral("cbb_mode"), {QCoreApplication::translate("ScreenParameterWindow", "串口")}, controller);
    cbb_no = new PortBox(QStringLiteral("cbb_no"), controller);
    cbb_btl = listBox(QStringLiteral("cbb_btl"), {QStringLiteral("57600"), QStringLiteral("115200")}, controller);
    cbb_btl->setEnabled(false);
    auto* cform = new QFormLayout(controller);
    cform->addRow(
        buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "控制器型号"), cbb_control, controller),
        cbb_control);
    cform->addRow(buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "通信模式"), cbb_mode, controller),
                  cbb_mode);
    cform->addRow(buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "串口号"), cbb_no, controller),
                  cbb_no);
    cform->addRow(buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "波特率"), cbb_btl, controller),
                  cbb_btl);

    auto* screen = new QGroupBox(QCoreApplication::translate("ScreenParameterWindow", "屏参设置"), basic);
    ud_width = sizeBox(QStringLiteral("ud_width"), QStringLiteral("edt_width"), 512, screen);
    ud_height = sizeBox(QStringLiteral("ud_height"), QStringLiteral("edt_height"), 32, screen);
    lbl_max_width = new QLabel(QCoreApplication::translate("ScreenParameterWindow", "最大 512"), screen);
    lbl_max_width->setObjectName(QStringLiteral("lbl_max_width"));
    lbl_max_height = new QLabel(QCoreApplication::translate("ScreenParameterWindow", "最大 32"), screen);
    lbl_max_height->setObjectName(QStringLiteral("lbl_max_height"));
    edt_name = new QLineEdit(QStringLiteral("显示屏1"), screen);
    edt_name->setObjectName(QStringLiteral("edt_name"));
    edt_name->setMaxLength(32);
    cbb_color = listBox(QStringLiteral("cbb_color"), colourModeTexts(), screen);
    cbb_oe = listBox(QStringLiteral("cbb_oe"), oeTexts(), screen);
    cbb_da = listBox(QStringLiteral("cbb_da"), daTexts(), screen);
    auto* sgrid = new QGridLayout(screen);
    sgrid->addWidget(buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "屏宽"), ud_width, screen), 0, 0);
    sgrid->addWidget(ud_width, 0, 1);
    sgrid->addWidget(lbl_max_width, 0, 2);
    sgrid->addWidget(buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "屏高"), ud_height, screen), 1, 0);
    sgrid->addWidget(ud_height, 1, 1);
    sgrid->addWidget(lbl_max_height, 1, 2);
    sgrid->addWidget(buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "名称"), edt_name, screen), 2, 0);
    sgrid->addWidget(edt_name, 2, 1, 1, 2);
    sgrid->addWidget(buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "颜色"), cbb_color, screen), 3, 0);
    sgrid->addWidget(cbb_color, 3, 1, 1, 2);
    sgrid->addWidget(buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "OE极性"), cbb_oe, screen), 4, 0);
    sgrid->addWidget(cbb_oe, 4, 1, 1, 2);
    sgrid->addWidget(buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "数据极性"), cbb_da, screen), 5,
                     0);
    sgrid->addWidget(cbb_da, 5, 1, 1, 2);

    redt_info = new QTextEdit(basic);
    redt_info->setObjectName(QStringLiteral("redt_info"));
    redt_info->setReadOnly(true);
    redt_info->setAccessibleName(QCoreApplication::translate("ScreenParameterWindow", "控制器性能"));

    auto* scan = new QGroupBox(QCoreApplication::translate("ScreenParameterWindow", "扫描参数"), basic);
    cbb_scan = new QComboBox(scan);
    cbb_scan->setObjectName(QStringLiteral("cbb_scan"));
    cbb_scan->setAccessibleName(QCoreApplication::translate("ScreenParameterWindow", "扫描参数"));
    cbb_scan_file = new QComboBox(scan);
    cbb_scan_file->setObjectName(QStringLiteral("cbb_scan_file"));
    cbb_scan_file->setVisible(false);
    auto* scanRow = new QHBoxLayout(scan);
    scanRow->addWidget(cbb_scan, 1);

    sbtn_send =
        button(QStringLiteral("sbtn_send"), QCoreApplication::translate("ScreenParameterWindow", "发送屏参"), basic);
    sbtn_setting = button(QStringLiteral("sbtn_setting"),
                          QCoreApplication::translate("ScreenParameterWindow", "发送扫描参数"), basic);
    sbtn_set_time = button(QStringLiteral("sbtn_set_time"),
                           QCoreApplication::translate("ScreenParameterWindow", "校正时间"), basic);
    sbtn_close =
        button(QStringLiteral("sbtn_close"), QCoreApplication::translate("ScreenParameterWindow", "保存 "), basic);
    auto* basicButtons = new QHBoxLayout;
    for (QPushButton* b : {sbtn_send, sbtn_setting, sbtn_set_time})
        basicButtons->addWidget(b);
    basicButtons->addStretch(1);
    basicButtons->addWidget(sbtn_close);
    auto* basicGrid = new QGridLayout(basic);
    basicGrid->addWidget(controller, 0, 0);
    basicGrid->addWidget(screen, 1, 0);
    basicGrid->addWidget(redt_info, 0, 1, 2, 1);
    basicGrid->addWidget(scan, 2, 0, 1, 2);
    basicGrid->addLayout(basicButtons, 3, 0, 1, 2);
    pgc->addTab(basic, QCoreApplication::translate("ScreenParameterWindow", "基本参数"));

    // "参数回读".
    auto* read = new QWidget(pgc);
    read->setObjectName(QStringLiteral("ts_read"));
    lv_device = new QListWidget(read);
    lv_device->setObjectName(QStringLiteral("lv_device"));
    lv_device->setViewMode(QListView::IconMode);
    lv_device->setAccessibleName(QCoreApplication::translate("ScreenParameterWindow", "控制卡列表"));
    lv_device->setMaximumHeight(110);
    sbtn_search =
        button(QStringLiteral("sbtn_search"), QCoreApplication::translate("ScreenParameterWindow", "查找控制卡"), read);
    sbtn_status = button(QStringLiteral("sbtn_status"),
                         QCoreApplication::translate("ScreenParameterWindow", "获取当前状态"), read);
    sbtn_close2 =
        button(QStringLiteral("sbtn_close2"), QCoreApplication::translate("ScreenParameterWindow", "关闭"), read);
    redt_log = new CardLog(QStringLiteral("redt_log"), 500, read);

    auto* readController = new QGroupBox(QCoreApplication::translate("ScreenParameterWindow", "控制器设置"), read);
    cbb_read_type = listBox(QStringLiteral("cbb_read_type"), {}, readController);
    cbb_read_no = listBox(QStringLiteral("cbb_read_no"), {}, readController);
    cbb_read_com = listBox(QStringLiteral("cbb_read_com"),
                           {QCoreApplication::translate("ScreenParameterWindow", "串口")}, readController);
    cbb_read_bord = listBox(QStringLiteral("cbb_read_bord"), {QStringLiteral("57600")}, readController);
    cbb_read_com->setEnabled(false);
    cbb_read_bord->setEnabled(false);
    edt_read_width = readOnlyEdit(QStringLiteral("edt_read_width"), readController);
    edt_read_height = readOnlyEdit(QStringLiteral("edt_read_height"), readController);
    auto* rcform = new QFormLayout(readController);
    rcform->addRow(
        buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "控制器型号"), cbb_read_type, readController),
        cbb_read_type);
    rcform->addRow(
        buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "通信模式"), cbb_read_com, readController),
        cbb_read_com);
    rcform->addRow(
        buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "串口号"), cbb_read_no, readController),
        cbb_read_no);
    rcform->addRow(
        buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "波特率"), cbb_read_bord, readController),
        cbb_read_bord);
    rcform->addRow(
        buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "屏宽"), edt_read_width, readController),
        edt_read_width);
    rcform->addRow(
        buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "屏高"), edt_read_height, readController),
        edt_read_height);

    auto* readScreen = new QGroupBox(QCoreApplication::translate("ScreenParameterWindow", "屏参设置"), read);
    edt_read_name = readOnlyEdit(QStringLiteral("edt_read_name"), readScreen);
    cbb_read_color = listBox(QStringLiteral("cbb_read_color"), colourModeTexts(), readScreen);
    cbb_read_oe = listBox(QStringLiteral("cbb_read_oe"), oeTexts(), readScreen);
    cbb_read_da = listBox(QStringLiteral("cbb_read_da"), daTexts(), readScreen);
    edt_read_scan = readOnlyEdit(QStringLiteral("edt_read_scan"), readScreen);
    // Shown, not chosen: the boxes only display what the card reported.
    for (QComboBox* c : {cbb_read_type, cbb_read_no, cbb_read_color, cbb_read_oe, cbb_read_da})
        c->setEnabled(false);
    auto* rsform = new QFormLayout(readScreen);
    rsform->addRow(buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "名称"), edt_read_name, readScreen),
                   edt_read_name);
    rsform->addRow(buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "颜色"), cbb_read_color, readScreen),
                   cbb_read_color);
    rsform->addRow(buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "OE极性"), cbb_read_oe, readScreen),
                   cbb_read_oe);
    rsform->addRow(
        buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "数据极性"), cbb_read_da, readScreen),
        cbb_read_da);
    rsform->addRow(
        buddyLabel(QCoreApplication::translate("ScreenParameterWindow", "扫描参数"), edt_read_scan, readScreen),
        edt_read_scan);

    auto* readButtons = new QHBoxLayout;
    readButtons->addWidget(sbtn_search);
    readButtons->addWidget(sbtn_status);
    readButtons->addStretch(1);
    readButtons->addWidget(sbtn_close2);
    auto* readGrid = new QGridLayout(read);
    readGrid->addWidget(lv_device, 0, 0, 1, 2);
    readGrid->addWidget(redt_log, 1, 0, 2, 1);
    readGrid->addWidget(readController, 1, 1);
    readGrid->addWidget(readScreen, 2, 1);
    readGrid->addLayout(readButtons, 3, 0, 1, 2);
    readGrid->setColumnStretch(0, 1);
    pgc->addTab(read, QCoreApplication::translate("ScreenParameterWindow", "参数回读"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pgc);
    resize(760, 560);

    // The scan list is made once, as the window is created.
    for (const ScanFile& f : listScanFiles(m_paths.zxDir())) {
        m_scanFiles.push_back(f);
        cbb_scan->addItem(f.description);
        cbb_scan_file->addItem(f.fileName);
    }

    connect(cbb_control, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            modelChanged();
    });
    connect(cbb_color, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_filling && i >= 0)
            colorChanged(i);
    });
    connect(cbb_oe, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            m_scratch.play_list->screen_oe = uint8_t(i);
    });
    connect(cbb_da, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            m_scratch.play_list->screen_da = uint8_t(i);
    });
    connect(ud_width, &QSpinBox::valueChanged, this, [this] {
        if (!m_filling)
            sizeChanged(false);
    });
    connect(ud_height, &QSpinBox::valueChanged, this, [this] {
        if (!m_filling)
            sizeChanged(true);
    });
    connect(sbtn_send, &QPushButton::clicked, this, [this] { sendParameters(); });
    connect(sbtn_setting, &QPushButton::clicked, this, [this] { sendScanFile(); });
    connect(sbtn_set_time, &QPushButton::clicked, this, [this] { setCardTime(); });
    connect(sbtn_close, &QPushButton::clicked, this, &ScreenParameterWindow::saveAndClose);
    connect(sbtn_close2, &QPushButton::clicked, this, &ScreenParameterWindow::saveAndClose);
    connect(sbtn_search, &QPushButton::clicked, this, [this] { search(); });
    connect(sbtn_status, &QPushButton::clicked, this, [this] { readStatus(); });
    connect(lv_device, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showDevice(lv_device->row(item)); });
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
    cbb_no->fill(ports, pl.screen_com);
    cbb_read_no->clear();
    cbb_read_no->addItems(ports);
    const QStringList models = ControllerDefinitions(m_paths.ledCtl()).models();
    cbb_control->clear();
    cbb_control->addItems(models);
    cbb_read_type->clear();
    cbb_read_type->addItems(models);
    selectText(cbb_control, pl.screen_control);
    selectText(cbb_scan, pl.screen_type);
    selectText(cbb_btl, pl.screen_com_b.isEmpty() ? QStringLiteral("57600") : pl.screen_com_b);
    cbb_oe->setCurrentIndex(pl.screen_oe < cbb_oe->count() ? pl.screen_oe : -1);
    cbb_da->setCurrentIndex(pl.screen_da < cbb_da->count() ? pl.screen_da : -1);
    m_limits.width = pl.screen_width;
    m_limits.height = pl.screen_height;
    m_filling = false;
    // The model's limits apply from the first showing on, whichever model it is.
    modelChanged();
    m_limits.changed = false;
}

void ScreenParameterWindow::modelChanged() {
    if (cbb_control->count() == 0)
        return;
    play_list_struct& pl = *m_scratch.play_list;
    const ModelChange mc =
        applyModelChange(pl, &m_scratch, ControllerDefinitions(m_paths.ledCtl()), cbb_control->currentText(), m_limits);
    redt_info->setPlainText(mc.info.join(u'\n'));
    m_filling = true;
    cbb_color->clear();
    cbb_color->addItems(mc.colorNames);
    cbb_color->setCurrentIndex(pl.screen_color < cbb_color->count() ? pl.screen_color : -1);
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
    m_limits.width = ud_width->value();
    m_limits.height = ud_height->value();
    if (height)
        heightChange(*m_scratch.play_list, m_limits);
    else
        widthChange(m_limits);
    showLimits();
}

void ScreenParameterWindow::showLimits() {
    m_filling = true;
    // The boxes never go below one step of 8, even where a model names no size at all.
    ud_width->setMaximum(std::max(8, m_limits.maxWidth));
    ud_height->setMaximum(std::max(8, m_limits.maxHeight));
    ud_width->setValue(m_limits.width);
    ud_height->setValue(m_limits.height);
    m_filling = false;
    m_limits.width = ud_width->value();
    m_limits.height = ud_height->value();
    lbl_max_width->setText(QCoreApplication::translate("ScreenParameterWindow", "最大 %1").arg(m_limits.maxWidth));
    lbl_max_height->setText(QCoreApplication::translate("ScreenParameterWindow", "最大 %1").arg(m_limits.maxHeight));
}

void ScreenParameterWindow::setUsbMode(bool usb) {
    m_usb = usb;
    setWindowTitle(usb ? usbParameterCaption() : parameterCaption());
    setBusy(m_channel.busy());
}

void ScreenParameterWindow::setBusy(bool busy) {
    sbtn_send->setEnabled(!busy && !m_usb);
    sbtn_setting->setEnabled(!busy && !m_usb);
    for (QWidget* w :
         std::initializer_list<QWidget*>{sbtn_set_time, sbtn_search, sbtn_status, sbtn_close, sbtn_close2, cbb_no})
        w->setEnabled(!busy);
}

bool ScreenParameterWindow::start(const std::function<LinkResult(SerialLink&, Reporter&)>& job,
                                  std::function<void(LinkResult)> done) {
    QPointer<ScreenParameterWindow> self(this);
    return m_channel.start(job, std::move(done), [self](LogColor color, const QString& text) {
        if (self)
            self->redt_log->addLog(text, color);
    });
}

bool ScreenParameterWindow::sendParameters() {
    if (m_usb)
        return false;
    const CardParameters p{edt_name->text(),          ud_width->value(),      ud_height->value(),
                           cbb_color->currentIndex(), cbb_oe->currentIndex(), cbb_da->currentIndex()};
    const QString port = cbb_no->port();
    return start([p, port](SerialLink& link, Reporter& rep) { return SendScreenParameters(link, rep, port, p); });
}

bool ScreenParameterWindow::sendScanFile() {
    const int i = cbb_scan->currentIndex();
    if (m_usb || i < 0 || size_t(i) >= m_scanFiles.size())
        return false;
    const QString port = cbb_no->port(), dir = m_paths.zxDir(), name = cbb_scan_file->itemText(i);
    return start(
        [port, dir, name](SerialLink& link, Reporter& rep) { return SendScanFile(link, rep, port, dir, name); });
}

bool ScreenParameterWindow::setCardTime() {
    // The port shown here is the one the operator is setting up; the menu item uses the stored one.
    const QString port = cbb_no->port();
    return start([port](SerialLink& link, Reporter& rep) { return SetCardTime(link, rep, port, SystemClock()); });
}

bool ScreenParameterWindow::search() {
    redt_log->clear();
    QStringList ports = CardChannel::systemPorts();
    // A typed device (an adapter the system does not list, a pseudo-terminal) is searched too.
    if (!cbb_no->port().isEmpty() && !ports.contains(cbb_no->port()))
        ports << cbb_no->port();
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
            self->lv_device->clear();
            for (const DeviceItem& d : self->m_devices)
                self->lv_device->addItem(d.caption);
        });
}

void ScreenParameterWindow::showDevice(int row) {
    if (row < 0 || size_t(row) >= m_devices.size())
        return;
    const DeviceItem& item = m_devices[size_t(row)];
    const QStringList lines = cardDetailLines(item, ControllerDefinitions(m_paths.ledCtl()));
    if (lines.isEmpty())
        return;
    redt_log->clear();
    for (const QString& l : lines)
        redt_log->addPlain(l);
    edt_read_name->setText(item.caption);
    selectText(cbb_read_color, item.sub.value(4));
    selectText(cbb_read_oe, item.sub.value(5));
    selectText(cbb_read_da, item.sub.value(6));
    selectText(cbb_read_type, ControllerDefinitions(m_paths.ledCtl()).modelOfId(item.sub.value(1).toInt()));
    if (cbb_read_no->findText(item.sub.value(0)) < 0)
        cbb_read_no->addItem(item.sub.value(0));
    selectText(cbb_read_no, item.sub.value(0));
    edt_read_width->setText(item.sub.value(2));
    edt_read_height->setText(item.sub.value(3));
    edt_read_scan->setText(item.sub.value(7));
}

bool ScreenParameterWindow::readStatus() {
    const int row = lv_device->currentRow();
    if (row < 0 || size_t(row) >= m_devices.size()) {
        m_boxes.message(QCoreApplication::translate("ScreenParameterWindow", "请先选择要获取状态的控制卡"));
        return false;
    }
    const DeviceItem item = m_devices[size_t(row)];
    auto lines = std::make_shared<QStringList>();
    redt_log->clear();
    QPointer<ScreenParameterWindow> self(this);
    return start([item, lines](SerialLink& link, Reporter& rep) { return ReadStatus(link, rep, &item, *lines); },
                 [self, lines](LinkResult) {
                     if (self)
                         for (const QString& l : *lines)
                             self->redt_log->addPlain(l);
                 });
}

void ScreenParameterWindow::saveAndClose() {
    if (m_channel.busy())
        return;
    if (m_boxes.question(QCoreApplication::translate("ScreenParameterWindow", "已保存,是否退出参数设置?"),
                         QCoreApplication::translate("ScreenParameterWindow", "提示")))
        reject();
}

void ScreenParameterWindow::store() {
    const screen_struct* real = m_session.root().current_screen;
    if (!real || !real->play_list)
        return;
    play_list_struct& pl = *m_scratch.play_list;
    pl.screen_width = ud_width->value();
    pl.screen_height = ud_height->value();
    pl.screen_control = cbb_control->currentText();
    pl.screen_com_b = cbb_btl->currentText();
    pl.screen_com = cbb_no->port();
    pl.port_number = portNumber(pl.screen_com);
    pl.screen_color = uint8_t(std::max(0, cbb_color->currentIndex()));
    pl.screen_oe = uint8_t(std::max(0, cbb_oe->currentIndex()));
    pl.screen_da = uint8_t(std::max(0, cbb_da->currentIndex()));
    pl.screen_type = cbb_scan->currentText();
    m_session.push(new ScreenParametersCommand(m_session, ScreenParameters::load(m_scratch)));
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
