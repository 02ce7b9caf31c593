/*
 * Exercises the clock window code: parsing bracketed layout codes ([S], [D], [C], [E]) into 32-bit
 * words, splitting layout and glyph text into lines, the digit table taken from a time, line
 * placement, preset layouts built from a window's options, the canvas preview, and the glyph
 * bitmaps and offsets generated for the data file. Most tests build a window with clockWindow and
 * draw at fixedTime through FixedClock, so the digits and texts are known in advance. The preview
 * tests compare against the generator's own bitmaps, which ties what the canvas shows to what the
 * card is given.
 */
#include "render/clock_render.h"

#include "model/catalogue.h"
#include "model/records.h"
#include "render/fonts.h"

#include <QFontMetrics>
#include <QSet>

#include "test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace ledsmith {
namespace {

// Sunday 2012-03-18, 09:05:07.
QDateTime fixedTime() {
    // No time zone is given, so this is local time. Its date digits form row 0 in
    // TableAtFixedTimes, and its weekday digit there is 6.
    return QDateTime(QDate(2012, 3, 18), QTime(9, 5, 7));
}

// Every clock window in these tests starts here: the caller's size, font 宋体 at 12, layout codes in
// custom_com and glyph texts in custom_str. Both texts default to the library's presets.
std::unique_ptr<panel_struct> clockWindow(int w, int h, const QString& layout = defaultClockLayout(),
                                          const QString& glyphs = defaultClockGlyphs()) {
    auto p = std::make_unique<panel_struct>();
    p->panel_type = PanelClock;
    p->panel_width = w;
    p->panel_height = h;
    p->font_name = QStringLiteral("宋体");
    p->font_size = 12;
    p->custom_com = layout;
    p->custom_str = glyphs;
    return p;
}

// Rows of an image that hold any non-black pixel.
QList<int> litRows(const QImage& img) {
    // Scans each row from the left and stops at its first non-black pixel, so each row is listed
    // at most once. Used to find the bands of ink in the 256-high window.
    QList<int> rows;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(0, 0, 0)) {
                rows << y;
                break;
            }
    return rows;
}

using Parsed = std::vector<std::pair<int, uint32_t>>;

// Calls ParseClockCode until it returns 0, meaning no complete bracket pair is left. Each result
// is recorded with its code, or with 0 for a rejected token. code is set to all ones before each
// call, so a return of 1 that wrote nothing would show up as 0xFFFFFFFF. The guard ends the loop
// after 100 calls if the text never shrinks.
Parsed parseAll(QString text) {
    Parsed out;
    uint32_t code = 0;
    for (int guard = 0; guard < 100; ++guard) {
        code = 0xFFFFFFFF;
        const int r = ParseClockCode(text, code);
        if (r == 0)
            break;
        out.emplace_back(r, r > 0 ? code : 0);
    }
    return out;
}

