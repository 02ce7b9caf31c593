/*
 * Tests the serial operations (card search, status reading, clock setting, program transfer,
 * parameter, scan-file and brightness sending, and model-change limits) against an emulated card
 * on a virtual line. Each test builds a fresh bench: a virtual line with an emulated card attached
 * to one port, a recording reporter, and a serial link over that line. The test drives an
 * operation and then checks three things: the frames the line recorded, the card's resulting
 * state, and the reporter's log and messages. Fault settings on the card, or a replaced answer
 * function on the line, inject noise, split reads, bad checks, lost or late acknowledgements, and
 * stop requests.
 */
#include "app/controller_definitions.h"
#include "model/clock_source.h"
#include "model/records.h"
#include "model/reporter.h"
#include "serial/bright.h"
#include "serial/device_list.h"
#include "serial/led_setting.h"
#include "serial/program_transfer.h"
#include "test_support.h"
#include "virtual_line.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ledsmith;
using test::VirtualLine;

namespace {

// Port name the emulated card is registered under in every bench; other port names in a test have
// no card behind them.
const QString S1 = QStringLiteral("ttyS1");

// Shared fixture that wires the virtual line, the emulated card and the recording reporter into
// one serial link; each test case builds its own so that no counters or recorded writes carry
// over.
struct Bench {
    VirtualLine line;
    CardEmulator card;
    RecordingReporter rep;
    // The same virtual line is passed twice, so reads and writes of the link both go through it;
    // it must come after line and rep, since members are built in declaration order.
    SerialLink link{line, line, rep};
    // Attaches the card to S1 so that frames written while S1 is open reach it.
    Bench() { line.cards[S1] = &card; }
    // Counts recorded writes whose byte at index 2 equals cmd. The `size() >= 3` test keeps frames
    // too short to carry that byte from being read out of range; they count as zero.
    int framesWithCommand(uint8_t cmd) const {
        int n = 0;
        for (const QByteArray& w : line.writes)
            n += w.size() >= 3 && uint8_t(w[2]) == cmd;
        return n;
    }
};

// Gathers the texts of log lines reported in red, in the order they were logged; other colours are
// dropped.
QStringList redLines(const RecordingReporter& r) {
    QStringList out;
    for (const auto& l : r.lines)
        if (l.color == LogColor::Red)
            out << l.text;
    return out;
}

} // namespace

// A search over three ports, of which only S1 has a card and ttyUSB0 fails to open, must yield one
// described device item.
TEST(Search, FindsCardsAndDescribesThem) {
    Bench b;
    // Listed out of order on purpose, so that the log below shows the order the search itself
    // imposes.
    b.line.ports = {QStringLiteral("ttyS3"), S1, QStringLiteral("ttyUSB0")};
    b.line.failing << QStringLiteral("ttyUSB0");
    b.card.identity.name = QStringLiteral("门口屏");
    b.card.identity.model_code = 150;
    b.card.identity.width = 320;
    b.card.identity.height = 48;
    b.card.identity.color = 2;
    b.card.identity.oe = 1;
    b.card.identity.da = 7; // unknown code: empty sub-item, later ones keep their places
    b.card.identity.hardware = 0x1A;
    b.card.identity.software = 0x03;
    b.card.identity.scan = QStringLiteral("P10三色四扫");
    // Output vector filled by the search; a single-card result is required before any element is
    // indexed.
    std::vector<DeviceItem> items;
    EXPECT_EQ(SearchCards(b.link, b.rep, items), LinkResult::Done);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].caption, QStringLiteral("门口屏"));
    // Ten sub-items in a fixed order; the seventh stays empty because of the unknown da code, and
    // later ones keep their positions.
    EXPECT_EQ(items[0].sub,
              (QStringList{S1, QStringLiteral("150"), QStringLiteral("320"), QStringLiteral("48"),
                           QStringLiteral("三基色"), QStringLiteral("高有效"), QString(), QStringLiteral("P10三色四扫"),
                           QStringLiteral("硬件 V1.10     软件 V0.3"), QStringLiteral("0123456789ABCDEF00112233")}));
    // Ports in ascending number; a port that does not open is logged and passed over.
    EXPECT_EQ(b.rep.logTexts(),
              (QStringList{QStringLiteral("打开串口: ttyUSB0失败!"), QStringLiteral("查找串口: ttyS1"),
                           QStringLiteral("查找串口: ttyS3"), QStringLiteral("共找到 [ 1  ] 张控制卡.")}));
    // The search closes the port it last opened before returning.
    EXPECT_FALSE(b.line.isOpen());

    // Detail lines are built from the item together with the controller definitions read from the
    // shared test data.
    const ControllerDefinitions defs(test::dataDir() + QStringLiteral("/led.ctl"));
    const QStringList lines = cardDetailLines(items[0], defs);
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], QStringLiteral("显示屏名称 :    门口屏"));
    EXPECT_EQ(lines[2], QStringLiteral("型     号        :    ZN-1S"));
    EXPECT_EQ(lines[10], QStringLiteral("序 列 号       :    0123456789ABCDEF00112233"));
    // Copy of the found item with its last sub-item removed, to show that an item with too few
    // sub-items yields no detail lines at all.
    DeviceItem partial = items[0];
    partial.sub.removeLast();
    EXPECT_TRUE(cardDetailLines(partial, defs).isEmpty());
}

// Each case sets one kind of reply fault and fixes how many found items, how many writes and which
// red lines the search must produce. A split or bad-check count of 1 hurts only the first reply;
// -1 hurts every reply.
TEST(Search, NoiseSplitAndBadCheck) {
    // One fault scenario; red is checked only when non-empty.
    struct Case {
        const char* what;
        CardFaults faults;
        bool found;
        int writes;
        QStringList red;
    } cases[] = {
        {"noise before the reply", {.noise = 9}, true, 1, {}},
        {"split once: the whole frame is in the second read", {.split = 1}, true, 2, {}},
        {"always split: never whole", {.split = -1}, false, 2, {QStringLiteral("校验出错 0:1:00")}},
        {"bad check once", {.bad_check = 1}, true, 2, {}},
        {"bad check always", {.bad_check = -1}, false, 2, {}},
    };
    // A new bench per case keeps write counts and fault counters from leaking between cases.
    for (Case& c : cases) {
        Bench b;
        b.card.faults = c.faults;
        std::vector<DeviceItem> items;
        // The return value is not checked here; items and writes carry the outcome.
        SearchCards(b.link, b.rep, items);
        EXPECT_EQ(items.size(), c.found ? 1u : 0u) << c.what;
        // Two writes in the retry cases means the request is sent once more after a failed reply,
        // and no further.
        EXPECT_EQ(int(b.line.writes.size()), c.writes) << c.what;
        if (!c.red.isEmpty()) {
            EXPECT_EQ(redLines(b.rep), c.red) << c.what;
        }
    }
    // The check-error line: received byte, attempts left, computed byte in hex.
    Bench b;
    // Every reply carries a wrong check byte, so both attempts fail and the search ends with
    // nothing found.
    b.card.faults.bad_check = -1;
    std::vector<DeviceItem> items;
    SearchCards(b.link, b.rep, items);
    // Recomputes the check byte the link should expect from the same identity payload the card
    // sends.
    const QByteArray payload = b.card.identityPayload();
    // The byte must be computed over exactly the payload bytes, so the pointer and length come
    // from the same array.
    const uint8_t computed = checkByte(reinterpret_cast<const uint8_t*>(payload.constData()), int(payload.size()));
    // Formats the computed byte as two upper-case hex digits with a leading zero, e.g. 10 becomes
    // "0A".
    const QString hexByte = QString::number(computed, 16).toUpper().rightJustified(2, u'0');
    // The received byte is the computed one XOR 0x5A, as the faulty card sends it, printed in
    // decimal; the counter goes 2 then 1 across the two attempts.
    EXPECT_EQ(redLines(b.rep), (QStringList{QStringLiteral("校验出错 %1:2:%2").arg(computed ^ 0x5A).arg(hexByte),
                                            QStringLiteral("校验出错 %1:1:%2").arg(computed ^ 0x5A).arg(hexByte)}));
    // After every attempt fails, the not-found line is logged in blue.
    EXPECT_TRUE(b.rep.logged(LogColor::Blue, QStringLiteral("未找到任何控制卡!")));
}

