/*
 * Tests the LED bit packers: the size helpers, the litPlanes threshold rule for each content kind
 * and colour mode, and the frame, bitmap, column-glyph and border-pattern layouts, each checked by
 * exact bytes and by round trips. Randomised rasters are packed, unpacked and compared with
 * thresholdImage over the same area, so packing and unpacking must agree with the single threshold
 * rule. sameImage ignores alpha, so only the lit colour counts.
 */
#include "render/led_raster.h"

#include "model/palette.h"
#include "model/records.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <random>

using namespace ledsmith;

namespace {

// Views the array's bytes as unsigned for the unpackers, which take a pointer and a length; the
// pointer is valid only while the array lives unchanged.
const uint8_t* bytesOf(const QByteArray& a) {
    return reinterpret_cast<const uint8_t*>(a.constData());
}

// A raster whose channels cluster around every threshold (50/51, 79/80, 100/101, 130/131), so
// each rule sees both sides of its edges.
QImage thresholdNoise(int w, int h, unsigned seed) {
    // Pairs such as 50/51 and 130/131 sit on either side of an edge, and 0 and 255 cover the
    // extremes.
    static const int kLevels[] = {0, 40, 50, 51, 79, 80, 100, 101, 120, 130, 131, 200, 255};
    // A fixed seed makes every raster reproducible, so a failing round trip can be replayed from
    // its seed.
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> pick(0, int(std::size(kLevels)) - 1);
    QImage image(w, h, kWorkFormat);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(kLevels[pick(gen)], kLevels[pick(gen)], kLevels[pick(gen)]));
    return image;
}

