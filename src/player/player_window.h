// The preview window: a sign (a played program, a show of several, a virtual card) as LED dots or
// plain pixels, with its controls: pause, single step, restart, zoom, dots, rotation, stay on
// top, and a status line with the program and page. Every control has a key of its own.
#pragma once

#include "player/led_painter.h"
#include "player/player_engine.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QToolBar;

namespace ledsmith {

class PlayerWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFrameIntervalMs = 40;
    static constexpr int kMaxScale = 16;

    PlayerWindow(SignSource& source, int mode, int scale, QWidget* parent = nullptr);

    // The largest dot size (1..16) at which the turned sign fits into `available`.
    static int fittingScale(QSize sign, int mode, QSize available);

    int64_t playMs() const { return m_playMs; }
    bool paused() const { return m_paused; }
    int scale() const { return m_scale; }
    int mode() const { return m_mode; }
    bool dots() const { return m_dots; }
    bool stayOnTop() const;
    const QImage& picture() const { return m_picture; }
    QString status() const;

    void setPaused(bool paused);
    void step();    // one frame on, paused
    void restart(); // back to the start
    void zoom(int delta);
    void setDots(bool dots);
    void setMode(int mode);
    void setStayOnTop(bool on);
    // Moves the play time on by `ms` unless paused, and repaints (the timer calls it).
    void tick(int64_t ms);
    // The window's own clock drives tick(); tests stop it and tick by hand, so time is theirs.
    void setClockRunning(bool on);

private:
    QAction* addControl(const QString& name, const QString& text, const QList<QKeySequence>& keys, bool checkable);
    void render();

    SignSource& m_source;
    int m_mode;
    int m_scale;
    QSize m_signSize;
    bool m_dots = true;
    bool m_paused = false;
    int64_t m_playMs = 0;
    std::unique_ptr<LedPainter> m_painter;
    QImage m_picture;
    QToolBar* m_toolbar = nullptr;
    QWidget* m_view = nullptr;
    QLabel* m_status = nullptr;
    QAction* m_pause = nullptr;
    QAction* m_dotsAction = nullptr;
    QAction* m_topAction = nullptr;
    QTimer m_timer;
    QElapsedTimer m_clock;
    int64_t m_lastMs = 0;
};

} // namespace ledsmith