// With no ports at all, the search still empties the output vector and logs only the not-found
// line.
TEST(Search, NoPortsAndShortReplies) {
    Bench b;
    b.line.ports.clear();
    // Pre-filled with one item to prove the search clears earlier contents rather than appending.
    std::vector<DeviceItem> items{DeviceItem{}};
    SearchCards(b.link, b.rep, items);
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(b.rep.logTexts(), QStringList{QStringLiteral("未找到任何控制卡!")});

    // A reply whose payload is shorter than the fixed fields reads the missing fields as 0.
    const QByteArray shortPayload = QByteArray::fromHex("A2001131") + QByteArray(4, 'x');
    // Decodes an identity payload directly, without a link; the payload holds fewer bytes than the
    // fixed fields need, so later fields come out as zero or empty.
    const DeviceItem item = deviceItemFromIdentity(reinterpret_cast<const uint8_t*>(shortPayload.constData()),
                                                   int(shortPayload.size()), S1);
    // The model text comes from the payload's first byte.
    EXPECT_EQ(item.sub[1], QStringLiteral("162"));
    EXPECT_EQ(item.sub[2], QStringLiteral("0"));
    EXPECT_EQ(item.sub[4], QStringLiteral("单色"));
    EXPECT_EQ(item.sub[7], QString());
}

TEST(Status, LinesAndFailures) {
    // A status payload in the card's layout; the expected lines below are what statusLines makes
    // of these bytes.
    const QByteArray p = QByteArray::fromHex("700C0B050A0307") + QByteArray::fromHex("10030119");
    const QStringList lines = statusLines(reinterpret_cast<const uint8_t*>(p.constData()), int(p.size()));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("控制卡时间: 2012-12-11 , 星期五  , 10:3:7"),
                                  QStringLiteral("控制卡最大节目数: 16"), QStringLiteral("控制卡内节目数: 3"),
                                  QStringLiteral("当前播放节目: 2"), QStringLiteral("速度: 25 fps"),
                                  QStringLiteral("控制卡CPU使用率: 0 %")}));
    // A short payload with an out-of-range weekday still yields a time line; the weekday number is
    // printed as it came rather than rejected.
    const QByteArray odd = QByteArray::fromHex("7001010900");
    EXPECT_EQ(statusLines(reinterpret_cast<const uint8_t*>(odd.constData()), int(odd.size()))[0],
              QStringLiteral("控制卡时间: 2012-1-1 , 星期9  , 0:0:0"));

    {
        // A full status read through the link, with one program held by the card.
        Bench b;
        b.card.programs[0] = QByteArray("x");
        QStringList out;
        // The device item's first sub-item is the port name the read opens.
        DeviceItem item{QStringLiteral("c"), {S1}};
        EXPECT_EQ(ReadStatus(b.link, b.rep, &item, out), LinkResult::Done);
        ASSERT_EQ(out.size(), 6);
        EXPECT_EQ(out[2], QStringLiteral("控制卡内节目数: 1"));
        // The read makes a single 300 ms pause before taking the reply.
        EXPECT_EQ(b.line.pauses, std::vector<int>{300});
        EXPECT_FALSE(b.line.isOpen());
    }
    { // stale bytes before the request are read away; a bad check is reported and retried
        // Bytes that arrive before the request are drained first, and one bad check is reported
        // and then retried.
        Bench b;
        // The stale bytes are queued at time zero so that they are already waiting when the port
        // opens.
        b.line.arriveAt(0, QByteArray::fromHex("55AA0000000155"));
        b.card.faults.bad_check = 1;
        QStringList out;
        EXPECT_EQ(ReadStatus(b.link, b.rep, S1, out), LinkResult::Done);
        EXPECT_EQ(redLines(b.rep), QStringList{QStringLiteral("读取状态数据校验出错,请重试!")});
        EXPECT_EQ(out.size(), 6);
    }
    {
        // Failure paths: no selected card, and a port that refuses to open.
        Bench b;
        QStringList out;
        // A null device item fails at once with a prompt to select a card.
        EXPECT_EQ(ReadStatus(b.link, b.rep, nullptr, out), LinkResult::Failed);
        EXPECT_EQ(b.rep.messages, QStringList{QStringLiteral("请先选择要获取状态的控制卡")});
        // Marks S1 as failing to open; the reporter is cleared so that only the new message is
        // compared.
        b.line.failing << S1;
        b.rep.clear();
        EXPECT_EQ(ReadStatus(b.link, b.rep, S1, out), LinkResult::PortFailed);
        EXPECT_EQ(b.rep.messages, QStringList{QStringLiteral("无法打开ttyS1")});
        // A port that fails to open means no frame is ever written.
        EXPECT_TRUE(b.line.writes.empty());
    }
}

// Setting the clock sends the fixed clock's time, which the card stores, and reports success; then
// lost acknowledgements give NotAcknowledged.
TEST(Clock, SetsTheCardsTime) {
    Bench b;
    // A fixed clock makes the sent time predictable and comparable with what the card stores.
    FixedClock clock(QDateTime(QDate(2012, 3, 18), QTime(9, 5, 7)));
    EXPECT_EQ(setCardTime(b.link, b.rep, S1, clock), LinkResult::Done);
    EXPECT_EQ(b.card.last_clock, clock.now());
    EXPECT_EQ(b.rep.messages, QStringList{QStringLiteral("时间校正成功!")});
    EXPECT_FALSE(b.line.isOpen());

    // -1 drops every acknowledgement, so the clock request is never confirmed.
    b.card.faults.lose_acks = -1;
    b.rep.clear();
    EXPECT_EQ(setCardTime(b.link, b.rep, S1, clock), LinkResult::NotAcknowledged);
    EXPECT_EQ(b.rep.messages, QStringList{QStringLiteral("通信错误,请检查串口连接!")});
}

