#include "serial/card_channel.h"

#include "serial/pause.h"
#include "serial/qt_serial_port.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

namespace ledsmith {

namespace {

// Passes the link's lines and messages to the interface thread; a card operation never asks.
class ForwardingReporter : public NeverAsks {
public:
    explicit ForwardingReporter(CardChannel& channel) : m_channel(channel) {}
    void log(LogColor color, const QString& text) override { Q_EMIT m_channel.logLine(quint32(color), text); }
    void message(const QString& text, const QString& = {}) override { Q_EMIT m_channel.message(text); }

private:
    CardChannel& m_channel;
};

// Sleeps on the worker thread; cut short when the channel goes away so a closing editor does not
// wait out a long transfer (the card then misses acknowledgements and the operation fails).
class WorkerPause : public SleepPause {
public:
    explicit WorkerPause(const std::atomic<bool>& stop) : m_stop(stop) {}
    void pause(int ms) override {
        if (!m_stop.load())
            SleepPause::pause(ms);
    }

private:
    const std::atomic<bool>& m_stop;
};

} // namespace

// Created and destroyed on the worker thread: QSerialPort belongs to the thread that uses it.
struct CardChannel::Worker {
    std::atomic<bool> stop{false};
    std::unique_ptr<QtSerialPort> port;
    std::unique_ptr<WorkerPause> pause;
    std::unique_ptr<ForwardingReporter> reporter;
    std::unique_ptr<SerialLink> link;
};

CardChannel::CardChannel(QObject* parent) : QObject(parent), m_worker(std::make_shared<Worker>()) {
    m_thread.setObjectName(QStringLiteral("card"));
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread.start();
}

CardChannel::~CardChannel() {
    m_worker->stop = true;
    auto worker = m_worker;
    // The port is closed and freed on its own thread before the thread ends.
    QMetaObject::invokeMethod(
        m_context,
        [worker] {
            worker->link.reset();
            worker->reporter.reset();
            worker->pause.reset();
            worker->port.reset();
        },
        Qt::QueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QStringList CardChannel::systemPorts() {
    return QtSerialPort().listPorts();
}

bool CardChannel::start(Job job) {
    if (m_busy) {
        Q_EMIT message(msg::busy());
        return false;
    }
    m_busy = true;
    Q_EMIT busyChanged(true);
    const bool fast = m_fast;
    auto worker = m_worker;
    QMetaObject::invokeMethod(
        m_context,
        [this, worker, job = std::move(job), fast] {
            if (!worker->link) {
                worker->port = std::make_unique<QtSerialPort>();
                worker->pause = std::make_unique<WorkerPause>(worker->stop);
                worker->reporter = std::make_unique<ForwardingReporter>(*this);
                worker->link = std::make_unique<SerialLink>(*worker->port, *worker->pause, *worker->reporter);
            }
            worker->link->setFast(fast);
            const LinkResult r = worker->stop ? LinkResult::Failed : job(*worker->link, *worker->reporter);
            // Posted after every line the job sent, so it arrives after them.
            QMetaObject::invokeMethod(
                this,
                [this, r] {
                    m_busy = false;
                    Q_EMIT finished(r);
                    Q_EMIT busyChanged(false);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    return true;
}

bool CardChannel::waitIdle(int ms) {
    QDeadlineTimer limit(ms);
    while (m_busy && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return !m_busy;
}

} // namespace ledsmith
