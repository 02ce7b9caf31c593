// The SerialPort seam over QSerialPort.
#pragma once

#include "serial/serial_port.h"

#include <QSerialPort>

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

    // Bytes that arrived and wait to be read (tests use it to let a reply settle).
    qint64 pendingBytes();
    qint64 totalWritten() const { return m_written; }
    qint64 totalRead() const { return m_read; }
    // Waits up to ms for more input to reach the device's queue.
    bool waitForInput(int ms);

private:
    QSerialPort m_port;
    QString m_name;
    qint64 m_written = 0;
    qint64 m_read = 0;
};

} // namespace ledsmith
