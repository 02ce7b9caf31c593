// ledsmith-cli agent as a child process, with a real broker and emulated cards: values in a sign's
// texts reach the card as compile makes them, hostile values are refused, and neither SIGTERM nor
// SIGKILL mid-send leaves a status claiming what did not happen.
#include "agent_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cmath>

using namespace ledsmith;
using namespace ledsmith::test;

namespace {

QString cli() {
    return dataDir() + QStringLiteral("/ledsmith-cli");
}

// An application folder with the sample whose first program's subtitle reads "今日 {{price}} 元",
// a fleet file of one sign "lobby" starting with price=1.00, and the agent's state folder.
struct AgentApp {
    QTemporaryDir dir;
    QProcess agent;

    AgentApp() {
        QFile::copy(dataDir() + QStringLiteral("/led.ctl"), dir.filePath(QStringLiteral("led.ctl")));
        copyTree(dataDir() + QStringLiteral("/zx"), dir.filePath(QStringLiteral("zx")));
        copyTree(dataDir() + QStringLiteral("/sample"), dir.filePath(QStringLiteral("sample")));
        const int edited =
            cliRun({QStringLiteral("edit"), project(), QStringLiteral("--window"), QStringLiteral("1/字幕-1"),
                    QStringLiteral("--text"), QStringLiteral("今日 {{price}} 元")});
        EXPECT_EQ(edited, 0);
        writeAll(dir.filePath(QStringLiteral("lobby.vars")), "price = 1.00\n");
    }
    QString project() const { return dir.filePath(QStringLiteral("sample/sample.led")); }
    QString log() const { return dir.filePath(QStringLiteral("agent.log")); }