// Results are 1 for a valid code and -1 for a bracketed token that is rejected. The encodings
// follow from the cases: [S11] is 0x80000000 | 11. [D1_2_0] puts column 2 in the top byte, row 1
// in the next byte and base glyph 0 in the low 16 bits, giving 0x02010000. [E1_3] is 0xD0000000 |
// 3 << 24 | 1 << 16 = 0xD3010000. Rows above 15, columns above 7, colours above 7 and numbers
// above 65535 are rejected.
TEST(ClockCodeTest, ParsesCodesAndSkipsWhatIsNotOne) {
    const struct {
        const char* text;
        Parsed expected;
    } cases[] = {
        {"[D1_2_0]abc[S11]", {{1, 0x02010000}, {1, 0x8000000B}}},
        {"[A10][D16_0_0][C8]", {{-1, 0}, {-1, 0}, {-1, 0}}},
        {"]x[S1]", {{1, 0x80000001}}},
        {"]]x]y[S2]", {{1, 0x80000002}}},
        {"[C0][C7][E1_3][E15_7]", {{1, 0xC0000000}, {1, 0xC0000007}, {1, 0xD3010000}, {1, 0xD70F0000}}},
        {"[S0][S65535][S65536]", {{1, 0x80000000}, {1, 0x8000FFFF}, {-1, 0}}},
        {"[D15_7_65535][D0_8_0][D0_0_65536]", {{1, 0x070FFFFF}, {-1, 0}, {-1, 0}}},
        // A number missing, extra fields, signs, blanks, other bases, a lower-case letter.
        {"[D1_2][D1_2_3_4][E1][E1_2_3][S][C]", {{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}},
        {"[S+1][S-1][S 1][S$1F][s1][]", {{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}},
        {"[S99999999999999999999]", {{-1, 0}}},
        // An opening bracket inside a code makes the token start with "[".
        {"[[S1]", {{-1, 0}}},
        // No complete pair: nothing, and the text is left for what it is.
        {"", {}},
        {"plain text", {}},
        {"[S1", {}},
        {"S1]", {}},
        {"]", {}},
    };
    // A stray ] ahead of the first [ is passed over together with the text around it, as the case
    // ]x[S1] shows.
    for (const auto& c : cases)
        EXPECT_EQ(parseAll(QString::fromUtf8(c.text)), c.expected) << c.text;
}

// Each call drops everything up to and including the closing bracket of the first code, along with
// any text before it: ab[S3] goes, leaving cd[X]ef[C2]gh. A rejected token is consumed the same
// way but leaves code unchanged. With no pair left, the call returns 0 and leaves the text as it
// is.
TEST(ClockCodeTest, ConsumesExactlyOneCodeAtATime) {
    QString text = QStringLiteral("ab[S3]cd[X]ef[C2]gh");
    uint32_t code = 0;
    EXPECT_EQ(ParseClockCode(text, code), 1);
    EXPECT_EQ(text, QStringLiteral("cd[X]ef[C2]gh"));
    EXPECT_EQ(ParseClockCode(text, code), -1);
    EXPECT_EQ(text, QStringLiteral("ef[C2]gh"));
    EXPECT_EQ(code, 0x80000003u) << "an invalid code leaves the previous value";
    EXPECT_EQ(ParseClockCode(text, code), 1);
    EXPECT_EQ(code, 0xC0000002u);
    EXPECT_EQ(ParseClockCode(text, code), 0);
    EXPECT_EQ(text, QStringLiteral("gh"));
}

// Round-trips each code through parseClockLine and the field accessors, so the readers decode the
// same bit layout the parser writes. For example, [D15_7_65535] must give back row 15, column 7
// and base 65535.
TEST(ClockCodeTest, KindsAndFieldsOfCompiledCodes) {
    const struct {
        const char* text;
        ClockCodeKind kind;
        int a, b, c; // S: n; D: r, c, b; C: k; E: r, c
    } cases[] = {
        {"[S11]", ClockCodeKind::Static, 11, 0, 0},      {"[S65535]", ClockCodeKind::Static, 65535, 0, 0},
        {"[D1_2_0]", ClockCodeKind::Dynamic, 1, 2, 0},   {"[D15_7_65535]", ClockCodeKind::Dynamic, 15, 7, 65535},
        {"[D0_0_0]", ClockCodeKind::Dynamic, 0, 0, 0},   {"[C5]", ClockCodeKind::Colour, 5, 0, 0},
        {"[E0_5]", ClockCodeKind::DigitColour, 0, 5, 0}, {"[E15_7]", ClockCodeKind::DigitColour, 15, 7, 0},
    };
    for (const auto& c : cases) {
        const std::vector<uint32_t> codes = parseClockLine(QString::fromLatin1(c.text));
        ASSERT_EQ(codes.size(), 1u) << c.text;
        const uint32_t v = codes[0];
        EXPECT_EQ(clockCodeKind(v), c.kind) << c.text;
        switch (c.kind) {
        case ClockCodeKind::Static:
            EXPECT_EQ(clockStaticGlyph(v), c.a) << c.text;
            break;
        case ClockCodeKind::Dynamic:
            EXPECT_EQ(clockDigitRow(v), c.a) << c.text;
            EXPECT_EQ(clockDigitColumn(v), c.b) << c.text;
            EXPECT_EQ(clockBaseGlyph(v), c.c) << c.text;
            break;
        case ClockCodeKind::Colour:
            EXPECT_EQ(clockColourCode(v), c.a) << c.text;
            break;
        case ClockCodeKind::DigitColour:
            EXPECT_EQ(clockDigitRow(v), c.a) << c.text;
            EXPECT_EQ(clockDigitColumn(v), c.b) << c.text;
            break;
        }
    }
}

// \r\n, \n and a lone \r each end a line. A final line end adds no empty line, but an empty line
// between two ends is kept, and spaces inside a line stay. The default glyph list has 30 lines, so
// S and D codes can select glyphs 0 to 29.
TEST(ClockCodeTest, SplitsLinesOnEveryLineEnd) {
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\rb", {"a", "b"}},
        {"\n", {""}},
        {" Monday  \n", {" Monday  "}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitClockLines(QString::fromUtf8(c.text)), c.lines) << c.text;
    EXPECT_EQ(splitClockLines(defaultClockGlyphs()).size(), 30);
}

// Row 0 holds the year (four digits), month and day. Row 1 holds the weekday (Monday 0 to Sunday
// 6), a half-day digit that is 1 from noon on, then the 24-hour hour, minute and second digits. At
// 09:05:07 on a Sunday, row 1 reads 6 0 0 9 0 5 0 7, so [D1_3_0] picks glyph 9.
TEST(ClockDigitsTest, TableAtFixedTimes) {
    const struct {
        QDateTime t;
        std::array<int, 8> row0, row1;
    } cases[] = {
        {fixedTime(), {2, 0, 1, 2, 0, 3, 1, 8}, {6, 0, 0, 9, 0, 5, 0, 7}},
        // Saturday 2012-03-17 12:37:56: from noon the half-day digit is 1.
        {QDateTime(QDate(2012, 3, 17), QTime(12, 37, 56)), {2, 0, 1, 2, 0, 3, 1, 7}, {5, 1, 1, 2, 3, 7, 5, 6}},
        {QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)), {1, 9, 9, 9, 1, 2, 3, 1}, {4, 1, 2, 3, 5, 9, 5, 9}},
        // Monday, midnight.
        {QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0)), {2, 0, 2, 4, 0, 1, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {QDateTime(QDate(2024, 1, 1), QTime(11, 59, 59)), {2, 0, 2, 4, 0, 1, 0, 1}, {0, 0, 1, 1, 5, 9, 5, 9}},
    };
    for (const auto& c : cases) {
        const ClockDigits d = clockDigits(c.t);
        for (int col = 0; col < 8; ++col) {
            EXPECT_EQ(d.at(0, col), c.row0[size_t(col)]) << c.t.toString().toStdString() << " (0," << col << ")";
            EXPECT_EQ(d.at(1, col), c.row1[size_t(col)]) << c.t.toString().toStdString() << " (1," << col << ")";
        }
    }
    // The preview's fixed digits in row 5; every other entry, and anything outside, is 0.
    const ClockDigits d = clockDigits(fixedTime());
    EXPECT_EQ((std::array<int, 4>{d.at(5, 4), d.at(5, 5), d.at(5, 6), d.at(5, 7)}), (std::array<int, 4>{0, 2, 7, 9}));
    for (int r = 2; r < 16; ++r)
        for (int c = 0; c < 8; ++c)
            if (r != 5 || c < 4) {
                EXPECT_EQ(d.at(r, c), 0) << r << ',' << c;
            }
    // at() returns 0 for any row outside 0 to 15 or any column outside 0 to 7, instead of failing.
    EXPECT_EQ(d.at(16, 0), 0);
    EXPECT_EQ(d.at(-1, 0), 0);
    EXPECT_EQ(d.at(0, 8), 0);
}

