// Network serial ports: the card emulator's pseudo-terminal bridged by a real ser2net, raw TCP and
// RFC 2217, and the faults a network adds. Every connection stays on 127.0.0.1.
#include "model/clock_source.h"
#include "model/records.h"
#include "model/reporter.h"
#include "serial/bright.h"
#include "serial/card_emulator.h"
#include "serial/device_list.h"
#include "serial/led_setting.h"
#include "serial/network_port.h"
#include "serial/program_transfer.h"
#include "serial/qt_serial_port.h"
#include "test_support.h"
#include "virtual_line.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <future>
#include <thread>

using namespace ledsmith;

namespace {

// A loopback port nobody listens on now.
quint16 freePort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// Listening on 127.0.0.1:port, from the kernel's table: a trial connection would make ser2net open
// the device, and its closing flush could swallow the first request of the test.
bool listening(quint16 port) {
    QFile f(QStringLiteral("/proc/net/tcp"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray local = "0100007F:" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 3 && fields[1] == local && fields[3] == "0A")
            return true;
    }
    return false;
}

// ser2net 4 on loopback: raw TCP in front of one device; RFC 2217, and plain Telnet without the
// COM-port option (a server that refuses it), in front of another. Each device has one server
// entry in use at a time, as on a real installation: ser2net flushes a device as it closes it, which
// would swallow what another entry on the same device had just received.
class Ser2Net {
public:
    quint16 raw = freePort(), rfc2217 = freePort(), telnet = freePort();

    Ser2Net(const QString& rawDevice, const QString& telnetDevice) {
        // Debian puts it in /usr/sbin, which a user's PATH may lack.
        QString program = QStandardPaths::findExecutable(QStringLiteral("ser2net"));
        if (program.isEmpty())
            program = QStandardPaths::findExecutable(QStringLiteral("ser2net"), {QStringLiteral("/usr/sbin")});
        if (program.isEmpty())
            return;
        // kickolduser: a connection the test left behind never blocks the next one.
        const QString entry = QStringLiteral("connection: &c%1\n"
                                             "  accepter: %2tcp,127.0.0.1,%1\n"
                                             "  connector: serialdev,%3,57600n81,local\n"
                                             "  options:\n"
                                             "    kickolduser: true\n");
        const QString config = QStringLiteral("%YAML 1.1\n---\n") + entry.arg(raw).arg(QString(), rawDevice) +
                               entry.arg(rfc2217).arg(QStringLiteral("telnet(rfc2217),"), telnetDevice) +
                               entry.arg(telnet).arg(QStringLiteral("telnet,"), telnetDevice);
        test::writeAll(m_dir.filePath(QStringLiteral("ser2net.yaml")), config.toUtf8());
        m_process.setProgram(program);
        // -n: stay in the foreground, -u: no UUCP lock files, -c: only this configuration.
        m_process.setArguments({QStringLiteral("-n"), QStringLiteral("-u"), QStringLiteral("-c"),
                                m_dir.filePath(QStringLiteral("ser2net.yaml"))});
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return;
        for (int i = 0; i < 100 && m_process.state() == QProcess::Running; ++i) {
            if (listening(raw) && listening(rfc2217) && listening(telnet)) {
                m_ready = true;
                break;
            }
            QThread::msleep(50);
        }
    }
    ~Ser2Net() { stop(); }
    bool ready() const { return m_ready; }
    // What ser2net said, for a failure message.
    std::string output() { return m_process.readAll().toStdString(); }
    QString url(const char* scheme, quint16 port) const {
        return QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(scheme)).arg(port);
    }
    // Stopped by its process id, as an operator or a crash would.
    void stop() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_process.processId()), SIGTERM);
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    bool m_ready = false;
};

// Two cards behind pseudo-terminals at the line's pace (one for raw TCP, one for RFC 2217), ser2net
// in front of them, and the link as the command line runs it: real sleeps, fast mode.
struct NetworkBench {
    PtyCardEmulator cards[2];
    QTemporaryDir store;
    QtSerialPort port;
    SleepPause pause;
    RecordingReporter rep;
    SerialLink link{port, pause, rep};
    std::unique_ptr<Ser2Net> server;
    NetworkBench() {
        for (int i = 0; i < 2; ++i) {
            QString error;
            EXPECT_TRUE(cards[i].open(&error)) << error.toStdString();
            cards[i].setPacing({57600, 0});
            cards[i].withCard([&](CardEmulator& c) { c.store_dir = store.filePath(QString::number(i)); });
            cards[i].start();
        }
        server = std::make_unique<Ser2Net>(cards[0].devicePath(), cards[1].devicePath());
        link.setFast(true);
    }
    PtyCardEmulator& card(const char* scheme) { return cards[QLatin1String(scheme) == QLatin1String("tcp") ? 0 : 1]; }
    QString url(const char* scheme) const {
        return server->url(scheme, QLatin1String(scheme) == QLatin1String("tcp") ? server->raw : server->rfc2217);
    }
};

