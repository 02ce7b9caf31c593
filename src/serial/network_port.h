// A serial line reached over the network: "tcp://HOST:PORT" (raw TCP to a serial device server, which
// holds the line settings) or "rfc2217://HOST:PORT" (Telnet with the COM-port control option, RFC 2217:
// the line is set to 57600 8N1 with DTR and RTS on, and the server's answers are checked).
// "?latency=MS" on either gives the extra time answers may take on the way back (default 300 ms).
#pragma once

#include "serial/serial_port.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QTcpSocket;

namespace ledsmith {

struct NetworkPortName {
    enum class Kind { Raw, Rfc2217 };
    Kind kind = Kind::Raw;
    QString host;
    quint16 port = 0;
    int latency_ms = 300;
};

// True for names that ask for the network ("tcp://", "rfc2217://"), valid or not.
bool isNetworkPortName(const QString& name);
// Parses a network port name; false with the reason in the operator's words. Port 0 is accepted
// (a listening emulator picks a free one); a connection to it is refused.
bool parseNetworkPortName(const QString& name, NetworkPortName& out, QString* error = nullptr);

class NetworkSerialPort : public SerialPort {
public:
    NetworkSerialPort();
    ~NetworkSerialPort() override;
    // Nothing to list: network ports are typed in.
    QStringList listPorts() const override { return {}; }
    // Connects within ConnectMs (and negotiates the line for RFC 2217); false with problem() set.
    bool open(const QString& name) override;
    void close() override;
    bool isOpen() const override;
    QString portName() const override { return m_name; }
    void write(const uint8_t* data, int length) override;
    int read(uint8_t* data, int maxLength) override;
    QString problem() const override { return m_problem; }
    bool lost() const override { return m_lost; }
    int latencyMs() const override { return isOpen() ? m_address.latency_ms : 0; }

    // Waits up to ms for more input (tests use it to let a reply settle).
    bool waitForInput(int ms);
    qint64 pendingBytes();

    static constexpr int ConnectMs = 5000;

private:
    std::unique_ptr<QTcpSocket> m_socket;
    NetworkPortName m_address;
    QString m_name;
    QString m_problem;
    bool m_lost = false;
    // Line bytes taken out of the Telnet stream, not yet read.
    QByteArray m_data;

    // RFC 2217: the Telnet parser's state and what the server answered.
    enum class Telnet { Data, Iac, Option, Sub, SubIac };
    Telnet m_state = Telnet::Data;
    uint8_t m_verb = 0;
    QByteArray m_sub;
    bool m_comPortAccepted = false;
    bool m_comPortRefused = false;
    QByteArray m_answers[16]; // by COM-port command (answer code - 100)

    QString where() const;
    void pump();
    void takeTelnet(const QByteArray& bytes);
    void telnetOption(uint8_t verb, uint8_t option);
    bool negotiate();
    void checkLost();
};

} // namespace ledsmith