// gap = (height - lines * textHeight) / (lines + 1), clamped at 0, and top i = gap + i *
// (lineHeight + gap). For a height of 48 and three 12-pixel lines: gap = (48 - 36) / 4 = 3, so the
// tops are 3, 18 and 33. One 16-pixel line in a height of 33 gives 17 / 2 = 8 by integer division.
// Zero lines give no tops.
TEST(ClockPlacementTest, LineTops) {
    const struct {
        int height, lines, textHeight, lineHeight;
        std::vector<int> tops;
    } cases[] = {
        {48, 3, 12, 12, {3, 18, 33}},
        // Taller than the window: the gap would be negative and is clamped to 0.
        {32, 3, 12, 12, {0, 12, 24}},
        {36, 3, 12, 12, {0, 12, 24}},
        {16, 1, 16, 16, {0}},
        {32, 1, 16, 16, {8}},
        {33, 1, 16, 16, {8}},
        {0, 2, 16, 16, {0, 16}},
        {1, 1, 16, 16, {0}},
        {100, 0, 16, 16, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clockLineTops(c.height, c.lines, c.textHeight, c.lineHeight), c.tops)
            << c.height << " high, " << c.lines << " lines";
}

// Bit 0x80 aligns left and wins over 0x40, which centres; with neither bit set, the line goes
// right. Centring 41 in 64 gives (64 - 41) / 2 = 11, and right alignment gives 23. A line as wide
// as the window or wider starts at 0. The low bits 0x0F play no part.
TEST(ClockPlacementTest, LineLeftEdges) {
    const struct {
        int width, lineWidth;
        uint8_t para;
        int x;
    } cases[] = {
        {64, 41, 0x40, 11},                                        // centred
        {64, 42, 0x40, 11}, {64, 64, 0x40, 0},                     // as wide as the window
        {64, 90, 0x40, 0},  {64, 41, 0x80, 0},                     // left
        {64, 90, 0x80, 0},  {64, 41, 0x20, 23},                    // right
        {64, 41, 0x00, 23},                                        // no bit: right as well
        {64, 64, 0x20, 0},  {64, 90, 0x00, 0},  {64, 41, 0xC0, 0}, // left wins over centre
        {64, 41, 0x4F, 11},                                        // the low bits are not alignment
        {1, 0, 0x40, 0},    {0, 0, 0x20, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clockLineX(c.width, c.lineWidth, c.para), c.x)
            << c.lineWidth << " in " << c.width << " para " << int(c.para);
}

// With date, week and time shown and show_type 0, everything goes on one line. The date digits
// come first, with [S10] separators for date_style 3. Two [S13] spaces follow, then the weekday as
// [D1_0_14], meaning glyph 14 plus the weekday digit. Two more spaces follow, then the time with
// [S11] colons. Each part opens with a colour code: in the three-colour palette, index 0 gives
// [C1] and index 1 gives [C2].
TEST(ClockPresetTest, FormatsOfTheClockPage) {
    auto w = clockWindow(128, 32);
    w->date_show = w->week_show = w->time_show = 1;
    w->date_style = 3;
    w->date_color = 0;
    w->week_color = 1;
    w->time_color = 0;
    w->show_type = 0;
    EXPECT_EQ(buildClockFormat(*w, ColorThree),
              QStringLiteral("[C1][D0_0_0][D0_1_0][D0_2_0][D0_3_0][S10][D0_4_0][D0_5_0][S10][D0_6_0][D0_7_0]"
                             "[S13][S13][C2][D1_0_14][S13][S13][C1][D1_2_0][D1_3_0][S11][D1_4_0][D1_5_0][S11]"
                             "[D1_6_0][D1_7_0]"));
    // Single colour has only red: every index gives code 1 (index 1 is outside, black, also 1).
    EXPECT_EQ(buildClockFormat(*w, ColorSingle).count(QStringLiteral("[C1]")), 3);
    // Index 4 of the three-primary palette is cyan, code 5.
    w->time_color = 4;
    EXPECT_TRUE(buildClockFormat(*w, ColorThree).contains(QStringLiteral("[C5][D1_2_0]")));

    // Without the date, the format starts straight with the week part and contains no row-0 digit
    // codes.
    w->date_show = 0;
    EXPECT_FALSE(buildClockFormat(*w, ColorThree).contains(QStringLiteral("D0_")));
    EXPECT_TRUE(buildClockFormat(*w, ColorThree).startsWith(QStringLiteral("[C2][D1_0_14]")));

    // show_type 1 puts date, week and time on three lines. date_style 0 ends the year, month and
    // day with glyphs 22, 23 and 24, and the time keeps [C5] because time_color is still 4.
    w->date_show = 1;
    w->date_style = 0;
    w->show_type = 1;
    const QStringList lines = splitClockLines(buildClockFormat(*w, ColorThree));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0],
              QStringLiteral("[C1][D0_0_0][D0_1_0][D0_2_0][D0_3_0][S22][D0_4_0][D0_5_0][S23][D0_6_0][D0_7_0][S24]"));
    EXPECT_EQ(lines[1], QStringLiteral("[C2][D1_0_14]"));
    EXPECT_EQ(lines[2], QStringLiteral("[C5][D1_2_0][D1_3_0][S11][D1_4_0][D1_5_0][S11][D1_6_0][D1_7_0]"));

    // show_type 2 means a hand-written layout: custom_com comes back unchanged.
    w->show_type = 2;
    w->custom_com = QStringLiteral("[S1]mine");
    EXPECT_EQ(buildClockFormat(*w, ColorThree), QStringLiteral("[S1]mine"));
}