std::vector<TransferLine> packageLines(const QString& dir, const std::vector<int>& sizes) {
    std::vector<TransferLine> lines;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const QString p = packagePath(dir, int(i));
        QDir().mkpath(QFileInfo(p).path());
        test::writeAll(p, test::makePackage(sizes[i]));
        lines.push_back({QStringLiteral("节目-%1").arg(i + 1), p, true});
    }
    return lines;
}

bool logHas(const RecordingReporter& rep, const QString& part) {
    for (const auto& l : rep.lines)
        if (l.text.contains(part))
            return true;
    return false;
}

} // namespace

TEST(NetworkPort, EveryOperationThroughSer2NetRawAndRfc2217) {
    NetworkBench b;
    ASSERT_TRUE(b.server->ready()) << "ser2net did not start (scripts/setup-debian.sh installs it) "
                                   << b.server->output();
    // 0xFF in what the card sends back: RFC 2217 doubles it on the way, raw TCP does not.
    for (PtyCardEmulator& card : b.cards)
        card.withCard([](CardEmulator& c) { c.identity.serial = QByteArray::fromHex("FF00FFFF0102030405FFFE07"); });
    QTemporaryDir tmp;
    // Package bytes run through every value, 0xFF among them, which Telnet must double.
    const std::vector<TransferLine> lines = packageLines(tmp.path(), {700, 2600});

    for (const char* scheme : {"tcp", "rfc2217"}) {
        SCOPED_TRACE(scheme);
        const QString url = b.url(scheme);
        PtyCardEmulator& card = b.card(scheme);
        b.rep.clear();

        std::vector<DeviceItem> items;
        EXPECT_EQ(SearchCards(b.link, b.rep, items, {url}), LinkResult::Done);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].sub[0], url);
        EXPECT_EQ(items[0].sub[9], QStringLiteral("FF00FFFF0102030405FFFE07"));

        QStringList status;
        EXPECT_EQ(ReadStatus(b.link, b.rep, url, status), LinkResult::Done);
        ASSERT_EQ(status.size(), 6);
        EXPECT_EQ(status[1], QStringLiteral("控制卡最大节目数: 16"));

        const CardParameters params{QStringLiteral("门口"), 128, 32, 1, 0, 1};
        EXPECT_EQ(sendScreenParameters(b.link, b.rep, url, params), LinkResult::Done);
        const auto block = parameterBlock(params);
        EXPECT_EQ(card.withCard([](CardEmulator& c) { return c.parameters; }),
                  QByteArray(reinterpret_cast<const char*>(block.data()), int(block.size())));

        FixedClock clock(QDateTime(QDate(2013, 5, 6), QTime(7, 8, 9)));
        EXPECT_EQ(setCardTime(b.link, b.rep, url, clock), LinkResult::Done);
        EXPECT_EQ(card.withCard([](CardEmulator& c) { return c.last_clock; }), clock.now());

        play_list_struct pl;
        pl.screen_b_mode = 0;
        pl.screen_b[0] = 11;
        EXPECT_EQ(sendBrightness(b.link, b.rep, url, pl), LinkResult::Done);
        EXPECT_EQ(card.withCard([](CardEmulator& c) { return c.brightness; }),
                  brightnessRequest(pl).mid(wire::HeaderSize, 17));

        const TransferOutcome r = sendPrograms(b.link, b.rep, url, lines, true);
        EXPECT_EQ(r.result, LinkResult::Done);
        EXPECT_EQ(r.sent, 2);
        const auto programs = card.withCard([](CardEmulator& c) { return c.programs; });
        ASSERT_EQ(programs.size(), 2u);
        EXPECT_EQ(programs.at(0), test::makePackage(700));
        EXPECT_EQ(programs.at(1), test::makePackage(2600));
        EXPECT_EQ(b.rep.messages, (QStringList{QStringLiteral("发送参数成功!"), QStringLiteral("时间校正成功!"),
                                               QStringLiteral("亮度设置成功!")}));
        EXPECT_FALSE(b.port.isOpen());
    }
}