namespace {

// Extends the bench with program packages written into a temporary directory, the transfer lines
// that point at them, and a view whose callbacks record progress pairs and percent texts.
struct TransferBench : Bench {
    QTemporaryDir dir;
    // One entry per program offered; its index is the slot number used for the package path and
    // the displayed name.
    std::vector<TransferLine> lines;
    QStringList percents;
    std::vector<std::pair<int, int>> progress;
    // Callbacks the transfer reports through. Slots left null here are set by individual tests
    // when they need line selection, sent notices or stop requests.
    TransferView view{nullptr,
                      [this](int v, int m) {
                          progress.push_back({v, m});
                      },
                      [this](int p) { percents << QStringLiteral("%1%").arg(p); }, nullptr, nullptr};
    // Writes bytes to the package path for the next index, creating its directory first, and
    // appends a line whose text is built from the name and the byte count.
    void addPackage(const QByteArray& bytes, bool checked = true) {
        // The index is taken before the push, so the first package is slot 0 and named program 1.
        const int i = int(lines.size());
        const QString path = packagePath(dir.path(), i);
        // packagePath may name a subdirectory, which must exist before the file is written.
        QDir().mkpath(QFileInfo(path).path());
        test::writeAll(path, bytes);
        lines.push_back({transferLineText(QStringLiteral("节目-%1").arg(i + 1), bytes.size()), path, checked});
    }
    // Sends all lines to S1. When clear is true the card is asked to clear every slot first,
    // instead of beginning each slot.
    TransferOutcome send(bool clear = false) { return sendPrograms(link, rep, S1, lines, clear, view); }
};

} // namespace

// A 1000-byte program goes out as a begin-slot request, two data blocks and an end-slot request,
// with matching progress, percents, log and pauses.
TEST(Transfer, BlocksProgressAndLog) {
    TransferBench t;
    // 1000 bytes split into one full 512-byte block and one of 488.
    const QByteArray package = test::makePackage(1000);
    t.addPackage(package);
    // The outcome carries the result and the counts of programs sent and not sent.
    const TransferOutcome r = t.send();
    EXPECT_EQ(r.result, LinkResult::Done);
    EXPECT_EQ(r.sent, 1);
    EXPECT_EQ(t.card.programs.at(0), package);
    // Percent after each block: 512 of 1000 is 51.2, shown as 51%, then 1000 of 1000 is 100%.
    EXPECT_EQ(t.percents, (QStringList{QStringLiteral("51%"), QStringLiteral("100%")}));
    // Progress starts at 0 of 2 and rises by one per acknowledged block.
    EXPECT_EQ(t.progress, (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}}));
    // begin slot, blocks 0 (512) and 1 (488), end slot
    ASSERT_EQ(t.line.writes.size(), 4u);
    EXPECT_EQ(t.line.writes[0].toHex(), "55aaa100000000010000");
    // A full block frame is 521 bytes: 512 of data plus the 9 bytes an empty block frame has on
    // its own.
    EXPECT_EQ(t.line.writes[1].size(), 521);
    EXPECT_EQ(t.line.writes[2].left(8).toHex(), "55aaa000000101e8");
    EXPECT_EQ(t.line.writes[3].toHex(), "55aaa100000000010303");
    EXPECT_EQ(t.lines[0].text, QStringLiteral("节目-1   ( 1000 字节 )"));
    EXPECT_EQ(t.rep.logTexts(), (QStringList{QStringLiteral("准备发送 节目-1   ( 1000 字节 )"),
                                             QStringLiteral("节目-1   ( 1000 字节 ) 发送成功!")}));
    // The port is closed once the transfer ends.
    EXPECT_FALSE(t.line.isOpen());
    // Timing: slot requests 100 ms, data blocks 500 ms, each followed by one 10 ms poll.
    EXPECT_EQ(t.line.pauses, (std::vector<int>{100, 10, 500, 10, 500, 10, 100, 10}));
}

// Checks the size limit of 131072 bytes and the trailing empty block that ends every package.
TEST(Transfer, SizesAtTheLimits) {
    // dataRequests counts data frames; lastPercent is empty where no percent is reported.
    struct Case {
        int size;
        int dataRequests;
        bool sent;
        QString lastPercent;
    } cases[] = {
        {131072, 257, true, QStringLiteral("100%")}, // 256 full blocks and an empty one
        {131073, 0, false, QString()},
        {512, 2, true, QStringLiteral("100%")},
        {0, 1, false, QStringLiteral("100%")}, // empty: one empty block; the card refuses it at the end
    };
    // Each size runs on a fresh bench.
    for (const Case& c : cases) {
        TransferBench t;
        // One package per case, so the size alone decides the outcome.
        t.addPackage(test::makePackage(c.size));
        const TransferOutcome r = t.send();
        // 131072 is 256 blocks of 512, plus the empty block, giving 257; 512 gives one full block
        // and the empty one; 131073 sends nothing.
        EXPECT_EQ(t.framesWithCommand(0xA0), c.dataRequests) << c.size;
        EXPECT_EQ(r.sent, c.sent ? 1 : 0) << c.size;
        if (!c.lastPercent.isEmpty()) {
            EXPECT_EQ(t.percents.last(), c.lastPercent) << c.size;
        }
        // The end-slot request is the last write, so the one before it is the empty data block, 9
        // bytes long.
        if (c.sent) { // the last data request before the end of the slot is the empty block
            // Index size()-2 is only valid here because a sent program always leaves at least a
            // data write and the end write.
            EXPECT_EQ(t.line.writes[t.line.writes.size() - 2].size(), 9) << c.size;
        }
        // An oversize program is refused with a message and a red log line before the port is ever
        // opened.
        if (c.size == 131073) {
            EXPECT_EQ(t.rep.messages,
                      QStringList{QStringLiteral("未发送任何节目,控制卡中的节目未被改动:\n"
                                                 "节目-1   ( 131073 字节 ) 超出节目最大空间(131072字节)\n"
                                                 "请修改后重新发送,或取消勾选这些节目。")});
            EXPECT_TRUE(t.rep.logged(LogColor::Red, QStringLiteral("因 节目-1   ( 131073 字节 ) 节目过大未能发送!")));
            EXPECT_EQ(r.result, LinkResult::Failed);
            EXPECT_EQ(r.skipped, 1);
            // Zero opens proves the refusal happens before any contact with the card.
            EXPECT_EQ(t.line.opens, 0);
        }
        // The largest allowed program ends at 256 of 256 blocks; the empty trailing block does not
        // add a progress step.
        if (c.size == 131072) {
            EXPECT_EQ(t.progress.back(), std::make_pair(256, 256));
        }
    }
}

