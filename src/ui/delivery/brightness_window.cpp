#include "ui/delivery/brightness_window.h"

#include "editor/commands/screen_commands.h"
#include "editor/editor_session.h"
#include "model/records.h"
#include "model/reporter.h"
#include "ui/delivery/card_channel.h"
#include "ui/delivery/delivery_widgets.h"
#include "usb/usb_save.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace ledsmith {

namespace {

QSlider* levelSlider(const QString& name, const QString& accessible, QWidget* parent) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(name);
    s->setRange(BrightnessSettings::MinLevel, BrightnessSettings::MaxLevel);
    s->setPageStep(1);
    s->setTickPosition(QSlider::TicksBelow);
    s->setAccessibleName(accessible);
    return s;
}

QLabel* valueLabel(const QString& name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumWidth(24);
    return l;
}

} // namespace

BrightnessWindow::BrightnessWindow(CardChannel& channel, Reporter& boxes, EditorSession& session, QWidget* parent)
    : QDialog(parent), m_channel(channel), m_boxes(boxes), m_session(session) {
    setObjectName(QStringLiteral("TForm12"));
    setWindowTitle(brightnessCaption());
    setModal(true);

    const char* modeNames[3] = {"rb_Manual", "rb_timing", "rb_auto"};
    const QString modeTexts[3] = {QCoreApplication::translate("BrightnessWindow", "固定亮度"),
                                  QCoreApplication::translate("BrightnessWindow", "定时亮度"),
                                  QCoreApplication::translate("BrightnessWindow", "自动亮度")};
    const QString modeHints[3] = {
        QCoreApplication::translate("BrightnessWindow", "显示固定的亮度"),
        QCoreApplication::translate("BrightnessWindow", "根据设置的时间段显示相应的亮度"),
        QCoreApplication::translate("BrightnessWindow", "传感感应环境亮度自动调整显示屏亮度")};
    auto* modes = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    for (int m = 0; m < 3; ++m) {
        auto* rb = new QRadioButton(modeTexts[m], this);
        rb->setObjectName(QString::fromLatin1(modeNames[m]));
        rb->setToolTip(modeHints[m]);
        group->addButton(rb, m);
        modes->addWidget(rb);
        m_modes[size_t(m)] = rb;
    }
    connect(group, &QButtonGroup::idClicked, this, &BrightnessWindow::chooseMode);

    pgc1 = new QStackedWidget(this);
    pgc1->setObjectName(QStringLiteral("pgc1"));

    // Fixed.
    auto* fixedPage = new QGroupBox(QCoreApplication::translate("BrightnessWindow", "固定亮度"), pgc1);
    trckbr_Manual = levelSlider(QStringLiteral("trckbr_Manual"),
                                QCoreApplication::translate("BrightnessWindow", "固定亮度"), fixedPage);
    lbl_cur = valueLabel(QStringLiteral("lbl_cur"), fixedPage);
    auto* fixedRow = new QHBoxLayout(fixedPage);
    fixedRow->addWidget(new QLabel(QCoreApplication::translate("BrightnessWindow", "暗"), fixedPage));
    fixedRow->addWidget(trckbr_Manual, 1);
    fixedRow->addWidget(new QLabel(QCoreApplication::translate("BrightnessWindow", "亮"), fixedPage));
    fixedRow->addWidget(lbl_cur);
    connect(trckbr_Manual, &QSlider::valueChanged, this, [this](int v) {
        lbl_cur->setText(QString::number(v));
        if (!m_loading)
            m_b.setFixedLevel(v);
    });

    // Timed.
    auto* timedPage = new QGroupBox(QCoreApplication::translate("BrightnessWindow", "定时调整亮度"), pgc1);
    auto* grid = new QGridLayout(timedPage);
    for (int k = 0; k < 4; ++k) {
        const QString n = QString::number(k + 1);
        chk_timing[size_t(k)] =
            new QCheckBox(QCoreApplication::translate("BrightnessWindow", "时段%1").arg(n), timedPage);
        chk_timing[size_t(k)]->setObjectName(QStringLiteral("chk_timing_") + n);
        dtp_timing[size_t(k)] = new QTimeEdit(timedPage);
        dtp_timing[size_t(k)]->setObjectName(QStringLiteral("dtp_timing_") + n);
        dtp_timing[size_t(k)]->setDisplayFormat(QStringLiteral("HH:mm"));
        dtp_timing[size_t(k)]->setAccessibleName(
            QCoreApplication::translate("BrightnessWindow", "时段%1开始时间").arg(n));
        trckbr_timing[size_t(k)] =
            levelSlider(QStringLiteral("trckbr_timing_") + n,
                        QCoreApplication::translate("BrightnessWindow", "时段%1亮度").arg(n), timedPage);
        lbl_timing[size_t(k)] = valueLabel(QStringLiteral("lbl_timing_") + n, timedPage);
        grid->addWidget(chk_timing[size_t(k)], k, 0);
        grid->addWidget(dtp_timing[size_t(k)], k, 1);
        grid->addWidget(trckbr_timing[size_t(k)], k, 2);
        grid->addWidget(lbl_timing[size_t(k)], k, 3);
        connect(chk_timing[size_t(k)], &QCheckBox::toggled, this, [this, k](bool on) {
            if (!m_loading)
                m_b.setSlotEnabled(k, on);
            dtp_timing[size_t(k)]->setEnabled(on);
            trckbr_timing[size_t(k)]->setEnabled(on);
        });
        connect(trckbr_timing[size_t(k)], &QSlider::valueChanged, this, [this, k](int v) {
            lbl_timing[size_t(k)]->setText(QString::number(v));
            if (!m_loading)
                m_b.setSlotLevel(k, v);
        });
        connect(dtp_timing[size_t(k)], &QTimeEdit::timeChanged, this, [this, k](QTime t) {
            if (!m_loading)
                m_b.setSlotTime(k, t);
        });
    }
    grid->setColumnStretch(2, 1);

    // Automatic.
    auto* autoPage = new QGroupBox(QCoreApplication::translate("BrightnessWindow", "自动调整亮度范围"), pgc1);
    trckbr_auto_min = levelSlider(QStringLiteral("trckbr_auto_min"),
                                  QCoreApplication::translate("BrightnessWindow", "最低亮度"), autoPage);
    lbl_auto_b_min_cur = valueLabel(QStringLiteral("lbl_auto_b_min_cur"), autoPage);
    trckbr_auto_max = levelSlider(QStringLiteral("trckbr_auto_max"),
                                  QCoreApplication::translate("BrightnessWindow", "最高亮度"), autoPage);
    lbl_auto_b_max_cur = valueLabel(QStringLiteral("lbl_auto_b_max_cur"), autoPage);
    ud_auto = new QSpinBox(autoPage);
    ud_auto->setObjectName(QStringLiteral("ud_auto"));
    ud_auto->findChild<QLineEdit*>()->setObjectName(QStringLiteral("edt_auto"));
    ud_auto->setRange(1, 65535);
    auto* autoGrid = new QGridLayout(autoPage);
    autoGrid->addWidget(new QLabel(QCoreApplication::translate("BrightnessWindow", "最低亮度"), autoPage), 0, 0);
    autoGrid->addWidget(trckbr_auto_min, 0, 1);
    autoGrid->addWidget(lbl_auto_b_min_cur, 0, 2);
    autoGrid->addWidget(new QLabel(QCoreApplication::translate("BrightnessWindow", "最高亮度"), autoPage), 1, 0);
    autoGrid->addWidget(trckbr_auto_max, 1, 1);
    autoGrid->addWidget(lbl_auto_b_max_cur, 1, 2);
    autoGrid->addWidget(buddyLabel(QCoreApplication::translate("BrightnessWindow", "采集速度"), ud_auto, autoPage), 2,
                        0);
    auto* period = new QHBoxLayout;
    period->addWidget(ud_auto);
    period->addWidget(new QLabel(QCoreApplication::translate("BrightnessWindow", "(秒)"), autoPage));
    period->addStretch(1);
    autoGrid->addLayout(period, 2, 1);
    autoGrid->addWidget(new QLabel(QCoreApplication::translate("BrightnessWindow",
                                                               "最低亮度不可高于最高亮度 , 最高亮度不可低于最低亮度"),
                                   autoPage),
                        3, 0, 1, 3);
    connect(trckbr_auto_min, &QSlider::valueChanged, this, [this](int v) {
        if (m_loading)
            return;
        const int stored = m_b.setAutoMin(v);
        if (stored != v)
            trckbr_auto_min->setValue(stored);
        lbl_auto_b_min_cur->setText(QString::number(stored));
    });
    connect(trckbr_auto_max, &QSlider::valueChanged, this, [this](int v) {
        if (m_loading)
            return;
        const int stored = m_b.setAutoMax(v);
        if (stored != v)
            trckbr_auto_max->setValue(stored);
        lbl_auto_b_max_cur->setText(QString::number(stored));
    });
    connect(ud_auto, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_loading)
            m_b.setSamplePeriod(v);
    });

    pgc1->addWidget(fixedPage);
    pgc1->addWidget(timedPage);
    pgc1->addWidget(autoPage);

    btn_send = new QPushButton(QCoreApplication::translate("BrightnessWindow", "发送"), this);
    btn_send->setObjectName(QStringLiteral("btn_send"));
    btn_cancel = new QPushButton(QCoreApplication::translate("BrightnessWindow", "保存"), this);
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
    connect(btn_send, &QPushButton::clicked, this, [this] { send(); });
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn_send);
    buttons->addWidget(btn_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(modes);
    layout->addWidget(pgc1, 1);
    layout->addLayout(buttons);
    resize(520, 300);
    connect(&m_channel, &CardChannel::busyChanged, this, &BrightnessWindow::setBusy);
}

