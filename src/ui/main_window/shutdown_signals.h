// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the interface thread (a self-pipe watched by
// a socket notifier), so a terminal's Ctrl+C, a `kill` or a closed terminal runs the same shutdown
// as the close button and no edit is lost.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace ledsmith {

class ShutdownSignals : public QObject {
    Q_OBJECT
public:
    explicit ShutdownSignals(QObject* parent = nullptr);
    ~ShutdownSignals() override;
    bool installed() const { return m_notifier != nullptr; }

Q_SIGNALS:
    void shutdownRequested(int signalNumber);

private:
    void onReadable();
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace ledsmith
