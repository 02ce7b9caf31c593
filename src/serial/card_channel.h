// The one line to the cards: a worker thread owns the serial port (a QSerialPort belongs to the
// thread that uses it) and runs one exchange at a time, so the interface never waits on a card and
// no exchange starts inside another. Log lines, messages, progress and the result come back as
// queued signals; the windows disable what would start another exchange while `busyChanged(true)`
// holds. What an exchange follows (fast mode, the port, ...) is passed in, never read from a file.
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

    explicit CardChannel(QObject* parent = nullptr);
    ~CardChannel() override;

    // Fast mode for the exchanges started from now on (the check box of the send window).
    void setFast(bool fast) { m_fast = fast; }
    bool fast() const { return m_fast; }
    bool busy() const { return m_busy; }
    // Starts job; refuses with "正在通信中,请稍候..." (via `message`) while another one runs. The
    // channel serves every window: the one that started the job listens to its lines and its end.
    bool start(Job job);
    // Waits (running the event loop) until the job is over; false when ms went by first.
    bool waitIdle(int ms);
    // From the job, on the worker thread: passed on to the interface as the signals below.
    void reportProgress(int done, int total) { Q_EMIT progress(done, total); }
    void reportPercent(int value) { Q_EMIT percent(value); }
    void reportLine(int line) { Q_EMIT lineChanged(line); }

    // The system's serial ports, ascending by number.
    static QStringList systemPorts();

Q_SIGNALS:
    void busyChanged(bool busy);
    void logLine(quint32 color, const QString& text);
    void message(const QString& text);
    // The item under way: `done` of `total` steps (blocks of a program), and `percent` of its bytes.
    void progress(int done, int total);
    void percent(int value);
    void lineChanged(int line);
    // The job is over; sent after its last line, before busyChanged(false).
    void finished(LinkResult result);

private:
    struct Worker;
    bool m_fast = false;
    QThread m_thread;
    QObject* m_context = nullptr; // lives on the worker thread; jobs are posted to it
    std::shared_ptr<Worker> m_worker;
    bool m_busy = false;
};

} // namespace ledsmith
