/*
 * A modal dialog for editing a copy of the play list's brightness settings in one of three modes:
 * fixed, timed with four slots, or automatic within a range. Each mode has its own page in a
 * stack. Every control writes into the copy `m_b` through its change signal, except while
 * `m_loading` is set. `load` refills the controls from the play list each time the window is
 * shown. `send` hands a snapshot of `m_b` to the shared card channel's worker. Any close goes
 * through `reject`, which is refused while the channel is busy and otherwise stores `m_b` into the
 * current screen as one command.
 */
#include "ui/delivery/brightness_window.h"

#include "editor/commands/screen_commands.h"
#include "editor/editor_session.h"
#include "model/records.h"
#include "model/reporter.h"
#include "serial/card_channel.h"
#include "ui/delivery/delivery_widgets.h"
#include "ui/form_builder.h"
#include "ui/object_names.h"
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

#include <utility>

namespace ledsmith {

namespace {

// The range comes from BrightnessSettings, so the slider can only produce levels the settings
// accept. A page step of 1 makes a click beside the handle move exactly one level.
QSlider* levelSlider(const QString& name, const QString& accessible, QWidget* parent) {
    auto* s = named(name, new QSlider(Qt::Horizontal, parent));
    s->setRange(BrightnessSettings::MinLevel, BrightnessSettings::MaxLevel);
    s->setPageStep(1);
    s->setTickPosition(QSlider::TicksBelow);
    s->setAccessibleName(accessible);
    return s;
}

// The minimum width keeps room for the number, so the slider beside it does not shift when the
// value changes from one digit to two.
QLabel* valueLabel(const QString& name, QWidget* parent) {
    auto* l = named(name, new QLabel(parent));
    l->setMinimumWidth(24);
    return l;
}

// Translates in the same context that `tr()` uses for this class, so the strings marked with
// QT_TRANSLATE_NOOP in makeAutoPage are looked up with the window's other strings.
QString text(const char* source) {
    return QCoreApplication::translate("ledsmith::BrightnessWindow", source);
}

} // namespace

BrightnessWindow::BrightnessWindow(CardChannel& channel, Reporter& boxes, EditorSession& session, QWidget* parent)
    : QDialog(parent), m_channel(channel), m_boxes(boxes), m_session(session) {
    namespace n = names::brightness;
    setObjectName(n::window);
    setWindowTitle(brightnessCaption());
    setModal(true);

    // The pages must be added in the same order as the button ids 0..2, because chooseMode and
    // load use the mode number directly as the page index.
    QLayout* modes = makeModeButtons();
    m_modePages = named(n::pages, new QStackedWidget(this));
    m_modePages->addWidget(makeFixedPage());
    m_modePages->addWidget(makeTimedPage());
    m_modePages->addWidget(makeAutoPage());

    m_sendButton = pushButton(n::sendButton, tr("发送"), this);
    m_cancelButton = pushButton(n::closeButton, tr("保存"), this);
    connect(m_sendButton, &QPushButton::clicked, this, [this] { send(); });
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(modes);
    layout->addWidget(m_modePages, 1);
    layout->addLayout(buttonRow({}, {m_sendButton, m_cancelButton}));
    resize(520, 300);
    connect(&m_channel, &CardChannel::busyChanged, this, &BrightnessWindow::setBusy);
    // std::exchange clears `m_sending` and returns its old value. Only the first finish after this
    // window's own accepted send emits sendFinished; finishes of exchanges started elsewhere on
    // the shared channel pass without a signal.
    connect(&m_channel, &CardChannel::finished, this, [this](LinkResult result) {
        if (std::exchange(m_sending, false))
            Q_EMIT sendFinished(result);
    });
    if (m_channel.busy()) // made on first use, perhaps while another window talks to the card
        setBusy(true);
}

QLayout* BrightnessWindow::makeModeButtons() {
    namespace n = names::brightness;
    // These arrays are indexed by the button id, which is also the mode number.
    const QString modeNames[3] = {n::fixedMode, n::timedMode, n::autoMode};
    const QString modeTexts[3] = {tr("固定亮度"), tr("定时亮度"), tr("自动亮度")};
    const QString modeHints[3] = {tr("显示固定的亮度"), tr("根据设置的时间段显示相应的亮度"),
                                  tr("传感感应环境亮度自动调整显示屏亮度")};
    auto* modes = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    for (int m = 0; m < 3; ++m) {
        auto* rb = named(modeNames[m], new QRadioButton(modeTexts[m], this));
        rb->setToolTip(modeHints[m]);
        group->addButton(rb, m);
        modes->addWidget(rb);
        m_modes[size_t(m)] = rb;
    }
    // idClicked fires only on user clicks, not on setChecked, so load has to switch the page and
    // set the mode itself.
    connect(group, &QButtonGroup::idClicked, this, &BrightnessWindow::chooseMode);
    return modes;
}

QWidget* BrightnessWindow::makeFixedPage() {
    namespace n = names::brightness;
    auto* page = new QGroupBox(tr("固定亮度"), m_modePages);
    m_fixedSlider = levelSlider(n::fixedLevel, tr("固定亮度"), page);
    m_levelLabel = valueLabel(n::fixedValue, page);
    auto* row = new QHBoxLayout(page);
    row->addWidget(new QLabel(tr("暗"), page));
    row->addWidget(m_fixedSlider, 1);
    row->addWidget(new QLabel(tr("亮"), page));
    row->addWidget(m_levelLabel);
    // The label follows the slider even during load; only `m_b` is kept unchanged while loading.
    connect(m_fixedSlider, &QSlider::valueChanged, this, [this](int v) {
        m_levelLabel->setText(QString::number(v));
        if (!m_loading)
            m_b.setFixedLevel(v);
    });
    return page;
}

// A row a slot: its check box names it, then its start time, its level and the level's number.
QWidget* BrightnessWindow::makeTimedPage() {
    namespace n = names::brightness;
    auto* page = new QGroupBox(tr("定时调整亮度"), m_modePages);
    auto* grid = new QGridLayout(page);
    for (int k = 0; k < 4; ++k) {
        const QString number = QString::number(k + 1);
        QCheckBox* check = named(n::slotCheck + number, new QCheckBox(tr("时段%1").arg(number), page));
        QTimeEdit* time = named(n::slotTime + number, new QTimeEdit(page));
        time->setDisplayFormat(QStringLiteral("HH:mm"));
        time->setAccessibleName(tr("时段%1开始时间").arg(number));
        QSlider* slider = levelSlider(n::slotLevel + number, tr("时段%1亮度").arg(number), page);
        QLabel* value = valueLabel(n::slotValue + number, page);
        grid->addWidget(check, k, 0);
        grid->addWidget(time, k, 1);
        grid->addWidget(slider, k, 2);
        grid->addWidget(value, k, 3);
        m_slotChecks[size_t(k)] = check;
        m_slotTimes[size_t(k)] = time;
        m_slotSliders[size_t(k)] = slider;
        m_slotLabels[size_t(k)] = value;
        // The time edit and slider are greyed out with their check box. `k` is captured by value
        // so each row updates its own slot.
        connect(check, &QCheckBox::toggled, this, [this, k, time, slider](bool on) {
            if (!m_loading)
                m_b.setSlotEnabled(k, on);
            time->setEnabled(on);
            slider->setEnabled(on);
        });
        connect(slider, &QSlider::valueChanged, this, [this, k, value](int v) {
            value->setText(QString::number(v));
            if (!m_loading)
                m_b.setSlotLevel(k, v);
        });
        connect(time, &QTimeEdit::timeChanged, this, [this, k](QTime t) {
            if (!m_loading)
                m_b.setSlotTime(k, t);
        });
    }
    // Only the slider column stretches, so the sliders take up the extra width.
    grid->setColumnStretch(2, 1);
    return page;
}

QWidget* BrightnessWindow::makeAutoPage() {
    namespace n = names::brightness;
    auto rows = FieldRows::withNotes(new QGroupBox(tr("自动调整亮度范围"), m_modePages));
    QWidget* page = rows.owner();
    const char* const lowest = QT_TRANSLATE_NOOP("ledsmith::BrightnessWindow", "最低亮度");
    const char* const highest = QT_TRANSLATE_NOOP("ledsmith::BrightnessWindow", "最高亮度");
    m_autoMinimumSlider = levelSlider(n::autoMinimum, text(lowest), page);
    m_autoMinimumLabel = valueLabel(n::autoMinimumValue, page);
    m_autoMaximumSlider = levelSlider(n::autoMaximum, text(highest), page);
    m_autoMaximumLabel = valueLabel(n::autoMaximumValue, page);
    m_periodSpin = new QSpinBox(page);
    m_periodSpin->findChild<QLineEdit*>()->setObjectName(n::periodEdit);
    // The minimum of 1 matches load, which raises a stored period of 0 or less to 1 before showing
    // it.
    m_periodSpin->setRange(1, 65535);
    rows.add(text(lowest), n::autoMinimum, m_autoMinimumSlider, m_autoMinimumLabel);
    rows.add(text(highest), n::autoMaximum, m_autoMaximumSlider, m_autoMaximumLabel);
    rows.addWithUnit(tr("采集速度"), n::period, m_periodSpin, tr("(秒)"));
    rows.addWide(new QLabel(tr("最低亮度不可高于最高亮度 , 最高亮度不可低于最低亮度"), page));

    // setAutoMin returns the level it actually kept. When that differs, the slider is moved back
    // to it, which runs this handler again with the kept value. For example, if 12 is refused and
    // 10 kept, the second call gets 10, matches, and stops.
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
    return page;
}

// Loading before the base class shows the dialog means the first frame already shows the play
// list's current values.
void BrightnessWindow::showEvent(QShowEvent* e) {
    load();
    QDialog::showEvent(e);
}

// Fills the controls from the play list, then makes `m_b` a copy of the stored settings adjusted
// to what is shown. Without a play list, the controls and `m_b` stay as they were.
void BrightnessWindow::load() {
    const play_list_struct* pl = m_session.playList();
    if (!pl)
        return;
    const BrightnessSettings stored = BrightnessSettings::of(*pl);
    const int m = stored.shownMode();
    // While this flag is set, the controls' handlers leave `m_b` alone; it still holds the
    // previous copy until it is replaced below.
    m_loading = true;
    // The fixed controls are refilled only in fixed mode, and the automatic ones only in automatic
    // mode. In other modes they keep what they showed last.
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
        // Keeps a stored period of 0 or below from being shown as anything other than the spin
        // box's minimum of 1.
        m_periodSpin->setValue(std::max(1, stored.samplePeriod()));
    }
    m_loading = false;
    // The copy is taken only after loading ends, so nothing the setValue calls did above can
    // overwrite it.
    m_b = stored;
    // A level outside 1..16 shows at the nearest end, and the shown value is what gets stored.
    if (m == BrightnessSettings::Fixed)
        m_b.setFixedLevel(m_fixedSlider->value());
    if (m == BrightnessSettings::Timed)
        for (int k = 0; k < 4; ++k)
            m_b.setSlotLevel(k, m_slotSliders[size_t(k)]->value());
    // setChecked does not emit idClicked, so the page and the mode in `m_b` are set here
    // explicitly.
    m_modes[size_t(m)]->setChecked(true);
    m_modePages->setCurrentIndex(m);
    m_b.setMode(BrightnessSettings::Mode(m));
}

