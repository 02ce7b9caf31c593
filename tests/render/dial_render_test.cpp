/*
 * Checks the dial clock renderer at three levels. The first is the geometry helpers that place
 * marks and hand tips and turn a time into angles. The second is the generator that turns a
 * panel's dial settings into hand tables, two one-bit mark layers, element flags and colour codes.
 * The third is the preview image, which must agree with those layers pixel for pixel. The helpers
 * below build a dial panel, pin the clock to one moment and list a layer's set bits, so tests can
 * compare drawn pixels with mark positions. Each test builds its own panel or dial_bytes and
 * shares no state with the others.
 */
#include "render/dial_render.h"

#include "model/palette.h"
#include "model/records.h"
#include "render/fonts.h"
#include "render/led_raster.h"

#include <QSet>

#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace ledsmith {
namespace {

// Only type and size are set; every other dial setting keeps its default, which the "defaults"
// expectations of the generator tests rely on.
std::unique_ptr<panel_struct> dialWindow(int w, int h) {
    auto p = std::make_unique<panel_struct>();
    p->panel_type = PanelDial;
    p->panel_width = w;
    p->panel_height = h;
    return p;
}

// Only the time of day reaches the dial, so the date is fixed just to make every preview
// reproducible.
FixedClock at(int h, int m, int s) {
    return FixedClock(QDateTime(QDate(2012, 3, 18), QTime(h, m, s)));
}

// Reads a one-bit layer row by row. Each row takes bpr bytes, and pixel x is bit x % 8, least
// significant first, of byte x / 8. For x = 13 on row 2 with bpr 8 that is bit 5 of byte 21.
// Padding bits past width are never read.
QList<QPoint> litPixels(const DialLayer& layer) {
    QList<QPoint> lit;
    for (int y = 0; y < layer.height; ++y)
        for (int x = 0; x < layer.width; ++x)
            if (uint8_t(layer.bits[y * layer.bpr + x / 8]) & (1u << (x % 8)))
                lit << QPoint(x, y);
    return lit;
}

// Mark index 0 sits at the bottom and index 15 on the right, so indices run counter-clockwise from
// six o'clock. On a 64-pixel side the centre is 32 and the radius 26. The cases fit a radius of
// half the side minus 6, clamped at 0, as the 12x12 and 40x8 rows show.
TEST(DialGeometryTest, MarkPositions) {
    const struct {
        int w, h, m;
        DialPoint p;
    } cases[] = {
        {64, 64, 0, {32, 58}}, // bottom
        {64, 64, 30, {32, 6}}, // top
        // sin of the slightly short pi/2 is just under 1: the truncation leaves 57, not 58.
        {64, 64, 15, {57, 32}},
        {64, 64, 45, {6, 31}},
        {64, 64, 5, {44, 54}},
        {64, 64, 10, {54, 45}},
        // Nothing keeps the face round: radii 26 and 10 around (32, 16).
        {64, 32, 0, {32, 26}},
        {64, 32, 30, {32, 6}},
        {64, 32, 15, {57, 16}},
        {64, 32, 45, {6, 15}},
        // Under 12 pixels the radius is clamped at 0: every mark sits on the centre.
        {11, 11, 0, {5, 5}},
        {11, 11, 37, {5, 5}},
        {1, 1, 15, {0, 0}},
        {0, 0, 15, {0, 0}},
        {12, 12, 0, {6, 6}},
        {40, 8, 15, {33, 4}},
    };
    // Each failure reports the size and mark index, since all cases share one loop.
    for (const auto& c : cases)
        EXPECT_EQ(dialMarkPosition(c.w, c.h, c.m), c.p) << c.w << 'x' << c.h << " m " << c.m;
}

// Angle 0 points up, 90 right, 180 down and 270 left (clockwise). On 64x64 the hand lengths at 0
// degrees are 11, 16 and 22 pixels for the hour, minute and second divisors. A larger divisor
// gives a longer hand here.
TEST(DialGeometryTest, HandTips) {
    const struct {
        int w, h, degrees, divisor;
        DialPoint p;
    } cases[] = {
        {64, 64, 0, kHourHandDivisor, {32, 21}},
        {64, 64, 0, kMinuteHandDivisor, {32, 16}},
        {64, 64, 0, kSecondHandDivisor, {32, 10}},
        // At three o'clock the angle is a hair short of 0: cos just under 1 and sin just under 0.
        // Double precision would round 43 - 2e-15 up to 43; extended keeps it below and truncates.
        {64, 64, 90, kHourHandDivisor, {42, 31}},
        {64, 64, 90, kMinuteHandDivisor, {47, 31}},
        {64, 64, 90, kSecondHandDivisor, {53, 31}},
        {64, 64, 180, kHourHandDivisor, {32, 42}},
        {64, 64, 270, kSecondHandDivisor, {10, 32}},
        {64, 32, 0, kSecondHandDivisor, {32, 5}},
        {1, 1, 90, kSecondHandDivisor, {0, 0}},
        {2, 2, 90, kHourHandDivisor, {1, 0}},
        {0, 0, 0, kHourHandDivisor, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dialHandTip(c.w, c.h, c.degrees, c.divisor), c.p)
            << c.w << 'x' << c.h << ' ' << c.degrees << " deg k " << c.divisor;
}

// Mark 0 is labelled 6, mark 15 is labelled 3 and mark 30 is labelled 12, matching the
// counter-clockwise order of the mark positions.
TEST(DialGeometryTest, HourNumbersAndAngles) {
    const int numbers[12] = {6, 5, 4, 3, 2, 1, 12, 11, 10, 9, 8, 7};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(dialHourNumber(5 * i), numbers[i]);

    // All cases fit second = 6s, minute = 6m + s/10 and hour = 30(h mod 12) + m/2, with integer
    // division. For 10:30:40 that gives 240, 180 + 4 = 184 and 300 + 15 = 315. For 12:00:09 the
    // hour angle is 0 because 12 mod 12 is 0.
    const struct {
        int h, m, s;
        int second, minute, hour;
    } cases[] = {
        {3, 0, 0, 0, 0, 90},  {10, 30, 40, 240, 184, 315}, {9, 5, 7, 42, 30, 272}, {23, 59, 59, 354, 359, 359},
        {12, 0, 9, 54, 0, 0}, {0, 1, 10, 60, 7, 0},        {15, 2, 0, 0, 12, 91},
    };
    for (const auto& c : cases) {
        const DialAngles a = dialAngles(QTime(c.h, c.m, c.s));
        EXPECT_EQ(a.second, c.second) << c.h << ':' << c.m << ':' << c.s;
        EXPECT_EQ(a.minute, c.minute) << c.h << ':' << c.m << ':' << c.s;
        EXPECT_EQ(a.hour, c.hour) << c.h << ':' << c.m << ':' << c.s;
    }
}

// With default settings the generator fills three 60-entry tables, one point per 6 degrees. The
// hour table uses divisor 3 and the second table divisor 6. Both mark layers cover the whole panel
// at one bit per pixel.
TEST(DialGeneratorTest, SixtyFourSquareDialHasTheWorkedSizes) {
    auto w = dialWindow(64, 64);
    const DialData d = generateDialData(*w, ColorThree);
    EXPECT_EQ(d.hourHand[0], (DialPoint{32, 21}));
    EXPECT_EQ(d.minuteHand[0], (DialPoint{32, 16}));
    EXPECT_EQ(d.secondHand[0], (DialPoint{32, 10}));
    for (int j = 0; j < 60; ++j) {
        EXPECT_EQ(d.hourHand[size_t(j)], dialHandTip(64, 64, 6 * j, 3)) << j;
        EXPECT_EQ(d.secondHand[size_t(j)], dialHandTip(64, 64, 6 * j, 6)) << j;
    }
    // At 64 wide a row is 64 / 8 = 8 bytes, so 64 rows take 512 bytes.
    for (const DialLayer* layer : {&d.hourMarks, &d.minuteMarks}) {
        EXPECT_EQ(layer->width, 64);
        EXPECT_EQ(layer->height, 64);
        EXPECT_EQ(layer->bpr, 8);
        EXPECT_EQ(layer->bits.size(), 512);
    }
    // Header 128, three tables of 60 points of 4 bytes, two layers each after a 0xAA byte.
    const qsizetype fileSize = 128 + 3 * 60 * 4 + 1 + d.hourMarks.bits.size() + 1 + d.minuteMarks.bits.size();
    EXPECT_EQ(fileSize, 1874);

    // Defaults: hour marks 2, minute marks 1, hands 2, 2, 1: everything shown.
    EXPECT_EQ(d.elementFlags, 0x3E);
    EXPECT_EQ(d.colorCodes, (std::array<uint8_t, 7>{1, 1, 1, 1, 1, 1, 1}));
}

// Zeroing one setting clears exactly one bit: hour marks 0x20, minute marks 0x10, hour hand 0x08,
// minute hand 0x04 and second hand 0x02. No case sets bit 0, and all settings zero gives 0.
TEST(DialGeneratorTest, FlagsAndColourCodes) {
    const struct {
        uint8_t hourMarks, minuteMarks, hour, minute, second;
        uint8_t flags;
    } cases[] = {
        {2, 1, 2, 2, 1, 0x3E}, {0, 1, 2, 2, 1, 0x1E}, {2, 0, 2, 2, 1, 0x2E}, {2, 1, 0, 2, 1, 0x36},
        {2, 1, 2, 0, 1, 0x3A}, {2, 1, 2, 2, 0, 0x3C}, {0, 0, 0, 0, 0, 0x00},
    };
    for (const auto& c : cases) {
        dial_bytes b;
        b.mark_size[1] = c.hourMarks;
        b.mark_size[2] = c.minuteMarks;
        b.line_width[0] = c.hour;
        b.line_width[1] = c.minute;
        b.line_width[2] = c.second;
        EXPECT_EQ(dialElementFlags(b), c.flags);
    }
    auto w = dialWindow(32, 32);
    const uint8_t colours[7] = {0, 1, 2, 3, 4, 5, 6};
    std::copy(std::begin(colours), std::end(colours), w->dial.dial_color);
    // Under three-colour mode, colour indices 2 and 3 come out as codes 4 and 3, while the others
    // map to index + 1.
    EXPECT_EQ(generateDialData(*w, ColorThree).colorCodes, (std::array<uint8_t, 7>{1, 2, 4, 3, 5, 6, 7}));
    // Dual colour has red, green, yellow; beyond that the palette gives black, code 1.
    EXPECT_EQ(generateDialData(*w, ColorDual).colorCodes, (std::array<uint8_t, 7>{1, 2, 3, 1, 1, 1, 1}));
}

// Sixty marks minus the twelve hour positions leave 48 minute dots, one pixel each, and only for
// size 1. At 11x11 every mark collapses onto the centre, so all 48 dots land on a single pixel.
TEST(DialGeneratorTest, MinuteLayerHoldsOneDotPerMinute) {
    const struct {
        int w, h;
        uint8_t size;
        int lit;
    } cases[] = {
        {64, 64, 1, 48}, {64, 64, 0, 0},   {64, 64, 2, 0}, // only size 1 draws the dots
        {64, 32, 1, 48}, {128, 96, 1, 48}, {11, 11, 1, 1}, // collapsed onto the centre
    };
    for (const auto& c : cases) {
        dial_bytes b;
        b.mark_size[2] = c.size;
        const DialLayer layer = dialMinuteMarkLayer(c.w, c.h, b);
        // The layer size is always ceil(w / 8) * h bytes. For example, 11 wide gives 2 bytes per
        // row and 22 bytes in all, even when nothing is lit.
        ASSERT_EQ(layer.bits.size(), qsizetype((c.w + 7) / 8) * c.h);
        const QList<QPoint> lit = litPixels(layer);
        EXPECT_EQ(lit.size(), c.lit) << c.w << 'x' << c.h << " size " << int(c.size);
        for (const QPoint& p : lit) {
            bool onMark = false;
            for (int m = 0; m < 60; ++m)
                onMark |= m % 5 != 0 && dialMarkPosition(c.w, c.h, m) == DialPoint{p.x(), p.y()};
            EXPECT_TRUE(onMark) << p.x() << ',' << p.y();
        }
    }
}

// Mark type 0 draws hour dots; type 1, further down, draws numbers.
TEST(DialGeneratorTest, HourLayerDotsAndNumbers) {
    // Dots: each a disc of radius s around its mark, nothing elsewhere.
    for (uint8_t s : {1, 2, 4, 8}) {
        dial_bytes b;
        b.mark_type[1] = 0;
        b.mark_size[1] = s;
        const DialLayer layer = dialHourMarkLayer(64, 64, b);
        const QList<QPoint> lit = litPixels(layer);
        // A lower bound on ink: 4 pixels per mark for size 1, otherwise 2s² per mark. For s = 4
        // that is 12 * 32 = 384 pixels.
        EXPECT_GE(lit.size(), s == 1 ? 12 * 4 : 12 * 2 * s * s) << int(s);
        for (const QPoint& p : lit) {
            bool near = false;
            for (int m = 0; m < 60; m += 5) {
                const DialPoint c = dialMarkPosition(64, 64, m);
                // Compares the pixel's centre (x + 0.5) with the mark on both axes. This square
                // bound contains the disc of radius s, so it never rejects a true dot pixel.
                near |= std::abs(p.x() + 0.5 - c.x) <= s && std::abs(p.y() + 0.5 - c.y) <= s;
            }
            EXPECT_TRUE(near) << int(s) << ": " << p.x() << ',' << p.y();
        }
    }
    dial_bytes none;
    none.mark_size[1] = 0;
    EXPECT_TRUE(litPixels(dialHourMarkLayer(64, 64, none)).isEmpty());
    none.mark_size[1] = 3;
    none.mark_type[1] = 2; // no such kind of mark
    EXPECT_TRUE(litPixels(dialHourMarkLayer(64, 64, none)).isEmpty());

    // Numbers: "12" centred on the top mark (32, 6), "6" on the bottom one (32, 58).
    dial_bytes numbers;
    numbers.mark_type[1] = 1;
    numbers.mark_size[1] = 0; // the size does not matter for numbers
    const DialLayer layer = dialHourMarkLayer(64, 64, numbers);
    // Returns the bounding box of the lit pixels inside area. QRect's |= grows the union, and the
    // box stays null if nothing is lit.
    auto inkCentre = [&](QRect area) {
        QRect box;
        for (const QPoint& p : litPixels(layer))
            if (area.contains(p))
                box |= QRect(p, QSize(1, 1));
        return box;
    };
    const QRect twelve = inkCentre(QRect(20, 0, 24, 14));
    ASSERT_FALSE(twelve.isNull());
    // right() and bottom() are inclusive, hence the + 1 when taking the midpoint.
    EXPECT_NEAR((twelve.left() + twelve.right() + 1) / 2.0, 32, 1.5);
    EXPECT_NEAR((twelve.top() + twelve.bottom() + 1) / 2.0, 6, 2.5);
    EXPECT_GE(twelve.width(), 8) << "two digits";
    const QRect six = inkCentre(QRect(24, 50, 16, 14));
    ASSERT_FALSE(six.isNull());
    EXPECT_NEAR((six.left() + six.right() + 1) / 2.0, 32, 1.5);
    EXPECT_LE(six.width(), 7) << "one digit";
}

// What the canvas shows of the marks is what the card shows from the two layers.
TEST(DialPreviewTest, MarksMatchTheLayersOfTheDataFile) {
    // All hand widths are 0, so only marks are drawn. In single-colour mode they appear red. A
    // pixel must be red exactly when either layer has its bit set, and 64 wide means 8 bytes per
    // row.
    for (uint8_t type : {0, 1}) {
        auto w = dialWindow(64, 48);
        w->dial.mark_type[1] = type;
        w->dial.mark_size[1] = 3;
        w->dial.mark_size[2] = 1;
        w->dial.line_width[0] = w->dial.line_width[1] = w->dial.line_width[2] = 0;
        const QImage preview = dialPreviewImage(*w, ColorSingle, at(9, 5, 7));
        const DialData d = generateDialData(*w, ColorSingle);
        int differing = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool lit =
                    (uint8_t(d.hourMarks.bits[y * 8 + x / 8]) | uint8_t(d.minuteMarks.bits[y * 8 + x / 8])) &
                    (1u << (x % 8));
                differing += (preview.pixel(x, y) == qRgb(255, 0, 0)) != lit;
            }
        EXPECT_EQ(differing, 0) << "mark type " << int(type);
        EXPECT_EQ(test::coloursOf(preview), (QSet<QRgb>{qRgb(0, 0, 0), qRgb(255, 0, 0)}));
    }
}

TEST(DialPreviewTest, HandsPointAtTheTime) {
    auto w = dialWindow(64, 64);
    w->dial.mark_size[1] = 0;
    w->dial.mark_size[2] = 0;
    w->dial.dial_color[3] = 1; // hour hand green
    w->dial.dial_color[4] = 2; // minute hand blue
    w->dial.dial_color[5] = 6; // second hand white
    w->dial.line_width[0] = 2;
    w->dial.line_width[1] = 1;
    w->dial.line_width[2] = 0; // no second hand

    // 03:00:00: the hour hand points right, the minute hand up.
    const QImage three = dialPreviewImage(*w, ColorThree, at(3, 0, 0));
    const QRgb green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255);
    EXPECT_EQ(test::coloursOf(three), (QSet<QRgb>{qRgb(0, 0, 0), green, blue}));
    // The two-pixel hour hand runs along y = 31 towards its tip at (42, 31), so each column may be
    // inked on row 31 or 32.
    for (int x = 34; x <= 41; ++x)
        EXPECT_TRUE(three.pixel(x, 31) == green || three.pixel(x, 32) == green) << x;
    for (int y = 17; y <= 30; ++y)
        EXPECT_EQ(three.pixel(32, y), blue) << y;
    // Every pixel of every row from 34 down must stay black, since neither hand points downwards
    // at this time.
    for (int y = 34; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            EXPECT_EQ(three.pixel(x, y), qRgb(0, 0, 0)) << "nothing below the centre at 3:00, " << x << ',' << y;

    // 10:30:40 with the second hand: minute hand down (184 degrees), second hand towards eight.
    w->dial.line_width[2] = 1;
    const QImage later = dialPreviewImage(*w, ColorThree, at(10, 30, 40));
    const QRgb white = qRgb(255, 255, 255);
    // The second hand at 240 degrees, divisor 6, must reach its tip in white.
    EXPECT_EQ(later.pixel(dialHandTip(64, 64, 240, 6).x, dialHandTip(64, 64, 240, 6).y), white);
    const DialPoint minuteTip = dialHandTip(64, 64, 184, 4);
    EXPECT_EQ(minuteTip, (DialPoint{30, 47}));
    EXPECT_EQ(later.pixel(minuteTip.x, minuteTip.y), blue);
    // A one-pixel hand may step sideways, so each row only needs one blue pixel within the column
    // band 29 to 32.
    for (int y = 36; y <= 46; ++y) {
        int onRow = 0;
        for (int x = 29; x <= 32; ++x)
            onRow += later.pixel(x, y) == blue;
        EXPECT_GE(onRow, 1) << "minute hand crosses row " << y;
    }
    // At 315 degrees the hour tip lies up and to the left of the centre. The pixel one step
    // towards the centre must be green.
    const DialPoint hourTip = dialHandTip(64, 64, 315, 3);
    EXPECT_LT(hourTip.x, 32);
    EXPECT_LT(hourTip.y, 32);
    EXPECT_EQ(later.pixel(hourTip.x + 1, hourTip.y + 1), green);

    // All widths 0: no hands at all.
    w->dial.line_width[0] = w->dial.line_width[1] = w->dial.line_width[2] = 0;
    // With all widths 0 and both mark sizes 0, the image must be entirely black.
    EXPECT_EQ(test::coloursOf(dialPreviewImage(*w, ColorThree, at(10, 30, 40))), QSet<QRgb>{qRgb(0, 0, 0)});
}

// Covers degenerate, clamped-radius, non-square and large panels in both orientations, each drawn
// with mark size 8 in both mark types. Every table point and mark must stay inside the image.
TEST(DialPreviewTest, TinyAndLargeDials) {
    const struct {
        int w, h;
    } sizes[] = {{1, 1}, {2, 2}, {3, 3}, {5, 5}, {11, 11}, {12, 12}, {13, 7}, {7, 13}, {512, 256}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.w << 'x' << s.h);
        auto w = dialWindow(s.w, s.h);
        w->dial.mark_size[1] = 8;
        for (uint8_t type : {0, 1}) {
            w->dial.mark_type[1] = type;
            const QImage img = dialPreviewImage(*w, ColorThree, at(10, 30, 40));
            EXPECT_EQ(img.size(), QSize(s.w, s.h));
            const DialData d = generateDialData(*w, ColorThree);
            const int bpr = (s.w + 7) / 8;
            EXPECT_EQ(d.hourMarks.bpr, bpr);
            EXPECT_EQ(d.hourMarks.bits.size(), qsizetype(bpr) * s.h);
            EXPECT_EQ(d.minuteMarks.bits.size(), qsizetype(bpr) * s.h);
            for (const DialHandTable* t : {&d.hourHand, &d.minuteHand, &d.secondHand})
                for (const DialPoint& p : *t) {
                    EXPECT_GE(p.x, 0);
                    EXPECT_LT(p.x, s.w);
                    EXPECT_GE(p.y, 0);
                    EXPECT_LT(p.y, s.h);
                }
            for (int m = 0; m < 60; ++m) {
                const DialPoint p = dialMarkPosition(s.w, s.h, m);
                EXPECT_TRUE(p.x >= 0 && p.x < s.w && p.y >= 0 && p.y < s.h) << m;
            }
        }
    }
    // No size at all: empty layers, no crash.
    auto none = dialWindow(0, 0);
    const DialData d = generateDialData(*none, ColorThree);
    EXPECT_TRUE(d.hourMarks.bits.isEmpty());
    EXPECT_TRUE(d.minuteMarks.bits.isEmpty());
    EXPECT_TRUE(dialPreviewImage(*none, ColorThree, at(1, 2, 3)).isNull());
}

} // namespace
} // namespace ledsmith