TEST(NetworkPort, Ser2NetStoppedMidTransferIsReportedWithProgramAndBlock) {
    for (const char* scheme : {"tcp", "rfc2217"}) {
        SCOPED_TRACE(scheme);
        NetworkBench b;
        ASSERT_TRUE(b.server->ready()) << b.server->output();
        QTemporaryDir tmp;
        // 12 blocks; the server goes away once 3 are acknowledged.
        const std::vector<TransferLine> lines = packageLines(tmp.path(), {600, 6000});
        TransferView view;
        view.progress = [&](int value, int) {
            if (value == 3)
                b.server->stop();
        };
        const QString url = b.url(scheme);
        PtyCardEmulator& card = b.card(scheme);
        const TransferOutcome r = sendPrograms(b.link, b.rep, url, lines, true, view);
        EXPECT_EQ(r.result, LinkResult::NotAcknowledged);
        EXPECT_EQ(r.sent, 1);
        EXPECT_EQ(r.skipped, 1);
        EXPECT_EQ(r.stoppedLine, 1);
        EXPECT_GE(r.stoppedBlock, 3);
        // Which connection broke, not the card's general "通信错误".
        ASSERT_EQ(b.rep.messages.size(), 1);
        EXPECT_TRUE(b.rep.messages[0].contains(QStringLiteral("127.0.0.1:")) &&
                    b.rep.messages[0].contains(QStringLiteral("断开")))
            << b.rep.messages[0].toStdString();
        EXPECT_TRUE(logHas(b.rep, QStringLiteral("节目-2 在第 %1 块 (共 12 块) 中断,未完成").arg(r.stoppedBlock + 1)));
        EXPECT_EQ(card.withCard([](CardEmulator& c) { return c.programs.count(1); }), 0u);
        EXPECT_FALSE(b.port.isOpen());
    }
}

