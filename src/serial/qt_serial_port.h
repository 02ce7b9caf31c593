// The SerialPort seam over QSerialPort, or over the network for "tcp://" and "rfc2217://" names.
#pragma once

#include "serial/network_port.h"
#include "serial/serial_port.h"

#include <QSerialPort>

#include <memory>

namespace ledsmith {

class QtSerialPort : public SerialPort {
public:
    QtSerialPort();
    ~QtSerialPort() override;
    QStringList listPorts() const override;
    bool open(const QString& name) override;
    void close() override;
    bool isOpen() const override;
    QString portName() const override;
    void write(const uint8_t* data, int length) override;
    int read(uint8_t* data, int maxLength) override;
    QString problem() const override;
    bool lost() const override;
    int latencyMs() const override;

    // Bytes that arrived and wait to be read (tests use it to let a reply settle).
    qint64 pendingBytes();
    qint64 totalWritten() const { return m_written; }
    qint64 totalRead() const { return m_read; }
    // Waits up to ms for more input to reach the device's queue.
    bool waitForInput(int ms);

private:
    QSerialPort m_port;
    // Set while a network port is open through this one.
    std::unique_ptr<NetworkSerialPort> m_net;
    QString m_name;
    QString m_problem;
    qint64 m_written = 0;
    qint64 m_read = 0;
};

// Why a local serial device did not open, with the fix: the group to join when permission is
// denied, the process that holds a busy port, "unplugged" for a USB adapter that is gone.
QString localPortProblem(const QString& name, QSerialPort::SerialPortError error, const QString& systemText);
// Processes other than this one that have the device open ("1234 (minicom)"), from /proc.
QStringList processesHolding(const QString& devicePath);

} // namespace ledsmith
