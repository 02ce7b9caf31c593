// Playback as pure functions of time on small hand-made programs: which page shows when for each
// play mode, the switch to the next program, subtitle stops and segments, rotated and right-moving
// subtitles, the border's phase, and the clock of a show at a fixed time.
#include "model/palette.h"
#include "player/entry_effects.h"
#include "player/player_engine.h"
#include "render/led_raster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ledsmith;

namespace {

const QRgb kLitRed = qRgb(255, 0, 0);
const QRgb kLitGreen = qRgb(0, 255, 0);
const QRgb kLitYellow = qRgb(255, 255, 0);
const QRgb kDark = qRgb(0, 0, 0);

DecodedProgram program(int w, int h, int mode, int counts) {
    DecodedProgram p;
    p.screen_width = w;
    p.screen_height = h;
    p.screen_color = 1;
    p.play_mode = mode;
    p.play_counts = counts;
    return p;
}

void addRecord(DecodedProgram& p, QRect r, DecodedDataFile d) {
    DecodedRecord rec;
    rec.x = r.x();
    rec.y = r.y();
    rec.width = r.width();
    rec.height = r.height();
    p.records.push_back(rec);
    p.data.push_back(std::move(d));
}

struct PageSpec {
    int colourBits; // 1 red, 2 green, 3 yellow
    int stay;
    int effect = kEffectImmediate;
    int speed = 0;
};

// An image-text window of dual colour: one file per page, each page one solid colour.
void addImageText(DecodedProgram& p, QRect r, const std::vector<PageSpec>& pages) {
    DecodedDataFile d;
    d.kind = DataKind::ImageText;
    DecodedImageText& it = d.imageText;
    it.width = r.width();
    it.height = r.height();
    it.planes = 2;
    it.bpr = (it.width + 7) / 8;
    it.planeSize = uint32_t(it.bpr * it.height);
    for (const PageSpec& s : pages) {
        DecodedImageTextItem item;
        item.in_action = s.effect;
        item.in_speed = s.speed;
        item.stay = s.stay;
        const QByteArray lit(qsizetype(it.planeSize), char(0xFF)), dark(qsizetype(it.planeSize), 0);
        item.frames.push_back((s.colourBits & 1 ? lit : dark) + (s.colourBits & 2 ? lit : dark));
        it.items.push_back(item);
    }
    addRecord(p, r, d);
}

SubtitleGlyph glyph(int w, int h, int colourCode, uint16_t code = 'A') {
    SubtitleGlyph g;
    g.code = code;
    g.width = w;
    g.height = h;
    g.color_code = colourCode;
    g.bpc = (h + 7) / 8;
    g.bits = QByteArray(g.bpc * w, char(0xFF));
    return g;
}

SubtitleGlyph lineBreak() {
    SubtitleGlyph g = glyph(3, 8, 1, 0x0D); // a break's own width never shows
    return g;
}

DecodedSubtitleItem subtitleItem(std::vector<SubtitleGlyph> glyphs, int v_align, int enter_stay, int speed = 0) {
    DecodedSubtitleItem item;
    item.in_speed = speed;
    item.v_align = v_align;
    item.enter_stay = enter_stay;
    item.align = 0;
    item.glyphs = std::move(glyphs);
    return item;
}

void addSubtitle(DecodedProgram& p, QRect r, const std::vector<DecodedSubtitleItem>& items) {
    DecodedDataFile d;
    d.kind = DataKind::Subtitle;
    d.subtitle.width = r.width();
    d.subtitle.height = r.height();
    d.subtitle.items = items;
    addRecord(p, r, d);
}

QRgb colourAt(const PlayerShow& show, int64_t ms, QPoint at = {1, 1}) {
    return show.frameAt(ms).pixel(at) | 0xFF000000u;
}

// Lit columns of row y within [x0, x1).
std::vector<int> litColumns(const QImage& img, int y, int x0, int x1) {
    std::vector<int> out;
    for (int x = x0; x < x1; ++x)
        if ((img.pixel(x, y) & 0xFFFFFF) != 0)
            out.push_back(x);
    return out;
}

} // namespace

