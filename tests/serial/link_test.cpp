#include "model/records.h"
#include "model/reporter.h"
#include "serial/bright.h"
#include "serial/frames.h"
#include "serial/serial_link.h"
#include "virtual_line.h"

#include <gtest/gtest.h>

using namespace ledsmith;
using test::VirtualLine;

namespace {

QByteArray hex(const char* h) {
    return QByteArray::fromHex(h);
}

struct LinkFixture {
    VirtualLine line;
    RecordingReporter rep;
    SerialLink link{line, line, rep};
    LinkFixture() { line.open(QStringLiteral("ttyS1")); }
};

} // namespace

TEST(Frames, ConcreteRequestsAreByteExact) {
    struct Case {
        uint8_t cmd, sub;
        uint16_t addr;
        QByteArray data;
        QByteArray expected;
    } cases[] = {
        {0x90, 0x09, 0x0000, hex("00"), hex("55AA900900000001 0000")},
        {0x90, 0x09, 0x0002, hex("00"), hex("55AA900900020001 0000")},
        {0xA1, 0xFF, 0x0000, hex("00"), hex("55AAA1FF00000001 0000")},
        {0xA2, 0x00, 0x0000, hex("01"), hex("55AAA20000000001 0101")},
        {0xA1, 0x02, 0x0000, hex("03"), hex("55AAA10200000001 0303")},
        {0xA0, 0x00, 0x0005, hex("010207"), hex("55AAA00000050003 01020704")},
        {0xA0, 0x03, 0x0102, QByteArray(), hex("55AAA00301020000 00")}, // empty final block: 9 bytes, check 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(requestFrame(c.cmd, c.sub, c.addr, c.data).toHex(), c.expected.toHex());
}

TEST(Frames, ParameterBlockCarriesItsOwnCheckAndTheFrameCheckIsZero) {
    CardParameters p{QStringLiteral("显示屏1"), 256, 48, 1, 2, 0};
    const auto b = parameterBlock(p);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(b.data()), 7), "LED_GUI");
    EXPECT_EQ(b[13], 0x41);
    EXPECT_EQ(checkByte(b.data(), 128), 0); // byte 9 is the XOR of the other 127
    EXPECT_NE(b[9], 0);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(b.data()) + 32, 8), toGbk(QStringLiteral("显示屏1")) + '\0');
    EXPECT_EQ(b[112] * 256 + b[113], 256);
    EXPECT_EQ(b[114] * 256 + b[115], 48);
    EXPECT_EQ(b[116], 1);
    EXPECT_EQ(b[117], 2);
    EXPECT_EQ(b[118], 0);
    uint8_t frame[137];
    EXPECT_EQ(buildRequest(frame, 0x90, 0x09, 0x0110, b.data(), 128), 137);
    EXPECT_EQ(frame[136], 0);

    // A name longer than the block's field keeps its terminator, and never splits a character.
    p.name = QString(60, QChar(0x4E2D));
    const auto longName = parameterBlock(p);
    EXPECT_EQ(longName[32 + 77], 0xD0); // 39 whole characters, then the terminator
    EXPECT_EQ(longName[32 + 78], 0);
    EXPECT_EQ(readParameterBlock(longName.data()).name, QString(39, QChar(0x4E2D)));
}

TEST(Frames, ClockAndBrightnessData) {
    const auto c = clockData(QDateTime(QDate(2012, 3, 18), QTime(9, 5, 7)));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(c.data()), 10).toHex(), "07dc0312000905070000"); // Sunday = 0

    play_list_struct pl;
    pl.screen_b_mode = 2;
    pl.screen_b = {3, 14, 0x2C, 0x01, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const QByteArray f = brightnessRequest(pl);
    ASSERT_EQ(f.size(), 26);
    EXPECT_EQ(f.left(8).toHex(), "55aaa30000000011");
    EXPECT_EQ(f.mid(8, 5).toHex(), "02030e2c01"); // sample period 300 as stored: 2C 01
    EXPECT_EQ(uint8_t(f[25]), checkByte(reinterpret_cast<const uint8_t*>(f.constData()) + 8, 17));
}

