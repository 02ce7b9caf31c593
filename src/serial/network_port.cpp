/*
 * Carries serial-line bytes over TCP, either raw or wrapped in Telnet with the RFC 2217 COM-port
 * option. open parses the name into m_address and connects within ConnectMs; for RFC 2217 it also
 * negotiates the line before it returns. write doubles 255 in RFC 2217 mode. read, waitForInput
 * and pendingBytes all go through pump, which drains the socket into m_data, passing RFC 2217
 * traffic through takeTelnet on the way. The socket is polled without an event loop, and checkLost
 * records the first drop of the connection, keeping its reason in m_problem until the next open.
 */
#include "serial/network_port.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cstring>

namespace ledsmith {

namespace {

// Telnet (RFC 854) and its COM-port control option (RFC 2217).
constexpr uint8_t Iac = 255, Dont = 254, Do = 253, Wont = 252, Will = 251, Sb = 250, Se = 240;
constexpr uint8_t OptBinary = 0, OptSuppressGoAhead = 3, OptComPort = 44;
constexpr uint8_t SetBaud = 1, SetDataSize = 2, SetParity = 3, SetStopSize = 4, SetControl = 5;
constexpr uint8_t ParityNone = 1, StopOne = 1, FlowNone = 1, DtrOn = 8, RtsOn = 11;
// RFC 2217 servers answer a COM-port command with its code plus 100; takeTelnet subtracts this to
// index m_answers.
constexpr uint8_t AnswerOffset = 100;
constexpr quint32 Baud = 57600;

// Wraps one COM-port command as IAC SB 44, the command, the value, then IAC SE.
QByteArray comPortCommand(uint8_t command, const QByteArray& value) {
    QByteArray b;
    b.append(char(Iac)).append(char(Sb)).append(char(OptComPort)).append(char(command));
    // A value byte of 255 is doubled inside a subnegotiation as anywhere else.
    for (char c : value) {
        b.append(c);
        if (uint8_t(c) == Iac)
            b.append(c);
    }
    b.append(char(Iac)).append(char(Se));
    return b;
}

QByteArray verb(uint8_t v, uint8_t option) {
    QByteArray b;
    b.append(char(Iac)).append(char(v)).append(char(option));
    return b;
}

} // namespace

bool isNetworkPortName(const QString& name) {
    return name.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive) ||
           name.startsWith(QLatin1String("rfc2217://"), Qt::CaseInsensitive);
}

bool parseNetworkPortName(const QString& name, NetworkPortName& out, QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // url.port() is -1 when no port is written, which the check below turns into the missing-port
    // message.
    const QUrl url(name.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("tcp") && scheme != QLatin1String("rfc2217")))
        return fail(
            QCoreApplication::translate("NetworkPort", "网络端口的写法是 tcp://主机:端口 或 rfc2217://主机:端口"));
    if (url.host().isEmpty())
        return fail(QCoreApplication::translate("NetworkPort", "网络端口缺少主机名"));
    if (url.port() < 0)
        return fail(QCoreApplication::translate("NetworkPort", "网络端口缺少端口号 (1-65535)"));
    // Only scheme, host, port and a query are allowed, so a path such as "/x" or a user name gets
    // the syntax message.
    if (!url.path().isEmpty() || !url.userInfo().isEmpty() || url.hasFragment())
        return fail(
            QCoreApplication::translate("NetworkPort", "网络端口的写法是 tcp://主机:端口 或 rfc2217://主机:端口"));
    NetworkPortName n;
    n.kind = scheme == QLatin1String("tcp") ? NetworkPortName::Kind::Raw : NetworkPortName::Kind::Rfc2217;
    n.host = url.host();
    n.port = quint16(url.port());
    const QUrlQuery query(url);
    for (const auto& [key, value] : query.queryItems()) {
        bool ok = false;
        const int ms = value.toInt(&ok);
        if (key != QLatin1String("latency"))
            return fail(QCoreApplication::translate("NetworkPort", "网络端口不认识的设置: %1").arg(key));
        if (!ok || ms < 0 || ms > 60000)
            return fail(QCoreApplication::translate("NetworkPort", "latency 取 0 到 60000 毫秒"));
        n.latency_ms = ms;
    }
    out = n;
    return true;
}

NetworkSerialPort::NetworkSerialPort() = default;

NetworkSerialPort::~NetworkSerialPort() {
    close();
}