void BrightnessWindow::showEvent(QShowEvent* e) {
    load();
    QDialog::showEvent(e);
}

void BrightnessWindow::load() {
    const play_list_struct* pl = m_session.playList();
    if (!pl)
        return;
    const BrightnessSettings stored = BrightnessSettings::of(*pl);
    const int m = stored.shownMode();
    m_loading = true;
    if (m == BrightnessSettings::Fixed) {
        trckbr_Manual->setValue(stored.fixedLevel());
        lbl_cur->setText(QString::number(trckbr_Manual->value()));
    }
    // The slot rows are filled whatever the mode, so switching to timed mode shows what is stored.
    for (int k = 0; k < 4; ++k) {
        chk_timing[size_t(k)]->setChecked(stored.slotEnabled(k));
        dtp_timing[size_t(k)]->setEnabled(stored.slotEnabled(k));
        trckbr_timing[size_t(k)]->setEnabled(stored.slotEnabled(k));
        trckbr_timing[size_t(k)]->setValue(stored.slotLevel(k));
        lbl_timing[size_t(k)]->setText(QString::number(trckbr_timing[size_t(k)]->value()));
        dtp_timing[size_t(k)]->setTime(stored.slotTime(k));
    }
    if (m == BrightnessSettings::Automatic) {
        trckbr_auto_min->setValue(stored.autoMin());
        trckbr_auto_max->setValue(stored.autoMax());
        lbl_auto_b_min_cur->setText(QString::number(trckbr_auto_min->value()));
        lbl_auto_b_max_cur->setText(QString::number(trckbr_auto_max->value()));
        ud_auto->setValue(std::max(1, stored.samplePeriod()));
    }
    m_loading = false;
    m_b = stored;
    // A level outside 1..16 shows at the nearest end, and the shown value is what gets stored.
    if (m == BrightnessSettings::Fixed)
        m_b.setFixedLevel(trckbr_Manual->value());
    if (m == BrightnessSettings::Timed)
        for (int k = 0; k < 4; ++k)
            m_b.setSlotLevel(k, trckbr_timing[size_t(k)]->value());
    m_modes[size_t(m)]->setChecked(true);
    pgc1->setCurrentIndex(m);
    m_b.setMode(BrightnessSettings::Mode(m));
}