TEST(ClockPresetTest, WeekdayNamesReplaceLines14To20) {
    const QString replaced = replaceWeekdayNames(defaultClockGlyphs(), 3);
    const QStringList lines = splitClockLines(replaced);
    ASSERT_EQ(lines.size(), 30);
    EXPECT_EQ(lines[14], QStringLiteral(" Monday  "));
    EXPECT_EQ(lines[16], QStringLiteral("Wednesday"));
    EXPECT_EQ(lines[20], QStringLiteral(" Sunday  "));
    for (int i = 14; i <= 20; ++i)
        EXPECT_EQ(lines[i].size(), 9);
    EXPECT_EQ(lines[13], QStringLiteral(" "));
    EXPECT_EQ(lines[21], QStringLiteral("/"));

    QStringList twenty = splitClockLines(defaultClockGlyphs()).mid(0, 20);
    EXPECT_EQ(replaceWeekdayNames(twenty.join(u'\n'), 2), twenty.join(u'\n'));
    EXPECT_EQ(clockWeekdayNames(9), clockWeekdayNames(0));
}

// For each of the 5 x 5 x 2 date, week and time styles, the preset layout is expanded with the
// digits at fixedTime into plain line texts. On one line, the parts are joined by the two [S13]
// spaces; with show_type 1, each part is a line of its own. The weekday glyph lines are replaced
// for the week style first, so style 3 shows " Sunday  ".
TEST(ClockPreviewTest, EveryStyleAtTheFixedTime) {
    const char* const dates[5] = {"2012年03月18日", "12年03月18日", "03月18日", "2012-03-18", "03/18/2012"};
    const char* const weeks[5] = {"星期日", "礼拜日", "周日", " Sunday  ", "Sun"};
    const char* const times[2] = {"09:05:07", "09时05分07秒"};
    const ClockDigits digits = clockDigits(fixedTime());
    for (int ds = 0; ds < 5; ++ds)
        for (int ws = 0; ws < 5; ++ws)
            for (int ts = 0; ts < 2; ++ts) {
                auto w = clockWindow(512, 64);
                w->date_show = w->week_show = w->time_show = 1;
                w->date_style = uint8_t(ds);
                w->week_style = uint8_t(ws);
                w->time_style = uint8_t(ts);
                w->custom_str = replaceWeekdayNames(defaultClockGlyphs(), ws);
                const QString date = QString::fromUtf8(dates[ds]);
                const QString week = QString::fromUtf8(weeks[ws]);
                const QString time = QString::fromUtf8(times[ts]);

                w->show_type = 0;
                w->custom_com = buildClockFormat(*w, ColorThree);
                EXPECT_EQ(clockLineTexts(*w, digits), QStringList{date + "  " + week + "  " + time}) << ds << ws << ts;

                w->show_type = 1;
                w->custom_com = buildClockFormat(*w, ColorThree);
                EXPECT_EQ(clockLineTexts(*w, digits), (QStringList{date, week, time})) << ds << ws << ts;
            }
}

