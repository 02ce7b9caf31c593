/*
 * Shows a SignSource as an LED preview that runs on its own clock. A QTimer fires every
 * kFrameIntervalMs and passes tick() the wall time since the last timeout. tick() moves m_playMs
 * on unless paused, or sets it back to 0 when the source reports new content. render() then takes
 * the sign at that play time, turns it for the preview mode and has the cached LedPainter turn it
 * into m_picture, which SignView paints. Toolbar actions made by addControl call the setters; each
 * setter keeps its checkable action in step and repaints. A change of scale or dots drops the
 * painter so the next render() builds a new one.
 */
#include "player/player_window.h"

#include <QScreen>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace ledsmith {

namespace {

// Paints the window's current picture; its size follows the picture.
class SignView : public QWidget {
public:
    // m_picture refers to the window's own picture rather than holding one, so each update()
    // paints whatever render() stored last.
    SignView(const QImage& picture, QWidget* parent) : QWidget(parent), m_picture(picture) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setObjectName(QStringLiteral("sign_view"));
        setAccessibleName(QCoreApplication::translate("ledsmith::PlayerWindow", "显示屏"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // With WA_OpaquePaintEvent Qt does not clear the widget first, so this fill covers any
        // area the picture leaves.
        p.fillRect(rect(), Qt::black);
        p.drawImage(0, 0, m_picture);
    }

private:
    const QImage& m_picture;
};

} // namespace

// A mode outside 0..3 becomes 0 and the scale is clamped to 1..kMaxScale, so a scale of 20 becomes
// 16.
PlayerWindow::PlayerWindow(SignSource& source, int mode, int scale, QWidget* parent)
    : QWidget(parent), m_source(source), m_mode(mode >= 0 && mode <= 3 ? mode : 0),
      m_scale(std::clamp(scale, 1, kMaxScale)) {
    setObjectName(QStringLiteral("player_window"));
    setAccessibleName(tr("预览"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("tb_player"));
    m_toolbar->setAccessibleName(tr("播放控制"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(m_toolbar);

    // Toggling pause calls setPaused(), which sets the checked state only when it differs, so the
    // signal does not loop.
    m_pause = addControl(QStringLiteral("act_pause"), tr("暂停"), {Qt::Key_Space, Qt::Key_P}, true);
    connect(m_pause, &QAction::toggled, this, [this](bool on) { setPaused(on); });
    connect(addControl(QStringLiteral("act_step"), tr("单步"), {Qt::Key_Right, Qt::Key_Period}, false),
            &QAction::triggered, this, [this] { step(); });
    connect(addControl(QStringLiteral("act_restart"), tr("重新开始"), {Qt::Key_Home, Qt::Key_R}, false),
            &QAction::triggered, this, [this] { restart(); });
    m_toolbar->addSeparator();
    connect(addControl(QStringLiteral("act_zoom_in"), tr("放大"), {Qt::Key_Plus, Qt::Key_Equal}, false),
            &QAction::triggered, this, [this] { zoom(1); });
    connect(addControl(QStringLiteral("act_zoom_out"), tr("缩小"), {Qt::Key_Minus}, false), &QAction::triggered, this,
            [this] { zoom(-1); });
    m_dotsAction = addControl(QStringLiteral("act_dots"), tr("LED 圆点"), {Qt::Key_D}, true);
    m_dotsAction->setChecked(m_dots);
    connect(m_dotsAction, &QAction::toggled, this, [this](bool on) { setDots(on); });
    // Each press turns the sign a further 90°: mode 0→1→2→3→0.
    connect(addControl(QStringLiteral("act_rotate"), tr("旋转"), {Qt::Key_O}, false), &QAction::triggered, this,
            [this] { setMode((m_mode + 1) % 4); });
    m_topAction = addControl(QStringLiteral("act_on_top"), tr("置顶"), {Qt::Key_T}, true);
    connect(m_topAction, &QAction::toggled, this, [this](bool on) { setStayOnTop(on); });
    m_toolbar->addSeparator();
    connect(addControl(QStringLiteral("act_close"), tr("关闭"), {Qt::Key_Escape, Qt::Key_Q}, false),
            &QAction::triggered, this, &QWidget::close);

    // The toolbar's own button for controls that do not fit.
    for (QWidget* more : m_toolbar->findChildren<QWidget*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(tr("更多控制"));

    m_view = new SignView(m_picture, this);
    layout->addWidget(m_view, 0, Qt::AlignLeft | Qt::AlignTop);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lbl_status"));
    m_status->setAccessibleName(tr("播放状态"));
    m_status->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(m_status);
    // The window takes its size from the view and the status line, so when render() resizes the
    // view the window follows.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The first picture and size exist before the timer starts. m_lastMs is 0 when the clock
    // starts, so the first tick counts from construction. For example, elapsed 40 and then 83
    // gives tick(40) and then tick(43).
    render();
    m_clock.start();
    connect(&m_timer, &QTimer::timeout, this, [this] {
        const int64_t now = m_clock.elapsed();
        tick(now - m_lastMs);
        m_lastMs = now;
    });
    m_timer.start(kFrameIntervalMs);
}

QAction* PlayerWindow::addControl(const QString& name, const QString& text, const QList<QKeySequence>& keys,
                                  bool checkable) {
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    a->setShortcuts(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    a->setCheckable(checkable);
    // The tooltip names the first key, for example "暂停 (Space)". For an empty key list, value(0)
    // is an empty sequence.
    a->setToolTip(QStringLiteral("%1 (%2)").arg(text, keys.value(0).toString(QKeySequence::NativeText)));
    m_toolbar->addAction(a);
    if (QWidget* w = m_toolbar->widgetForAction(a)) {
        // mid(4) drops the "act_" prefix, so "act_pause" becomes "btn_pause".
        w->setObjectName(QStringLiteral("btn_") + name.mid(4));
        w->setAccessibleName(text);
        w->setAccessibleDescription(a->toolTip());
    }
    return a;
}

int PlayerWindow::fittingScale(QSize sign, int mode, QSize available) {
    // An empty sign returns 1 rather than dividing by zero.
    if (sign.isEmpty())
        return 1;
    if (mode == 1 || mode == 3)
        sign.transpose();
    // Floor division per axis; for example a 128×32 sign in 1920×1040 gives min(15, 32) = 15. A
    // sign larger than the space still gets 1 after the clamp.
    const int s = std::min(available.width() / sign.width(), available.height() / sign.height());
    return std::clamp(s, 1, kMaxScale);
}

bool PlayerWindow::stayOnTop() const {
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

QString PlayerWindow::status() const {
    return m_status->text();
}

void PlayerWindow::setPaused(bool paused) {
    m_paused = paused;
    // setChecked re-enters through toggled, but the second call finds the state equal and stops.
    if (m_pause->isChecked() != paused)
        m_pause->setChecked(paused);
    render();
}

void PlayerWindow::step() {
    setPaused(true);
    // A step always moves exactly one frame interval (40 ms), however much real time has passed.
    m_playMs += kFrameIntervalMs;
    render();
}

void PlayerWindow::restart() {
    m_playMs = 0;
    render();
}

void PlayerWindow::zoom(int delta) {
    const int s = std::clamp(m_scale + delta, 1, kMaxScale);
    if (s == m_scale)
        return;
    m_scale = s;
    // Dropping the painter makes render() build a new one at the new scale.
    m_painter.reset();
    render();
}

void PlayerWindow::setDots(bool dots) {
    m_dots = dots;
    if (m_dotsAction->isChecked() != dots)
        m_dotsAction->setChecked(dots);
    m_painter.reset();
    render();
}

void PlayerWindow::setMode(int mode) {
    m_mode = mode >= 0 && mode <= 3 ? mode : 0;
    render();
}

void PlayerWindow::setStayOnTop(bool on) {
    if (m_topAction->isChecked() != on)
        m_topAction->setChecked(on);
    if (stayOnTop() == on)
        return;
    const bool shown = isVisible();
    // Changing the flag hides the window, so it is shown again only if it was visible before.
    setWindowFlag(Qt::WindowStaysOnTopHint, on); // hides the window
    if (shown)
        show();
}

void PlayerWindow::setClockRunning(bool on) {
    if (on) {
        // Resetting m_lastMs keeps the stopped period from arriving as one large step on the first
        // timeout.
        m_lastMs = m_clock.elapsed();
        m_timer.start(kFrameIntervalMs);
    } else {
        m_timer.stop();
    }
}

void PlayerWindow::tick(int64_t ms) {
    // New content restarts play at 0 and adds no time this tick. Only a larger sign lowers the
    // scale; a smaller one never raises it.
    if (m_source.refresh()) {
        m_playMs = 0;
        // A sign that grew (new screen parameters) is zoomed down until it fits the desktop again.
        const QSize sign = m_source.signAt(0).size();
        if (sign != m_signSize) {
            m_signSize = sign;
            if (QScreen* desk = screen()) {
                const int fit = fittingScale(sign, m_mode, desk->availableGeometry().size());
                if (fit < m_scale) {
                    m_scale = fit;
                    m_painter.reset();
                }
            }
        }
    } else if (!m_paused)
        m_playMs += std::max<int64_t>(ms, 0);
    render();
}

void PlayerWindow::render() {
    if (!m_painter)
        m_painter = std::make_unique<LedPainter>(m_scale, m_dots);
    m_picture = m_painter->paint(rotateForMode(m_source.signAt(m_playMs), m_mode), m_source.dimAt(m_playMs));
    // setFixedSize is only called when the picture's size changed.
    if (m_view->size() != m_picture.size())
        m_view->setFixedSize(m_picture.size());
    QString s = m_source.statusAt(m_playMs);
    if (m_paused)
        s += tr(" · 已暂停");
    // Mode 3 appends " · 旋转 270°".
    if (m_mode != 0)
        s += tr(" · 旋转 %1°").arg(m_mode * 90);
    m_status->setText(s);
    m_view->update();
}

} // namespace ledsmith