void BrightnessWindow::chooseMode(int mode) {
    pgc1->setCurrentIndex(mode);
    m_b.setMode(BrightnessSettings::Mode(mode));
}

void BrightnessWindow::setUsbMode(bool usb) {
    m_usb = usb;
    setWindowTitle(usb ? usbParameterCaption() : brightnessCaption());
    btn_send->setEnabled(!usb && !m_channel.busy());
}

bool BrightnessWindow::send() {
    const play_list_struct* pl = m_session.playList();
    if (!pl || m_usb)
        return false;
    const QString port = pl->screen_com;
    const BrightnessSettings b = m_b;
    return m_channel.start([port, b](SerialLink& link, Reporter& rep) {
        play_list_struct bytes;
        b.storeTo(bytes);
        return SendBrightness(link, rep, port, bytes);
    });
}

void BrightnessWindow::store() {
    const screen_struct* screen = m_session.root().current_screen;
    if (!screen || !screen->play_list)
        return;
    ScreenParameters p = ScreenParameters::load(*screen);
    p.screen_b_mode = m_b.mode;
    p.screen_b = m_b.b;
    m_session.push(new ScreenParametersCommand(m_session, p));
}

void BrightnessWindow::reject() {
    if (m_channel.busy()) {
        m_boxes.message(QCoreApplication::translate("BrightnessWindow", "正在通信中,请稍后再退出"));
        return;
    }
    store();
    QDialog::reject();
}

void BrightnessWindow::setBusy(bool busy) {
    btn_send->setEnabled(!busy && !m_usb);
    btn_cancel->setEnabled(!busy);
}

} // namespace ledsmith