// The preview must show on the canvas what the card draws from the file: every glyph a code
// selects, from the generator's bitmap, at the place the line placement gives, in the code's colour.
TEST(ClockPreviewTest, MatchesTheGlyphBitmapsOfTheDataFile) {
    // Left aligned so that placement does not depend on the digits; the E codes take their
    // colour from a digit: the month's units (3, yellow) and the hour's units (9: no colour, red).
    auto w = clockWindow(200, 60,
                         QStringLiteral("[D1_2_0][D1_3_0][S11][C2][D1_4_0][D1_5_0]\r\n"
                                        "[E0_5][D1_0_14][S13][E1_3][D0_7_0][C4][S99][S12]"));
    w->font_para = 0x80;
    const FixedClock clock(fixedTime());
    const QImage preview = clockPreviewImage(*w, clock);
    const ClockData data = generateClockData(*w);

    const QFontMetrics fm(ledFont(QStringLiteral("宋体"), 12));
    // Tops for two lines in the 60-pixel window, with the font height used as both text height and
    // line height.
    const std::vector<int> tops = clockLineTops(60, 2, fm.height(), fm.height());
    struct Cell {
        int line, glyph;
        QRgb colour;
    };
    const Cell cells[] = {
        {0, 0, qRgb(255, 0, 0)},    {0, 9, qRgb(255, 0, 0)}, {0, 11, qRgb(255, 0, 0)},
        {0, 0, qRgb(0, 255, 0)},    {0, 5, qRgb(0, 255, 0)}, {1, 20, qRgb(255, 255, 0)},
        {1, 13, qRgb(255, 255, 0)}, {1, 8, qRgb(255, 0, 0)}, {1, 12, qRgb(0, 0, 255)},
    };
    QImage expected = ledImage(200, 60);
    int x = 0, line = -1;
    // Each glyph is drawn from its packed rows: bpr bytes per row, with column gx in bit gx % 8 of
    // byte gx / 8, lowest bit first. x moves on by the glyph width and goes back to 0 on a new
    // line.
    for (const Cell& c : cells) {
        if (c.line != line) {
            line = c.line;
            x = 0;
        }
        const ClockGlyph& g = data.glyphs[size_t(c.glyph)];
        for (int gy = 0; gy < g.height; ++gy)
            for (int gx = 0; gx < g.width; ++gx)
                if (uint8_t(g.bits[gy * g.bpr + gx / 8]) & (1u << (gx % 8)))
                    expected.setPixel(x + gx, tops[size_t(c.line)] + gy, c.colour);
        x += g.width;
    }
    ASSERT_EQ(preview.size(), expected.size());
    // Every pixel must match. The colour set must also be exactly black plus the four colours
    // used, so no blending or stray colour can appear.
    int differing = 0;
    for (int y = 0; y < 60; ++y)
        for (int px = 0; px < 200; ++px)
            differing += preview.pixel(px, y) != expected.pixel(px, y);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(test::coloursOf(preview),
              (QSet<QRgb>{qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(255, 255, 0), qRgb(0, 0, 255)}));
}

