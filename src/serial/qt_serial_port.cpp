#include "serial/qt_serial_port.h"

#include <QSerialPortInfo>

namespace ledsmith {

QtSerialPort::QtSerialPort() = default;
QtSerialPort::~QtSerialPort() {
    close();
}

QStringList QtSerialPort::listPorts() const {
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names << info.portName();
    sortByPortNumber(names);
    return names;
}

bool QtSerialPort::open(const QString& name) {
    close();
    // QSerialPort takes both a device name and a full path.
    m_port.setPortName(name);
    m_port.setBaudRate(QSerialPort::Baud57600);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port.open(QIODevice::ReadWrite))
        return false;
    // A pseudo-terminal has no modem lines; the failure is harmless there.
    m_port.setDataTerminalReady(true);
    m_port.setRequestToSend(true);
    m_port.clearError();
    m_name = name;
    return true;
}

void QtSerialPort::close() {
    if (m_port.isOpen()) {
        // Let queued bytes reach the line before the device goes away.
        m_port.waitForBytesWritten(200);
        m_port.close();
    }
    m_name.clear();
}

bool QtSerialPort::isOpen() const {
    return m_port.isOpen();
}
QString QtSerialPort::portName() const {
    return m_name;
}

void QtSerialPort::write(const uint8_t* data, int length) {
    if (!m_port.isOpen() || length <= 0)
        return;
    m_port.write(reinterpret_cast<const char*>(data), length);
    m_written += length;
    // Hand the bytes to the driver now: the caller pauses without an event loop.
    m_port.flush();
}

int QtSerialPort::read(uint8_t* data, int maxLength) {
    if (!m_port.isOpen() || maxLength <= 0)
        return 0;
    m_port.flush();
    // Without an event loop nothing fills QSerialPort's queue; poll the device once.
    m_port.waitForReadyRead(0);
    const qint64 n = m_port.read(reinterpret_cast<char*>(data), maxLength);
    if (n <= 0)
        return 0;
    m_read += n;
    return int(n);
}

qint64 QtSerialPort::pendingBytes() {
    if (!m_port.isOpen())
        return 0;
    m_port.waitForReadyRead(0);
    return m_port.bytesAvailable();
}

bool QtSerialPort::waitForInput(int ms) {
    return m_port.isOpen() && m_port.waitForReadyRead(ms);
}

} // namespace ledsmith