// Clearing sends one clear-all request in place of begin-slot requests. Unchecked lines are
// selected but not sent, and their slot is left untouched.
TEST(Transfer, ClearingAndUnchecked) {
    { // clear-all once, no begin-slot; unchecked slots untouched
        TransferBench t;
        t.addPackage(test::makePackage(100));
        // The middle line is unchecked, so slot 1 must stay empty on the card.
        t.addPackage(test::makePackage(200), false);
        t.addPackage(test::makePackage(300));
        std::vector<int> selected;
        // Records every line index the transfer selects in the view, checked or not.
        t.view.selectLine = [&](int i) { selected.push_back(i); };
        // With clearing on, the first frame is the clear-all request, not a begin-slot.
        const TransferOutcome r = t.send(true);
        EXPECT_EQ(t.line.writes.front().toHex(), "55aaa1ff000000010000");
        EXPECT_EQ(t.card.counters.clears, 1);
        // One clear-all plus one end-slot for each of the two checked programs.
        EXPECT_EQ(t.framesWithCommand(0xA1), 3); // clear-all and two end-slots
        EXPECT_EQ(selected, (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(r.sent, 2);
        EXPECT_EQ(r.skipped, 0);
        EXPECT_EQ(t.card.programs.size(), 2u);
        // Slot 1 belongs to the unchecked line and was never written.
        EXPECT_FALSE(t.card.programs.count(1));
    }
    { // nothing checked: only the port is opened and closed
        // With no checked lines the port is still opened once and closed, but nothing is written.
        TransferBench t;
        t.addPackage(test::makePackage(100), false);
        // Nothing to send yields zero sent.
        EXPECT_EQ(t.send().sent, 0);
        EXPECT_TRUE(t.line.writes.empty());
        EXPECT_EQ(t.line.opens, 1);
        EXPECT_FALSE(t.line.isOpen());
    }
}

// Lost or missing acknowledgements at several points of a transfer, and how they change the counts
// and the log.
TEST(Transfer, LostAcknowledgementsAndFailures) {
    { // lost acknowledgements: the block is sent again and the card keeps one copy
        TransferBench t;
        // Every third acknowledgement is dropped; the transfer resends the block, and the card
        // must still end with exactly the package.
        t.card.faults.lose_every = 3;
        const QByteArray package = test::makePackage(3000);
        t.addPackage(package);
        EXPECT_EQ(t.send().sent, 1);
        EXPECT_EQ(t.card.programs.at(0), package);
        // Confirms that the fault actually fired during the run.
        EXPECT_GT(t.card.counters.dropped, 0);
    }
    { // the third of three fails: two programs stay in the card, the log shows two successes
        // The card ignores every frame for slot 2, so the third program's begin request goes
        // unanswered.
        TransferBench t;
        for (int i = 0; i < 3; ++i)
            t.addPackage(test::makePackage(600));
        // Replaces the line's answer function; frames for other slots still reach the card.
        t.line.answer = [&](const QByteArray& frame) {
            if (uint8_t(frame[3]) == 2)
                return QByteArray();
            return t.card.receive(frame);
        };
        // The first two programs finish before the third fails, so two are sent and one is not.
        const TransferOutcome r = t.send();
        EXPECT_EQ(r.result, LinkResult::NotAcknowledged);
        EXPECT_EQ(r.sent, 2);
        EXPECT_EQ(r.skipped, 1);
        // The red line names the program whose begin request had no answer.
        EXPECT_TRUE(t.rep.logged(LogColor::Red, QStringLiteral("节目-3   ( 600 字节 ) 开始发送的请求未被应答,未发送")));
        EXPECT_EQ(t.card.programs.size(), 2u);
        EXPECT_EQ(t.rep.logTexts().filter(QStringLiteral("发送成功!")).size(), 2);
        EXPECT_EQ(t.rep.messages, QStringList{QStringLiteral("通信错误,请检查串口连接!")});
        EXPECT_FALSE(t.line.isOpen());
    }
    { // the card goes silent in the middle of the second of three programs: the log says where,
      // and the one that stopped and the one never begun count as not sent
        TransferBench t;
        // Three 1600-byte programs; the card stops answering data for slot 1 after two such
        // frames.
        for (int i = 0; i < 3; ++i)
            t.addPackage(test::makePackage(1600));
        std::vector<int> sentLines;
        // Records the line index each time a program is reported as fully sent.
        t.view.sent = [&](int line) { sentLines.push_back(line); };
        // Counts data frames addressed to slot 1; resent frames count too, so once past 2 every
        // later try is also left unanswered.
        int dataToSlot1 = 0;
        t.line.answer = [&](const QByteArray& frame) {
            // Byte 2 is compared with the data command and byte 3 with the slot, the same layout
            // the card emulator receives.
            if (uint8_t(frame[2]) == wire::CmdData && uint8_t(frame[3]) == 1 && ++dataToSlot1 > 2)
                return QByteArray();
            return t.card.receive(frame);
        };
        const TransferOutcome r = t.send();
        EXPECT_EQ(r.result, LinkResult::NotAcknowledged);
        // Only the first program is reported as sent; the interrupted one never reaches the sent
        // callback.
        EXPECT_EQ(sentLines, std::vector<int>{0});
        EXPECT_EQ(r.sent, 1);
        EXPECT_EQ(r.skipped, 2);
        // stoppedLine is the index of the interrupted line, here the second one.
        EXPECT_EQ(r.stoppedLine, 1);
        // stoppedBlock is zero-based: the third data frame to slot 1 carries block 2, which the
        // text shows as block 3 of 4.
        EXPECT_EQ(r.stoppedBlock, 2);
        EXPECT_EQ(r.blocks, 4); // 3 x 512 + 64
        // Shows the stopped block and the total, both counted from one.
        const QString where = QStringLiteral("节目-2   ( 1600 字节 ) 在第 3 块 (共 4 块) 中断,未完成");
        // The same text comes from interruptionText and from the transfer's own red log line.
        EXPECT_EQ(interruptionText(r, t.lines), where);
        EXPECT_TRUE(t.rep.logged(LogColor::Red, where)) << t.rep.logTexts().join(u'\n').toStdString();
    }
    { // a transfer that did not fail has nothing to say
        // A default outcome has no interruption, so the text is empty.
        TransferOutcome done;
        EXPECT_TRUE(interruptionText(done, {}).isEmpty());
    }
    { // the clearing of every slot is not answered: nothing sent, all checked ones counted
        // Nothing answers at all; the clear-all request fails first and both checked programs
        // count as not sent.
        TransferBench t;
        t.addPackage(test::makePackage(100));
        t.addPackage(test::makePackage(100), false);
        t.addPackage(test::makePackage(100));
        // Every frame, the clear-all included, gets an empty answer.
        t.line.answer = [](const QByteArray&) { return QByteArray(); };
        const TransferOutcome r = t.send(true);
        EXPECT_EQ(r.sent, 0);
        // Two checked lines are skipped; the unchecked one is not counted.
        EXPECT_EQ(r.skipped, 2);
        EXPECT_TRUE(t.rep.logged(LogColor::Red, QStringLiteral("清空控制卡节目的请求未被应答,未发送任何节目")));
    }
    { // port that does not open: nothing sent, and what was offered counts as not sent
        // A port that refuses to open: the checked lines count as skipped, and no frame is
        // written.
        TransferBench t;
        t.addPackage(test::makePackage(100));
        t.addPackage(test::makePackage(100), false);
        t.addPackage(test::makePackage(100));
        // S1 is listed as failing, so the port never opens.
        t.line.failing << S1;
        const TransferOutcome r = t.send();
        EXPECT_EQ(r.result, LinkResult::PortFailed);
        EXPECT_EQ(r.sent, 0);
        // Only the two checked lines count as skipped.
        EXPECT_EQ(r.skipped, 2);
        EXPECT_EQ(t.rep.messages, QStringList{QStringLiteral("无法打开ttyS1")});
        EXPECT_TRUE(t.line.writes.empty());
    }
}

// A program the card cannot take (too large, or its package gone) is refused before the port opens:
// with clearing on, the card would otherwise be wiped and left with the other programs only.
TEST(Transfer, RefusalsComeBeforeTheCardIsTouched) {
    // Programs the card already holds in slots 0 and 2; every refusal case must leave them
    // unchanged.
    const QByteArray old0 = test::makePackage(700), old2 = test::makePackage(900);
    // Fits and Huge are packages within and over the limit, Gone has its file removed after
    // writing, and NoPath has an empty path.
    enum Line { Fits, Huge, Gone, NoPath };
    // Each case lists line kinds with their checked state and the texts the refusal message must
    // name.
    struct Case {
        const char* what;
        std::vector<std::pair<Line, bool>> lines; // kind, checked
        bool clear;
        // Expected fragments, matched in order within the single message.
        QStringList named; // what the message names, in order; none: the transfer goes ahead
    } cases[] = {
        {"huge first, clearing", {{Huge, true}, {Fits, true}}, true, {QStringLiteral("节目-1   ( 416051 字节 ) 超出")}},
        {"huge first, no clearing",
         {{Huge, true}, {Fits, true}},
         false,
         {QStringLiteral("节目-1   ( 416051 字节 ) 超出")}},
        {"huge last", {{Fits, true}, {Huge, true}}, true, {QStringLiteral("节目-2   ( 416051 字节 ) 超出")}},
        {"package gone and no package",
         {{Fits, true}, {Gone, true}, {NoPath, true}},
         true,
         {QStringLiteral("节目-2   ( 300 字节 ) 的节目文件不存在或无法读取: "),
          QStringLiteral("节目-3   ( 0 字节 ) 的节目文件")}},
        {"huge but not checked", {{Huge, false}, {Fits, true}}, true, {}},
    };
    // A fresh bench per case, preloaded with the old slot contents.
    for (const Case& c : cases) {
        TransferBench t;
        t.card.programs = {{0, old0}, {2, old2}};
        // Number of checked lines; every checked line must count as skipped on refusal.
        int checked = 0;
        for (const auto& [kind, on] : c.lines) {
            // Package sizes per kind: 416051 is over the limit, 100 fits, 300 is the file later
            // removed, 0 is written for the empty-path line.
            t.addPackage(test::makePackage(kind == Huge ? 416051 : kind == Fits ? 100 : kind == Gone ? 300 : 0), on);
            // The file disappears after its line was made, so the line text still shows 300 bytes.
            if (kind == Gone)
                QFile::remove(t.lines.back().path);
            // Clearing the path after writing keeps the line checked but points it at nothing.
            if (kind == NoPath)
                t.lines.back().path.clear(); // a program that could not be compiled, checked by hand
            checked += on;
        }
        // With clearing on, a transfer that went ahead would wipe the held programs first.
        const TransferOutcome r = t.send(c.clear);
        // A case that names nothing goes ahead: an unchecked oversize line is ignored, and the one
        // fitting program is sent after a single clear.
        if (c.named.isEmpty()) {
            EXPECT_EQ(r.result, LinkResult::Done) << c.what;
            EXPECT_EQ(r.sent, 1) << c.what;
            EXPECT_EQ(t.card.counters.clears, 1) << c.what;
            continue;
        }
        EXPECT_EQ(r.result, LinkResult::Failed) << c.what;
        EXPECT_EQ(r.sent, 0) << c.what;
        // The refusal counts every checked line, fitting ones included, as not sent.
        EXPECT_EQ(r.skipped, checked) << c.what;
        // Nothing reached the line: the card holds what it held.
        EXPECT_EQ(t.line.opens, 0) << c.what;
        EXPECT_TRUE(t.line.writes.empty()) << c.what;
        // Slots 0 and 2 still hold their old packages, so nothing reached the card.
        EXPECT_EQ(t.card.programs, (std::map<int, QByteArray>{{0, old0}, {2, old2}})) << c.what;
        ASSERT_EQ(t.rep.messages.size(), 1) << c.what;
        const QString& message = t.rep.messages[0];
        EXPECT_TRUE(message.startsWith(QStringLiteral("未发送任何节目,控制卡中的节目未被改动:"))) << c.what;
        // Search position; each named fragment must appear after the previous one, which fixes
        // their order in the message.
        qsizetype at = 0;
        // Fragments are matched with indexOf from the last match.
        for (const QString& n : c.named) {
            // A negative result means the fragment is missing or appears out of order.
            at = message.indexOf(n, at);
            EXPECT_GE(at, 0) << c.what << ": " << n.toStdString() << "\n" << message.toStdString();
        }
        // No program gets as far as the prepare-to-send log line.
        EXPECT_TRUE(t.rep.logTexts().filter(QStringLiteral("准备发送")).isEmpty()) << c.what;
    }
    { // the message names the missing package's path, and the log says it as the transfer always did
        // A removed package alone: the message shows its path in native separators and the log
        // keeps its older open-failure line.
        TransferBench t;
        t.addPackage(test::makePackage(100));
        QFile::remove(t.lines[0].path);
        t.send();
        ASSERT_EQ(t.rep.messages.size(), 1);
        // Separators are converted the way the message shows paths to the user.
        EXPECT_TRUE(t.rep.messages[0].contains(QDir::toNativeSeparators(t.lines[0].path)));
        // The log names the line by its zero-based index.
        EXPECT_TRUE(t.rep.logged(LogColor::Red, QStringLiteral("节目 0 打开失败")));
    }
}

// 停止 ends the transfer after the block under way; the program it stopped in and the ones after it
// count as not sent.
TEST(Transfer, StopEndsAfterTheCurrentBlock) {
    // Each case says when the stop is asked and what counts, block numbers and texts must follow.
    struct Case {
        const char* what;
        bool clear;
        int stopAtSlot;  // the stop is asked once this slot's block is acknowledged (-1: asked from the start)
        int stopAtBlock; // -2: once the slot is ended
        int sent, blocksSentOfStopped, stoppedLine;
        QString logged;
    } cases[] = {
        {"mid program", false, 1, 1, 1, 2, 1,
         QStringLiteral("已停止: 节目-2   ( 1600 字节 ) 已发送 2 块 (共 4 块),未完成")},
        {"between programs", true, 0, -2, 1, -1, 1, QStringLiteral("已停止: 节目-2   ( 1600 字节 ) 未发送")},
        {"before the clearing", true, -1, 0, 0, -1, -1, QStringLiteral("已停止,未发送任何节目")},
    };
    // Three 1600-byte programs per case, four blocks each.
    for (const Case& c : cases) {
        TransferBench t;
        for (int i = 0; i < 3; ++i)
            t.addPackage(test::makePackage(1600));
        // A negative stopAtSlot asks for the stop before anything is sent.
        bool stopAsked = c.stopAtSlot < 0;
        // The transfer polls this to learn of a stop.
        t.view.stopRequested = [&] { return stopAsked; };
        // For stopAtBlock -2 the stop is asked once stopAtSlot is reported as fully sent, that is,
        // between programs.
        t.view.sent = [&](int line) { stopAsked = stopAsked || (c.stopAtBlock == -2 && line == c.stopAtSlot); };
        // Write count at the moment the stop is asked; stays 0 when the stop is asked some other
        // way.
        size_t writesAtStop = 0;
        // Passes every frame to the card first, so the block under way is acknowledged before the
        // stop is seen.
        t.line.answer = [&](const QByteArray& frame) {
            const QByteArray a = t.card.receive(frame);
            // Matches the data frame for the given slot whose block number, taken big-endian from
            // bytes 4 and 5, is stopAtBlock.
            if (uint8_t(frame[2]) == wire::CmdData && int(uint8_t(frame[3])) == c.stopAtSlot &&
                (uint8_t(frame[4]) << 8 | uint8_t(frame[5])) == c.stopAtBlock) {
                stopAsked = true;
                writesAtStop = t.line.writes.size();
            }
            return a;
        };
        // Case one stops after block 1 of slot 1 is acknowledged, so two blocks of the second
        // program reached the card.
        const TransferOutcome r = t.send(c.clear);
        EXPECT_TRUE(r.stopped) << c.what;
        EXPECT_EQ(r.result, LinkResult::Failed) << c.what;
        EXPECT_EQ(r.sent, c.sent) << c.what;
        // Every program not fully sent, the stopped one included, counts as not sent.
        EXPECT_EQ(r.skipped, 3 - c.sent) << c.what;
        EXPECT_EQ(r.stoppedLine, c.stoppedLine) << c.what;
        // Blocks already sent of the stopped program; -1 when it had not begun.
        EXPECT_EQ(r.stoppedBlock, c.blocksSentOfStopped) << c.what;
        EXPECT_EQ(int(t.card.programs.size()), c.sent) << c.what;
        EXPECT_TRUE(t.rep.logged(LogColor::Red, c.logged)) << c.what << "\n"
                                                           << t.rep.logTexts().join(u'\n').toStdString();
        // stopText gives the same line as the red log entry.
        EXPECT_EQ(stopText(r, t.lines), c.logged) << c.what;
        // Summary of sent and unsent counts, e.g. 1 sent and 2 not sent.
        EXPECT_EQ(transferCountText(r), QStringLiteral("%1 个节目已发送, %2 个未发送").arg(c.sent).arg(3 - c.sent));
        // After the stop no further frame is written, not even an end-slot request.
        if (writesAtStop > 0) { // nothing written after the block that was under way
            EXPECT_EQ(t.line.writes.size(), writesAtStop) << c.what;
        }
        // A stop asked from the start, before the clearing, means no frame at all.
        if (c.stopAtSlot < 0) {
            EXPECT_TRUE(t.line.writes.empty()) << c.what;
        }
        EXPECT_TRUE(t.rep.messages.isEmpty()) << c.what;
        // A stopped transfer raises no message box and closes the port.
        EXPECT_FALSE(t.line.isOpen()) << c.what;
    }
}

// Data acknowledgements arrive 700 ms late, after the first try has given up. The test checks that
// a late answer only acknowledges its block's resend and never passes for the end-slot
// acknowledgement.
TEST(Transfer, LateAnswersOfResentRequestsDoNotEndTheSlot) {
    // Every block is answered 700 ms late, after its first try gave up: the block is sent again and
    // the first answer acknowledges the second try; the second answer is still on the way.
    for (const bool endLost : {true, false}) {
        // A 100-byte program: one data block and the empty one.
        TransferBench t;
        const QByteArray package = test::makePackage(100);
        t.addPackage(package);
        // Replaces the answer function so that data answers can be delayed and the end-slot
        // request dropped.
        t.line.answer = [&](const QByteArray& frame) {
            const uint8_t cmd = uint8_t(frame[2]);
            // Byte 8 of a slot frame is compared with the end marker to single out the end-slot
            // request.
            if (endLost && cmd == wire::CmdSlot && uint8_t(frame[8]) == wire::SlotEnd)
                return QByteArray(); // the card never sees the end of the slot
            // The card still handles the frame at once; only its answer is delayed.
            const QByteArray a = t.card.receive(frame);
            // Data answers are queued 700 ms ahead instead of returned at once.
            if (cmd == wire::CmdData) {
                t.line.arriveAt(t.line.now + 700, a);
                return QByteArray();
            }
            return a;
        };
        // Two data writes in total: a block is sent again once, and the late answer to its first
        // try acknowledges that resend.
        const TransferOutcome r = t.send();
        // Counts data frames in both variants.
        EXPECT_EQ(t.framesWithCommand(wire::CmdData), 2) << endLost;
        // With the end dropped, a stray late data answer must not complete the slot.
        if (endLost) {
            // The late answer must not pass for the end's acknowledgement.
            EXPECT_EQ(r.result, LinkResult::NotAcknowledged);
            EXPECT_EQ(r.sent, 0);
            EXPECT_EQ(r.skipped, 1);
            EXPECT_TRUE(t.card.programs.empty());
            EXPECT_TRUE(t.rep.logged(LogColor::Red,
                                     QStringLiteral("节目-1   ( 100 字节 ) 的数据已发完,结束请求未被应答,未完成")));
        } else {
            // With the end answered, the program is stored and each slot request went out only
            // once.
            EXPECT_EQ(r.result, LinkResult::Done);
            EXPECT_EQ(r.sent, 1);
            EXPECT_EQ(t.card.programs.at(0), package);
            // One begin and one end: the late data answer did not trigger an extra slot exchange.
            EXPECT_EQ(t.framesWithCommand(wire::CmdSlot), 2); // begin and end, once each
        }
    }
}

// While a transfer runs, every other operation started from the event loop is refused as busy and
// writes nothing.
TEST(Transfer, NoSecondExchangeWhileOneRuns) {
    TransferBench t;
    t.addPackage(test::makePackage(2000));
    // Default brightness settings, only needed as an argument.
    play_list_struct pl;
    std::vector<LinkResult> inner;
    size_t writesBefore = 0;
    // Called while the transfer waits for answers; here it stands for the operator pressing other
    // buttons.
    t.line.onEvents = [&] {
        // Runs the nested calls only once, on the first event pass.
        if (!inner.empty())
            return;
        // Write count before the nested calls, to prove they wrote nothing.
        writesBefore = t.line.writes.size();
        // The operator presses other buttons while blocks go out.
        inner.push_back(sendBrightness(t.link, t.rep, S1, pl));
        // A second transfer with clearing, which would wipe the card if it were not refused.
        inner.push_back(sendPrograms(t.link, t.rep, S1, t.lines, true).result);
        // Output for the nested search; stays untouched.
        std::vector<DeviceItem> items;
        // A search would open and close ports, which must not happen mid-transfer.
        inner.push_back(SearchCards(t.link, t.rep, items));
        // The outer transfer's port stays open through the refused calls.
        EXPECT_EQ(t.line.writes.size(), writesBefore);
        EXPECT_TRUE(t.line.isOpen());
    };
    // The outer transfer still completes and stores the program.
    EXPECT_EQ(t.send().sent, 1);
    // All three nested calls return Busy.
    EXPECT_EQ(inner, (std::vector<LinkResult>(3, LinkResult::Busy)));
    EXPECT_EQ(t.rep.messages, QStringList(3, QStringLiteral("正在通信中,请稍候...")));
    EXPECT_EQ(t.card.programs.at(0), test::makePackage(2000));
    // The link is released once the transfer returns.
    EXPECT_FALSE(t.link.inUse());
}

// Sending screen parameters writes one 137-byte frame, then an apply request only after the first
// is acknowledged.
TEST(Parameters, SendAndApply) {
    Bench b;
    // Name, width, height and three further setting fields.
    const CardParameters p{QStringLiteral("新屏"), 192, 64, 1, 0, 1};
    // Success is reported as a message, and the card takes the new name and size.
    EXPECT_EQ(sendScreenParameters(b.link, b.rep, S1, p), LinkResult::Done);
    EXPECT_EQ(b.rep.messages, QStringList{QStringLiteral("发送参数成功!")});
    EXPECT_EQ(b.card.identity.name, QStringLiteral("新屏"));
    EXPECT_EQ(b.card.identity.width, 192);
    EXPECT_EQ(b.card.identity.height, 64);
    // The apply request was received exactly once.
    EXPECT_EQ(b.card.counters.applies, 1);
    // The parameter frame and the apply frame, nothing more.
    ASSERT_EQ(b.line.writes.size(), 2u);
    EXPECT_EQ(b.line.writes[0].size(), 137);
    // The apply request frame as sent.
    EXPECT_EQ(b.line.writes[1].toHex(), "55aaa200000000010101");
    EXPECT_FALSE(b.line.isOpen());

    // Not acknowledged: no apply request follows.
    Bench silent;
    // Every acknowledgement is lost, so the parameter frame is never confirmed.
    silent.card.faults.lose_acks = -1;
    EXPECT_EQ(sendScreenParameters(silent.link, silent.rep, S1, p), LinkResult::NotAcknowledged);
    // Five writes, none of them an apply request; the port is still closed afterwards.
    EXPECT_EQ(silent.line.writes.size(), 5u);
    EXPECT_FALSE(silent.line.isOpen());
}

// Scan files are listed only when valid, under a .zx name, and as files. Sending reads the first
// 1536 bytes and refuses a file that no longer passes the checks or lies outside the given folder.
TEST(Scan, ListingValidationAndSending) {
    QTemporaryDir dir;
    // A known-good scan file from the shared test data.
    const QByteArray good = test::readAll(test::dataDir() + QStringLiteral("/zx/通用P10单红.zx"));
    ASSERT_TRUE(validScanBytes(good));
    // Flipping one bit of byte 9 makes the check fail.
    QByteArray wrongCheck = good;
    wrongCheck[9] = char(wrongCheck[9] ^ 1);
    // Extra bytes after the valid part are accepted and not sent.
    QByteArray longer = good + QByteArray("tail beyond 1536 is ignored");
    test::writeAll(dir.filePath(QStringLiteral("b.zx")), good);
    test::writeAll(dir.filePath(QStringLiteral("a.zx")), longer);
    // One byte short of the 1536 needed, so it is not valid.
    test::writeAll(dir.filePath(QStringLiteral("short.zx")), good.left(1535));
    test::writeAll(dir.filePath(QStringLiteral("check.zx")), wrongCheck);
    test::writeAll(dir.filePath(QStringLiteral("other.bin")), good);
    // A directory with a .zx name must not be listed.
    QDir().mkpath(dir.filePath(QStringLiteral("folder.zx")));
    // Only a.zx and b.zx qualify, sorted by name; the description comes from the file content.
    const auto files = listScanFiles(dir.path());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].fileName, QStringLiteral("a.zx"));
    EXPECT_EQ(files[1].fileName, QStringLiteral("b.zx"));
    EXPECT_EQ(files[1].description, QStringLiteral("通用P10单红"));
    // All five shared scan files are valid.
    EXPECT_EQ(listScanFiles(test::dataDir() + QStringLiteral("/zx")).size(), 5u);

    Bench b;
    // Sending a.zx delivers only the valid part, so the card holds exactly the good bytes.
    EXPECT_EQ(sendScanFile(b.link, b.rep, S1, dir.path(), QStringLiteral("a.zx")), LinkResult::Done);
    EXPECT_EQ(b.card.scan_file, good);
    EXPECT_EQ(b.card.identity.scan, QStringLiteral("通用P10单红"));
    EXPECT_EQ(b.rep.messages, QStringList{QStringLiteral("发送参数成功!")});
    ASSERT_EQ(b.line.writes.size(), 4u);
    // The first three writes are data frames whose headers differ only in a sequence value (100,
    // 101, 102); the fourth is the apply request.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(b.line.writes[k].left(8).toHex(), QByteArray("55aa90090") + QByteArray::number(100 + k) + "0200");

    // A file that changed since the list was made, a missing one, or a path outside zx/ is not sent.
    for (const QString& name : {QStringLiteral("short.zx"), QStringLiteral("gone.zx"), QStringLiteral("../b.zx")}) {
        // A short file, a missing file and a path leaving the folder are each refused before the
        // port opens.
        Bench r;
        // The message names the path as given, joined with a forward slash.
        EXPECT_EQ(sendScanFile(r.link, r.rep, S1, dir.path(), name), LinkResult::Failed) << name.toStdString();
        EXPECT_EQ(r.rep.messages,
                  QStringList{QStringLiteral("无法打开扫描参数配置文件 %1 !").arg(dir.path() + u'/' + name)});
        EXPECT_TRUE(r.line.writes.empty());
        EXPECT_EQ(r.line.opens, 0);
    }
    // The apply request unanswered: the port is closed all the same.
    Bench late;
    // Only the apply request, command byte 0xA2, goes unanswered.
    late.line.answer = [&](const QByteArray& f) { return uint8_t(f[2]) == 0xA2 ? QByteArray() : late.card.receive(f); };
    // The data frames are acknowledged but the apply is not, giving NotAcknowledged.
    EXPECT_EQ(sendScanFile(late.link, late.rep, S1, dir.path(), QStringLiteral("b.zx")), LinkResult::NotAcknowledged);
    EXPECT_FALSE(late.line.isOpen());
}

