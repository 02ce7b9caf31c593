// The agent's rules that need neither a broker nor a card: the pace of deliveries, what a value may
// be, what is remembered across restarts, and the payloads Home Assistant reads.
#include "agent/agent_state.h"
#include "agent/agent_topics.h"
#include "agent/agent_values.h"
#include "agent/mqtt_link.h"
#include "agent/send_schedule.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ledsmith;

TEST(SendSchedule, OneDeliveryPerIntervalTakesEverythingThatCameMeanwhile) {
    SendSchedule s(1000);
    // A new agent compares the card with its values at once, and sets its clock.
    ASSERT_EQ(s.nextAttempt(0), 0);
    EXPECT_TRUE(s.clockDue(0));
    s.started(0);
    s.succeeded(200, true);
    EXPECT_FALSE(s.nextAttempt(300)) << "nothing new: nothing to do";
    EXPECT_FALSE(s.clockDue(300));
    // A burst while the interval runs: one delivery when it ends, not one per value.
    for (int t = 300; t < 900; t += 10)
        s.markDirty();
    EXPECT_EQ(s.nextAttempt(900), 1000);
    s.started(1000);
    EXPECT_FALSE(s.dirty());
    // Something arriving during that delivery waits for the next interval.
    s.markDirty();
    s.succeeded(1100, false);
    EXPECT_EQ(s.nextAttempt(1100), 2000);
    // Long after the last delivery a value goes at once.
    s.started(2000);
    s.succeeded(2100, false);
    s.markDirty();
    EXPECT_EQ(s.nextAttempt(50000), 50000);
}

TEST(SendSchedule, AnUnreachableCardIsTriedLaterAndLaterAndKeepsWhatWasNotDelivered) {
    SendSchedule s(1000);
    qint64 now = 0;
    std::vector<qint64> waits;
    for (int i = 0; i < 9; ++i) {
        const qint64 at = *s.nextAttempt(now);
        waits.push_back(at - now);
        now = at;
        s.started(now);
        s.failed(now);
        EXPECT_TRUE(s.dirty()) << "a failed delivery is delivered again";
    }
    EXPECT_EQ(waits, (std::vector<qint64>{0, 1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000}));
    // Back: at once normal again, and the clock goes with that first contact.
    EXPECT_TRUE(s.clockDue(now));
    s.started(now + 60000);
    s.succeeded(now + 60100, true);
    EXPECT_EQ(s.failures(), 0);
    s.markDirty();
    EXPECT_EQ(s.nextAttempt(now + 61000), now + 61000);
}

TEST(SendSchedule, TheClockIsSetAgainADayLater) {
    SendSchedule s(10000);
    s.started(0);
    s.succeeded(0, true);
    EXPECT_FALSE(s.nextAttempt(SendSchedule::DayMs - 1));
    EXPECT_EQ(s.nextAttempt(SendSchedule::DayMs), SendSchedule::DayMs);
    EXPECT_TRUE(s.clockDue(SendSchedule::DayMs));
}

TEST(AgentValues, TopicNamesAndValues) {
    for (const char* good : {"price", "A_1", "x-y", "Z"})
        EXPECT_TRUE(isTopicName(QString::fromUtf8(good))) << good;
    for (const char* bad : {"", "a/b", "a+", "#", "a b", "价格", "a\nb", "a.b"})
        EXPECT_FALSE(isTopicName(QString::fromUtf8(bad))) << bad;
    EXPECT_FALSE(isTopicName(QString(65, u'a')));

    struct Case {
        QByteArray payload;
        const char* why; // empty: accepted
        QString value;
    };
    const Case cases[] = {
        {"12.50", "", QStringLiteral("12.50")},
        {"今日特价 {{other}}", "", QStringLiteral("今日特价 {{other}}")}, // a value is never read for fields
        {"{\\rtf1 \\b bold\\b0}", "", QStringLiteral("{\\rtf1 \\b bold\\b0}")},
        {"", "", QString()},
        {"\xEF\xBB\xBFok", "", QStringLiteral("ok")},
        {QByteArray(1000, 'x'), "", QString(1000, u'x')},
        {QByteArray(1001, 'x'), "longer than 1000 characters", {}},
        {QByteArray(10 << 20, 'x'), "longer than 1000 characters", {}},
        {QString(1000, QChar(0x4EF7)).toUtf8(), "", QString(1000, QChar(0x4EF7))},
        {"\xC3\x28", "not UTF-8 text", {}},
        {"\xED\xA0\x80", "not UTF-8 text", {}}, // a lone surrogate
        {"a\xFF", "not UTF-8 text", {}},
        {"two\nlines", "holds a control character (U+000A)", {}},
        {QByteArray("nul\0in", 6), "holds a control character (U+0000)", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload.left(40).toStdString());
        QString why;
        const QString v = decodeValue(c.payload, &why);
        EXPECT_EQ(why, QString::fromUtf8(c.why));
        if (!*c.why) {
            EXPECT_EQ(v, c.value);
        }
    }
}