TEST(Playback, PagesAndProgramsFollowTheirPlayModes) {
    // Program 1: three pages of 1, 2 and 1 s, played twice (a round of 4 s); program 2: 3 s.
    DecodedProgram first = program(16, 8, kPlayByCount, 2);
    addImageText(first, {0, 0, 16, 8}, {{1, 1}, {2, 2}, {3, 1}});
    DecodedProgram second = program(16, 8, kPlayBySeconds, 3);
    addImageText(second, {0, 0, 16, 8}, {{2, 0}});
    FixedClock clock{QDateTime(QDate(2012, 3, 18), QTime(9, 5, 7))};
    PlayerShow show(clock);
    ASSERT_TRUE(show.setPrograms({first, second}));
    EXPECT_EQ(show.engine(0).roundMs(), 4000);
    EXPECT_EQ(show.cycleMs(), 11000);
    struct Case {
        int64_t ms;
        int program;
        QRgb colour;
        int64_t round;
        int page;
    };
    const Case cases[] = {
        {0, 0, kLitRed, 0, 0},
        {999, 0, kLitRed, 0, 0},
        {1000, 0, kLitGreen, 0, 1},
        {2999, 0, kLitGreen, 0, 1},
        {3000, 0, kLitYellow, 0, 2},
        {4000, 0, kLitRed, 1, 0},
        {7999, 0, kLitYellow, 1, 2},
        {8000, 1, kLitGreen, 0, 0},
        {10999, 1, kLitGreen, 59, 0},
        {11000, 0, kLitRed, 0, 0},
        {11000 * 7 + 1500, 0, kLitGreen, 0, 1},
    };
    for (const Case& c : cases) {
        const PlayerShow::Position p = show.positionAt(c.ms);
        EXPECT_EQ(p.program, c.program) << c.ms;
        EXPECT_EQ(p.round, c.round) << c.ms;
        EXPECT_EQ(p.page, c.page) << c.ms;
        EXPECT_EQ(colourAt(show, c.ms), c.colour) << c.ms;
    }
    EXPECT_EQ(show.positionAt(500).rounds, 2);
    EXPECT_TRUE(show.statusAt(1500).startsWith(QStringLiteral("节目 1/2"))) << show.statusAt(1500).toStdString();
    EXPECT_TRUE(show.statusAt(1500).contains(QStringLiteral("页 2/3")));

    // Continuous play alone never ends; beside another program it counts rounds.
    DecodedProgram endless = first;
    endless.play_mode = kPlayContinuous;
    PlayerShow alone(clock);
    ASSERT_TRUE(alone.setPrograms({endless}));
    EXPECT_EQ(alone.cycleMs(), -1);
    EXPECT_EQ(alone.positionAt(1000000 + 1500).program, 0);
    EXPECT_EQ(colourAt(alone, 1000000 + 1500), kLitGreen);
    PlayerShow pair(clock);
    ASSERT_TRUE(pair.setPrograms({endless, second}));
    EXPECT_EQ(pair.cycleMs(), 2 * 4000 + 3000);

    // Durations as a table.
    EXPECT_EQ(programDurationMs(kPlayByCount, 3, 1500, false), 4500);
    EXPECT_EQ(programDurationMs(kPlayBySeconds, 7, 1500, true), 7000);
    EXPECT_EQ(programDurationMs(kPlayContinuous, 2, 1500, true), -1);
    EXPECT_EQ(programDurationMs(kPlayContinuous, 2, 1500, false), 3000);
    EXPECT_EQ(programDurationMs(kPlayByCount, 0, 1500, false), 1500) << "a count below 1 plays once";
}