TEST(Frames, LocatingAReply) {
    const QByteArray good = replyFrame(hex("0102030405"));
    struct Case {
        const char* what;
        QByteArray bytes;
        bool found, valid;
        int payload;
    } cases[] = {
        {"clean", good, true, true, 6},
        {"noise before", hex("00137E") + good, true, true, 9},
        {"0x55 not followed by 0xAA", hex("5501") + good, true, true, 8},
        {"0x55 at the very end of noise", hex("55") + good, true, true, 7},
        {"length beyond what was read", good.left(good.size() - 1), false, false, 0},
        {"header too short", hex("55AA0000"), false, false, 0},
        {"bad check", good.left(good.size() - 1) + char(0x77), true, false, 6},
        {"empty payload", hex("55AA00000000 00"), true, true, 6},
    };
    for (const Case& c : cases) {
        const ReplyLocation r = locateReply(reinterpret_cast<const uint8_t*>(c.bytes.constData()), int(c.bytes.size()));
        EXPECT_EQ(r.found, c.found) << c.what;
        EXPECT_EQ(r.valid, c.valid) << c.what;
        if (c.found) {
            EXPECT_EQ(r.payload, c.payload) << c.what;
        }
    }
    // A frame whose length field points past the read is skipped for a later complete one.
    const QByteArray trap = hex("55AA0000FFFF") + good;
    const ReplyLocation r = locateReply(reinterpret_cast<const uint8_t*>(trap.constData()), int(trap.size()));
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(r.payload, 12);
}

TEST(WaitAck, StateFollowsTheBytesInOrder) {
    struct Case {
        QByteArray bytes;
        uint8_t result, state;
    } cases[] = {
        {hex("0355"), 3, 3},                                          // the 0x55 after the 3 changes nothing
        {hex("5503"), 0, 0},                                          // highest byte already 0x55: unchanged
        {hex("0103"), 3, 3}, {hex("02"), 2, 2},    {hex("01"), 0, 1}, // 1 alone does not end the wait
        {hex("0401"), 0, 0}, {QByteArray(), 0, 0},
    };
    for (const Case& c : cases) {
        LinkFixture f;
        f.line.arriveAt(0, c.bytes);
        EXPECT_EQ(f.link.WaitAck(), c.result) << c.bytes.toHex().constData();
        EXPECT_EQ(f.link.ack_state, c.state) << c.bytes.toHex().constData();
    }
}

TEST(WaitAck, PassesAndPauses) {
    { // a 2 adds 50 ms; one pass suffices
        LinkFixture f;
        f.line.arriveAt(0, hex("02"));
        f.link.WaitAck();
        EXPECT_EQ(f.line.pauses, (std::vector<int>{10, 50}));
    }
    { // code in the second pass: 0 now, the code at once on the next call without reading
        LinkFixture f;
        f.line.arriveAt(15, hex("03"));
        EXPECT_EQ(f.link.WaitAck(), 0);
        EXPECT_EQ(f.link.ack_state, 3);
        EXPECT_EQ(f.line.pauses, (std::vector<int>{10, 10}));
        f.line.arriveAt(0, hex("02")); // would change the state if it were read
        EXPECT_EQ(f.link.WaitAck(), 3);
        EXPECT_EQ(f.line.pauses.size(), 2u);
    }
}