    int cliRun(const QStringList& args) {
        QProcess p;
        p.start(cli(), QStringList{QStringLiteral("--app-dir"), dir.path()} + args);
        p.waitForFinished(120000);
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    // slot 0 as `compile --var price=VALUE` makes it.
    QByteArray compiled(const QString& price) {
        EXPECT_EQ(cliRun({QStringLiteral("compile"), QStringLiteral("--quiet"), QStringLiteral("--var"),
                          QStringLiteral("price=") + price, project()}),
                  0);
        return readAll(dir.filePath(QStringLiteral("tmp/prg1/prg1.prz")));
    }

    bool start(const QString& cardPort, int brokerPort, const QString& minInterval = QStringLiteral("1")) {
        return start(cardPort, QStringLiteral("mqtt://127.0.0.1:%1").arg(brokerPort),
                     {QStringLiteral("--min-interval"), minInterval});
    }
    bool start(const QString& cardPort, const QString& brokerUrl, const QStringList& extra) {
        writeAll(dir.filePath(QStringLiteral("fleet.toml")),
                 QStringLiteral("[[sign]]\nname = \"lobby\"\nport = \"%1\"\nproject = \"sample/sample.led\"\n"
                                "vars = \"lobby.vars\"\n")
                     .arg(cardPort)
                     .toUtf8());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_STATE_HOME"), dir.filePath(QStringLiteral("state")));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        agent.setProcessEnvironment(env);
        agent.setStandardErrorFile(log(), QIODevice::Append);
        agent.start(cli(), QStringList{QStringLiteral("--app-dir"), dir.path(), QStringLiteral("agent"),
                                       dir.filePath(QStringLiteral("fleet.toml")), QStringLiteral("--mqtt"), brokerUrl,
                                       QStringLiteral("--fast")} +
                               extra);
        return agent.waitForStarted(10000);
    }
    ~AgentApp() { stopProcess(agent); }
};

QJsonObject status(const Observer& o) {
    return QJsonDocument::fromJson(o.get(QStringLiteral("ledsmith/lobby/status"))).object();
}

QString result(const Observer& o) {
    return status(o).value(QStringLiteral("result")).toString();
}

bool settled(const Observer& o, const QString& wanted) {
    const QJsonObject s = status(o);
    return s.value(QStringLiteral("result")).toString() == wanted && !s.value(QStringLiteral("pending")).toBool();
}

const QString PriceSet = QStringLiteral("ledsmith/lobby/var/price/set");

} // namespace

TEST(AgentCli, ValuesReachTheCardAsCompileMakesThemAndHostileOnesAreRefused) {
    Peers peers;
    ASSERT_TRUE(peers.start());
    auto& [broker, card, observer] = peers;
    AgentApp app;
    ASSERT_TRUE(app.start(card.port, broker.port));

    // The values file of the fleet gives the first value.
    ASSERT_TRUE(waitUntil([&] { return settled(observer, QStringLiteral("sent")); }, 60000))
        << observer.get(QStringLiteral("ledsmith/lobby/status")).toStdString() << readAll(app.log()).toStdString();
    EXPECT_EQ(card.slot(0), app.compiled(QStringLiteral("1.00")));
    EXPECT_EQ(observer.get(QStringLiteral("ledsmith/lobby/var/price")), "1.00");
    const QJsonObject text =
        QJsonDocument::fromJson(observer.get(QStringLiteral("homeassistant/text/ledsmith_lobby_var_price/config")))
            .object();
    EXPECT_EQ(text.value(QStringLiteral("command_topic")).toString(), PriceSet);
    const int program2Sends = card.traced(QStringLiteral("slot 1 holds"));
    EXPECT_EQ(program2Sends, 1);

    // A new value: only the program that shows it goes again, byte for byte what compile makes.
    int slot0Sends = card.traced(QStringLiteral("slot 0 holds"));
    ASSERT_TRUE(observer.publish(PriceSet, "12.50"));
    const QByteArray expected = app.compiled(QStringLiteral("12.50"));
    ASSERT_TRUE(waitUntil([&] { return card.slot(0) == expected; }, 30000));
    ASSERT_TRUE(waitUntil([&] { return settled(observer, QStringLiteral("sent")); }, 30000));
    EXPECT_EQ(card.traced(QStringLiteral("slot 0 holds")), slot0Sends + 1);
    EXPECT_EQ(card.traced(QStringLiteral("slot 1 holds")), program2Sends);
    EXPECT_EQ(observer.get(QStringLiteral("ledsmith/lobby/var/price")), "12.50");

    // The same value again: nothing is sent.
    slot0Sends = card.traced(QStringLiteral("slot 0 holds"));
    ASSERT_TRUE(observer.publish(PriceSet, "12.50"));
    QThread::msleep(2500);
    EXPECT_EQ(card.traced(QStringLiteral("slot 0 holds")), slot0Sends);

    // Hostile values: refused, said so, the card keeps what it shows, the agent goes on.
    struct Refused {
        QByteArray payload;
        const char* reason;
    };
    const Refused refused[] = {
        {QByteArray(10 << 20, 'x'), "longer than 1000 characters"},
        {QByteArray(1001, 'x'), "longer than 1000 characters"},
        {"12\xFF\xFE", "not UTF-8 text"},
        {"two\nlines", "control character"},
        {"ok \xEE\x80\x80", "U+E000 cannot be drawn"}, // a private-use character no face has
    };
    int level = 3;
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.reason);
        ASSERT_TRUE(observer.publish(PriceSet, r.payload));
        ASSERT_TRUE(waitUntil([&] { return result(observer) == u"refused"; }, 10000));
        EXPECT_TRUE(status(observer).value(QStringLiteral("error")).toString().contains(QString::fromUtf8(r.reason)))
            << observer.get(QStringLiteral("ledsmith/lobby/status")).toStdString();
        // Back to an ordinary state for the next case.
        ASSERT_TRUE(observer.publish(QStringLiteral("ledsmith/lobby/brightness/set"), QByteArray::number(level++)));
        ASSERT_TRUE(waitUntil([&] { return result(observer) != u"refused"; }, 10000));
    }
    EXPECT_EQ(card.slot(0), expected);
    EXPECT_EQ(observer.get(QStringLiteral("ledsmith/lobby/var/price")), "12.50");

    // Text that looks like a field or like markup is shown as it is written.
    const QString literal = QStringLiteral("{{other}} {\\rtf1 \\b 粗\\b0}");
    ASSERT_TRUE(observer.publish(PriceSet, literal.toUtf8()));
    const QByteArray literalPackage = app.compiled(literal);
    ASSERT_TRUE(waitUntil([&] { return card.slot(0) == literalPackage; }, 30000));
    EXPECT_NE(literalPackage, expected);

    // A thousand values in about a second: at most one delivery a second plus the one under way,
    // and the card ends with the last.
    ASSERT_TRUE(waitUntil([&] { return settled(observer, QStringLiteral("sent")); }, 30000));
    slot0Sends = card.traced(QStringLiteral("slot 0 holds"));
    QElapsedTimer burst;
    burst.start();
    for (int i = 0; i < 1000; ++i) {
        observer.link.publish(PriceSet, QByteArray::number(i), false);
        if (i % 100 == 99)
            QThread::msleep(100);
    }
    ASSERT_TRUE(observer.publish(PriceSet, "9.99"));
    const double seconds = burst.elapsed() / 1000.0;
    const QByteArray last = app.compiled(QStringLiteral("9.99"));
    ASSERT_TRUE(waitUntil([&] { return card.slot(0) == last && settled(observer, QStringLiteral("sent")); }, 60000));
    const int sends = card.traced(QStringLiteral("slot 0 holds")) - slot0Sends;
    EXPECT_GE(sends, 1);
    EXPECT_LE(sends, int(std::ceil(seconds)) + 1) << seconds << " s";
    EXPECT_EQ(card.traced(QStringLiteral("slot 1 holds")), program2Sends);

    // SIGTERM: the status and the agent's state say offline, and it ends with status 0.
    ::kill(pid_t(app.agent.processId()), SIGTERM);
    ASSERT_TRUE(app.agent.waitForFinished(30000));
    EXPECT_EQ(app.agent.exitCode(), 0);
    // The broker passes the agent's last words on after it has gone: they may still be on the way.
    EXPECT_TRUE(waitUntil([&] { return !status(observer).value(QStringLiteral("online")).toBool(); }, 10000));
    ASSERT_TRUE(waitUntil(
        [&] {
            std::lock_guard lock(observer.mutex);
            for (const auto& [topic, payload] : observer.latest)
                if (topic.startsWith(u"ledsmith/agent/") && topic.endsWith(u"/state"))
                    return payload == "offline";
            return false;
        },
        5000));
}