TEST(Playback, EntriesAndStaysMakeThePageTimes) {
    // A left scroll at speed 0 takes one step of 5 ms per column; a stay of 0 holds 10 steps.
    DecodedProgram p = program(20, 4, kPlayByCount, 1);
    addImageText(p, {0, 0, 20, 4}, {{1, 0, kEffectScrollLeft, 0}, {2, 1, kEffectImmediate, 3}});
    FixedClock clock{QDateTime(QDate(2012, 3, 18), QTime(9, 5, 7))};
    PlayerEngine e(clock);
    ASSERT_TRUE(e.setProgram(p));
    const auto& pages = e.pages(0);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].entryMs, 20 * 5);
    EXPECT_EQ(pages[0].holdMs, 10 * 5);
    EXPECT_EQ(pages[1].start, 150);
    EXPECT_EQ(pages[1].holdMs, 1000);
    EXPECT_EQ(e.roundMs(), 1150);
    const QDateTime now = clock.now();
    // Half-way through the scroll the red page fills the right half; then it stays whole.
    const QImage half = e.frameAt(50, now);
    EXPECT_EQ(litColumns(half, 0, 0, 20), (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_EQ(e.frameAt(100, now).pixel(0, 0) | 0xFF000000u, kLitRed);
    EXPECT_EQ(e.frameAt(149, now).pixel(0, 0) | 0xFF000000u, kLitRed);
    EXPECT_EQ(e.frameAt(150, now).pixel(0, 0) | 0xFF000000u, kLitGreen);
    // A program with only a clock has a round of its own.
    DecodedProgram clockOnly = program(20, 4, kPlayByCount, 2);
    PlayerEngine c(clock);
    ASSERT_TRUE(c.setProgram(clockOnly));
    EXPECT_EQ(c.durationMs(), 2 * PlaybackRules::standard().emptyRoundMs());
}

TEST(Playback, SubtitleSegmentsStopWhereTheyShould) {
    // Two lines of 12 and 6 columns (red, then green) on a 40-column window, each staying 2 s.
    const int W = 40, H = 8, step = effectStepMs(0);
    auto lines = [&](int v_align, int stay) {
        return subtitleItem({glyph(6, 8, 1), glyph(6, 8, 1), lineBreak(), glyph(6, 8, 2)}, v_align, stay);
    };
    FixedClock clock{QDateTime(QDate(2012, 3, 18), QTime(9, 5, 7))};
    const QDateTime now = clock.now();
    struct Case {
        const char* what;
        int v_align;
        int64_t firstStop; // offset of the first stop
        std::vector<int> firstColumns;
        int64_t secondStop;
        std::vector<int> secondColumns;
    };
    auto range = [](int from, int n) {
        std::vector<int> v;
        for (int i = 0; i < n; ++i)
            v.push_back(from + i);
        return v;
    };
    const Case cases[] = {
        // Centred: (40 - 12) / 2 = 14 and (40 - 6) / 2 = 17; the second line sits a window behind.
        {"分段,居中", 1, 40 - 14, range(14, 12), 12 + 40 + 40 - 17, range(17, 6)},
        // Left-aligned at the far edge.
        {"分段,间隔", 2, 40, range(0, 12), 12 + 40 + 40, range(0, 6)},
        // Not segmented: the second line follows at once and stops at the edge too.
        {"不分段", 0, 40, range(0, 18), 12 + 40, range(0, 6)},
    };
    for (const Case& c : cases) {
        DecodedProgram p = program(W, H, kPlayByCount, 1);
        addSubtitle(p, {0, 0, W, H}, {lines(c.v_align, 2)});
        PlayerEngine e(clock);
        ASSERT_TRUE(e.setProgram(p)) << c.what;
        // The strip reaches the first stop after firstStop steps and stays there 2 s.
        const int64_t arrive = c.firstStop * step;
        EXPECT_EQ(e.subtitleOffsetAt(0, arrive - 1), c.firstStop - 1) << c.what;
        EXPECT_EQ(e.subtitleOffsetAt(0, arrive), c.firstStop) << c.what;
        EXPECT_EQ(e.subtitleOffsetAt(0, arrive + 2000 + step - 1), c.firstStop) << c.what;
        EXPECT_EQ(e.subtitleOffsetAt(0, arrive + 2000 + step), c.firstStop + 1) << c.what;
        const QImage stopped = e.frameAt(arrive + 1000, now);
        EXPECT_EQ(litColumns(stopped, 0, 0, W), c.firstColumns) << c.what;
        EXPECT_EQ(stopped.pixel(c.firstColumns.front(), 0) | 0xFF000000u, kLitRed) << c.what;
        // The second stop comes after the first hold.
        const int64_t second = c.secondStop * step + 2000 + 1000;
        EXPECT_EQ(e.subtitleOffsetAt(0, second), c.secondStop) << c.what;
        const QImage later = e.frameAt(second, now);
        std::vector<int> green;
        for (int x : litColumns(later, 0, 0, W))
            if ((later.pixel(x, 0) | 0xFF000000u) == kLitGreen)
                green.push_back(x);
        EXPECT_EQ(green, c.secondColumns) << c.what;
        if (c.v_align != 0) {
            EXPECT_EQ(litColumns(later, 0, 0, W), c.secondColumns) << c.what << ": one segment at a time";
        }
        // A round ends as the strip's last column leaves: the whole strip, the window and two stays.
        const int64_t length = c.v_align == 0 ? 18 : 12 + 40 + 6;
        EXPECT_EQ(e.roundMs(), (length + W) * step + 4000) << c.what;
        EXPECT_EQ(litColumns(e.frameAt(e.roundMs() - 1, now), 0, 0, W), std::vector<int>{0}) << c.what;
        EXPECT_TRUE(litColumns(e.frameAt(e.roundMs(), now), 0, 0, W).empty()) << c.what << ": the next round";
    }
}

TEST(Playback, ContinuousSubtitleFollowsItsOwnTail) {
    const int W = 30, H = 8, step = effectStepMs(0);
    DecodedSubtitleItem item = subtitleItem({glyph(5, 8, 1), glyph(5, 8, 2)}, 0, 0);
    item.stay = 4; // 间隔(列)
    DecodedProgram p = program(W, H, kPlayContinuous, 1);
    addSubtitle(p, {0, 0, W, H}, {item});
    FixedClock clock{QDateTime(QDate(2012, 3, 18), QTime(9, 5, 7))};
    PlayerEngine e(clock);
    ASSERT_TRUE(e.setProgram(p, true));
    EXPECT_EQ(e.durationMs(), -1);
    // After 20 steps: the first copy at 10..19, the second's head 4 columns behind its tail.
    const QImage img = e.frameAt(20 * step, clock.now());
    std::vector<int> expected;
    for (int x = 10; x < 20; ++x)
        expected.push_back(x);
    for (int x = 24; x < 30; ++x)
        expected.push_back(x);
    EXPECT_EQ(litColumns(img, 0, 0, W), expected);
    // The same program beside another runs once per round and leaves the window dark.
    PlayerEngine counted(clock);
    ASSERT_TRUE(counted.setProgram(p, false));
    EXPECT_EQ(counted.roundMs(), (10 + W) * step);
    EXPECT_EQ(litColumns(counted.frameAt(39 * step, clock.now()), 0, 0, W), std::vector<int>{0});
    EXPECT_TRUE(litColumns(counted.frameAt(40 * step, clock.now()), 0, 0, W).empty());
}

TEST(Playback, RotatedAndRightMovingSubtitles) {
    // A glyph rotated by 90° is stored 8 wide and 5 high; at the bottom of a 10-row window it
    // takes rows 5..9; moving right the first glyph (red) leads on the right.
    const int W = 30, H = 10, step = effectStepMs(0);
    DecodedSubtitleItem item = subtitleItem({glyph(8, 5, 1), glyph(8, 5, 2)}, 0, 0);
    item.rotate = 1;
    item.align = 2;
    item.in_action = 1;
    DecodedProgram p = program(W, H, kPlayByCount, 1);
    addSubtitle(p, {0, 0, W, H}, {item});
    FixedClock clock{QDateTime(QDate(2012, 3, 18), QTime(9, 5, 7))};
    PlayerEngine e(clock);
    ASSERT_TRUE(e.setProgram(p));
    const QImage img = e.frameAt(20 * step, clock.now());
    for (int y = 0; y < H; ++y)
        EXPECT_EQ(litColumns(img, y, 0, W).empty(), y < 5) << "row " << y;
    EXPECT_EQ(litColumns(img, 9, 0, W), (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_EQ(img.pixel(19, 9) | 0xFF000000u, kLitRed);
    EXPECT_EQ(img.pixel(4, 9) | 0xFF000000u, kLitGreen);
    // Centred: 10 / 2 - 5 / 2 = 3.
    item.align = 1;
    DecodedProgram centred = program(W, H, kPlayByCount, 1);
    addSubtitle(centred, {0, 0, W, H}, {item});
    ASSERT_TRUE(e.setProgram(centred));
    const QImage mid = e.frameAt(20 * step, clock.now());
    for (int y = 0; y < H; ++y)
        EXPECT_EQ(litColumns(mid, y, 0, W).empty(), y < 3 || y >= 8) << "row " << y;
}

TEST(Playback, BorderPhaseFollowsActionAndSpeed) {
    const int W = 20, H = 10;
    DecodedDataFile d;
    d.kind = DataKind::Border;
    d.border.frame_width = 2;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 64; ++c)
            d.border.pattern[r][c] = c % 5 == r ? 0x0000FF : c % 7 == 0 ? 0x00FF00 : 0;
    struct Case {
        int action;
        int speed;
        int direction;
    };
    for (const Case& c : {Case{1, 3, 1}, Case{2, 0, -1}, Case{0, 5, 0}}) {
        DecodedProgram p = program(W, H, kPlayByCount, 1);
        p.thickness = 2;
        d.border.frame_action.fill(uint8_t(c.action));
        d.border.frame_speed.fill(uint8_t(c.speed));
        addRecord(p, {0, 0, W, H}, d);
        FixedClock clock{QDateTime(QDate(2012, 3, 18), QTime(9, 5, 7))};
        PlayerEngine e(clock);
        ASSERT_TRUE(e.setProgram(p));
        const int stepMs = borderStepMs(c.speed);
        EXPECT_EQ(stepMs, 20 * (c.speed + 1));
        for (int k : {0, 1, 7, 70}) {
            // Within a step the picture holds; row r of the top edge shows the pattern moved k places.
            const QImage img = e.frameAt(int64_t(k) * stepMs + stepMs - 1, clock.now());
            for (int r = 0; r < 2; ++r)
                for (int x = r; x < W - r; ++x) {
                    const int col = (((x - c.direction * k) % 64) + 64) % 64;
                    EXPECT_EQ(img.pixel(x, r) | 0xFF000000u, bgrToRgb(d.border.pattern[r][col]) | 0xFF000000u)
                        << "action " << c.action << " k " << k << " at " << x << "," << r;
                }
            EXPECT_EQ(img.pixel(W / 2, H / 2) & 0xFFFFFF, 0u) << "inside the ring";
        }
    }
}

TEST(Playback, ProgramPathsOfFoldersAndFiles) {
    QTemporaryDir dir;
    auto touch = [&](const QString& rel) {
        QDir().mkpath(QFileInfo(dir.filePath(rel)).path());
        QFile f(dir.filePath(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    touch(QStringLiteral("tmp/prg1/prg1.prz"));
    touch(QStringLiteral("tmp/prg1/prg1.prg"));
    touch(QStringLiteral("tmp/prg2/prg2.prg"));
    touch(QStringLiteral("tmp/prg4/prg4.prz")); // after a gap: not part of the screen
    touch(QStringLiteral("card/slot10.prz"));
    touch(QStringLiteral("card/slot2.prz"));
    touch(QStringLiteral("card/notes.txt"));
    EXPECT_EQ(programPaths(dir.filePath(QStringLiteral("tmp"))),
              QStringList({dir.filePath(QStringLiteral("tmp/prg1/prg1.prz")),
                           dir.filePath(QStringLiteral("tmp/prg2/prg2.prg"))}));
    EXPECT_EQ(
        programPaths(dir.filePath(QStringLiteral("card"))),
        QStringList({dir.filePath(QStringLiteral("card/slot2.prz")), dir.filePath(QStringLiteral("card/slot10.prz"))}));
    EXPECT_EQ(programPaths(dir.filePath(QStringLiteral("tmp/prg2/prg2.prg"))),
              QStringList{dir.filePath(QStringLiteral("tmp/prg2/prg2.prg"))});
    EXPECT_TRUE(programPaths(dir.filePath(QStringLiteral("none"))).isEmpty());
    FixedClock clock{QDateTime()};
    PlayerShow show(clock);
    EXPECT_FALSE(show.load(dir.filePath(QStringLiteral("card/notes.txt"))));
    EXPECT_FALSE(show.error().isEmpty());
    EXPECT_FALSE(show.load(dir.filePath(QStringLiteral("empty"))));
    EXPECT_EQ(show.programCount(), 0);
    EXPECT_TRUE(show.frameAt(0).isNull());
}