TEST(SendConfirmed, OutcomesTriesAndMessages) {
    const QByteArray frame = requestFrame(0xA2, 0, 0, hex("01"));
    const auto* fp = reinterpret_cast<const uint8_t*>(frame.constData());
    { // acknowledged at once: write, UI events, 500 ms, WaitAck
        LinkFixture f;
        f.line.answer = [](const QByteArray&) { return hex("03"); };
        EXPECT_EQ(f.link.SendConfirmed(fp, int(frame.size())), 1);
        EXPECT_EQ(f.line.writes.size(), 1u);
        EXPECT_EQ(f.line.events, 1);
        EXPECT_EQ(f.line.pauses, (std::vector<int>{500, 10}));
        EXPECT_EQ(f.link.ack_state, 0);
        EXPECT_EQ(f.link.busy, 0);
        EXPECT_TRUE(f.rep.messages.isEmpty());
    }
    { // a card that only ever answers 1: every try re-sends, then it counts as acknowledged
        LinkFixture f;
        f.line.answer = [](const QByteArray&) { return hex("01"); };
        EXPECT_EQ(f.link.SendConfirmed(fp, int(frame.size())), 1);
        EXPECT_EQ(f.line.writes.size(), 5u);
        EXPECT_EQ(f.link.ack_state, 1);
        EXPECT_TRUE(f.rep.messages.isEmpty());
    }
    { // silence: five tries, the message, 0 -- also right after a 1-only exchange left ack_state at 1
        LinkFixture f;
        f.link.ack_state = 1;
        EXPECT_EQ(f.link.SendConfirmed(fp, int(frame.size())), 0);
        EXPECT_EQ(f.line.writes.size(), 5u);
        EXPECT_EQ(f.rep.messages, QStringList{QStringLiteral("通信错误,请检查串口连接!")});
        EXPECT_EQ(f.link.busy, 0);
    }
    { // the code comes late (second pass): the next try's WaitAck returns it without waiting
        LinkFixture f;
        f.link.ack_state = 3; // left by an earlier exchange: does not acknowledge this one
        f.line.delay = 515;
        f.line.answer = [](const QByteArray&) { return hex("03"); };
        EXPECT_EQ(f.link.SendConfirmed(fp, int(frame.size())), 1);
        EXPECT_EQ(f.line.writes.size(), 2u);
        EXPECT_EQ(f.line.pauses, (std::vector<int>{500, 10, 10, 500}));
    }
    { // re-entered from the UI events of a running one: refused, nothing sent
        LinkFixture f;
        int inner = -1;
        f.line.onEvents = [&] {
            if (inner == -1)
                inner = f.link.SendConfirmed(fp, int(frame.size()));
        };
        f.line.answer = [](const QByteArray&) { return hex("03"); };
        EXPECT_EQ(f.link.SendConfirmed(fp, int(frame.size())), 1);
        EXPECT_EQ(inner, 2);
        EXPECT_EQ(f.line.writes.size(), 1u);
        EXPECT_EQ(f.rep.messages, QStringList{QStringLiteral("正在通信中,请稍候...")});
    }
}

TEST(SendAcknowledged, SlotAndDataTimings) {
    const QByteArray frame = requestFrame(0xA1, 0xFF, 0, hex("00"));
    const auto* fp = reinterpret_cast<const uint8_t*>(frame.constData());
    LinkFixture f;
    f.line.answer = [](const QByteArray&) { return hex("03"); };
    EXPECT_TRUE(f.link.sendAcknowledged(fp, int(frame.size()), SerialLink::Retry::Slot));
    EXPECT_EQ(f.line.pauses, (std::vector<int>{100, 10}));
    EXPECT_EQ(f.line.events, 0); // no UI events around slot requests
    f.line.pauses.clear();
    EXPECT_TRUE(f.link.sendAcknowledged(fp, int(frame.size()), SerialLink::Retry::DataBlock));
    EXPECT_EQ(f.line.pauses, (std::vector<int>{500, 10}));
    EXPECT_EQ(f.line.events, 1);

    f.line.answer = nullptr;
    f.line.pauses.clear();
    EXPECT_FALSE(f.link.sendAcknowledged(fp, int(frame.size()), SerialLink::Retry::Slot));
    EXPECT_EQ(f.line.pauses.size(), 15u);  // 5 × (100, 10, 10)
    EXPECT_TRUE(f.rep.messages.isEmpty()); // the sender reports
}

TEST(Ports, NumbersAndOrder) {
    struct Case {
        const char* name;
        int number;
    } cases[] = {{"COM3", 3}, {"ttyUSB12", 12}, {"/dev/pts/7", 7}, {"ttyS", 0}, {"", 0}, {"tty99999999999999", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(portNumber(QString::fromLatin1(c.name)), c.number) << c.name;
    QStringList names{QStringLiteral("ttyUSB1"), QStringLiteral("ttyS10"), QStringLiteral("ttyS2"),
                      QStringLiteral("ttyS1")};
    sortByPortNumber(names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("ttyS1"), QStringLiteral("ttyUSB1"), QStringLiteral("ttyS2"),
                                  QStringLiteral("ttyS10")}));
}