TEST(AgentCli, KilledMidSendTheRestartedAgentStillBringsTheLatestValue) {
    Broker broker;
    ASSERT_TRUE(broker.start());
    // A card at line pace: a program takes seconds, long enough to be cut off.
    Card card;
    ASSERT_TRUE(card.start(QStringLiteral("tcp://127.0.0.1:0"), {QStringLiteral("--baud"), QStringLiteral("57600")}));
    Observer observer;
    ASSERT_TRUE(observer.start(broker.port));
    AgentApp app;
    ASSERT_TRUE(app.start(card.port, broker.port));
    ASSERT_TRUE(waitUntil([&] { return settled(observer, QStringLiteral("sent")); }, 120000))
        << readAll(app.log()).toStdString();
    const QString lastSend = status(observer).value(QStringLiteral("last_send")).toString();

    // The value is taken (its current-value topic says so), the delivery starts, the agent dies.
    ASSERT_TRUE(observer.publish(PriceSet, "77.70"));
    ASSERT_TRUE(waitUntil([&] { return observer.get(QStringLiteral("ledsmith/lobby/var/price")) == "77.70"; }, 10000));
    const int blocksBefore = card.traced(QStringLiteral("a0 00"));
    const int slot0Before = card.traced(QStringLiteral("slot 0 holds"));
    ASSERT_TRUE(waitUntil([&] { return card.traced(QStringLiteral("a0 00")) > blocksBefore + 3; }, 30000));
    ::kill(pid_t(app.agent.processId()), SIGKILL);
    app.agent.waitForFinished(10000);
    ASSERT_EQ(card.traced(QStringLiteral("slot 0 holds")), slot0Before) << "killed too late to be mid-send";
    // Nothing claims the cut-off delivery: the last delivery is still the one before, and the broker
    // tells the agent's last will.
    EXPECT_EQ(status(observer).value(QStringLiteral("last_send")).toString(), lastSend);
    EXPECT_TRUE(status(observer).value(QStringLiteral("pending")).toBool());
    ASSERT_TRUE(waitUntil(
        [&] {
            std::lock_guard lock(observer.mutex);
            for (const auto& [topic, payload] : observer.latest)
                if (topic.startsWith(u"ledsmith/agent/") && topic.endsWith(u"/state"))
                    return payload == "offline";
            return false;
        },
        60000));

    // Started again: it remembers the value and what the card was not given, and gives it.
    ASSERT_TRUE(app.start(card.port, broker.port));
    const QByteArray expected = app.compiled(QStringLiteral("77.70"));
    ASSERT_TRUE(
        waitUntil([&] { return card.slot(0) == expected && settled(observer, QStringLiteral("sent")); }, 120000))
        << readAll(app.log()).toStdString();
    EXPECT_NE(status(observer).value(QStringLiteral("last_send")).toString(), lastSend);
}