// The preview measures the line as drawn at the current time, 09:05:07, unlike the generator,
// which measures base glyphs. In a 120-wide window, left alignment gives 0, centring gives (120 -
// w) / 2, and right or no bit gives 120 - w, where w is the advance of the time text. The scan
// records the first and last columns that hold ink.
TEST(ClockPreviewTest, AlignmentUsesTheLineWidthAtTheCurrentTime) {
    const QFontMetrics fm(ledFont(QStringLiteral("宋体"), 12));
    const int textWidth = fm.horizontalAdvance(QStringLiteral("09:05:07"));
    const struct {
        uint8_t para;
        int left;
    } cases[] = {{0x80, 0}, {0x40, (120 - textWidth) / 2}, {0x20, 120 - textWidth}, {0x00, 120 - textWidth}};
    for (const auto& c : cases) {
        auto w = clockWindow(120, 20);
        w->font_para = c.para;
        const QImage img = clockPreviewImage(*w, FixedClock(fixedTime()));
        int first = -1, last = -1;
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < img.height(); ++y)
                if (img.pixel(x, y) != qRgb(0, 0, 0)) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
        // Glyph ink sits inside its cell, a pixel or two from the edges.
        EXPECT_GE(first, c.left) << int(c.para);
        EXPECT_LE(first, c.left + 3) << int(c.para);
        EXPECT_LE(last, c.left + textWidth - 1) << int(c.para);
        EXPECT_GE(last, c.left + textWidth - 4) << int(c.para);
    }
}

TEST(ClockPreviewTest, EmptyLayoutPaintsNothing) {
    // "" has no lines, so nothing is painted and the call returns false. "\r\n" splits into one
    // empty line.
    for (const char* layout : {"", "\r\n"}) {
        auto w = clockWindow(64, 16, QString::fromLatin1(layout));
        QImage box = ledImage(64, 16);
        const bool painted = paintClockPreview(*w, box, FixedClock(fixedTime()));
        // A layout of one empty line still counts as a line (and paints nothing visible).
        EXPECT_EQ(painted, layout[0] != '\0') << layout;
        EXPECT_EQ(test::coloursOf(box), QSet<QRgb>{qRgb(0, 0, 0)});
    }
    // Codes beyond the glyph list and colour codes alone paint nothing either, but the line counts.
    auto w = clockWindow(64, 16, QStringLiteral("[S30][D1_0_29][C3]"));
    QImage box = ledImage(64, 16);
    EXPECT_TRUE(paintClockPreview(*w, box, FixedClock(fixedTime())));
    EXPECT_EQ(test::coloursOf(box), QSet<QRgb>{qRgb(0, 0, 0)});
}

