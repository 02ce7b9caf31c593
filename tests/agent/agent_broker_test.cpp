// The agent with a real Mosquitto broker and emulated cards on TCP ports: what reaches the card, what
// is published, and what survives a broker, a card or the agent going away.
#include "agent/agent.h"
#include "agent/sign_programs.h"
#include "agent_fixture.h"
#include "app/controller_definitions.h"
#include "serial/bright.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>

using namespace ledsmith;
using namespace ledsmith::test;

namespace {

// An application folder with the sample, the sign's state folder, and the agent itself in-process.
struct AgentRig {
    QTemporaryDir app;
    QTemporaryDir state;
    std::unique_ptr<Agent> agent;
    QStringList logLines;
    std::mutex logMutex;

    AgentRig() {
        QFile::copy(dataDir() + QStringLiteral("/led.ctl"), app.filePath(QStringLiteral("led.ctl")));
        copyTree(dataDir() + QStringLiteral("/zx"), app.filePath(QStringLiteral("zx")));
        copyTree(dataDir() + QStringLiteral("/sample"), app.filePath(QStringLiteral("sample")));
    }
    QString project() const { return app.filePath(QStringLiteral("sample/sample.led")); }
    ControllerDefaults defaults() const {
        return ControllerDefinitions(app.filePath(QStringLiteral("led.ctl"))).defaults();
    }

    bool start(int brokerPort, const QString& cardPort, qint64 minIntervalMs = 1000) {
        AgentOptions o;
        o.mqtt.host = QStringLiteral("127.0.0.1");
        o.mqtt.port = brokerPort;
        o.mqtt.clientId = QStringLiteral("agent-under-test");
        o.host = QStringLiteral("testhost");
        o.minIntervalMs = minIntervalMs;
        o.stateDir = state.path();
        o.workDir = app.filePath(QStringLiteral("tmp/agent"));
        o.defaults = defaults();
        o.fast = true;
        agent = std::make_unique<Agent>(std::vector<AgentSign>{{QStringLiteral("lobby"), cardPort, project(), {}}}, o);
        agent->log = [this](const QString& line) {
            std::lock_guard lock(logMutex);
            logLines << line;
        };
        QString error;
        const bool ok = agent->start(&error);
        EXPECT_TRUE(ok) << error.toStdString();
        return ok;
    }
    void stop() {
        if (agent)
            agent->stop();
        agent.reset();
    }
    ~AgentRig() { stop(); }