TEST(AgentCli, BadOptionsAreRefusedBeforeAnythingConnects) {
    AgentApp app;
    writeAll(app.dir.filePath(QStringLiteral("fleet.toml")),
             "[[sign]]\nname = \"lobby\"\nport = \"tcp://127.0.0.1:9\"\nproject = \"sample/sample.led\"\n");
    writeAll(app.dir.filePath(QStringLiteral("pw")), "secret\n");
    const QString fleet = app.dir.filePath(QStringLiteral("fleet.toml"));
    const QString pw = app.dir.filePath(QStringLiteral("pw"));
    const QString mqtt = QStringLiteral("mqtt://127.0.0.1:1");
    struct Case {
        QStringList args;
        const char* says;
    };
    const Case cases[] = {
        {{fleet}, "usage:"},
        {{fleet, "--mqtt", mqtt, "--user", "u", "--password", "secret"}, "never given on the command line"},
        {{fleet, "--mqtt", mqtt, "--password=secret"}, "never given on the command line"},
        {{fleet, "--mqtt", "http://127.0.0.1:1883"}, "--mqtt takes mqtt://"},
        {{fleet, "--mqtt", "mqtt://u:secret@127.0.0.1"}, "--mqtt takes mqtt://"},
        {{fleet, "--mqtt", mqtt, "--password-file", pw}, "--password-file goes with --user"},
        {{fleet, "--mqtt", mqtt, "--user", "u", "--password-file", app.dir.filePath("none")},
         "cannot read the password file"},
        {{fleet, "--mqtt", mqtt, "--cafile", pw}, "--cafile goes with an mqtts:// broker"},
        {{fleet, "--mqtt", "mqtts://127.0.0.1"}, "needs --cafile"},
        {{fleet, "--mqtt", mqtt, "--min-interval", "0"}, "--min-interval takes seconds"},
        {{fleet, "--mqtt", mqtt, "--min-interval", "nan"}, "--min-interval takes seconds"},
        {{app.dir.filePath("none.toml"), "--mqtt", mqtt}, "none.toml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        QProcess p;
        p.start(cli(), QStringList{QStringLiteral("--app-dir"), app.dir.path(), QStringLiteral("agent")} + c.args);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 2);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.says))) << err.toStdString();
        EXPECT_FALSE(err.contains(QStringLiteral("secret")) && !c.args.join(u' ').contains(u"secret@"))
            << "a password printed";
    }
}