// Every pixel differs: reports the first mismatch instead of a wall of bytes.
::testing::AssertionResult sameImage(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "sizes differ";
    // Scans row by row and stops at the first pixel whose low 24 bits differ, so alpha never
    // causes a mismatch.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << "): " << std::hex << a.pixel(x, y) << " vs " << b.pixel(x, y);
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(LedRaster, RowAndColumnBytes) {
    const struct {
        int n, bytes;
    } cases[] = {{-3, 0}, {0, 0}, {1, 1}, {7, 1}, {8, 1}, {9, 2}, {16, 2}, {50, 7}, {512, 64}, {513, 65}};
    for (const auto& c : cases) {
        EXPECT_EQ(rowBytes(c.n), c.bytes) << c.n;
        EXPECT_EQ(columnBytes(c.n), c.bytes) << c.n;
    }
    // 512 pixels give 64 bytes per row, times 256 rows and 3 planes, which is 49152.
    EXPECT_EQ(frameBytes(512, 256, ColorThree), 49152);
    EXPECT_EQ(frameBytes(50, 3, ColorDual), 2 * 7 * 3);
    EXPECT_EQ(frameBytes(0, 10, ColorSingle), 0);
    // The product is far beyond an int, so the size is reported as 0.
    EXPECT_EQ(frameBytes(1 << 30, 1 << 20, ColorThree), 0); // refused, not overflowed
    // Border patterns always give three planes and subtitle glyphs one, whatever colour mode is
    // passed.
    EXPECT_EQ(planeCount(ContentKind::TextPage, ColorDual), 2);
    EXPECT_EQ(planeCount(ContentKind::BorderPattern, ColorSingle), 3);
    EXPECT_EQ(planeCount(ContentKind::SubtitleGlyph, ColorThree), 1);
}

TEST(LedRaster, ReductionTable) {
    using K = ContentKind;
    constexpr unsigned R = kRedPlane, G = kGreenPlane, B = kBluePlane;
    const struct {
        K kind;
        int mode, r, g, b;
        unsigned lit;
    } cases[] = {
        // Text pages.
        {K::TextPage, 0, 101, 0, 0, R},
        {K::TextPage, 0, 100, 255, 255, 0},
        {K::TextPage, 2, 101, 0, 0, R},
        {K::TextPage, 2, 100, 255, 255, G | B},
        {K::TextPage, 2, 101, 101, 101, R | G | B},
        {K::TextPage, 1, 200, 40, 0, R},
        {K::TextPage, 1, 40, 200, 0, G},
        {K::TextPage, 1, 200, 60, 0, R | G},
        {K::TextPage, 1, 140, 140, 0, R | G},
        {K::TextPage, 1, 120, 120, 0, 0},
        {K::TextPage, 1, 131, 50, 0, R},
        {K::TextPage, 1, 131, 51, 0, R | G},
        {K::TextPage, 1, 130, 255, 0, R | G},
        {K::TextPage, 1, 50, 255, 255, G},
        {K::TextPage, 1, 0, 0, 255, 0},
        // Picture pages.
        {K::PicturePage, 0, 101, 0, 0, R},
        {K::PicturePage, 0, 100, 255, 255, 0},
        {K::PicturePage, 1, 120, 120, 0, R | G},
        {K::PicturePage, 1, 100, 101, 255, G},
        {K::PicturePage, 2, 51, 51, 51, R | G | B},
        {K::PicturePage, 2, 50, 50, 50, 0},
        {K::PicturePage, 2, 0, 0, 51, B},
        // Single-purpose content ignores the mode.
        {K::BorderPattern, 0, 101, 100, 101, R | B},
        {K::BorderPattern, 2, 0, 101, 0, G},
        {K::ClockDial, 1, 101, 0, 0, R},
        {K::ClockDial, 2, 100, 255, 255, 0},
        {K::SubtitleGlyph, 0, 0, 0, 80, R},
        {K::SubtitleGlyph, 2, 255, 255, 79, 0},
        // Modes beyond 2 wrap like palette lookups.
        {K::TextPage, 5, 100, 255, 255, G | B},
    };
    for (const auto& c : cases)
        EXPECT_EQ(litPlanes(c.kind, c.mode, c.r, c.g, c.b), c.lit)
            << "kind " << int(c.kind) << " mode " << c.mode << " (" << c.r << ", " << c.g << ", " << c.b << ")";
}

TEST(LedRaster, LayoutABitPositions) {
    // Width 50: bpr 7, pixel 49 is bit 1 of the seventh byte.
    QImage raster = makeWorkImage(50, 2);
    raster.setPixel(49, 1, qRgb(255, 255, 255));
    raster.setPixel(0, 0, qRgb(255, 255, 255));
    raster.setPixel(9, 0, qRgb(0, 255, 0));
    // The red plane comes first, then the green plane, each holding 2 rows of 7 bytes, 28 bytes in
    // all. The pure green pixel 9 lights only the green plane, at byte 1, bit 1.
    const QByteArray frame = packFrame(raster, 50, 2, ContentKind::TextPage, ColorDual);
    ASSERT_EQ(frame.size(), 2 * 7 * 2);
    QByteArray red(14, '\0'), green(14, '\0');
    red[0] = 0x01;
    // Row 1 starts 7 bytes into the plane.
    red[7 + 6] = 0x02;
    green[0] = 0x01;
    green[1] = 0x02;
    green[7 + 6] = 0x02;
    EXPECT_EQ(frame.left(14).toHex(), red.toHex());
    EXPECT_EQ(frame.mid(14).toHex(), green.toHex());

    // Width 16: exactly two bytes per row, nothing extra.
    QImage sixteen = makeWorkImage(16, 1);
    sixteen.setPixel(15, 0, qRgb(255, 0, 0));
    // Pixel 15 is byte 1, bit 7, which is 0x80.
    EXPECT_EQ(packFrame(sixteen, 16, 1, ContentKind::TextPage, ColorSingle).toHex(), QByteArray("0080"));
}

TEST(LedRaster, BitsBeyondTheLastColumnAreZero) {
    // The raster is wider than the window and lit everywhere; the reused buffer starts full of ones.
    QImage raster(64, 3, kWorkFormat);
    raster.fill(Qt::white);
    QByteArray buffer(4096, char(0xFF));
    // packFrame resizes the oversized buffer down to exactly 63 bytes: 3 planes of 3 rows of 7
    // bytes.
    ASSERT_TRUE(packFrame(raster, 50, 3, ContentKind::PicturePage, ColorThree, buffer));
    ASSERT_EQ(buffer.size(), 3 * 7 * 3);
    for (int row = 0; row < 9; ++row) {
        EXPECT_EQ(buffer.mid(row * 7, 6), QByteArray(6, char(0xFF))) << row;
        // Only pixels 48 and 49 fall in the last byte, so it holds 0x03 even though the raster
        // goes on to column 63.
        EXPECT_EQ(uint8_t(buffer[row * 7 + 6]), 0x03) << row;
    }
    // The next frame, dark, clears every bit the previous one set.
    ASSERT_TRUE(packFrame(makeWorkImage(50, 3), 50, 3, ContentKind::PicturePage, ColorThree, buffer));
    EXPECT_EQ(buffer, QByteArray(63, '\0'));

    const QByteArray bitmap = packBitmap(raster, QRect(0, 0, 10, 2));
    // A 10-wide bitmap uses 2 bytes per row, 0xFF for pixels 0 to 7 and 0x03 for pixels 8 and 9.
    EXPECT_EQ(bitmap.toHex(), QByteArray("ff03ff03"));
}

TEST(LedRaster, FrameRoundTripsEveryModeAndPageKind) {
    const QSize sizes[] = {{1, 1}, {7, 3}, {16, 2}, {50, 5}, {13, 9}};
    // Each kind, mode and size combination gets its own seed, so no two cases pack the same
    // raster.
    unsigned seed = 1;
    for (ContentKind kind : {ContentKind::TextPage, ContentKind::PicturePage})
        for (int mode : {0, 1, 2})
            for (QSize s : sizes) {
                // The sizes include widths that are not multiples of 8 (1, 7, 13, 50), which
                // exercises the partly filled last byte.
                const QImage raster = thresholdNoise(s.width(), s.height(), seed++);
                const QByteArray frame = packFrame(raster, s.width(), s.height(), kind, mode);
                ASSERT_EQ(frame.size(), frameBytes(s.width(), s.height(), mode));
                EXPECT_TRUE(sameImage(unpackFrame(frame, s.width(), s.height(), mode),
                                      thresholdImage(raster, QRect(QPoint(0, 0), s), kind, mode)))
                    << "kind " << int(kind) << " mode " << mode << " size " << s.width() << "x" << s.height();
            }
}

TEST(LedRaster, FramesBeyondSixtyFourKilobytes) {
    // 3 planes x 512 bytes x 64 rows = 98,304 bytes, past the card software's fixed buffer.
    const int w = 4096, h = 64;
    QImage raster = makeWorkImage(w, h);
    raster.setPixel(w - 1, h - 1, qRgb(0, 0, 255));
    raster.setPixel(0, 0, qRgb(255, 0, 0));
    const QByteArray frame = packFrame(raster, w, h, ContentKind::TextPage, ColorThree);
    ASSERT_EQ(frame.size(), 98304);
    // Red at (0, 0) is bit 0 of the first red byte. Blue at the far corner is bit 7 of the very
    // last byte, so exactly two bytes are non-zero.
    EXPECT_EQ(uint8_t(frame[0]), 0x01);
    EXPECT_EQ(uint8_t(frame[frame.size() - 1]), 0x80);
    EXPECT_EQ(frame.count(char(0)), frame.size() - 2);
}

TEST(LedRaster, RasterSmallerThanFrameOrInAnotherFormat) {
    // RGB888 is converted; pixels past the raster's edge are dark.
    QImage rgb888(5, 2, QImage::Format_RGB888);
    rgb888.fill(QColor(200, 0, 0));
    const QByteArray frame = packFrame(rgb888, 12, 3, ContentKind::TextPage, ColorSingle);
    // The frame has 2 bytes per row: pixels 0 to 4 give 0x1f, the bytes past the raster stay 00,
    // and row 2, below the 2-row raster, is all zero.
    EXPECT_EQ(frame.toHex(), QByteArray("1f001f000000"));

    // Transparent parts of a picture are dark, whatever colour they carry.
    QImage argb(2, 1, QImage::Format_ARGB32);
    argb.setPixel(0, 0, qRgba(255, 0, 0, 0));
    argb.setPixel(1, 0, qRgba(255, 0, 0, 255));
    // The transparent red pixel 0 is dark, so only bit 1 (0x02) is set.
    EXPECT_EQ(packFrame(argb, 2, 1, ContentKind::PicturePage, ColorSingle).toHex(), QByteArray("02"));
}

TEST(LedRaster, BitmapRoundTripsFromAnOffsetArea) {
    // Layout B reads only the rectangle asked for, wherever it lies in a larger work image.
    const QImage raster = thresholdNoise(40, 30, 77);
    // The last area runs past the 40 x 30 raster. The reference thresholds the same rectangle, so
    // pixels outside the raster must come back dark.
    for (QRect area : {QRect(0, 0, 40, 30), QRect(3, 5, 13, 7), QRect(8, 0, 8, 1), QRect(35, 25, 9, 9)}) {
        const QByteArray bits = packBitmap(raster, area);
        // ClockDial with one plane serves as the reference rule for layout B.
        ASSERT_EQ(bits.size(), rowBytes(area.width()) * area.height());
        EXPECT_TRUE(sameImage(unpackBitmap(bytesOf(bits), bits.size(), area.width(), area.height()),
                              thresholdImage(raster, area, ContentKind::ClockDial, ColorSingle)))
            << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
    }
}

TEST(LedRaster, ColumnGlyphBitsAndRoundTrip) {
    // A glyph 2 wide, 10 high, painted at row h of the work image as the subtitle generator does.
    const int w = 2, h = 10;
    QImage raster = makeWorkImage(4, 2 * h);
    // In a column glyph each column is stored top to bottom in columnBytes(h) bytes, with row r at
    // bit 7 - r % 8 of byte r / 8. Ten rows therefore take 2 bytes per column.
    raster.setPixel(0, h + 0, qRgb(0, 0, 80));
    raster.setPixel(1, h + 9, qRgb(255, 255, 255));
    raster.setPixel(1, h + 8, qRgb(255, 255, 79));
    raster.setPixel(0, 0, qRgb(255, 255, 255)); // outside the glyph's rows
    const QByteArray glyph = packColumnGlyph(raster, QRect(0, h, w, h));
    // Column 0 is 80 00 from its blue-80 row 0. In column 1, row 8 (blue 79) stays dark and row 9
    // is byte 1, bit 6, which is 0x40.
    EXPECT_EQ(glyph.toHex(), QByteArray("80000040"));

    const QImage noise = thresholdNoise(21, 40, 5);
    for (QRect area : {QRect(0, 20, 21, 20), QRect(2, 3, 1, 17), QRect(5, 0, 16, 8), QRect(18, 35, 6, 9)}) {
        const QByteArray bits = packColumnGlyph(noise, area);
        ASSERT_EQ(bits.size(), columnBytes(area.height()) * area.width());
        // Colour code 7 is converted from BGR order and used as the lit colour on both sides of
        // the comparison.
        const QRgb white = bgrToRgb(code_color(7));
        EXPECT_TRUE(sameImage(unpackColumnGlyph(bytesOf(bits), bits.size(), area.width(), area.height(), white),
                              thresholdImage(noise, area, ContentKind::SubtitleGlyph, ColorSingle, white)));
    }
}

TEST(LedRaster, BorderPlanesFromTheProgramPattern) {
    program_struct program;
    // Pattern cells hold blue in the high byte and red in the low byte.
    program.frame_pattern[2][9] = 0xFF0000;  // blue
    program.frame_pattern[0][0] = 0x006565;  // red 101 and green 101
    program.frame_pattern[7][63] = 0x646464; // 100 everywhere: dark
    program.frame_pattern[5][17] = 0xFFFFFF; // white
    // Three planes of 8 rows by 8 bytes, 192 bytes in all. Cell (r, c) is bit c % 8 of byte r * 8
    // + c / 8, so (2, 9) is byte 17, bit 1.
    const QByteArray planes = packBorderPattern(program.frame_pattern);
    ASSERT_EQ(planes.size(), 192);
    QByteArray expected(192, '\0');
    expected[0] = 0x01;               // red (0, 0)
    expected[64 + 0] = 0x01;          // green (0, 0)
    expected[128 + 2 * 8 + 1] = 0x02; // blue (2, 9)
    for (int p = 0; p < 3; ++p)
        expected[p * 64 + 5 * 8 + 2] = 0x02; // white (5, 17)
    EXPECT_EQ(planes.toHex(), expected.toHex());

    uint32_t back[kBorderRows][kBorderColumns];
    unpackBorderPattern(bytesOf(planes), planes.size(), back);
    for (int r = 0; r < kBorderRows; ++r)
        for (int c = 0; c < kBorderColumns; ++c) {
            const uint32_t v = program.frame_pattern[r][c];
            uint32_t thresholded = 0;
            // The reference turns each channel into 0xFF if it is at least 101 and into 0
            // otherwise, the same edge litPlanes uses for borders.
            for (int p = 0; p < 3; ++p)
                if (((v >> (8 * p)) & 0xFF) >= 101)
                    thresholded |= 0xFFu << (8 * p);
            ASSERT_EQ(back[r][c], thresholded) << r << "," << c;
        }
    const QImage image = unpackBorderImage(bytesOf(planes), planes.size());
    EXPECT_EQ(image.size(), QSize(64, 8));
    EXPECT_EQ(image.pixel(9, 2), qRgb(0, 0, 255));
    // Red and green both at 101 come back as full yellow.
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 0));
}