// Brightness goes out as one 17-byte frame: the mode byte followed by the sixteen values in order,
// e.g. 30 becomes 1e.
TEST(Brightness, SendsTheSeventeenBytes) {
    Bench b;
    // Brightness mode and values are read from the play list settings.
    play_list_struct pl;
    // The mode goes out as the first byte.
    pl.screen_b_mode = 1;
    // Sixteen values follow the mode byte.
    pl.screen_b = {1, 7, 30, 12, 0, 0, 0, 0, 1, 20, 0, 4, 0, 0, 0, 0};
    EXPECT_EQ(sendBrightness(b.link, b.rep, S1, pl), LinkResult::Done);
    // The card stores exactly the mode and the sixteen values.
    EXPECT_EQ(b.card.brightness.toHex(), "0101071e0c000000000114000400000000");
    EXPECT_EQ(b.rep.messages, QStringList{QStringLiteral("亮度设置成功!")});
    EXPECT_EQ(b.line.writes.size(), 1u);
}

namespace {

// A controller definition file with the models the limits need.
QString writeDefinitions(const QTemporaryDir& dir) {
    // A minimal definitions file in the temporary directory. The [TYPE] section lists two models,
    // and each model section holds numbered capacity rows plus the w and p keys that the limits
    // test reads.
    const QString path = dir.filePath(QStringLiteral("led.ctl"));
    // ONE has two rows (1024 and 512); THREE has sixteen rows falling from 256 to 64.
    test::writeAll(path, "[TYPE]\nc=2\n0=ONE\n1=THREE\n"
                         "[ONE]\nc=1\n1=1024\n2=512\nw=9\np=4\n"
                         "[THREE]\nc=3\n1=256\n2=256\n3=128\n4=128\n5=128\n6=128\n7=128\n8=128\n9=128\n10=128\n"
                         "11=128\n12=128\n13=128\n14=128\n15=128\n16=64\nw=1\n");
    // The caller builds the definitions from this path.
    return path;
}

} // namespace

