// A seeded run of program transfers over a faulty line (see serial_soak.h): no program reported as
// sent unless the card holds it byte for byte, every failure reported, no transfer beyond its tries.
#include "serial_soak.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ledsmith;

TEST(SerialSoak, FaultyLineNeverReportsAWrongSlotAsSent) {
    QTemporaryDir dir;
    const test::SoakStats s = test::runSerialSoak(50, 20240316, 6 * wire::MaxBlock, dir.path());
    EXPECT_EQ(s.transfers, 50);
    EXPECT_EQ(s.wrongSlots, 0) << s.problems.join(u'\n').toStdString();
    EXPECT_EQ(s.inconsistent, 0) << s.problems.join(u'\n').toStdString();
    EXPECT_EQ(s.overTime, 0) << s.problems.join(u'\n').toStdString();
    // The faults both let most programs through and stop some transfers: both outcomes were met.
    EXPECT_GT(s.reportedSent, s.programs / 2);
    EXPECT_GT(s.reportedFailed, 0);
    EXPECT_GT(s.faultedTransfers, 0);
}

TEST(SerialSoak, StormyLineStillNeverReportsAWrongSlot) {
    // Every fault ten to twenty times as often as usual: most transfers fail, none may lie.
    test::SoakFaults f;
    f.garbleRequest = 0.2;
    f.loseAnswer = 0.3;
    f.lateAnswer = 0.3;
    f.noise = 0.3;
    f.split = 0.3;
    f.onlyOne = 0.3;
    f.vanish = 0.2;
    QTemporaryDir dir;
    const test::SoakStats s = test::runSerialSoak(30, 7, 4 * wire::MaxBlock, dir.path(), f);
    EXPECT_EQ(s.wrongSlots, 0) << s.problems.join(u'\n').toStdString();
    EXPECT_EQ(s.inconsistent, 0) << s.problems.join(u'\n').toStdString();
    EXPECT_EQ(s.overTime, 0) << s.problems.join(u'\n').toStdString();
    EXPECT_GT(s.reportedFailed, 0);
}

TEST(SerialSoak, NetworkPortWithSlowSplitAnswersAndDroppedConnections) {
    // Every answer up to 300 ms on the way and often in pieces, late ones and drops on top: the
    // allowance keeps most programs going through, a drop stops the writes at once, nothing lies.
    test::SoakFaults f;
    f.latency = 300;
    f.vanish = 0.15;
    QTemporaryDir dir;
    const test::SoakStats s = test::runSerialSoak(40, 2217, 5 * wire::MaxBlock, dir.path(), f);
    EXPECT_EQ(s.wrongSlots, 0) << s.problems.join(u'\n').toStdString();
    EXPECT_EQ(s.inconsistent, 0) << s.problems.join(u'\n').toStdString();
    EXPECT_EQ(s.overTime, 0) << s.problems.join(u'\n').toStdString();
    EXPECT_EQ(s.writesAfterDrop, 0) << s.problems.join(u'\n').toStdString();
    EXPECT_GT(s.reportedSent, s.programs / 2);
    EXPECT_GT(s.reportedFailed, 0);

    // Queries over the same network line: the card's values or nothing, within two tries each.
    const test::QuerySoakStats q = test::runQuerySoak(600, 2217, f);
    EXPECT_EQ(q.wrongValues, 0) << q.problems.join(u'\n').toStdString();
    EXPECT_EQ(q.overTime, 0) << q.problems.join(u'\n').toStdString();
    EXPECT_GT(q.answered, q.queries / 2);
}

TEST(SerialSoak, QueriesShowTheCardsValuesOrNothing) {
    // Searches and status reads with damaged, lost, late, split and noisy answers: whatever is shown
    // is what the card sent, and a query ends within its two tries. (This seed meets answers whose
    // damaged length byte left a frame too short for the fields, with a matching check byte.)
    const test::QuerySoakStats s = test::runQuerySoak(2000, 2);
    EXPECT_EQ(s.wrongValues, 0) << s.problems.join(u'\n').toStdString();
    EXPECT_EQ(s.overTime, 0) << s.problems.join(u'\n').toStdString();
    EXPECT_GT(s.searches, 0);
    EXPECT_GT(s.statusReads, 0);
    EXPECT_GT(s.answered, s.queries / 2);
    EXPECT_GT(s.nothing, 0);
}
