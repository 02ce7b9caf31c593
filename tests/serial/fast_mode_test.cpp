// Fast mode against the fixed pauses, in virtual time: every outcome the same, only the time differs.
#include "model/reporter.h"
#include "serial/device_list.h"
#include "serial/frames.h"
#include "serial/program_transfer.h"
#include "serial/serial_link.h"
#include "test_support.h"
#include "virtual_line.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ledsmith;
using test::VirtualLine;

namespace {

QByteArray hex(const char* h) {
    return QByteArray::fromHex(h);
}

struct Line {
    VirtualLine line;
    RecordingReporter rep;
    SerialLink link{line, line, rep};
    explicit Line(bool fast) {
        link.setFast(fast);
        line.open(QStringLiteral("ttyS1"));
    }
};

// What an exchange leaves behind, to compare the two modes.
struct Outcome {
    int result = -1;
    std::vector<QByteArray> writes;
    uint8_t ack_state = 0;
    QStringList messages;
    int events = 0;
    qint64 time = 0;
    bool operator==(const Outcome& o) const {
        return result == o.result && writes == o.writes && ack_state == o.ack_state && messages == o.messages &&
               events == o.events;
    }
};

enum class Exchange { Confirmed, Slot, DataBlock };

int pauseOf(Exchange e) {
    return e == Exchange::Slot ? SerialLink::SlotPauseMs : SerialLink::ConfirmPauseMs;
}

// The card sends answer `delay` ms after each write, and `later` half a pause after it.
Outcome run(bool fast, Exchange e, const QByteArray& answer, int delay, const QByteArray& later = {}) {
    Line l(fast);
    l.line.delay = delay;
    if (!answer.isEmpty() || !later.isEmpty())
        l.line.answer = [&l, answer, later, e, delay](const QByteArray&) {
            // In order of arrival: the line delivers its queue front first.
            l.line.arriveAt(l.line.now + delay, answer);
            if (!later.isEmpty())
                l.line.arriveAt(l.line.now + pauseOf(e) / 2, later);
            return QByteArray();
        };
    const QByteArray frame = requestFrame(0xA0, 0, 7, hex("010203"));
    const auto* fp = reinterpret_cast<const uint8_t*>(frame.constData());
    Outcome o;
    switch (e) {
    case Exchange::Confirmed:
        o.result = l.link.SendConfirmed(fp, int(frame.size()));
        break;
    case Exchange::Slot:
        o.result = l.link.sendAcknowledged(fp, int(frame.size()), SerialLink::Retry::Slot);
        break;
    case Exchange::DataBlock:
        o.result = l.link.sendAcknowledged(fp, int(frame.size()), SerialLink::Retry::DataBlock);
        break;
    }
    o.writes = l.line.writes;
    o.ack_state = l.link.ack_state;
    o.messages = l.rep.messages;
    o.events = l.line.events;
    o.time = l.line.now;
    return o;
}

} // namespace

TEST(FastMode, SameAcknowledgementOutcomesInLessTime) {
    struct Case {
        const char* what;
        QByteArray answer;
        int delay;  // ms after the write; -15 stands for "just past the pause: the second pass of WaitAck"
        bool quick; // fast mode moves on within one slice of the answer
        QByteArray later = {};
    } cases[] = {
        {"1 at once, 3 half a pause later", hex("01"), 0, true, hex("03")},
        {"0x55 at once, 3 half a pause later", hex("55"), 0, false, hex("03")},
        {"3 at once", hex("03"), 0, true},
        {"2 at once (50 ms more in both modes)", hex("02"), 0, true},
        {"1 then 3", hex("0103"), 0, true},
        {"3 then noise", hex("0355"), 0, true},
        {"3 after 60 ms", hex("03"), 60, true},
        {"noise first hides the 3", hex("5503"), 0, false},
        {"only 1: counted as acknowledged after the last try", hex("01"), 0, false},
        {"a byte above 3", hex("04"), 0, false},
        {"silence", QByteArray(), 0, false},
        {"3 only in the second pass: 0 now, the code on the next try", hex("03"), -15, false},
    };
    for (const Exchange e : {Exchange::Confirmed, Exchange::Slot, Exchange::DataBlock}) {
        for (const Case& c : cases) {
            const int delay = c.delay < 0 ? pauseOf(e) - c.delay : c.delay;
            const std::string what = std::string(c.what) + " / exchange " + std::to_string(int(e));
            const Outcome slow = run(false, e, c.answer, delay, c.later);
            const Outcome fast = run(true, e, c.answer, delay, c.later);
            EXPECT_EQ(fast, slow) << what;
            EXPECT_EQ(fast.writes.size(), slow.writes.size()) << what;
            EXPECT_LE(fast.time, slow.time) << what;
            if (c.quick) {
                const int answered = c.later.isEmpty() ? delay : pauseOf(e) / 2;
                EXPECT_LE(fast.time, slow.time - pauseOf(e) + answered + SerialLink::FastSliceMs)
                    << what << ": " << fast.time << " vs " << slow.time;
            }
        }
    }
    // The quirks themselves, so that "same as the slow mode" is not "same wrong answer".
    EXPECT_EQ(run(true, Exchange::Confirmed, hex("01"), 0).result, 1);
    EXPECT_EQ(run(true, Exchange::Confirmed, hex("01"), 0).writes.size(), 5u);
    EXPECT_EQ(run(true, Exchange::DataBlock, hex("03"), SerialLink::ConfirmPauseMs + 15).writes.size(), 2u);
    EXPECT_EQ(run(true, Exchange::DataBlock, hex("5503"), 0).result, 0);
}