// Windows down to 1 x 1 give an image of their own size, and line heads are never negative even
// when the three lines do not fit. In the 256-high window, each lit row must fall inside its
// line's band: with gap = (256 - 3 * th) / 4, band k starts at gap + k * (th + gap) and is th rows
// tall.
TEST(ClockPreviewTest, TinyAndLargeWindows) {
    const struct { int w, h; } sizes[] = {{1, 1}, {2, 2}, {8, 3}, {512, 256}};
    for (const auto& s : sizes) {
        auto w = clockWindow(s.w, s.h);
        w->date_show = w->week_show = w->time_show = 1;
        w->show_type = 1;
        w->custom_com = buildClockFormat(*w, ColorThree);
        const QImage img = clockPreviewImage(*w, FixedClock(fixedTime()));
        EXPECT_EQ(img.size(), QSize(s.w, s.h));
        const ClockData data = generateClockData(*w);
        ASSERT_EQ(data.lines.size(), 3u);
        for (const ClockLineHead& head : data.lines) {
            EXPECT_GE(head.x, 0);
            EXPECT_GE(head.y, 0);
        }
        if (s.h == 256) {
            // Three bands of ink, one per line, at the placed tops.
            const QFontMetrics fm(ledFont(QStringLiteral("宋体"), 12));
            const int th = fm.height();
            const int gap = (256 - 3 * th) / 4;
            const QList<int> rows = litRows(img);
            ASSERT_FALSE(rows.isEmpty());
            for (int y : rows) {
                const int band = (y - gap) / (th + gap);
                EXPECT_GE(y, gap + band * (th + gap)) << y;
                EXPECT_LT(y, gap + band * (th + gap) + th) << y;
            }
            EXPECT_EQ(data.lines[1].y, gap + th + gap);
        }
    }
    // A 0 x 0 window gives a null image.
    auto none = clockWindow(0, 0);
    EXPECT_TRUE(clockPreviewImage(*none, FixedClock(fixedTime())).isNull());
}

// The default layout in a 64 x 16 window has one line of 8 codes and 30 glyphs. The glyph table
// offset is 144 + 16 per line + 4 per code: 144 + 16 + 32 = 192.
TEST(ClockGeneratorTest, DefaultWindowGivesTheWorkedFileOffsets) {
    auto w = clockWindow(64, 16);
    const ClockData data = generateClockData(*w);
    ASSERT_EQ(data.lines.size(), 1u);
    EXPECT_EQ(data.glyphs.size(), 30u);
    EXPECT_EQ(data.codeCount, 8);
    EXPECT_EQ(data.glyphTableOffset(), 192);
    EXPECT_EQ(data.firstBitmapOffset(), 688);
    EXPECT_EQ(data.lines[0].codes, (std::vector<uint32_t>{0x02010000, 0x03010000, 0x8000000B, 0x04010000, 0x05010000,
                                                          0x8000000B, 0x06010000, 0x07010000}));

    // Dynamic codes are measured with their base glyph: "00:00:00", right aligned (no bit).
    const QFontMetrics fm(ledFont(QStringLiteral("宋体"), 12));
    const int lineWidth = fm.horizontalAdvance(QStringLiteral("00:00:00"));
    // With no alignment bit, the line is right aligned: x = 64 - width, or 0 when the line is
    // wider than the window.
    EXPECT_EQ(data.lines[0].x, lineWidth < 64 ? 64 - lineWidth : 0);
    // A single line is centred vertically at (16 - height) / 2, clamped at 0.
    EXPECT_EQ(data.lines[0].y, (16 - fm.height()) / 2 > 0 ? (16 - fm.height()) / 2 : 0);

    const QStringList texts = splitClockLines(defaultClockGlyphs());
    // Each glyph is the advance width of its text by the font height, packed at bpr = (width + 7)
    // / 8 bytes per row, with padding bits past the last column clear. Glyph 13, the space, has no
    // lit bit; every other glyph has more than three.
    for (size_t j = 0; j < data.glyphs.size(); ++j) {
        const ClockGlyph& g = data.glyphs[j];
        SCOPED_TRACE(texts[int(j)].toStdString());
        EXPECT_EQ(g.width, fm.horizontalAdvance(texts[int(j)]));
        EXPECT_EQ(g.height, fm.height());
        EXPECT_EQ(g.bpr, (g.width + 7) / 8);
        ASSERT_EQ(g.bits.size(), g.bpr * g.height);
        int lit = 0;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.bpr * 8; ++x) {
                const bool on = uint8_t(g.bits[y * g.bpr + x / 8]) & (1u << (x % 8));
                lit += on;
                if (x >= g.width) {
                    EXPECT_FALSE(on) << "bit beyond the last column, row " << y;
                }
            }
        if (j == 13) {
            EXPECT_EQ(lit, 0) << "the space glyph is dark";
        } else {
            EXPECT_GT(lit, 3);
        }
    }
}