QString NetworkSerialPort::where() const {
    // IPv6 literals get brackets so the port stays readable: host ::1 with port 7000 gives
    // [::1]:7000.
    const QString host = m_address.host.contains(u':') ? u'[' + m_address.host + u']' : m_address.host;
    return host + u':' + QString::number(m_address.port);
}

bool NetworkSerialPort::open(const QString& name) {
    // Closing first drops any earlier connection and its buffered bytes; m_problem and m_lost are
    // reset here, not in close.
    close();
    m_problem.clear();
    m_lost = false;
    QString why;
    if (!parseNetworkPortName(name, m_address, &why)) {
        m_problem = why;
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(m_address.host, m_address.port);
    // Each connect error gets its own operator message; the socket is aborted and discarded, so
    // m_socket stays empty and isOpen() is false.
    if (!socket->waitForConnected(ConnectMs)) {
        switch (socket->error()) {
        case QAbstractSocket::HostNotFoundError:
            m_problem = QCoreApplication::translate("NetworkPort", "找不到主机 %1: 名称无法解析").arg(m_address.host);
            break;
        case QAbstractSocket::ConnectionRefusedError:
            m_problem = QCoreApplication::translate("NetworkPort", "%1 拒绝连接: 该端口上没有服务在监听").arg(where());
            break;
        case QAbstractSocket::SocketTimeoutError:
            m_problem = QCoreApplication::translate("NetworkPort", "%1 在 %2 秒内没有接受连接")
                            .arg(where())
                            .arg(ConnectMs / 1000);
            break;
        default:
            m_problem =
                QCoreApplication::translate("NetworkPort", "连接 %1 失败: %2").arg(where(), socket->errorString());
            break;
        }
        socket->abort();
        return false;
    }
    // Requests are small and each waits for its answer: nothing may sit in Nagle's buffer.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    // Stored before negotiating because negotiate, pump and checkLost all work through m_socket.
    m_socket = std::move(socket);
    m_name = name;
    if (m_address.kind == NetworkPortName::Kind::Rfc2217 && !negotiate()) {
        // The negotiation's reason is kept across close so problem() still reports it.
        const QString problem = m_problem;
        close();
        m_problem = problem;
        return false;
    }
    return true;
}

bool NetworkSerialPort::negotiate() {
    // Parser state and earlier answers are reset so only replies to this negotiation count.
    m_state = Telnet::Data;
    m_comPortAccepted = m_comPortRefused = false;
    for (QByteArray& a : m_answers)
        a.clear();
    QByteArray baud(4, '\0');
    // Big-endian, as RFC 2217 carries the baud rate: 57600 becomes the bytes 00 00 E1 00.
    for (int i = 0; i < 4; ++i)
        baud[i] = char(Baud >> (24 - 8 * i));
    // All option requests and all seven COM-port commands go out in one write; DTR and RTS are
    // further SetControl commands, so m_answers[SetControl] ends holding whichever of the three
    // answers came last.
    QByteArray out = verb(Will, OptComPort) + verb(Will, OptBinary) + verb(Do, OptBinary) +
                     verb(Will, OptSuppressGoAhead) + verb(Do, OptSuppressGoAhead);
    out += comPortCommand(SetBaud, baud);
    out += comPortCommand(SetDataSize, QByteArray(1, char(8)));
    out += comPortCommand(SetParity, QByteArray(1, char(ParityNone)));
    out += comPortCommand(SetStopSize, QByteArray(1, char(StopOne)));
    out += comPortCommand(SetControl, QByteArray(1, char(FlowNone)));
    out += comPortCommand(SetControl, QByteArray(1, char(DtrOn)));
    out += comPortCommand(SetControl, QByteArray(1, char(RtsOn)));
    m_socket->write(out);
    m_socket->flush();

    const uint8_t lineCommands[] = {SetBaud, SetDataSize, SetParity, SetStopSize, SetControl};
    auto answered = [&] {
        for (uint8_t c : lineCommands)
            if (m_answers[c].isEmpty())
                return false;
        return true;
    };
    QElapsedTimer clock;
    clock.start();
    // Waits in slices of at most 100 ms and at least 1 ms until all five setting kinds have an
    // answer, the server sends DONT for the COM-port option, the connection drops, or ConnectMs
    // passes.
    while (!answered() && !m_comPortRefused && !m_lost && clock.elapsed() < ConnectMs) {
        m_socket->waitForReadyRead(int(std::max<qint64>(1, std::min<qint64>(100, ConnectMs - clock.elapsed()))));
        pump();
    }
    if (m_lost) {
        m_problem = QCoreApplication::translate("NetworkPort", "%1 在设置串口时断开了连接").arg(where());
        return false;
    }
    if (m_comPortRefused) {
        m_problem = QCoreApplication::translate("NetworkPort",
                                                "%1 拒绝了 RFC 2217 串口控制: 请在服务器上打开 RFC 2217, 或改用 tcp://")
                        .arg(where());
        return false;
    }
    if (!answered()) {
        m_problem = QCoreApplication::translate("NetworkPort", "%1 在 %2 秒内没有回答 RFC 2217 串口设置")
                        .arg(where())
                        .arg(ConnectMs / 1000);
        return false;
    }
    // The server answers with the setting it applied; a different one means the line is not 57600 8N1.
    const QByteArray& b = m_answers[SetBaud];
    quint32 gotBaud = 0;
    for (int i = 0; i < 4 && i < b.size(); ++i)
        gotBaud = gotBaud << 8 | uint8_t(b[i]);
    // answered() already ensured each answer is non-empty, so at(0) has a byte to read; the
    // SetControl answer is not compared.
    auto one = [&](uint8_t c) { return int(uint8_t(m_answers[c].at(0))); };
    QStringList refused;
    // The baud answer must be exactly four bytes; gotBaud is built from up to four of them for the
    // message.
    if (b.size() != 4 || gotBaud != Baud)
        refused << QCoreApplication::translate("NetworkPort", "波特率 %1").arg(gotBaud);
    if (one(SetDataSize) != 8)
        refused << QCoreApplication::translate("NetworkPort", "数据位 %1").arg(one(SetDataSize));
    if (one(SetParity) != ParityNone)
        refused << QCoreApplication::translate("NetworkPort", "校验 %1").arg(one(SetParity));
    if (one(SetStopSize) != StopOne)
        refused << QCoreApplication::translate("NetworkPort", "停止位 %1").arg(one(SetStopSize));
    if (!refused.isEmpty()) {
        m_problem = QCoreApplication::translate("NetworkPort", "%1 没有接受 57600 8N1 的串口设置 (服务器回答: %2)")
                        .arg(where(), refused.join(u", "));
        return false;
    }
    return true;
}

void NetworkSerialPort::close() {
    if (m_socket) {
        // Let queued bytes reach the server before the connection goes.
        if (m_socket->state() == QAbstractSocket::ConnectedState) {
            // Waits at most 200 ms for pending writes and 200 ms for the disconnect, then aborts
            // whatever state remains.
            m_socket->waitForBytesWritten(200);
            m_socket->disconnectFromHost();
            if (m_socket->state() != QAbstractSocket::UnconnectedState)
                m_socket->waitForDisconnected(200);
        }
        m_socket->abort();
        m_socket.reset();
    }
    m_data.clear();
    m_name.clear();
}

bool NetworkSerialPort::isOpen() const {
    // A dropped connection stays "open" until closed, so the operation sees it fail and says why.
    return m_socket != nullptr;
}

void NetworkSerialPort::checkLost() {
    // Only the first change away from ConnectedState is recorded; later calls keep that reason
    // until open resets m_lost.
    if (m_lost || !m_socket || m_socket->state() == QAbstractSocket::ConnectedState)
        return;
    m_lost = true;
    m_problem =
        m_socket->error() == QAbstractSocket::RemoteHostClosedError
            ? QCoreApplication::translate("NetworkPort", "与 %1 的连接被对方断开").arg(where())
            : QCoreApplication::translate("NetworkPort", "与 %1 的连接中断: %2").arg(where(), m_socket->errorString());
}

void NetworkSerialPort::write(const uint8_t* data, int length) {
    if (!m_socket || m_lost || length <= 0)
        return;
    QByteArray bytes(reinterpret_cast<const char*>(data), length);
    // Every 255 data byte is doubled so the server does not take it for IAC: 01 FF 02 goes out as
    // 01 FF FF 02. Raw TCP sends the bytes unchanged.
    if (m_address.kind == NetworkPortName::Kind::Rfc2217)
        bytes.replace(QByteArray(1, char(Iac)), QByteArray(2, char(Iac)));
    m_socket->write(bytes);
    m_socket->flush();
    checkLost();
}

void NetworkSerialPort::pump() {
    if (!m_socket)
        return;
    m_socket->flush();
    // Without an event loop nothing fills the socket's queue; poll once.
    if (m_socket->state() == QAbstractSocket::ConnectedState && m_socket->bytesAvailable() == 0)
        m_socket->waitForReadyRead(0);
    const QByteArray bytes = m_socket->readAll();
    // In RFC 2217 mode only line data reaches m_data; commands and answers are consumed by
    // takeTelnet.
    if (m_address.kind == NetworkPortName::Kind::Rfc2217)
        takeTelnet(bytes);
    else
        m_data += bytes;
    checkLost();
}

int NetworkSerialPort::read(uint8_t* data, int maxLength) {
    if (!m_socket || maxLength <= 0)
        return 0;
    pump();
    // Returns at most maxLength bytes already gathered, possibly 0; it waits no longer than the
    // zero-time poll in pump.
    const int n = int(std::min<qsizetype>(maxLength, m_data.size()));
    std::memcpy(data, m_data.constData(), size_t(n));
    m_data.remove(0, n);
    return n;
}

bool NetworkSerialPort::waitForInput(int ms) {
    if (!m_socket)
        return false;
    const qsizetype before = m_data.size();
    if (m_socket->bytesAvailable() == 0)
        m_socket->waitForReadyRead(ms);
    pump();
    // True only when new line data arrived; Telnet traffic alone, such as a late COM-port answer,
    // counts as no input.
    return m_data.size() > before;
}

qint64 NetworkSerialPort::pendingBytes() {
    pump();
    return m_data.size();
}

void NetworkSerialPort::takeTelnet(const QByteArray& bytes) {
    // Bytes can arrive split at any point, so the parser keeps its position in m_state, m_verb and
    // m_sub between calls.
    for (const char ch : bytes) {
        const uint8_t c = uint8_t(ch);
        switch (m_state) {
        case Telnet::Data:
            if (c == Iac)
                m_state = Telnet::Iac;
            else
                m_data.append(ch);
            break;
        case Telnet::Iac:
            if (c == Iac) {
                m_data.append(ch);
                m_state = Telnet::Data;
            } else if (c >= Will && c <= Dont) {
                m_verb = c;
                m_state = Telnet::Option;
            } else if (c == Sb) {
                m_sub.clear();
                m_state = Telnet::Sub;
            } else {
                m_state = Telnet::Data; // NOP, GA and the like carry nothing for us
            }
            break;
        case Telnet::Option:
            telnetOption(m_verb, c);
            m_state = Telnet::Data;
            break;
        case Telnet::Sub:
            if (c == Iac)
                m_state = Telnet::SubIac;
            else if (m_sub.size() < 64)
                m_sub.append(ch);
            break;
        case Telnet::SubIac:
            if (c == Iac) {
                m_sub.append(ch);
                m_state = Telnet::Sub;
                break;
            }
            m_state = Telnet::Data;
            // Only a COM-port subnegotiation closed by IAC SE with at least one value byte is
            // stored; IAC SB 44 101 00 00 E1 00 IAC SE stores the four baud bytes in m_answers[1].
            // Codes outside 101..115 are ignored, which keeps the index inside the 16-entry array.
            if (c == Se && m_sub.size() >= 2 && uint8_t(m_sub[0]) == OptComPort) {
                const int answer = uint8_t(m_sub[1]) - AnswerOffset;
                if (answer > 0 && answer < 16 && m_sub.size() > 2)
                    m_answers[answer] = m_sub.mid(2);
            }
            break;
        }
    }
}

void NetworkSerialPort::telnetOption(uint8_t v, uint8_t option) {
    const bool ours = option == OptBinary || option == OptSuppressGoAhead || option == OptComPort;
    // DO for the COM-port option accepts it; DONT refuses it and ends the negotiate loop early.
    if (option == OptComPort && v == Do)
        m_comPortAccepted = true;
    if (option == OptComPort && v == Dont)
        m_comPortRefused = true;
    // We asked for ours ourselves, so the server's DO/WILL only agrees; anything else is declined.
    // WONT and DONT are never answered, so no option can loop.
    if (!ours && v == Do)
        m_socket->write(verb(Wont, option));
    else if (!ours && v == Will)
        m_socket->write(verb(Dont, option));
}

} // namespace ledsmith