TEST(LedRaster, EmptyAndShortInputs) {
    QByteArray buffer("junk");
    // A zero width fails, and the buffer is emptied rather than left holding "junk".
    EXPECT_FALSE(packFrame(makeWorkImage(4, 4), 0, 4, ContentKind::TextPage, ColorSingle, buffer));
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_TRUE(packFrame(QImage(), -1, -1, ContentKind::TextPage, ColorThree).isEmpty());
    EXPECT_TRUE(packBitmap(makeWorkImage(4, 4), QRect(0, 0, 0, 3)).isEmpty());
    EXPECT_TRUE(packColumnGlyph(makeWorkImage(4, 4), QRect(0, 0, 3, 0)).isEmpty());
    // A null raster packs dark bits of the requested size.
    EXPECT_EQ(packFrame(QImage(), 9, 1, ContentKind::TextPage, ColorDual).toHex(), QByteArray("00000000"));

    // Unpacking reads a truncated buffer as dark rather than past its end.
    const uint8_t one = 0xFF;
    // A single 0xFF byte covers only red pixels 0 to 7 of row 0. Everything after it, including
    // the green and blue planes, reads as dark.
    const QImage frame = unpackFrame(&one, 1, 16, 2, ColorThree);
    EXPECT_EQ(frame.pixel(7, 0), qRgb(255, 0, 0));
    EXPECT_EQ(frame.pixel(8, 0), qRgb(0, 0, 0));
    EXPECT_EQ(frame.pixel(0, 1), qRgb(0, 0, 0));
    EXPECT_TRUE(unpackFrame(nullptr, 0, 0, 5, ColorSingle).isNull());
    EXPECT_EQ(unpackColumnGlyph(nullptr, 0, 3, 3).pixel(2, 2), qRgb(0, 0, 0));
    // The border image takes the same single byte as red pixels 0 to 7 of row 0.
    EXPECT_EQ(unpackBorderImage(&one, 1).pixel(7, 0), qRgb(255, 0, 0));
}

TEST(LedRaster, RowReducerWritesEveryPlaneRow) {
    QImage raster = makeWorkImage(20, 1);
    raster.setPixel(3, 0, qRgb(0, 200, 0));
    raster.setPixel(12, 0, qRgb(200, 0, 200));
    // The 0xEE fill shows whether every byte of each plane row is written, including the bits past
    // the 17 columns.
    uint8_t r[3], g[3], b[3];
    std::fill(std::begin(r), std::end(r), 0xEE);
    std::fill(std::begin(g), std::end(g), 0xEE);
    std::fill(std::begin(b), std::end(b), 0xEE);
    uint8_t* const rows[3] = {r, g, b};
    // Columns 2 .. 18 of the row: pixel 3 is bit 1, pixel 12 is bit 10.
    reduceRow(raster, 0, 2, 17, ContentKind::TextPage, ColorThree, rows);
    EXPECT_EQ(r[0], 0x00);
    EXPECT_EQ(r[1], 0x04);
    EXPECT_EQ(r[2], 0x00);
    EXPECT_EQ(g[0], 0x02);
    EXPECT_EQ(g[1], 0x00);
    EXPECT_EQ(b[1], 0x04);
    EXPECT_EQ(b[2], 0x00);
}