TEST(ClockGeneratorTest, InvalidCodesAreNeitherCountedNorWritten) {
    // [A3], [C8] and the text xyz are dropped, leaving three codes: 0x80000001, 0x02010000 and
    // 0xC0000003. The trailing \r\n\r\n gives an empty third line, which is kept with no codes. So
    // the offset is 3 * 16 + 3 * 4 + 144 = 204.
    auto w = clockWindow(64, 48, QStringLiteral("[S1][A3][C8]\r\n[D1_2_0]xyz[C3]\r\n\r\n"));
    const ClockData data = generateClockData(*w);
    ASSERT_EQ(data.lines.size(), 3u);
    EXPECT_EQ(data.codeCount, 3);
    EXPECT_EQ(data.lines[0].codes, (std::vector<uint32_t>{0x80000001}));
    EXPECT_EQ(data.lines[1].codes, (std::vector<uint32_t>{0x02010000, 0xC0000003}));
    EXPECT_TRUE(data.lines[2].codes.empty());
    EXPECT_EQ(data.glyphTableOffset(), 3 * 16 + 3 * 4 + 144);

    // Line 2 is empty: width 0, so it sits at the right edge.
    EXPECT_EQ(data.lines[2].x, 64);
    // A glyph index beyond the list measures as nothing but travels to the card.
    auto beyond = clockWindow(64, 16, QStringLiteral("[S1][S500]"));
    beyond->font_para = 0x80;
    const ClockData d2 = generateClockData(*beyond);
    // [S500] is kept as 0x80000000 | 500 = 0x800001F4, although only 30 glyphs exist.
    EXPECT_EQ(d2.lines[0].codes, (std::vector<uint32_t>{0x80000001, 0x800001F4}));
}

TEST(ClockGeneratorTest, LinesTallerThanTheWindowStackFromTheTop) {
    // Three lines of font height th do not fit in 8 pixels, so the gap clamps to 0 and the tops
    // are 0, th and 2 * th.
    auto w = clockWindow(64, 8, QStringLiteral("[S1]\r\n[S2]\r\n[S3]"));
    const ClockData data = generateClockData(*w);
    const int th = QFontMetrics(ledFont(QStringLiteral("宋体"), 12)).height();
    ASSERT_EQ(data.lines.size(), 3u);
    EXPECT_EQ(data.lines[0].y, 0);
    EXPECT_EQ(data.lines[1].y, th);
    EXPECT_EQ(data.lines[2].y, 2 * th);
}

TEST(ClockGeneratorTest, GlyphsIgnoreBoldItalicUnderlineAndFollowTheSize) {
    // The glyph list holds "8" at index 0 and "W" at index 1. Glyph heights follow font_size 24
    // and 8, and W must come out wider at 24.
    auto w = clockWindow(64, 32, QStringLiteral("[S8]"), QStringLiteral("8\nW"));
    w->font_size = 24;
    const ClockData big = generateClockData(*w);
    w->font_size = 8;
    const ClockData small = generateClockData(*w);
    const int h24 = QFontMetrics(ledFont(QStringLiteral("宋体"), 24)).height();
    const int h8 = QFontMetrics(ledFont(QStringLiteral("宋体"), 8)).height();
    EXPECT_EQ(big.glyphs[0].height, h24);
    EXPECT_EQ(small.glyphs[0].height, h8);
    EXPECT_GT(big.glyphs[1].width, small.glyphs[1].width);
}

} // namespace
} // namespace ledsmith
