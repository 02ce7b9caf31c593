// The preview player's engine on the sample project compiled as the editor compiles it: what the
// sign shows at given play times and wall-clock times, effects step by step, rotation and damage.
#include "app/controller_definitions.h"
#include "controller_files/screen_generation.h"
#include "model/editing.h"
#include "model/palette.h"
#include "model/reporter.h"
#include "player/entry_effects.h"
#include "player/player_engine.h"
#include "project/project_reader.h"
#include "render/led_raster.h"
#include "test_support.h"

#include "sample_support.h"
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ledsmith;

namespace {

// The sample compiled once for all tests into tmp/prg1 and tmp/prg2.
class SamplePlayer : public ::testing::Test {
protected:
    // Compiles the sample once for the whole suite into a fresh temporary directory. Every test
    // then reads tmp/prg1 and tmp/prg2 from it. The directory is kept in a static pointer so it
    // outlives each test, and it is released only in TearDownTestSuite.
    static void SetUpTestSuite() {
        s_dir = std::make_unique<QTemporaryDir>();
        const auto sample = test::openSample();
        ASSERT_TRUE(sample->opened);
        ASSERT_TRUE(test::compileSample(*sample, s_dir->filePath(QStringLiteral("tmp"))).ok);
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    // Builds the path of compiled program k. For example, k = 2 gives tmp/prg2/prg2.prg under the
    // suite directory. It is only valid between SetUpTestSuite and TearDownTestSuite.
    static QString prg(int k) { return s_dir->filePath(QStringLiteral("tmp/prg%1/prg%1.prg").arg(k)); }

    // Reads a compiled controller file. A failed read is only a non-fatal failure that lists the
    // problems joined by "; ". The program is returned either way, so the calling test goes on
    // with whatever was decoded.
    static DecodedProgram decoded(int k) {
        const DecodedFile f = readControllerFile(prg(k));
        EXPECT_TRUE(f.ok()) << f.problems.join(QStringLiteral("; ")).toStdString();
        return f.program;
    }

    // Finds the first data entry of the given kind, and the tests use the same index into records
    // for its window. If no entry matches, it adds a non-fatal failure and falls back to index 0,
    // so the caller keeps running on record 0.
    static int recordOf(const DecodedProgram& p, DataKind kind) {
        for (size_t j = 0; j < p.data.size(); ++j)
            if (p.data[j].kind == kind)
                return int(j);
        ADD_FAILURE() << "no record of kind " << dataKindName(kind);
        return 0;
    }

    // Gives the window rectangle of record j in sign coordinates; j must be a valid index into
    // records.
    static QRect rectOf(const DecodedProgram& p, int j) {
        const DecodedRecord& r = p.records[size_t(j)];
        return {r.x, r.y, r.width, r.height};
    }

    // Fixed at 09:05:07. Each test gets its own fixture object, so a clock.set in one test never
    // reaches another.
    FixedClock clock{QDateTime(QDate(2012, 3, 18), QTime(9, 5, 7))};
    static std::unique_ptr<QTemporaryDir> s_dir;
};
std::unique_ptr<QTemporaryDir> SamplePlayer::s_dir;

// Seeks the engine to a play time and renders it; wall-clock items still read the fixture clock.
QImage at(PlayerEngine& e, int64_t ms) {
    e.setElapsed(ms);
    return e.frame();
}

} // namespace

TEST_F(SamplePlayer, ImmediatePagesShowTheirFramesExactly) {
    // The first page made immediate shows at t = 0; the photo of program 2 is immediate in the
    // sample and shows from the start of its page.
    DecodedProgram p1 = decoded(1);
    const int j1 = recordOf(p1, DataKind::ImageText);
    // Forcing the first item to immediate makes the frame at t = 0 equal its first stored frame,
    // with no entry effect mixed in.
    p1.data[size_t(j1)].imageText.items[0].in_action = kEffectImmediate;
    PlayerEngine e1(clock);
    ASSERT_TRUE(e1.setProgram(p1));
    const DecodedImageText& it1 = p1.data[size_t(j1)].imageText;
    EXPECT_EQ(at(e1, 0).copy(rectOf(p1, j1)), frameImage(it1, it1.items[0].frames[0]));

    PlayerEngine e2(clock);
    ASSERT_TRUE(e2.load(prg(2)));
    const DecodedProgram& p2 = e2.program();
    const int j2 = recordOf(p2, DataKind::ImageText);
    const DecodedImageText& it2 = p2.data[size_t(j2)].imageText;
    int checked = 0;
    // Only immediate pages are checked, at both the first and the last millisecond of their hold.
    // Pages with other effects would show an entry in progress at page.start.
    for (const PlayerEngine::Page& page : e2.pages(j2)) {
        if (page.effect != kEffectImmediate)
            continue;
        const QImage expected = frameImage(it2, it2.items[size_t(page.item)].frames[size_t(page.frame)]);
        EXPECT_EQ(at(e2, page.start).copy(rectOf(p2, j2)), expected) << "item " << page.item;
        EXPECT_EQ(at(e2, page.start + page.holdMs - 1).copy(rectOf(p2, j2)), expected) << "item " << page.item;
        ++checked;
    }
    // Guards against the loop passing vacuously when the sample has no immediate page.
    EXPECT_GE(checked, 1);
    // The sample window is at (0, 0) inside a border of 3: the frame lands at (3, 3).
    EXPECT_EQ(rectOf(p2, j2).topLeft(), QPoint(3, 3));
}

TEST_F(SamplePlayer, LeftScrollBringsThePageInFromTheRight) {
    PlayerEngine e(clock);
    ASSERT_TRUE(e.load(prg(1)));
    const DecodedProgram& p = e.program();
    const int j = recordOf(p, DataKind::ImageText);
    const PlayerEngine::Page& first = e.pages(j).front();
    ASSERT_EQ(first.effect, kEffectScrollLeft);
    const QRect rect = rectOf(p, j);
    const QImage page = frameImage(p.data[size_t(j)].imageText, p.data[size_t(j)].imageText.items[0].frames[0]);
    const int W = rect.width();
    // Checks one step, a third of the window and one step short of the full width, so both a
    // narrow and an almost full entry are covered.
    for (int s : {1, W / 3, W - 1}) {
        const QImage shown = at(e, int64_t(s) * first.stepMs).copy(rect);
        // The first page enters a dark window: its left s columns sit at the right edge.
        EXPECT_EQ(shown.copy(W - s, 0, s, rect.height()), page.copy(0, 0, s, rect.height())) << "step " << s;
        // Columns the page has not reached yet stay dark, matching a blank work image of the same
        // size.
        EXPECT_EQ(shown.copy(0, 0, W - s, rect.height()), makeWorkImage(W - s, rect.height())) << "step " << s;
    }
    // Later in the entry the same content sits further left.
    const QImage a = at(e, int64_t(W / 2) * first.stepMs).copy(rect);
    const QImage b = at(e, int64_t(W / 2 + 7) * first.stepMs).copy(rect);
    EXPECT_EQ(b.copy(0, 0, W - 7, rect.height()), a.copy(7, 0, W - 7, rect.height()));
    EXPECT_NE(a, b);
    // Once entryMs is reached, the page fills the window whole.
    EXPECT_EQ(at(e, first.entryMs).copy(rect), page);
}

TEST(EntryEffects, EachPixelComesFromTheRightPage) {
    const int w = 12, h = 6;
    // Every pixel of both pages is distinct, so its origin can be told.
    auto page = [&](int tag) {
        QImage img = makeWorkImage(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixel(x, y, qRgb(tag, x * 20, y * 40));
        return img;
    };
    const QImage prev = page(10), next = page(200);
    struct Case {
        int effect;
        int step;
        // Pixel (x, y) shows next (x', y') when true, else prev (x', y').
        std::function<bool(int, int, int&, int&)> source;
    };
    const Case cases[] = {
        {kEffectScrollLeft, 5,
         [&](int x, int, int& sx, int&) {
             // Shows a left scroll at step 5 on width 12. Pixel x = 8 gives 13 ≥ 12, so it comes
             // from next column 1. Pixel x = 3 gives 8 < 12, so it comes from prev column 8.
             sx = (x + 5) % w;
             return x + 5 >= w;
         }},
        {kEffectScrollRight, 5,
         [&](int x, int, int& sx, int&) {
             // This mirrors the left scroll. The 5 leftmost columns come from next, shifted right
             // by 5. For example, x = 2 reads next column 9, and x = 7 reads prev column 2.
             sx = (x - 5 + w) % w;
             return x < 5;
         }},
        {kEffectScrollUp, 2,
         [&](int, int y, int&, int& sy) {
             sy = (y + 2) % h;
             return y + 2 >= h;
         }},
        {kEffectScrollDown, 2,
         [&](int, int y, int&, int& sy) {
             sy = (y - 2 + h) % h;
             return y < 2;
         }},
        {kEffectWipeLeft, 4, [](int x, int, int&, int&) { return x < 4; }},
        {kEffectWipeRight, 4, [&](int x, int, int&, int&) { return x >= w - 4; }},
        {kEffectWipeTop, 3, [](int, int y, int&, int&) { return y < 3; }},
        {kEffectWipeBottom, 3, [&](int, int y, int&, int&) { return y >= h - 3; }},
        {13, 2, [&](int x, int, int&, int&) { return x < 2 || x >= w - 2; }},
        {kEffectImmediate, 0, [](int, int, int&, int&) { return true; }},
    };
    for (const Case& c : cases) {
        // The lambda also sets which source pixel to compare, so every pixel's origin is checked,
        // not only its colour.
        const QImage out = composeEntry(prev, next, c.effect, c.step);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int sx = x, sy = y;
                const bool fromNext = c.source(x, y, sx, sy);
                EXPECT_EQ(out.pixel(x, y), (fromNext ? next : prev).pixel(sx, sy))
                    << "effect " << c.effect << " at " << x << "," << y;
            }
    }
}

TEST(EntryEffects, EveryEffectRunsFromOldToNewPage) {
    const int w = 20, h = 10;
    QImage prev = makeWorkImage(w, h), next = makeWorkImage(w, h);
    prev.fill(qRgb(255, 0, 0));
    next.fill(qRgb(0, 255, 0));
    auto shownNew = [&](const QImage& img) {
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                n += img.pixel(x, y) == next.pixel(x, y);
        return n;
    };
    // Checks every effect from 1 through kEffectLast. Step 0 must equal the old page and the last
    // step must equal the new one. In between, the count of new-page pixels may never decrease.
    for (int effect = 1; effect <= kEffectLast; ++effect) {
        const int steps = entrySteps(effect, w, h);
        ASSERT_GT(steps, 0) << effect;
        EXPECT_EQ(composeEntry(prev, next, effect, 0), prev) << effect;
        EXPECT_EQ(composeEntry(prev, next, effect, steps), next) << effect;
        int before = 0;
        for (int s = 1; s <= steps; ++s) {
            const int now = shownNew(composeEntry(prev, next, effect, s));
            EXPECT_GE(now, before) << "effect " << effect << " step " << s;
            before = now;
        }
    }
    EXPECT_EQ(entrySteps(kEffectImmediate, w, h), 0);
    // Numbers outside the known effects take no steps, like an immediate page.
    EXPECT_EQ(entrySteps(99, w, h), 0); // unknown: immediate
    // randomEffect must be deterministic per seed and stay in 0..kEffectLast.
    for (unsigned seed = 0; seed < 50; ++seed) {
        EXPECT_GE(randomEffect(seed), 0);
        EXPECT_LE(randomEffect(seed), kEffectLast);
        EXPECT_EQ(randomEffect(seed), randomEffect(seed));
    }
}

TEST_F(SamplePlayer, SubtitleMovesOneColumnPerStep) {
    for (int action : {0, 1}) {
        DecodedProgram p = decoded(1);
        const int j = recordOf(p, DataKind::Subtitle);
        for (DecodedSubtitleItem& item : p.data[size_t(j)].subtitle.items)
            item.in_action = action;
        PlayerEngine e(clock);
        ASSERT_TRUE(e.setProgram(p));
        const int step = e.subtitleStepMs(j);
        // The subtitle's step time follows the speed of its first item.
        ASSERT_EQ(step, effectStepMs(p.data[size_t(j)].subtitle.items[0].in_speed));
        const QRect rect = rectOf(p, j);
        const int W = rect.width(), H = rect.height(), d = 10;
        EXPECT_EQ(at(e, 0).copy(rect), makeWorkImage(W, H)) << "nothing has entered yet";
        // After k steps only the k columns at the entering edge can be lit.
        const int k = 3;
        const QImage entering = at(e, int64_t(k) * step).copy(rect);
        // After k = 3 steps, a left-moving strip has entered only the 3 rightmost columns, so
        // columns 0..W-4 are dark. A right-moving strip has entered only columns 0..2, so the rest
        // is dark.
        EXPECT_EQ(entering.copy(action == 0 ? 0 : k, 0, W - k, H), makeWorkImage(W - k, H));
        EXPECT_NE(at(e, int64_t(W) * step).copy(rect), makeWorkImage(W, H));
        const QImage a = at(e, int64_t(W / 2) * step).copy(rect);
        // Ten more steps move the strip ten columns in its direction. The overlapping parts of a
        // and b must therefore match once shifted by d.
        const QImage b = at(e, int64_t(W / 2 + d) * step).copy(rect);
        EXPECT_NE(a, makeWorkImage(W, H));
        if (action == 0)
            EXPECT_EQ(b.copy(0, 0, W - d, H), a.copy(d, 0, W - d, H)) << "left";
        else
            EXPECT_EQ(b.copy(d, 0, W - d, H), a.copy(0, 0, W - d, H)) << "right";
        // Half-way step times show the same picture as the step before.
        EXPECT_EQ(at(e, int64_t(W / 2) * step + step - 1).copy(rect), a);
    }
}

// The expected picture stamps each glyph at the line's origin, advancing x by each glyph's width.
// Only pixels with a nonzero red channel are drawn, in green, and pixels outside the window are
// clipped.
TEST_F(SamplePlayer, ClockShowsTheTimeWhereTheLayoutPutsIt) {
    PlayerEngine e(clock);
    ASSERT_TRUE(e.load(prg(1)));
    const DecodedProgram& p = e.program();
    const int j = recordOf(p, DataKind::Clock);
    const DecodedClock& c = p.data[size_t(j)].clock;
    ASSERT_EQ(c.lines.size(), 1u);
    const QRect rect = rectOf(p, j);
    // [C2] then 0 9 : 0 5 : 0 7 in green from the line's start.
    QImage expected = makeWorkImage(rect.width(), rect.height());
    int x = c.lines[0].x;
    for (int glyph : {0, 9, 11, 0, 5, 11, 0, 7}) {
        const QImage g = clockGlyphImage(c.glyphs[size_t(glyph)]);
        for (int gy = 0; gy < g.height(); ++gy)
            for (int gx = 0; gx < g.width(); ++gx)
                if (qRed(g.pixel(gx, gy)) && QRect(QPoint(), expected.size()).contains(x + gx, c.lines[0].y + gy))
                    expected.setPixel(x + gx, c.lines[0].y + gy, bgrToRgb(kGreen));
        x += g.width();
    }
    EXPECT_EQ(at(e, 0).copy(rect), expected);
    // The clock depends on the wall clock alone, so a large play time leaves it unchanged.
    EXPECT_EQ(at(e, 123456).copy(rect), expected) << "play time does not move the clock";
    // One second later the picture differs, which shows frame() reads the clock on each call
    // rather than reusing an earlier picture.
    clock.set(QDateTime(QDate(2012, 3, 18), QTime(9, 5, 8)));
    EXPECT_NE(e.frame().copy(rect), expected);
}

TEST_F(SamplePlayer, DialHandsFollowTheTime) {
    PlayerEngine e(clock);
    ASSERT_TRUE(e.load(prg(1)));
    const DecodedProgram& p = e.program();
    const int j = recordOf(p, DataKind::Dial);
    const DecodedDial& d = p.data[size_t(j)].dial;
    const QRect rect = rectOf(p, j);
    ASSERT_TRUE(d.elementFlags & 0x08);
    // 09:05:07: the hour hand at minute position 45 + 0, drawn last, so its middle is its colour.
    const DialPoint tip = d.hourHand[45];
    // Takes the point halfway between the dial centre and the hand tip. For example, a 32 by 32
    // dial with its tip at (16, 4) gives (16, 10) inside the window.
    const QPoint mid = rect.topLeft() + (QPoint(d.width / 2, d.height / 2) + QPoint(tip.x, tip.y)) / 2;
    EXPECT_EQ(e.frame().pixel(mid), bgrToRgb(code_color(d.colorCodes[3])));
    // At 03:05:07 the hour hand points elsewhere, so the same midpoint no longer has its colour.
    clock.set(QDateTime(QDate(2012, 3, 18), QTime(3, 5, 7)));
    EXPECT_NE(e.frame().pixel(mid), bgrToRgb(code_color(d.colorCodes[3])));
}

TEST_F(SamplePlayer, BorderTurnsClockwise) {
    PlayerEngine e(clock);
    ASSERT_TRUE(e.load(prg(2)));
    const DecodedProgram& p = e.program();
    const DecodedBorder& b = p.data[size_t(recordOf(p, DataKind::Border))].border;
    ASSERT_EQ(b.frame_action[0], 1);
    // Two frames exactly one border step apart, at the sample's first speed.
    const QImage a = at(e, 0), c = at(e, borderStepMs(b.frame_speed[0]));
    const int W = a.width();
    EXPECT_NE(a.copy(0, 0, W, 1), c.copy(0, 0, W, 1));
    // Along the top edge everything moves one LED to the right.
    EXPECT_EQ(c.copy(1, 0, W - 2, 1), a.copy(0, 0, W - 2, 1));
    // At t = 0 the top-left LED shows the pattern's first entry unshifted.
    EXPECT_EQ(a.pixel(0, 0), bgrToRgb(b.pattern[0][0] ? b.pattern[0][0] : 0));
}

TEST(Rotation, ModesTurnThePicture) {
    QImage img = makeWorkImage(3, 2);
    img.setPixel(0, 0, qRgb(255, 0, 0)); // the top left corner marked
    struct Case {
        int mode;
        QSize size;
        QPoint corner;
    };
    // The top-left corner of a 3 by 2 image moves as follows. In mode 1 it goes to the top right
    // of a 2 by 3 image, and in mode 2 to the bottom right. In mode 3 it goes to the bottom left
    // of a 2 by 3 image, and mode 7 leaves the picture as it is.
    const Case cases[] = {
        {0, {3, 2}, {0, 0}}, {1, {2, 3}, {1, 0}}, {2, {3, 2}, {2, 1}}, {3, {2, 3}, {0, 2}}, {7, {3, 2}, {0, 0}},
    };
    for (const Case& c : cases) {
        const QImage out = rotateForMode(img, c.mode);
        ASSERT_EQ(out.size(), c.size) << c.mode;
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                EXPECT_EQ(qRed(out.pixel(x, y)) == 255, QPoint(x, y) == c.corner) << "mode " << c.mode;
    }
}

TEST_F(SamplePlayer, DamagedOrMissingFilesAreRefused) {
    const QByteArray good = test::readAll(prg(1));
    ASSERT_FALSE(good.isEmpty());
    QTemporaryDir dir;
    // Writes the given bytes as prg1.prg in its own folder. When withData is set, it also copies
    // pnl1..pnl4 from the compiled sample beside it.
    auto copyWith = [&](const QString& name, QByteArray bytes, bool withData) {
        const QString path = dir.filePath(name + QStringLiteral("/prg1.prg"));
        QDir().mkpath(dir.filePath(name));
        if (withData)
            for (int i = 1; i <= 4; ++i)
                QFile::copy(s_dir->filePath(QStringLiteral("tmp/prg1/pnl%1.pnl").arg(i)),
                            dir.filePath(name + QStringLiteral("/pnl%1.pnl").arg(i)));
        test::writeAll(path, bytes);
        return path;
    };
    QByteArray flipped = good;
    // Inverts a single bit of byte 40, and the load must still be refused.
    flipped[40] = char(flipped[40] ^ 0x10);
    struct Case {
        const char* what;
        QString path;
    };
    const Case cases[] = {
        {"missing", dir.filePath(QStringLiteral("none/prg1.prg"))},
        {"empty", copyWith(QStringLiteral("empty"), QByteArray(), true)},
        {"cut short", copyWith(QStringLiteral("cut"), good.left(100), true)},
        {"one byte changed", copyWith(QStringLiteral("flip"), flipped, true)},
        {"data files missing", copyWith(QStringLiteral("alone"), good, false)},
        {"not a controller file", copyWith(QStringLiteral("junk"), QByteArray(500, 'x'), true)},
    };
    // A refused load must set an error and leave nothing loaded. Advancing play time must then
    // still render only a null image.
    for (const Case& c : cases) {
        PlayerEngine e(SamplePlayer::clock);
        EXPECT_FALSE(e.load(c.path)) << c.what;
        EXPECT_FALSE(e.error().isEmpty()) << c.what;
        EXPECT_FALSE(e.loaded()) << c.what;
        e.advance(1000);
        EXPECT_TRUE(e.frame().isNull()) << c.what;
    }
    // The same bytes with their data files load fine, so each refusal above comes from the damage
    // alone.
    PlayerEngine ok(clock);
    EXPECT_TRUE(ok.load(copyWith(QStringLiteral("good"), good, true))) << ok.error().toStdString();
}