TEST(AgentValues, ACharacterNoFaceHasIsNamed) {
    const GlyphCheck check(fallbackFamilies());
    EXPECT_EQ(check.missing(QStringLiteral("今日特价 12.50 ABC")), QString());
    // A private-use character: no face draws it.
    EXPECT_EQ(check.missing(QStringLiteral("ok ") + QChar(0xE000)), QStringLiteral("U+E000"));
}

TEST(AgentState, KeptAcrossRestartsWholeAndForTheSamePortOnly) {
    QTemporaryDir dir;
    SignStateFile file(dir.path() + QStringLiteral("/agent"), QStringLiteral("lobby"));
    // No file yet: nothing delivered, and the state belongs to the port it was loaded for.
    SignState st = file.load(QStringLiteral("tcp://127.0.0.1:4001"));
    EXPECT_TRUE(st.delivered.empty());
    EXPECT_EQ(st.port, QStringLiteral("tcp://127.0.0.1:4001"));
    st.values[QStringLiteral("price")] = QStringLiteral("12.50 元");
    st.delivered[0] = QByteArray(32, '\x01');
    st.delivered[3] = QByteArray(32, '\x02');
    st.brightness = 7;
    st.brightnessDelivered = 5;
    st.lastSend = QDateTime(QDate(2026, 12, 13), QTime(13, 0), Qt::UTC);
    QString error;
    ASSERT_TRUE(file.save(st, &error)) << error.toStdString();
    const SignState back = file.load(st.port);
    EXPECT_EQ(back.values, st.values);
    EXPECT_EQ(back.delivered, st.delivered);
    EXPECT_EQ(back.brightness, 7);
    EXPECT_EQ(back.brightnessDelivered, 5);
    EXPECT_EQ(back.lastSend, st.lastSend);
    // Another port is another card: what this one was given says nothing about it.
    const SignState moved = file.load(QStringLiteral("/dev/ttyUSB0"));
    EXPECT_TRUE(moved.delivered.empty());
    EXPECT_FALSE(moved.brightnessDelivered);
    EXPECT_EQ(moved.values, st.values);
    // A damaged file, or damaged entries, are forgotten rather than trusted.
    const QByteArray damaged[] = {
        "{\"port\":\"p\",\"delivered\":{\"0\":\"abcd\",\"-1\":\"" + QByteArray(64, 'a') +
            "\"},\"values\":{\"a/b\":\"x\",\"ok\":\"two\\nlines\"},\"brightness\":99}",
        "not json",
        "",
    };
    for (const QByteArray& d : damaged) {
        const SignState s = SignState::fromJson(d);
        EXPECT_TRUE(s.delivered.empty());
        EXPECT_TRUE(s.values.empty());
        EXPECT_FALSE(s.brightness);
    }
    // Written whole: no temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path() + QStringLiteral("/agent")).entryList(QDir::Files), QStringList{"lobby.json"});
}

