// The preview window: the engine's picture of the sign as LED dots, turned by the preview mode
// and refreshed about 25 times a second on the real clock.
#pragma once

#include "player/player_engine.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

namespace ledsmith {

class PlayerWindow : public QWidget {
    Q_OBJECT
public:
    PlayerWindow(PlayerEngine& engine, int mode, int scale, QWidget* parent = nullptr);

    // The largest dot size (1..16) at which the turned sign fits into `available`.
    static int fittingScale(QSize sign, int mode, QSize available);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void tick();

    PlayerEngine& m_engine;
    int m_mode;
    int m_scale;
    QTimer m_timer;
    QElapsedTimer m_clock;
    int64_t m_lastMs = 0;
    QImage m_picture;
};

} // namespace ledsmith