TEST(NetworkPort, FaultsAreReportedAsFailures) {
    // Connections reach the kernel's backlog and are never answered: a server that accepts and is silent.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    const quint16 nobody = freePort();
    const QString silentPort = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
    const QString nobodyPort = QStringLiteral("127.0.0.1:%1").arg(nobody);
    NetworkBench b; // for the server that refuses RFC 2217
    ASSERT_TRUE(b.server->ready()) << b.server->output();
    const QString plainTelnet = QStringLiteral("127.0.0.1:%1").arg(b.server->telnet);
    const QString refused =
        plainTelnet + QStringLiteral(" 拒绝了 RFC 2217 串口控制: 请在服务器上打开 RFC 2217, 或改用 tcp://");
    const QString unknownHost = QStringLiteral("ledsmith-no-such-sign.invalid");

    struct Case {
        QString port;
        LinkResult result;
        QString message;
    };
    const Case cases[] = {
        {QStringLiteral("tcp://") + nobodyPort, LinkResult::PortFailed,
         msg::cannotOpen(QStringLiteral("tcp://") + nobodyPort,
                         nobodyPort + QStringLiteral(" 拒绝连接: 该端口上没有服务在监听"))},
        {QStringLiteral("rfc2217://") + nobodyPort, LinkResult::PortFailed,
         msg::cannotOpen(QStringLiteral("rfc2217://") + nobodyPort,
                         nobodyPort + QStringLiteral(" 拒绝连接: 该端口上没有服务在监听"))},
        {QStringLiteral("tcp://%1:4001").arg(unknownHost), LinkResult::PortFailed,
         msg::cannotOpen(QStringLiteral("tcp://%1:4001").arg(unknownHost),
                         QStringLiteral("找不到主机 %1: 名称无法解析").arg(unknownHost))},
        // The latency allowance is off here only to keep the five tries short.
        {QStringLiteral("tcp://%1?latency=0").arg(silentPort), LinkResult::NotAcknowledged, msg::commError()},
        {QStringLiteral("rfc2217://") + silentPort, LinkResult::PortFailed,
         msg::cannotOpen(QStringLiteral("rfc2217://") + silentPort,
                         silentPort + QStringLiteral(" 在 5 秒内没有回答 RFC 2217 串口设置"))},
        {QStringLiteral("rfc2217://") + plainTelnet, LinkResult::PortFailed,
         msg::cannotOpen(QStringLiteral("rfc2217://") + plainTelnet, refused)},
        {QStringLiteral("tcp://127.0.0.1"), LinkResult::PortFailed,
         msg::cannotOpen(QStringLiteral("tcp://127.0.0.1"), QStringLiteral("网络端口缺少端口号 (1-65535)"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port.toStdString());
        b.rep.clear();
        play_list_struct pl;
        EXPECT_EQ(sendBrightness(b.link, b.rep, c.port, pl), c.result);
        EXPECT_EQ(b.rep.messages, QStringList{c.message});
        EXPECT_FALSE(b.port.isOpen());
    }

    // The silent server through the queries: nothing found, no status, each said.
    const QString silentRaw = QStringLiteral("tcp://%1?latency=0").arg(silentPort);
    b.rep.clear();
    std::vector<DeviceItem> items;
    EXPECT_EQ(SearchCards(b.link, b.rep, items, {silentRaw}), LinkResult::Done);
    EXPECT_TRUE(items.empty());
    EXPECT_TRUE(logHas(b.rep, QStringLiteral("未找到任何控制卡!")));
    b.rep.clear();
    QStringList status;
    EXPECT_EQ(ReadStatus(b.link, b.rep, silentRaw, status), LinkResult::Failed);
    EXPECT_TRUE(status.isEmpty());
    EXPECT_TRUE(logHas(b.rep, msg::commError()));
}

namespace {

// A Telnet server that says one scripted thing to the first client, then keeps the line open and
// silent until stopped (or, without a script, closes it at once): answers ser2net never gives. Its
// sockets live on its own thread.
class ScriptedServer {
public:
    explicit ScriptedServer(QByteArray script) : m_script(std::move(script)) {
        std::promise<quint16> port;
        auto listening = port.get_future();
        m_thread = std::thread([this, &port] {
            QTcpServer server;
            server.listen(QHostAddress::LocalHost, 0);
            port.set_value(server.serverPort());
            while (!m_stop && !server.waitForNewConnection(50)) {
            }
            if (m_stop)
                return;
            std::unique_ptr<QTcpSocket> client(server.nextPendingConnection());
            if (m_script.isEmpty())
                return;
            client->waitForReadyRead(2000); // the client's negotiation
            client->write(m_script);
            client->waitForBytesWritten(2000);
            while (!m_stop && client->state() == QAbstractSocket::ConnectedState) {
                client->waitForReadyRead(50);
                client->readAll();
            }
        });
        m_port = listening.get();
    }
    ~ScriptedServer() {
        m_stop = true;
        m_thread.join();
    }
    QString url() const { return QStringLiteral("rfc2217://127.0.0.1:%1").arg(m_port); }
    QString where() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

private:
    QByteArray m_script;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

QByteArray comPortAnswer(uint8_t code, const QByteArray& value) {
    return QByteArray("\xff\xfa\x2c", 3) + char(code) + value + QByteArray("\xff\xf0", 2);
}

} // namespace

TEST(NetworkPort, Rfc2217AnswersAreChecked) {
    const QByteArray accepted = QByteArray("\xff\xfd\x2c", 3); // DO COM-PORT-OPTION
    const QByteArray dataSize = comPortAnswer(102, QByteArray(1, 8));
    const QByteArray parity = comPortAnswer(103, QByteArray(1, 1));
    const QByteArray stop = comPortAnswer(104, QByteArray(1, 1));
    const QByteArray control = comPortAnswer(105, QByteArray(1, 1));
    struct Case {
        const char* what;
        QByteArray script;
        LinkResult result;
        QString problem; // after "HOST:PORT "
    };
    const Case cases[] = {
        // The server keeps the line at 9600 baud and 7 data bits.
        {"other settings",
         accepted + comPortAnswer(101, QByteArray::fromHex("00002580")) + comPortAnswer(102, QByteArray(1, 7)) +
             parity + stop + control,
         LinkResult::PortFailed, QStringLiteral("没有接受 57600 8N1 的串口设置 (服务器回答: 波特率 9600, 数据位 7)")},
        // A value byte of 255 comes doubled (in a line-state notice here), Telnet commands come between,
        // and what follows the negotiation is the card's: its acknowledgement.
        {"accepted",
         accepted + comPortAnswer(101, QByteArray::fromHex("0000e100")) + dataSize + parity + stop + control +
             comPortAnswer(106, QByteArray("\xff\xff", 2)) + QByteArray("\xff\xf1", 2) /* NOP */ +
             QByteArray("\xff\xfb\x01", 3) /* WILL ECHO */ + QByteArray(1, 3),
         LinkResult::Done, QString()},
        {"refused", QByteArray("\xff\xfe\x2c", 3), LinkResult::PortFailed,
         QStringLiteral("拒绝了 RFC 2217 串口控制: 请在服务器上打开 RFC 2217, 或改用 tcp://")},
        {"closed during negotiation", QByteArray(), LinkResult::PortFailed, QStringLiteral("在设置串口时断开了连接")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QtSerialPort port;
        SleepPause pause;
        RecordingReporter rep;
        SerialLink link(port, pause, rep);
        link.setFast(true);
        ScriptedServer server(c.script);
        const LinkResult r = setCardTime(link, rep, server.url(), FixedClock(QDateTime::currentDateTime()));
        EXPECT_EQ(r, c.result);
        if (c.result == LinkResult::Done) {
            EXPECT_EQ(rep.messages, QStringList{QStringLiteral("时间校正成功!")});
        } else {
            EXPECT_EQ(rep.messages, QStringList{msg::cannotOpen(server.url(), server.where() + u' ' + c.problem)});
        }
    }
}

TEST(NetworkPort, NamesParseOrSayWhatIsWrong) {
    struct Case {
        const char* name;
        bool ok;
        NetworkPortName::Kind kind;
        const char* host;
        int port;
        int latency;
    };
    using K = NetworkPortName::Kind;
    const Case cases[] = {
        {"tcp://192.168.1.20:4001", true, K::Raw, "192.168.1.20", 4001, 300},
        {"TCP://sign.example:23", true, K::Raw, "sign.example", 23, 300},
        {"rfc2217://[::1]:2217?latency=1200", true, K::Rfc2217, "::1", 2217, 1200},
        {"tcp://h:1?latency=0", true, K::Raw, "h", 1, 0},
        {"tcp://h", false, K::Raw, "", 0, 0},
        {"tcp://:4001", false, K::Raw, "", 0, 0},
        {"tcp://h:99999", false, K::Raw, "", 0, 0},
        {"tcp://h:1/dev/ttyS0", false, K::Raw, "", 0, 0},
        {"tcp://h:1?latency=-5", false, K::Raw, "", 0, 0},
        {"tcp://h:1?latency=fast", false, K::Raw, "", 0, 0},
        {"tcp://h:1?baud=9600", false, K::Raw, "", 0, 0},
        {"udp://h:1", false, K::Raw, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkPortName n;
        QString why;
        EXPECT_EQ(parseNetworkPortName(QString::fromUtf8(c.name), n, &why), c.ok);
        EXPECT_EQ(why.isEmpty(), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(n.kind, c.kind);
        EXPECT_EQ(n.host, QString::fromUtf8(c.host));
        EXPECT_EQ(n.port, c.port);
        EXPECT_EQ(n.latency_ms, c.latency);
    }
    EXPECT_TRUE(isNetworkPortName(QStringLiteral("rfc2217://x")));
    EXPECT_FALSE(isNetworkPortName(QStringLiteral("/dev/ttyUSB0")));
}

namespace {

// A line with a network port's traits: an answer allowance, and a connection that can break.
class NetworkLine : public test::VirtualLine {
public:
    int latency = 0;
    int breakAfterWrites = -1;
    int latencyMs() const override { return latency; }
    bool lost() const override { return breakAfterWrites >= 0 && int(writes.size()) >= breakAfterWrites; }
    QString problem() const override { return lost() ? QStringLiteral("connection dropped") : QString(); }
};

} // namespace

TEST(NetworkPort, LatencyLengthensEveryWaitAndABrokenConnectionEndsTheTries) {
    CardEmulator card;
    uint8_t frame[16];
    const uint8_t code = wire::SlotClear;
    const int len = buildRequest(frame, wire::CmdSlot, wire::SlotAll, 0, &code, 1);
    // A card whose answer takes 700 ms: within 500 ms plus the allowance it is heard on the first
    // try; without the allowance the request goes out again, as if the card had not answered.
    struct Case {
        bool fast;
        int latency;
        size_t writes;
    };
    for (const Case& c : {Case{false, 300, 1}, Case{true, 300, 1}, Case{false, 0, 2}, Case{true, 0, 2}}) {
        SCOPED_TRACE(testing::Message() << "fast " << c.fast << ", latency " << c.latency);
        NetworkLine line;
        line.latency = c.latency;
        line.delay = 700;
        line.cards[QStringLiteral("ttyS1")] = &card;
        RecordingReporter rep;
        SerialLink link(line, line, rep);
        link.setFast(c.fast);
        ASSERT_TRUE(link.switchPort(QStringLiteral("ttyS1")));
        EXPECT_EQ(link.SendConfirmed(frame, len), 1);
        EXPECT_EQ(line.writes.size(), c.writes);
        if (!c.fast && c.latency) {
            EXPECT_EQ(line.pauses.front(), SerialLink::ConfirmPauseMs + 300);
        }
    }

    // The connection breaks on the first write and nothing answers: one try, not five, and the
    // reason instead of "通信错误".
    NetworkLine line;
    line.breakAfterWrites = 1;
    RecordingReporter rep;
    SerialLink link(line, line, rep);
    ASSERT_TRUE(link.switchPort(QStringLiteral("ttyS1")));
    EXPECT_EQ(link.SendConfirmed(frame, len), 0);
    EXPECT_EQ(line.writes.size(), 1u);
    EXPECT_EQ(rep.messages, QStringList{QStringLiteral("connection dropped")});
    EXPECT_FALSE(link.sendAcknowledged(frame, len, SerialLink::Retry::DataBlock));
    EXPECT_EQ(line.writes.size(), 1u);
    // The next operation opens the port afresh instead of using the broken connection.
    const int opens = line.opens;
    ASSERT_TRUE(link.switchPort(QStringLiteral("ttyS1")));
    EXPECT_EQ(line.opens, opens + 1);
}

TEST(LocalPort, ProblemsSayTheFix) {
    // A device another process holds: named with its process, from /proc.
    QTemporaryDir dir;
    const QString device = dir.filePath(QStringLiteral("ttyS9"));
    test::writeAll(device, QByteArray());
    QProcess holder;
    holder.setStandardInputFile(device);
    holder.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(holder.waitForStarted(5000));
    const QString pid = QString::number(holder.processId());
    EXPECT_EQ(processesHolding(device), QStringList{pid + QStringLiteral(" (sleep)")});
    EXPECT_EQ(localPortProblem(device, QSerialPort::PermissionError, QStringLiteral("busy")),
              QStringLiteral("串口 %1 正被其他程序占用 (进程 %2 (sleep)), 请先关闭它").arg(device, pid));
    holder.kill();
    holder.waitForFinished(5000);
    EXPECT_TRUE(processesHolding(device).isEmpty());
    EXPECT_EQ(localPortProblem(device, QSerialPort::PermissionError, QStringLiteral("busy")),
              QStringLiteral("串口 %1 正被其他程序占用, 请先关闭它").arg(device));

    // Gone before opening: a USB adapter's name says unplugged, another name only that it is missing.
    EXPECT_EQ(localPortProblem(QStringLiteral("ttyUSB97"), QSerialPort::DeviceNotFoundError, {}),
              QStringLiteral("串口 ttyUSB97 不存在: USB 转串口线已拔出或没有插好, 请插好后重试"));
    EXPECT_EQ(localPortProblem(QStringLiteral("ttyS97"), QSerialPort::DeviceNotFoundError, {}),
              QStringLiteral("串口 ttyS97 不存在"));
}

TEST(LocalPort, ADeviceThatVanishesWhileOpenIsLostAndSaidSo) {
    // The pseudo-terminal's master going away is what the slave sees when a USB adapter is pulled.
    auto card = std::make_unique<PtyCardEmulator>();
    ASSERT_TRUE(card->open());
    card->start();
    QtSerialPort port;
    SleepPause pause;
    RecordingReporter rep;
    SerialLink link(port, pause, rep);
    const QString path = card->devicePath();
    ASSERT_TRUE(link.switchPort(path));
    card.reset();
    uint8_t frame[16];
    const uint8_t code = wire::SlotClear;
    const int len = buildRequest(frame, wire::CmdSlot, wire::SlotAll, 0, &code, 1);
    EXPECT_EQ(link.SendConfirmed(frame, len), 0);
    EXPECT_TRUE(port.lost());
    EXPECT_EQ(rep.messages, QStringList{QStringLiteral("串口 %1 已断开: 设备已不存在").arg(path)});
}
