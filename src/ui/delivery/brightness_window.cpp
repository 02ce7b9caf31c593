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
#include <QKeyEvent>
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

    m_modePages = new QStackedWidget(this);
    m_modePages->setObjectName(QStringLiteral("pgc1"));

    // Fixed.
    auto* fixedPage = new QGroupBox(QCoreApplication::translate("BrightnessWindow", "固定亮度"), m_modePages);
    m_fixedSlider = levelSlider(QStringLiteral("trckbr_Manual"),
                                QCoreApplication::translate("BrightnessWindow", "固定亮度"), fixedPage);
    m_levelLabel = valueLabel(QStringLiteral("lbl_cur"), fixedPage);
    auto* fixedRow = new QHBoxLayout(fixedPage);
    fixedRow->addWidget(new QLabel(QCoreApplication::translate("BrightnessWindow", "暗"), fixedPage));
    fixedRow->addWidget(m_fixedSlider, 1);
    fixedRow->addWidget(new QLabel(QCoreApplication::translate("BrightnessWindow", "亮"), fixedPage));
    fixedRow->addWidget(m_levelLabel);
    connect(m_fixedSlider, &QSlider::valueChanged, this, [this](int v) {
        m_levelLabel->setText(QString::number(v));
        if (!m_loading)
            m_b.setFixedLevel(v);
    });

    // Timed.
    auto* timedPage = new QGroupBox(QCoreApplication::translate("BrightnessWindow", "定时调整亮度"), m_modePages);
    auto* grid = new QGridLayout(timedPage);
    for (int k = 0; k < 4; ++k) {
        const QString n = QString::number(k + 1);
        m_slotChecks[size_t(k)] =
            new QCheckBox(QCoreApplication::translate("BrightnessWindow", "时段%1").arg(n), timedPage);
        m_slotChecks[size_t(k)]->setObjectName(QStringLiteral("chk_timing_") + n);
        m_slotTimes[size_t(k)] = new QTimeEdit(timedPage);
        m_slotTimes[size_t(k)]->setObjectName(QStringLiteral("dtp_timing_") + n);
        m_slotTimes[size_t(k)]->setDisplayFormat(QStringLiteral("HH:mm"));
        m_slotTimes[size_t(k)]->setAccessibleName(
            QCoreApplication::translate("BrightnessWindow", "时段%1开始时间").arg(n));
        m_slotSliders[size_t(k)] =
            levelSlider(QStringLiteral("trckbr_timing_") + n,
                        QCoreApplication::translate("BrightnessWindow", "时段%1亮度").arg(n), timedPage);
        m_slotLabels[size_t(k)] = valueLabel(QStringLiteral("lbl_timing_") + n, timedPage);
        grid->addWidget(m_slotChecks[size_t(k)], k, 0);
        grid->addWidget(m_slotTimes[size_t(k)], k, 1);
        grid->addWidget(m_slotSliders[size_t(k)], k, 2);
        grid->addWidget(m_slotLabels[size_t(k)], k, 3);
        connect(m_slotChecks[size_t(k)], &QCheckBox::toggled, this, [this, k](bool on) {
            if (!m_loading)
                m_b.setSlotEnabled(k, on);
            m_slotTimes[size_t(k)]->setEnabled(on);
            m_slotSliders[size_t(k)]->setEnabled(on);
        });
        connect(m_slotSliders[size_t(k)], &QSlider::valueChanged, this, [this, k](int v) {
            m_slotLabels[size_t(k)]->setText(QString::number(v));
            if (!m_loading)
                m_b.setSlotLevel(k, v);
        });
        connect(m_slotTimes[size_t(k)], &QTimeEdit::timeChanged, this, [this, k](QTime t) {
            if (!m_loading)
                m_b.setSlotTime(k, t);
        });
    }
    grid->setColumnStretch(2, 1);

    // Automatic.
    auto* autoPage = new QGroupBox(QCoreApplication::translate("BrightnessWindow", "自动调整亮度范围"), m_modePages);
    m_autoMinimumSlider = levelSlider(QStringLiteral("trckbr_auto_min"),
                                      QCoreApplication::translate("BrightnessWindow", "最低亮度"), autoPage);
    m_autoMinimumLabel = valueLabel(QStringLiteral("lbl_auto_b_min_cur"), autoPage);
    m_autoMaximumSlider = levelSlider(QStringLiteral("trckbr_auto_max"),
                                      QCoreApplication::translate("BrightnessWindow", "最高亮度"), autoPage);
    m_autoMaximumLabel = valueLabel(QStringLiteral("lbl_auto_b_max_cur"), autoPage);
    m_periodSpin = new QSpinBox(autoPage);
    m_periodSpin->setObjectName(QStringLiteral("ud_auto"));
    m_periodSpin->findChild<QLineEdit*>()->setObjectName(QStringLiteral("edt_auto"));
    m_periodSpin->setRange(1, 65535);
    auto* autoGrid = new QGridLayout(autoPage);
    autoGrid->addWidget(new QLabel(QCoreApplication::translate("BrightnessWindow", "最低亮度"), autoPage), 0, 0);
    autoGrid->addWidget(m_autoMinimumSlider, 0, 1);
    autoGrid->addWidget(m_autoMinimumLabel, 0, 2);
    autoGrid->addWidget(new QLabel(QCoreApplication::translate("BrightnessWindow", "最高亮度"), autoPage), 1, 0);
    autoGrid->addWidget(m_autoMaximumSlider, 1, 1);
    autoGrid->addWidget(m_autoMaximumLabel, 1, 2);
    autoGrid->addWidget(buddyLabel(QCoreApplication::translate("BrightnessWindow", "采集速度"), m_periodSpin, autoPage),
                        2, 0);
    auto* period = new QHBoxLayout;
    period->addWidget(m_periodSpin);
    period->addWidget(new QLabel(QCoreApplication::translate("BrightnessWindow", "(秒)"), autoPage));
    period->addStretch(1);
    autoGrid->addLayout(period, 2, 1);
    autoGrid->addWidget(new QLabel(QCoreApplication::translate("BrightnessWindow",
                                                               "最低亮度不可高于最高亮度 , 最高亮度不可低于最低亮度"),
                                   autoPage),
                        3, 0, 1, 3);
    connect(m_autoMinimumSlider, &QSlider::valueChanged, this, [this](int v) {
        if (m_loading)
            return;
        const int stored = m_b.setAutoMin(v);
        if (stored != v)
            m_autoMinimumSlider->setValue(stored);
        m_autoMinimumLabel->setText(QString::number(stored));
    });
    connect(m_autoMaximumSlider, &QSlider::valueChanged, this, [this](int v) {
        if (m_loading)
            return;
        const int stored = m_b.setAutoMax(v);
        if (stored != v)
            m_autoMaximumSlider->setValue(stored);
        m_autoMaximumLabel->setText(QString::number(stored));
    });
    connect(m_periodSpin, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_loading)
            m_b.setSamplePeriod(v);
    });

    m_modePages->addWidget(fixedPage);
    m_modePages->addWidget(timedPage);
    m_modePages->addWidget(autoPage);

    m_sendButton = new QPushButton(QCoreApplication::translate("BrightnessWindow", "发送"), this);
    m_sendButton->setObjectName(QStringLiteral("btn_send"));
    m_cancelButton = new QPushButton(QCoreApplication::translate("BrightnessWindow", "保存"), this);
    m_cancelButton->setObjectName(QStringLiteral("btn_cancel"));
    connect(m_sendButton, &QPushButton::clicked, this, [this] { send(); });
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_sendButton);
    buttons->addWidget(m_cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(modes);
    layout->addWidget(m_modePages, 1);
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
        m_fixedSlider->setValue(stored.fixedLevel());
        m_levelLabel->setText(QString::number(m_fixedSlider->value()));
    }
    // The slot rows are filled whatever the mode, so switching to timed mode shows what is stored.
    for (int k = 0; k < 4; ++k) {
        m_slotChecks[size_t(k)]->setChecked(stored.slotEnabled(k));
        m_slotTimes[size_t(k)]->setEnabled(stored.slotEnabled(k));
        m_slotSliders[size_t(k)]->setEnabled(stored.slotEnabled(k));
        m_slotSliders[size_t(k)]->setValue(stored.slotLevel(k));
        m_slotLabels[size_t(k)]->setText(QString::number(m_slotSliders[size_t(k)]->value()));
        m_slotTimes[size_t(k)]->setTime(stored.slotTime(k));
    }
    if (m == BrightnessSettings::Automatic) {
        m_autoMinimumSlider->setValue(stored.autoMin());
        m_autoMaximumSlider->setValue(stored.autoMax());
        m_autoMinimumLabel->setText(QString::number(m_autoMinimumSlider->value()));
        m_autoMaximumLabel->setText(QString::number(m_autoMaximumSlider->value()));
        m_periodSpin->setValue(std::max(1, stored.samplePeriod()));
    }
    m_loading = false;
    m_b = stored;
    // A level outside 1..16 shows at the nearest end, and the shown value is what gets stored.
    if (m == BrightnessSettings::Fixed)
        m_b.setFixedLevel(m_fixedSlider->value());
    if (m == BrightnessSettings::Timed)
        for (int k = 0; k < 4; ++k)
            m_b.setSlotLevel(k, m_slotSliders[size_t(k)]->value());
    m_modes[size_t(m)]->setChecked(true);
    m_modePages->setCurrentIndex(m);
    m_b.setMode(BrightnessSettings::Mode(m));
}

void BrightnessWindow::chooseMode(int mode) {
    m_modePages->setCurrentIndex(mode);
    m_b.setMode(BrightnessSettings::Mode(mode));
}

void BrightnessWindow::setUsbMode(bool usb) {
    m_usb = usb;
    setWindowTitle(usb ? usbParameterCaption() : brightnessCaption());
    m_sendButton->setEnabled(!usb && !m_channel.busy());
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

void BrightnessWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void BrightnessWindow::setBusy(bool busy) {
    m_sendButton->setEnabled(!busy && !m_usb);
    m_cancelButton->setEnabled(!busy);
}

} // namespace ledsmith
