// The real QSerialPort against the emulator behind a pseudo-terminal. The pause waits for the card
// to have answered everything written (bounded), so nothing depends on how fast the machine is.
#include "model/clock_source.h"
#include "model/records.h"
#include "model/reporter.h"
#include "serial/bright.h"
#include "serial/card_emulator.h"
#include "serial/device_list.h"
#include "serial/led_setting.h"
#include "serial/program_transfer.h"
#include "serial/qt_serial_port.h"
#include "test_support.h"
#include "virtual_line.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace ledsmith;

namespace {

// Ignores the requested milliseconds and waits on the line instead, within one 5 s deadline shared
// by both loops. It first waits until the card has consumed every byte the port wrote, then until
// the card's output has all reached the port, so a stuck card costs at most 5 s per pause.
class SettlePause : public Pause {
public:
    SettlePause(QtSerialPort& port, PtyCardEmulator& card) : m_port(port), m_card(card) {}
    void pause(int) override {
        QDeadlineTimer limit(5000);
        while (m_card.consumed() < m_port.totalWritten() && !limit.hasExpired())
            QThread::msleep(1);
        // Bytes already read plus bytes waiting in the port are counted, so this needs only the
        // card's output to have arrived, not to have been read by the link; a closed port ends the
        // wait at once.
        while (m_port.isOpen() && m_port.totalRead() + m_port.pendingBytes() < m_card.produced() && !limit.hasExpired())
            m_port.waitForInput(5);
    }

private:
    QtSerialPort& m_port;
    PtyCardEmulator& m_card;
};

// Members are built in declaration order, so card and port come before the pause that refers to
// them, and pause and rep before the link; moving them would hand references to unbuilt objects.
struct PtyBench {
    PtyCardEmulator card;
    QtSerialPort port;
    SettlePause pause{port, card};
    RecordingReporter rep;
    SerialLink link{port, pause, rep};
    QTemporaryDir store;
    PtyBench() {
        QString error;
        EXPECT_TRUE(card.open(&error)) << error.toStdString();
        // The store directory is set before start, so every package the card saves lands in this
        // bench's temporary directory.
        card.withCard([&](CardEmulator& c) { c.store_dir = store.path(); });
        card.start();
    }
    QString path() const { return card.devicePath(); }
};

} // namespace

TEST(PtyCard, SearchStatusClockAndATransfer) {
    PtyBench b;
    // The emulator sits behind a pseudo-terminal, so its path is a /dev/pts slave.
    ASSERT_TRUE(b.path().startsWith(QStringLiteral("/dev/pts/")));

    std::vector<DeviceItem> items;
    // Only the emulator's path is searched, so exactly one card can be found.
    EXPECT_EQ(SearchCards(b.link, b.rep, items, {b.path()}), LinkResult::Done);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].caption, QStringLiteral("显示屏1"));
    EXPECT_EQ(items[0].sub[0], b.path());
    EXPECT_EQ(items[0].sub[7], QStringLiteral("通用P10单红"));

    QStringList status;
    EXPECT_EQ(ReadStatus(b.link, b.rep, &items[0], status), LinkResult::Done);
    ASSERT_EQ(status.size(), 6);
    EXPECT_EQ(status[1], QStringLiteral("控制卡最大节目数: 16"));

    // A fixed clock lets the time the card records be compared exactly with clock.now().
    FixedClock clock(QDateTime(QDate(2012, 12, 11), QTime(10, 3, 7)));
    EXPECT_EQ(setCardTime(b.link, b.rep, b.path(), clock), LinkResult::Done);
    EXPECT_EQ(b.card.withCard([](CardEmulator& c) { return c.last_clock; }), clock.now());
    EXPECT_EQ(b.rep.messages, QStringList{QStringLiteral("时间校正成功!")});
    // Cleared so the transfer's own messages are checked alone.
    b.rep.clear();

    QTemporaryDir tmp;
    std::vector<TransferLine> lines;
    for (int i = 0; i < 2; ++i) {
        const QString p = packagePath(tmp.path(), i);
        QDir().mkpath(QFileInfo(p).path());
        // Package i has 700 + 600 * i bytes, so 700 and 1300.
        test::writeAll(p, test::makePackage(700 + 600 * i));
        lines.push_back({QStringLiteral("节目-%1").arg(i + 1), p, true});
    }
    const TransferOutcome r = sendPrograms(b.link, b.rep, b.path(), lines, true);
    EXPECT_EQ(r.result, LinkResult::Done);
    EXPECT_EQ(r.sent, 2);
    // Slot 1 must hold the second package: 700 + 600 * 1 = 1300 bytes.
    EXPECT_EQ(test::readAll(b.store.filePath(QStringLiteral("slot1.prz"))), test::makePackage(1300));
    // The transfer closes the port when it ends.
    EXPECT_FALSE(b.port.isOpen());
    EXPECT_TRUE(b.rep.messages.isEmpty());
}