TEST(AgentTopics, StatusAndDiscoveryAsHomeAssistantReadsThem) {
    SignStatus st;
    EXPECT_EQ(st.toJson(), "{\"error\":null,\"last_send\":null,\"online\":false,\"pending\":false,\"result\":\"\"}");
    st.online = true;
    st.lastSend = QDateTime(QDate(2026, 12, 13), QTime(13, 5, 7), Qt::UTC);
    st.result = QStringLiteral("sent");
    st.pending = true;
    const QJsonObject s = QJsonDocument::fromJson(st.toJson()).object();
    EXPECT_EQ(s.value(QStringLiteral("last_send")).toString(), QStringLiteral("2026-12-13T13:05:07Z"));
    EXPECT_TRUE(s.value(QStringLiteral("online")).toBool());
    EXPECT_TRUE(s.value(QStringLiteral("pending")).toBool());

    const auto messages = discoveryMessages(QStringLiteral("lobby"), {QStringLiteral("price"), QStringLiteral("name")},
                                            QStringLiteral("pi"));
    ASSERT_EQ(messages.size(), 4u);
    const QStringList topics = {messages[0].topic, messages[1].topic, messages[2].topic, messages[3].topic};
    EXPECT_EQ(topics, (QStringList{"homeassistant/text/ledsmith_lobby_var_price/config",
                                   "homeassistant/text/ledsmith_lobby_var_name/config",
                                   "homeassistant/number/ledsmith_lobby_brightness/config",
                                   "homeassistant/sensor/ledsmith_lobby_status/config"}));
    const QJsonObject text = QJsonDocument::fromJson(messages[0].payload).object();
    EXPECT_EQ(text.value(QStringLiteral("command_topic")).toString(), QStringLiteral("ledsmith/lobby/var/price/set"));
    EXPECT_EQ(text.value(QStringLiteral("state_topic")).toString(), QStringLiteral("ledsmith/lobby/var/price"));
    EXPECT_EQ(text.value(QStringLiteral("availability_topic")).toString(), QStringLiteral("ledsmith/agent/pi/state"));
    const QJsonObject number = QJsonDocument::fromJson(messages[2].payload).object();
    EXPECT_EQ(number.value(QStringLiteral("min")).toInt(), 1);
    EXPECT_EQ(number.value(QStringLiteral("max")).toInt(), 16);
    EXPECT_EQ(number.value(QStringLiteral("command_topic")).toString(),
              QStringLiteral("ledsmith/lobby/brightness/set"));
    // One device for the sign: every entity names the same one.
    for (const auto& m : messages)
        EXPECT_EQ(QJsonDocument::fromJson(m.payload).object()[QStringLiteral("device")][QStringLiteral("identifiers")],
                  QJsonArray{QStringLiteral("ledsmith_lobby_sign")});
    // A sign named in another script still gets ids Home Assistant takes, told apart by its bytes.
    const auto other = discoveryMessages(QStringLiteral("大厅"), {}, QStringLiteral("a/b#"));
    EXPECT_EQ(other[0].topic, QStringLiteral("homeassistant/number/ledsmith____e5a4a7e58e85_brightness/config"));
    EXPECT_EQ(QJsonDocument::fromJson(other[0].payload).object().value(QStringLiteral("availability_topic")).toString(),
              QStringLiteral("ledsmith/agent/a_b_/state"));
}

TEST(MqttUrl, OnlyMqttAndMqtts) {
    struct Case {
        const char* url;
        bool ok;
        const char* host;
        int port;
        bool tls;
    };
    const Case cases[] = {
        {"mqtt://127.0.0.1:1884", true, "127.0.0.1", 1884, false},
        {"mqtt://broker.local", true, "broker.local", 1883, false},
        {"mqtts://broker.local", true, "broker.local", 8883, true},
        {"mqtt://[::1]:1883", true, "::1", 1883, false},
        {"http://broker:1883", false, "", 0, false},
        {"mqtt://user:pw@broker", false, "", 0, false}, // a password never on the command line
        {"mqtt://broker/topic", false, "", 0, false},
        {"broker:1883", false, "", 0, false},
        {"mqtt://:1883", false, "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        QString host;
        int port = 0;
        bool tls = false;
        ASSERT_EQ(parseMqttUrl(QString::fromUtf8(c.url), host, port, tls), c.ok);
        if (c.ok) {
            EXPECT_EQ(host, QString::fromUtf8(c.host));
            EXPECT_EQ(port, c.port);
            EXPECT_EQ(tls, c.tls);
        }
    }
}