void BrightnessWindow::chooseMode(int mode) {
    m_modePages->setCurrentIndex(mode);
    m_b.setMode(BrightnessSettings::Mode(mode));
}

// The send button needs both conditions: USB mode is off and the channel is idle. setBusy applies
// the same rule when the channel's state changes.
void BrightnessWindow::setUsbMode(bool usb) {
    m_usb = usb;
    setWindowTitle(usb ? usbParameterCaption() : brightnessCaption());
    m_sendButton->setEnabled(!usb && !m_channel.busy());
}

// Returns false without a play list or in USB mode. It also returns false when the channel
// refuses, in which case the channel reports that itself.
bool BrightnessWindow::send() {
    const play_list_struct* pl = m_session.playList();
    if (!pl || m_usb)
        return false;
    const QString port = pl->screen_com;
    // The port and settings are copied by value into the job, so the worker thread never reads the
    // window's members.
    const BrightnessSettings b = m_b;
    // A refused start leaves the end of the exchange under way to its owner.
    if (!m_channel.start([port, b](SerialLink& link, Reporter& rep) {
            // A fresh record receives only the brightness that storeTo writes from the snapshot,
            // and that record is what gets sent.
            play_list_struct bytes;
            b.storeTo(bytes);
            return sendBrightness(link, rep, port, bytes);
        }))
        return false;
    // Set only after the channel accepted the job, so a refused start never causes a later
    // sendFinished.
    m_sending = true;
    return true;
}

// Starts from the current screen's full parameters and replaces only the brightness mode and
// bytes. Pushing them as one command makes the change a single undo step. Nothing is stored
// without a current screen or play list.
void BrightnessWindow::store() {
    const screen_struct* screen = m_session.root().current_screen;
    if (!screen || !screen->play_list)
        return;
    ScreenParameters p = ScreenParameters::load(*screen);
    p.screen_b_mode = m_b.mode;
    p.screen_b = m_b.b;
    m_session.push(new ScreenParametersCommand(m_session, p));
}

// Escape, the title-bar close and the button all arrive here. Closing is refused while the channel
// is busy; otherwise the settings are stored before the dialog closes.
void BrightnessWindow::reject() {
    if (m_channel.busy()) {
        m_boxes.message(tr("正在通信中,请稍后再退出"));
        return;
    }
    store();
    QDialog::reject();
}

// Every other key, including Escape, still reaches QDialog.
void BrightnessWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Called from busyChanged, and once from the constructor when the channel is already busy.
void BrightnessWindow::setBusy(bool busy) {
    m_sendButton->setEnabled(!busy && !m_usb);
    m_cancelButton->setEnabled(!busy);
}

} // namespace ledsmith
