// What the brightness window and the command line read from and write into the 17 bytes.
#include "model/records.h"
#include "serial/bright.h"

#include <gtest/gtest.h>

using namespace ledsmith;

TEST(BrightnessRules, LoadingShowsStoredBytesWithinRange) {
    struct Case {
        uint8_t mode;
        uint8_t level;
        BrightnessSettings::Mode shown;
        int fixed;
    };
    // A mode byte past 2 wraps; a fixed level is taken modulo 17 and held to 1..16.
    const Case cases[] = {{0, 16, BrightnessSettings::Fixed, 16},   {4, 9, BrightnessSettings::Timed, 9},
                          {5, 1, BrightnessSettings::Automatic, 1}, {0, 0, BrightnessSettings::Fixed, 1},
                          {0, 17, BrightnessSettings::Fixed, 1},    {0, 20, BrightnessSettings::Fixed, 3}};
    for (const Case& c : cases) {
        BrightnessSettings b;
        b.mode = c.mode;
        b.b[0] = c.level;
        EXPECT_EQ(b.shownMode(), c.shown) << int(c.mode);
        EXPECT_EQ(b.fixedLevel(), c.fixed) << int(c.level);
    }
    BrightnessSettings b;
    b.b = {1, 7, 30, 12, 0, 25, 61, 40, 1, 23, 59, 0, 0, 0, 0, 0};
    EXPECT_TRUE(b.slotEnabled(0));
    EXPECT_EQ(b.slotTime(0), QTime(7, 30));
    EXPECT_EQ(b.slotLevel(0), 12);
    EXPECT_FALSE(b.slotEnabled(1));
    EXPECT_EQ(b.slotTime(1), QTime(0, 0)); // 25:61 is no time of day
    EXPECT_EQ(b.slotLevel(1), 16);         // 40 shows at the bright end
    EXPECT_EQ(b.slotTime(2), QTime(23, 59));
    EXPECT_EQ(b.slotLevel(2), 1);
}

TEST(BrightnessRules, StoringWritesOnlyTheModesOwnBytes) {
    play_list_struct pl;
    pl.screen_b = {1, 7, 30, 12, 1, 20, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0};
    pl.screen_b_mode = 1;
    BrightnessSettings b = BrightnessSettings::of(pl);
    b.setMode(BrightnessSettings::Fixed);
    b.setFixedLevel(9);
    b.storeTo(pl);
    // The slot bytes after byte 0 are still there and go to the card.
    EXPECT_EQ(pl.screen_b_mode, 0);
    EXPECT_EQ(pl.screen_b, (std::array<uint8_t, 16>{9, 7, 30, 12, 1, 20, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0}));

    b.setSamplePeriod(300);
    EXPECT_EQ(b.b[2], 0x2C);
    EXPECT_EQ(b.b[3], 0x01);
    EXPECT_EQ(b.samplePeriod(), 300);
    b.setSamplePeriod(0);
    EXPECT_EQ(b.samplePeriod(), 1);
    b.setSamplePeriod(70000);
    EXPECT_EQ(b.samplePeriod(), 65535);

    b.setSlotEnabled(3, true);
    b.setSlotTime(3, QTime(18, 5));
    b.setSlotLevel(3, 3);
    EXPECT_EQ((std::array<uint8_t, 4>{b.b[12], b.b[13], b.b[14], b.b[15]}), (std::array<uint8_t, 4>{1, 18, 5, 3}));
    b.setSlotEnabled(3, false);
    EXPECT_EQ(b.b[12], 0);
    EXPECT_EQ(b.b[13], 18); // the time stays for when the slot is ticked again
}

TEST(BrightnessRules, TheAutomaticRangeNeverCrosses) {
    BrightnessSettings b;
    b.b[0] = 4;
    b.b[1] = 10;
    EXPECT_EQ(b.setAutoMin(12), 10); // dragged above the highest: stops there
    EXPECT_EQ(b.setAutoMax(2), 10);  // dragged below the lowest: stops there
    EXPECT_EQ(b.setAutoMin(3), 3);
    EXPECT_EQ(b.setAutoMax(2), 3);
    b.setAutoRange(14, 5);
    EXPECT_EQ(b.autoMin(), 5);
    EXPECT_EQ(b.autoMax(), 14);
}
