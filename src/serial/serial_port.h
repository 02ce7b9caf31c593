// The serial device as the link uses it: a plain byte pipe that is opened by name, written,
// read without waiting, and closed. The name is a device or a network port (network_port.h).
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace ledsmith {

class SerialPort {
public:
    virtual ~SerialPort() = default;
    // The system's serial ports, ascending by port number.
    virtual QStringList listPorts() const = 0;
    // A device name ("ttyUSB0") or a full path ("/dev/pts/3"); 57600 8N1, no flow control.
    virtual bool open(const QString& name) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual QString portName() const = 0;
    // Queues the bytes; returns at once.
    virtual void write(const uint8_t* data, int length) = 0;
    // Up to maxLength bytes that have already arrived; 0 when none.
    virtual int read(uint8_t* data, int maxLength) = 0;
    // Why the last open failed, or how an open port broke, in the operator's words; empty when
    // nothing more is known than that it failed.
    virtual QString problem() const { return {}; }
    // The port broke while open (connection dropped, adapter unplugged): no try can get through.
    virtual bool lost() const { return false; }
    // Extra time an answer may take on its way back (a network port), added to every wait.
    virtual int latencyMs() const { return 0; }
};

// Trailing decimal number of a port name ("ttyUSB12" -> 12, "/dev/pts/3" -> 3, "COM3" -> 3); 0 when none.
int portNumber(const QString& name);
// Sorts names ascending by port number, then by name so ttyS1 and ttyUSB1 keep a fixed order.
void sortByPortNumber(QStringList& names);

} // namespace ledsmith
