#include "player/player_window.h"

#include "render/led_view.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace ledsmith {

namespace {

constexpr int kFrameIntervalMs = 40;
constexpr int kMaxScale = 16;

} // namespace

PlayerWindow::PlayerWindow(PlayerEngine& engine, int mode, int scale, QWidget* parent)
    : QWidget(parent), m_engine(engine), m_mode(mode), m_scale(std::max(scale, 1)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_picture = enlargeLeds(rotateForMode(m_engine.frame(), m_mode), m_scale, true);
    setFixedSize(m_picture.size());
    m_clock.start();
    connect(&m_timer, &QTimer::timeout, this, &PlayerWindow::tick);
    m_timer.start(kFrameIntervalMs);
}

int PlayerWindow::fittingScale(QSize sign, int mode, QSize available) {
    if (sign.isEmpty())
        return 1;
    if (mode == 1 || mode == 3)
        sign.transpose();
    const int s = std::min(available.width() / sign.width(), available.height() / sign.height());
    return std::clamp(s, 1, kMaxScale);
}

void PlayerWindow::tick() {
    const int64_t now = m_clock.elapsed();
    m_engine.advance(now - m_lastMs);
    m_lastMs = now;
    m_picture = enlargeLeds(rotateForMode(m_engine.frame(), m_mode), m_scale, true);
    update();
}

void PlayerWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.drawImage(0, 0, m_picture);
}

void PlayerWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace ledsmith
