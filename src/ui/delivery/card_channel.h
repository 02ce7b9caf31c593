// The editor's one line to the cards: a worker thread owns the serial port and runs one exchange
// at a time, so the interface never waits on a card and no exchange starts inside another. Log
// lines and messages come back as queued signals; the windows disable what would start another
// exchange while `busyChanged(true)` holds.
#pragma once

#include "model/reporter.h"
#include "serial/link_result.h"
#include "serial/serial_link.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

namespace ledsmith {

class CardChannel : public QObject {
    Q_OBJECT
public:
    // Runs on the worker thread with the link and a reporter that forwards to the signals below.
    using Job = std::function<LinkResult(SerialLink&, Reporter&)>;
    // Runs on the interface thread when the job is over.
    using Done = std::function<void(LinkResult)>;
    // Receives the job's log lines on the interface thread, as they happen.
    using LogSink = std::function<void(LogColor, const QString&)>;

    // `configPath`: config.cfg, whose "fast serial" each exchange follows as it stands.
    explicit CardChannel(QString configPath, QObject* parent = nullptr);
    ~CardChannel() override;

    bool busy() const { return m_busy; }
    // Starts job; refuses with "正在通信中,请稍候..." (via `message`) while another one runs.
    bool start(Job job, Done done = {}, LogSink log = {});
    // Waits (running the event loop) until the job is over; false when ms went by first.
    bool waitIdle(int ms);

    // The system's serial ports, ascending by number.
    static QStringList systemPorts();

Q_SIGNALS:
    void busyChanged(bool busy);
    void logLine(quint32 color, const QString& text);
    void message(const QString& text);

private:
    struct Worker;
    QString m_configPath;
    QThread m_thread;
    QObject* m_context = nullptr; // lives on the worker thread; jobs are posted to it
    std::shared_ptr<Worker> m_worker;
    bool m_busy = false;
    LogSink m_log;
};

} // namespace ledsmith