// Changing the model rebuilds the capacity tables and colour list, then clamps height and width to
// what the new model allows.
TEST(ModelChange, CapacityTablesAndLimits) {
    QTemporaryDir dir;
    // Definitions from the minimal file written above.
    const ControllerDefinitions defs(writeDefinitions(dir));
    play_list_struct pl;
    screen_struct screen;
    // Three-colour mode selected before the change; ONE supports only one mode.
    pl.screen_color = 2;
    SizeLimits limits;
    // Requested height 64 and width 2000, both above what ONE allows.
    limits.height = 64;
    limits.width = 2000;
    // The info lines list the model, the colour and capacity rows, the w-derived communication
    // text and the window count from p.
    const ModelChange one = applyModelChange(pl, &screen, defs, QStringLiteral("ONE"), limits);
    EXPECT_EQ(one.info,
              (QStringList{QStringLiteral("ONE"), QStringLiteral("1.带载面积"), QStringLiteral("  单色"),
                           QStringLiteral("  1024*16"), QStringLiteral("  512*32"), QStringLiteral("2.通信方式"),
                           QStringLiteral("  RS232/USB/"), QStringLiteral("3.支持窗口数 4")}));
    EXPECT_EQ(one.colorNames, QStringList{QStringLiteral("单色")});
    // ONE supports one colour mode.
    EXPECT_EQ(pl.color_modes, 1);
    // The unsupported colour falls back to index 0.
    EXPECT_EQ(pl.screen_color, 0); // not supported: back to the first entry
    // The window count of 4 comes from p=4.
    EXPECT_EQ(screen.screen_w_max, 4);
    // Maximum height for ONE is 32, the height of its second row, and the requested 64 is clamped
    // to it.
    EXPECT_EQ(limits.maxHeight, 32);
    EXPECT_EQ(limits.height, 32);
    // The width limit at height 32 is 512, and 2000 is clamped to it.
    EXPECT_EQ(limits.maxWidth, 512);
    EXPECT_EQ(limits.width, 512);
    // A height between two table heights takes the width limit of the next larger one.
    limits.height = 8;
    // Recomputes the width limit for the new height.
    heightChange(pl, limits);
    EXPECT_EQ(limits.maxWidth, 1024);

    // THREE offers three colour modes.
    const ModelChange three = applyModelChange(pl, &screen, defs, QStringLiteral("THREE"), limits);
    EXPECT_EQ(three.colorNames,
              (QStringList{QStringLiteral("单色"), QStringLiteral("双色"), QStringLiteral("三基色")}));
    // Selecting three-colour mode fills that mode's row heights as multiples of 5, from 0 to 80.
    colorChange(pl, 2, limits);
    // Row heights 0, 5, 10 and so on up to 80, one entry per row.
    for (int i = 0; i <= 16; ++i)
        EXPECT_EQ(pl.capacity_height[2][i], i * 5);
    // Maximum height is the last row height, 80.
    EXPECT_EQ(limits.maxHeight, 80);
    limits.height = 80;
    heightChange(pl, limits);
    // At height 80 the last row's width of 64 applies.
    EXPECT_EQ(limits.maxWidth, 64);

    // A model missing from led.ctl: no colour modes, the tables keep their contents.
    const ModelChange missing = applyModelChange(pl, &screen, defs, QStringLiteral("NONE"), limits);
    // No colour modes are offered for it.
    EXPECT_TRUE(missing.colorNames.isEmpty());
    EXPECT_EQ(missing.info.mid(2),
              (QStringList{QStringLiteral("2.通信方式"), QStringLiteral("  "), QStringLiteral("3.支持窗口数 3")}));
    // The three-colour tables still hold their last values, so height 80 and width 64 remain in
    // force.
    EXPECT_EQ(pl.capacity_height[2][16], 80);
    EXPECT_EQ(limits.maxWidth, 64);
}
