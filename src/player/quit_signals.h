// SIGTERM and SIGINT (the editor's 停止 and a terminal's Ctrl+C) become a Qt signal on the
// interface thread through a self-pipe, so the player quits through its ordinary shutdown.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace ledsmith {

class QuitSignals : public QObject {
    Q_OBJECT
public:
    // Catches the signals from here on; a signal before the event loop runs is kept for it.
    // Call before the slow start of the window system.
    static void install();
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

Q_SIGNALS:
    void quitRequested();

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace ledsmith