TEST(PtyCard, FaultsOverTheLine) {
    PtyBench b;
    // These faults stay set through the search, the brightness and the scan-file send, which must
    // still end in Done.
    b.card.withCard([](CardEmulator& c) {
        c.faults.noise = 5;
        c.faults.split = 1;
        c.faults.lose_every = 4;
        c.faults.ack_code = 2;
    });
    std::vector<DeviceItem> items;
    SearchCards(b.link, b.rep, items, {b.path()});
    EXPECT_EQ(items.size(), 1u); // split reply: found on the second attempt

    play_list_struct pl;
    pl.screen_b_mode = 0;
    pl.screen_b[0] = 9;
    EXPECT_EQ(sendBrightness(b.link, b.rep, b.path(), pl), LinkResult::Done);
    EXPECT_EQ(sendScanFile(b.link, b.rep, b.path(), test::dataDir() + QStringLiteral("/zx"),
                           QStringLiteral("P10三色四扫.zx")),
              LinkResult::Done);
    // The card's scan identity is the file name without its .zx extension.
    EXPECT_EQ(b.card.withCard([](CardEmulator& c) { return c.identity.scan; }), QStringLiteral("P10三色四扫"));

    // A bad check byte on every reply: the status reports it twice and gives up.
    b.card.withCard([](CardEmulator& c) { c.faults.bad_check = -1; });
    QStringList status;
    EXPECT_EQ(ReadStatus(b.link, b.rep, b.path(), status), LinkResult::Failed);
    EXPECT_TRUE(status.isEmpty());
    // One checksum message per try, so two means both tries were used.
    EXPECT_EQ(b.rep.logTexts().count(QStringLiteral("读取状态数据校验出错,请重试!")), 2);

    // Only 1 as an answer: counted as acknowledged after the last try (cards rely on it).
    b.card.withCard([](CardEmulator& c) {
        // Faults are reset first so the bad check byte no longer applies.
        c.faults = {};
        c.faults.only_one = true;
    });
    b.rep.clear();
    EXPECT_EQ(sendScreenParameters(b.link, b.rep, b.path(), {QStringLiteral("x"), 64, 16, 0, 0, 0}), LinkResult::Done);
    // ack_state keeps the last answer, here the lone 1.
    EXPECT_EQ(b.link.ack_state, 1);

    // Nothing answers: the error message, the port closed.
    b.card.withCard([](CardEmulator& c) { c.faults.lose_acks = -1; });
    b.rep.clear();
    EXPECT_EQ(sendBrightness(b.link, b.rep, b.path(), pl), LinkResult::NotAcknowledged);
    EXPECT_EQ(b.rep.messages, QStringList{QStringLiteral("通信错误,请检查串口连接!")});
    // After a failed acknowledgement the link closes the port.
    EXPECT_FALSE(b.port.isOpen());
}

TEST(PtyCard, PortThatDoesNotExist) {
    QtSerialPort port;
    SleepPause pause;
    RecordingReporter rep;
    SerialLink link(port, pause, rep);
    play_list_struct pl;
    // No card and no emulator: opening fails, and the message names the port and the reason the
    // port gives.
    EXPECT_EQ(sendBrightness(link, rep, QStringLiteral("/dev/ledsmith-no-such-port"), pl), LinkResult::PortFailed);
    EXPECT_EQ(rep.messages, QStringList{QStringLiteral("无法打开/dev/ledsmith-no-such-port\n串口 "
                                                       "/dev/ledsmith-no-such-port 不存在")});
}
