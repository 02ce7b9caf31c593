// The sample project compiled as the serial send compiles it, then sent over a real pseudo-terminal
// to the card emulator in fast mode; the card's held must hold the packages byte for byte.
#include "app/controller_definitions.h"
#include "controller_files/screen_generation.h"
#include "model/editing.h"
#include "model/reporter.h"
#include "project/project_reader.h"
#include "serial/card_emulator.h"
#include "serial/device_list.h"
#include "serial/program_transfer.h"
#include "serial/qt_serial_port.h"
#include "test_support.h"

#include "sample_support.h"
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ledsmith;

TEST(SendProject, SampleCompiledSentAndFound) {
    const auto sample = test::openSample();
    ASSERT_TRUE(sample->opened);
    QTemporaryDir app;
    // The sample is compiled into a tmp directory under a temporary application directory.
    const ScreenGenerationResult generated = test::compileSample(*sample, app.filePath(QStringLiteral("tmp")));
    ASSERT_TRUE(generated.ok);
    ASSERT_EQ(generated.programs.size(), 2u);
    std::vector<TransferLine> lines;
    for (const ProgramPackage& p : generated.programs)
        lines.push_back({p.line, p.przPath, p.checked});

    PtyCardEmulator card;
    QString error;
    ASSERT_TRUE(card.open(&error)) << error.toStdString();
    QTemporaryDir store;
    card.withCard([&](CardEmulator& c) {
        c.store_dir = store.path();
        c.identity.name = QStringLiteral("东门屏");
        // Slot 5 is filled before the transfer, so a card holding only two slots afterwards shows
        // the clear-all ran.
        c.programs[5] = "left from before"; // the clear-all removes it
    });
    card.start();

    QtSerialPort port;
    SleepPause pause;
    RecordingReporter log;
    SerialLink link(port, pause, log);
    link.setFast(true); // the fixed pauses would make this take seconds per program

    const TransferOutcome r = sendPrograms(link, log, card.devicePath(), lines, true);
    EXPECT_EQ(r.result, LinkResult::Done);
    EXPECT_EQ(r.sent, 2);
    EXPECT_TRUE(log.messages.isEmpty()) << log.messages.join(u'\n').toStdString();
    // A copy of the map is taken inside withCard, so the checks below read it without touching the
    // running card.
    const std::map<int, QByteArray> held = card.withCard([](CardEmulator& c) { return c.programs; });
    ASSERT_EQ(held.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const QByteArray package = test::readAll(generated.programs[size_t(i)].przPath);
        ASSERT_FALSE(package.isEmpty());
        // Slot i must hold package i byte for byte, both in memory and in the slotN.prz file the
        // card stored.
        EXPECT_EQ(held.at(i), package) << "slot " << i;
        EXPECT_EQ(test::readAll(store.filePath(QStringLiteral("slot%1.prz").arg(i))), package) << "slot " << i;
    }
    // Each program sent logs one success text.
    EXPECT_EQ(log.logTexts().filter(QStringLiteral("发送成功!")).size(), 2);

    std::vector<DeviceItem> items;
    // The same link searches after the transfer closed the port, so it reopens the port and closes
    // it again.
    EXPECT_EQ(SearchCards(link, log, items, {card.devicePath()}), LinkResult::Done);
    ASSERT_EQ(items.size(), 1u);
    const ControllerDefinitions defs(test::dataDir() + QStringLiteral("/led.ctl"));
    // The controller definitions turn the found identity into eleven lines, the first showing the
    // name set on the card.
    const QStringList details = cardDetailLines(items[0], defs);
    ASSERT_EQ(details.size(), 11);
    EXPECT_EQ(details[0], QStringLiteral("显示屏名称 :    东门屏"));
    EXPECT_EQ(details[1], QStringLiteral("通 信 方 式   :    ") + card.devicePath());
    EXPECT_EQ(details[2], QStringLiteral("型     号        :    ZN-4H8"));
    EXPECT_EQ(details[9], QStringLiteral("版   本          :    硬件 V1.2     软件 V3.1"));
    EXPECT_EQ(details[10], QStringLiteral("序 列 号       :    0123456789ABCDEF00112233"));
    EXPECT_FALSE(port.isOpen());
    card.stop();
}