TEST(FastMode, ConsumesFarLessVirtualTimeWhenTheCardAnswersAtOnce) {
    Line slow(false), fast(true);
    for (Line* l : {&slow, &fast}) {
        l->line.answer = [](const QByteArray&) { return hex("03"); };
        const QByteArray frame = requestFrame(0xA0, 0, 0, QByteArray(512, 'x'));
        for (int b = 0; b < 10; ++b)
            ASSERT_TRUE(l->link.sendAcknowledged(reinterpret_cast<const uint8_t*>(frame.constData()), int(frame.size()),
                                                 SerialLink::Retry::DataBlock));
    }
    EXPECT_EQ(slow.line.now, 10 * (500 + 10));
    EXPECT_LE(fast.line.now, 10 * (10 + SerialLink::FastSliceMs));
}

TEST(FastMode, TransferAndQueriesAsInTheSlowMode) {
    QTemporaryDir tmp;
    std::vector<TransferLine> lines;
    for (int i = 0; i < 2; ++i) {
        const QString p = packagePath(tmp.path(), i);
        QDir().mkpath(QFileInfo(p).path());
        test::writeAll(p, test::makePackage(1000 + 24 * i)); // the second ends with an empty block
        lines.push_back({QStringLiteral("节目%1").arg(i + 1), p, true});
    }
    struct Case {
        const char* what;
        CardFaults faults;
    } cases[] = {
        {"clean", {}},
        {"every third acknowledgement lost", {.lose_every = 3}},
        {"acknowledges with 2", {.ack_code = 2}},
        {"replies split, after noise", {.split = 1, .noise = 4}},
    };
    for (const Case& c : cases) {
        struct Run {
            VirtualLine line;
            CardEmulator card;
            RecordingReporter rep;
            SerialLink link{line, line, rep};
            TransferOutcome sent;
            std::vector<DeviceItem> items;
            QStringList status;
        } runs[2];
        for (int fast = 0; fast < 2; ++fast) {
            Run& r = runs[fast];
            r.link.setFast(fast);
            r.line.delay = 3;
            r.card.faults = c.faults;
            r.line.cards[QStringLiteral("ttyS1")] = &r.card;
            SearchCards(r.link, r.rep, r.items);
            ReadStatus(r.link, r.rep, QStringLiteral("ttyS1"), r.status);
            r.sent = sendPrograms(r.link, r.rep, QStringLiteral("ttyS1"), lines, false);
        }
        Run &slow = runs[0], &fast = runs[1];
        EXPECT_EQ(fast.line.writes, slow.line.writes) << c.what;
        EXPECT_EQ(fast.sent.sent, 2) << c.what;
        EXPECT_EQ(fast.card.programs, slow.card.programs) << c.what;
        EXPECT_EQ(fast.card.programs[1], test::makePackage(1024)) << c.what;
        ASSERT_EQ(fast.items.size(), 1u) << c.what;
        EXPECT_EQ(fast.items[0].sub, slow.items[0].sub) << c.what;
        // The clock line follows the machine's clock; the other five are fixed.
        EXPECT_EQ(fast.status.mid(1), slow.status.mid(1)) << c.what;
        EXPECT_EQ(fast.status.size(), 6) << c.what;
        EXPECT_EQ(fast.rep.logTexts(), slow.rep.logTexts()) << c.what;
        // With lost acknowledgements both programs had a request sent twice, and both modes let the
        // line settle before ending the slot (nothing comes, so the quiet time exactly).
        const qint64 settling = c.faults.lose_every ? 2 * SerialLink::SettleQuietMs : 0;
        EXPECT_LT((fast.line.now - settling) * 3, slow.line.now - settling)
            << c.what << ": " << fast.line.now << " vs " << slow.line.now;
    }
}

TEST(FastMode, PauseUntilAsksBeforeEverySlice) {
    VirtualLine clock;
    int asked = 0;
    EXPECT_FALSE(clock.pauseUntil(7, 2, [&] { return ++asked > 100; }));
    EXPECT_EQ(clock.pauses, (std::vector<int>{2, 2, 2, 1})); // the whole time, never more
    EXPECT_EQ(asked, 5);                                     // and once more at the end
    clock.pauses.clear();
    asked = 0;
    EXPECT_TRUE(clock.pauseUntil(500, 2, [&] { return ++asked == 3; }));
    EXPECT_EQ(clock.pauses, (std::vector<int>{2, 2}));
    EXPECT_TRUE(clock.pauseUntil(500, 2, [] { return true; }));
    EXPECT_EQ(clock.pauses.size(), 2u); // ready before the first slice: no wait at all
}