TEST(AgentCli, ABrokerWithPasswordsTakesTheOneFromTheFileAndNoLogShowsIt) {
    Broker broker;
    const QString passwords = broker.dir.filePath(QStringLiteral("passwords"));
    QProcess make;
    make.start(QStringLiteral("mosquitto_passwd"), {QStringLiteral("-b"), QStringLiteral("-c"), passwords,
                                                    QStringLiteral("signs"), QStringLiteral("s3cr3t-pw")});
    ASSERT_TRUE(make.waitForFinished(10000));
    ASSERT_EQ(make.exitCode(), 0);
    // Started as root the broker reads its files as the mosquitto user.
    QFile::setPermissions(broker.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                                 QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
    QFile::setPermissions(passwords, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup);
    broker.extraConfig = QStringLiteral("password_file %1\n").arg(passwords);
    ASSERT_TRUE(broker.start());
    Card card;
    ASSERT_TRUE(card.start());
    AgentApp app;
    writeAll(app.dir.filePath(QStringLiteral("fleet.toml")),
             QStringLiteral(
                 "[[sign]]\nname = \"lobby\"\nport = \"%1\"\nproject = \"sample/sample.led\"\nvars = \"lobby.vars\"\n")
                 .arg(card.port)
                 .toUtf8());
    auto runAgent = [&](const QByteArray& password) {
        writeAll(app.dir.filePath(QStringLiteral("pw")), password + "\n");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_STATE_HOME"), app.dir.filePath(QStringLiteral("state")));
        QProcess agent;
        agent.setProcessEnvironment(env);
        agent.start(cli(), {QStringLiteral("--app-dir"), app.dir.path(), QStringLiteral("agent"),
                            app.dir.filePath(QStringLiteral("fleet.toml")), QStringLiteral("--mqtt"), broker.url(),
                            QStringLiteral("--user"), QStringLiteral("signs"), QStringLiteral("--password-file"),
                            app.dir.filePath(QStringLiteral("pw")), QStringLiteral("--fast")});
        EXPECT_TRUE(agent.waitForStarted(10000));
        QThread::msleep(3000);
        stopProcess(agent);
        return QString::fromUtf8(agent.readAllStandardError());
    };
    // The broker's own log tells whether the agent got in.
    const QString good = runAgent("s3cr3t-pw");
    EXPECT_TRUE(good.contains(QStringLiteral("broker: connected"))) << good.toStdString();
    const QString bad = runAgent("wrong-pw");
    EXPECT_FALSE(bad.contains(QStringLiteral("broker: connected"))) << bad.toStdString();
    EXPECT_TRUE(bad.contains(QStringLiteral("broker: "))) << bad.toStdString();
    for (const QString& log :
         {good, bad, QString::fromUtf8(readAll(broker.dir.filePath(QStringLiteral("broker.log"))))}) {
        EXPECT_FALSE(log.contains(QStringLiteral("s3cr3t-pw")));
        EXPECT_FALSE(log.contains(QStringLiteral("wrong-pw")));
    }
}

TEST(AgentCli, AnMqttsBrokerIsReachedWithItsAuthorityOnlyAndNeverInPlainText) {
    QTemporaryDir certDir;
    TestCertificates certs;
    ASSERT_TRUE(certs.make(certDir.path()));
    Broker tlsBroker;
    tlsBroker.extraConfig = certs.brokerConfig();
    ASSERT_TRUE(tlsBroker.start());
    Broker plainBroker;
    ASSERT_TRUE(plainBroker.start());
    Card card;
    ASSERT_TRUE(card.start());
    const QString tlsUrl = QStringLiteral("mqtts://127.0.0.1:%1").arg(tlsBroker.port);
    auto brokerLog = [](const Broker& b) {
        return QString::fromUtf8(readAll(b.dir.filePath(QStringLiteral("broker.log"))));
    };

    // Refused: an authority that did not sign the broker's certificate, and a broker that does not
    // speak TLS at all (a fallback to plain text would get in there). The agent says why.
    struct Refused {
        QString url;
        QString ca;
        const Broker* broker;
        const char* says;
    };
    const Refused refused[] = {
        {tlsUrl, certs.otherCa, &tlsBroker, "certificate verify failed"},
        {QStringLiteral("mqtts://127.0.0.1:%1").arg(plainBroker.port), certs.ca, &plainBroker, "broker: "},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.url.toStdString());
        const auto attempts = [&] {
            // The broker tells a handshake it refused in one of two ways.
            const QString log = brokerLog(*r.broker);
            return log.count(QStringLiteral("New connection from 127.0.0.1")) +
                   log.count(QStringLiteral("Client connection from 127.0.0.1 failed"));
        };
        const qsizetype attemptsBefore = attempts();
        AgentApp app;
        ASSERT_TRUE(app.start(card.port, r.url, {QStringLiteral("--cafile"), r.ca}));
        EXPECT_TRUE(waitUntil([&] { return readAll(app.log()).contains(r.says); }, 20000))
            << readAll(app.log()).toStdString();
        // Refused is not given up: it tries again.
        EXPECT_TRUE(waitUntil([&] { return attempts() >= attemptsBefore + 2; }, 20000))
            << brokerLog(*r.broker).toStdString();
        stopProcess(app.agent);
        const QString log = QString::fromUtf8(readAll(app.log()));
        EXPECT_FALSE(log.contains(QStringLiteral("broker: connected"))) << log.toStdString();
        EXPECT_FALSE(brokerLog(*r.broker).contains(QStringLiteral("as ledsmith-agent")))
            << brokerLog(*r.broker).toStdString();
    }

    // The right authority: connected over TLS, and a value published over TLS reaches the card.
    Observer observer;
    ASSERT_TRUE(observer.start(tlsBroker.port, certs.ca));
    AgentApp app;
    ASSERT_TRUE(
        app.start(card.port, tlsUrl,
                  {QStringLiteral("--cafile"), certs.ca, QStringLiteral("--min-interval"), QStringLiteral("1")}));
    ASSERT_TRUE(waitUntil([&] { return settled(observer, QStringLiteral("sent")); }, 60000))
        << readAll(app.log()).toStdString() << brokerLog(tlsBroker).toStdString();
    EXPECT_TRUE(status(observer).value(QStringLiteral("online")).toBool());
    ASSERT_TRUE(observer.publish(PriceSet, "8.80"));
    const QByteArray expected = app.compiled(QStringLiteral("8.80"));
    EXPECT_TRUE(waitUntil([&] { return card.slot(0) == expected; }, 30000)) << readAll(app.log()).toStdString();
    EXPECT_TRUE(brokerLog(tlsBroker).contains(QStringLiteral("as ledsmith-agent")));
}