    // The packages `ledsmith-cli compile` makes of the same project, by slot.
    std::vector<QByteArray> compiled() {
        QProcess p;
        p.start(
            dataDir() + QStringLiteral("/ledsmith-cli"),
            {QStringLiteral("--app-dir"), app.path(), QStringLiteral("compile"), QStringLiteral("--quiet"), project()});
        p.waitForFinished(60000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        std::vector<QByteArray> out;
        for (int k = 1;; ++k) {
            QFile f(app.filePath(QStringLiteral("tmp/prg%1/prg%1.prz").arg(k)));
            if (!f.open(QIODevice::ReadOnly))
                break;
            out.push_back(f.readAll());
        }
        return out;
    }
};

QJsonObject statusOf(const Observer& o, const QString& sign = QStringLiteral("lobby")) {
    return QJsonDocument::fromJson(o.get(QStringLiteral("ledsmith/%1/status").arg(sign))).object();
}

bool statusIs(const Observer& o, const QString& result, bool pending = false) {
    const QJsonObject s = statusOf(o);
    return s.value(QStringLiteral("result")).toString() == result &&
           s.value(QStringLiteral("pending")).toBool() == pending;
}

// The 17 brightness bytes the card should hold: the project's, in fixed mode at `level`.
QByteArray fixedBrightness(AgentRig& rig, int level) {
    SignPrograms programs;
    QString error;
    EXPECT_TRUE(programs.load(rig.project(), {}, rig.defaults(), &error)) << error.toStdString();
    BrightnessSettings b = BrightnessSettings::of(programs.playList());
    b.setMode(BrightnessSettings::Fixed);
    b.setFixedLevel(level);
    return QByteArray(1, char(b.mode)) + QByteArray(reinterpret_cast<const char*>(b.b.data()), int(b.b.size()));
}

} // namespace

TEST(AgentWithBroker, DeliversTheProjectOnceAnnouncesTheSignAndSaysGoodbye) {
    Peers peers;
    ASSERT_TRUE(peers.start());
    auto& [broker, card, observer] = peers;
    AgentRig rig;
    const std::vector<QByteArray> expected = rig.compiled();
    ASSERT_EQ(expected.size(), 2u);
    ASSERT_TRUE(rig.start(broker.port, card.port));

    ASSERT_TRUE(waitUntil([&] { return statusIs(observer, QStringLiteral("sent")); }, 60000))
        << observer.get(QStringLiteral("ledsmith/lobby/status")).toStdString();
    // Byte for byte what compile makes, and the card's clock set on this first contact.
    EXPECT_EQ(card.slot(0), expected[0]);
    EXPECT_EQ(card.slot(1), expected[1]);
    EXPECT_FALSE(card.file(QStringLiteral("clock.txt")).isEmpty());
    const QJsonObject status = statusOf(observer);
    EXPECT_TRUE(status.value(QStringLiteral("online")).toBool());
    EXPECT_TRUE(status.value(QStringLiteral("error")).isNull());
    EXPECT_FALSE(status.value(QStringLiteral("last_send")).toString().isEmpty());
    EXPECT_EQ(observer.get(QStringLiteral("ledsmith/agent/testhost/state")), "online");
    // Discovery: the brightness and the status of one device (the sample has no fields).
    const QJsonObject number =
        QJsonDocument::fromJson(observer.get(QStringLiteral("homeassistant/number/ledsmith_lobby_brightness/config")))
            .object();
    EXPECT_EQ(number.value(QStringLiteral("command_topic")).toString(),
              QStringLiteral("ledsmith/lobby/brightness/set"));
    const QJsonObject sensor =
        QJsonDocument::fromJson(observer.get(QStringLiteral("homeassistant/sensor/ledsmith_lobby_status/config")))
            .object();
    EXPECT_EQ(sensor.value(QStringLiteral("state_topic")).toString(), QStringLiteral("ledsmith/lobby/status"));
    EXPECT_EQ(sensor.value(QStringLiteral("device")), number.value(QStringLiteral("device")));
    const int slotsWritten = card.traced(QStringLiteral("holds"));
    EXPECT_EQ(slotsWritten, 2);

    // Stopped: the status says offline, the state topic too.
    rig.stop();
    EXPECT_TRUE(
        waitUntil([&] { return observer.get(QStringLiteral("ledsmith/agent/testhost/state")) == "offline"; }, 10000));
    EXPECT_FALSE(statusOf(observer).value(QStringLiteral("online")).toBool());

    // Started again with what it remembers: the card already holds these packages, nothing is sent.
    ASSERT_TRUE(rig.start(broker.port, card.port));
    ASSERT_TRUE(waitUntil([&] { return statusIs(observer, QStringLiteral("unchanged")); }, 20000))
        << observer.get(QStringLiteral("ledsmith/lobby/status")).toStdString();
    EXPECT_EQ(card.traced(QStringLiteral("holds")), slotsWritten);
    EXPECT_EQ(card.slot(0), expected[0]);
}

TEST(AgentWithBroker, BrightnessBurstsAreFoldedAndBadOnesRefused) {
    Peers peers;
    ASSERT_TRUE(peers.start());
    auto& [broker, card, observer] = peers;
    AgentRig rig;
    ASSERT_TRUE(rig.start(broker.port, card.port, 1000));
    ASSERT_TRUE(waitUntil([&] { return statusIs(observer, QStringLiteral("sent")); }, 60000));

    const QString set = QStringLiteral("ledsmith/lobby/brightness/set");
    ASSERT_TRUE(observer.publish(set, "7"));
    ASSERT_TRUE(
        waitUntil([&] { return card.file(QStringLiteral("brightness.bin")) == fixedBrightness(rig, 7); }, 30000));
    // Published as the value is taken; the card may have it before the observer does.
    EXPECT_TRUE(waitUntil([&] { return observer.get(QStringLiteral("ledsmith/lobby/brightness")) == "7"; }, 10000));

    // A thousand in a second: at most one delivery per second, plus the one under way, and the card
    // ends with the last.
    const int before = card.traced(QStringLiteral("a3 00 0000"));
    QElapsedTimer burst;
    burst.start();
    for (int i = 0; i < 1000; ++i) {
        observer.link.publish(set, QByteArray::number(1 + i % 16), false);
        if (i % 100 == 99)
            QThread::msleep(100);
    }
    ASSERT_TRUE(observer.publish(set, "5"));
    const double seconds = burst.elapsed() / 1000.0;
    ASSERT_TRUE(
        waitUntil([&] { return card.file(QStringLiteral("brightness.bin")) == fixedBrightness(rig, 5); }, 30000));
    ASSERT_TRUE(waitUntil([&] { return statusIs(observer, QStringLiteral("sent")); }, 30000));
    const int sends = card.traced(QStringLiteral("a3 00 0000")) - before;
    EXPECT_GE(sends, 1);
    EXPECT_LE(sends, int(std::ceil(seconds / 1.0)) + 1) << "over " << seconds << " s";

    // Refused, said so, and the agent goes on.
    for (const QByteArray& bad :
         {QByteArray("0"), QByteArray("17"), QByteArray("abc"), QByteArray(""), QByteArray("7.5")}) {
        SCOPED_TRACE(bad.toStdString());
        ASSERT_TRUE(observer.publish(set, bad));
        ASSERT_TRUE(waitUntil([&] { return statusIs(observer, QStringLiteral("refused")); }, 10000));
        EXPECT_TRUE(
            statusOf(observer).value(QStringLiteral("error")).toString().contains(QStringLiteral("brightness")));
        ASSERT_TRUE(observer.publish(set, "6"));
        ASSERT_TRUE(waitUntil([&] { return statusIs(observer, QStringLiteral("sent")); }, 30000));
        ASSERT_TRUE(observer.publish(set, "5"));
        ASSERT_TRUE(waitUntil(
            [&] {
                return statusIs(observer, QStringLiteral("sent")) &&
                       card.file(QStringLiteral("brightness.bin")) == fixedBrightness(rig, 5);
            },
            30000));
    }
    // Hostile topics and payloads: no such field (10 MB of it), names that are not topic names.
    ASSERT_TRUE(observer.publish(QStringLiteral("ledsmith/lobby/var/price/set"), QByteArray(10 << 20, 'x')));
    ASSERT_TRUE(waitUntil([&] { return statusIs(observer, QStringLiteral("refused")); }, 10000));
    EXPECT_EQ(statusOf(observer).value(QStringLiteral("error")).toString(),
              QStringLiteral("value of \"price\" refused: the sign has no field \"price\""));
    observer.link.publish(QStringLiteral("ledsmith/lobby/var/a/b/set"), "x", false);
    observer.link.publish(QStringLiteral("ledsmith/lobby/var/a#b/set"), "x", false);
    ASSERT_TRUE(observer.publish(set, "4"));
    ASSERT_TRUE(
        waitUntil([&] { return card.file(QStringLiteral("brightness.bin")) == fixedBrightness(rig, 4); }, 30000));
}

TEST(AgentWithBroker, ACardOrBrokerThatGoesAwayGetsTheLatestWhenItIsBack) {
    Peers peers;
    ASSERT_TRUE(peers.start());
    auto& [broker, card, observer] = peers;
    AgentRig rig;
    ASSERT_TRUE(rig.start(broker.port, card.port, 500));
    ASSERT_TRUE(waitUntil([&] { return statusIs(observer, QStringLiteral("sent")); }, 60000));

    // The card goes away: the agent says so, keeps what it was given and tries again.
    const QString port = card.port;
    const size_t statusesBefore = observer.history(QStringLiteral("ledsmith/lobby/status")).size();
    card.stop();
    const QString set = QStringLiteral("ledsmith/lobby/brightness/set");
    ASSERT_TRUE(observer.publish(set, "9"));
    ASSERT_TRUE(waitUntil([&] { return statusIs(observer, QStringLiteral("unreachable"), true); }, 60000))
        << observer.get(QStringLiteral("ledsmith/lobby/status")).toStdString();
    EXPECT_FALSE(statusOf(observer).value(QStringLiteral("online")).toBool());
    ASSERT_TRUE(observer.publish(set, "11"));
    QThread::msleep(1500);
    // No status claims a delivery while the card is away: the last delivery stays the one before,
    // and whatever came since is pending.
    const std::vector<QByteArray> away = observer.history(QStringLiteral("ledsmith/lobby/status"));
    ASSERT_GT(away.size(), statusesBefore);
    const QString lastBefore =
        QJsonDocument::fromJson(away[statusesBefore - 1]).object().value(QStringLiteral("last_send")).toString();
    for (size_t i = statusesBefore; i < away.size(); ++i) {
        const QJsonObject s = QJsonDocument::fromJson(away[i]).object();
        EXPECT_EQ(s.value(QStringLiteral("last_send")).toString(), lastBefore) << away[i].toStdString();
        EXPECT_TRUE(s.value(QStringLiteral("pending")).toBool()) << away[i].toStdString();
    }
    // Back on the same port: the latest value reaches it.
    ASSERT_TRUE(card.start(port));
    ASSERT_TRUE(
        waitUntil([&] { return card.file(QStringLiteral("brightness.bin")) == fixedBrightness(rig, 11); }, 90000));
    ASSERT_TRUE(waitUntil([&] { return statusIs(observer, QStringLiteral("sent")); }, 30000));
    EXPECT_TRUE(statusOf(observer).value(QStringLiteral("online")).toBool());
    // The broker restarts and forgets everything: the agent connects again, says it is online,
    // announces the sign again and listens again.
    broker.stop();
    ASSERT_TRUE(broker.start(broker.port));
    ASSERT_TRUE(waitUntil([&] { return observer.link.isConnected(); }, 30000));
    ASSERT_TRUE(waitUntil(
        [&] {
            return !observer.get(QStringLiteral("homeassistant/number/ledsmith_lobby_brightness/config")).isEmpty();
        },
        60000));
    {
        std::lock_guard lock(observer.mutex);
        observer.latest.clear();
    }
    // Whatever was retained before is back once the agent announced itself again.
    ASSERT_TRUE(waitUntil([&] { return observer.link.isConnected(); }, 30000));
    ASSERT_TRUE(observer.publish(set, "3"));
    ASSERT_TRUE(
        waitUntil([&] { return card.file(QStringLiteral("brightness.bin")) == fixedBrightness(rig, 3); }, 60000));
    EXPECT_TRUE(waitUntil([&] { return observer.get(QStringLiteral("ledsmith/lobby/brightness")) == "3"; }, 10000))
        << observer.get(QStringLiteral("ledsmith/lobby/brightness")).toStdString();
}
