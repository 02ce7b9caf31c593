/*
 * Checks the .pnl files that WriteWindowFile produces for image-text, subtitle, clock and dial
 * windows. Each test builds a window on a hand-made 256 x 64 dual-colour screen and feeds it
 * content, either from HandmadeContent's fixed frames and glyphs or from the real generators. It
 * then writes pnl1.pnl into a temporary folder and reads it back. The expectations pin byte
 * offsets: a 128-byte header, 16-byte records tagged 0xCC and data tagged 0xAA. They also check
 * the result's ok, size and frames, the lines RecordingReporter logged, and what RecordingProgress
 * saw.
 */
#include "controller_files/decoder.h"
#include "controller_files/file_header.h"
#include "controller_files/window_file.h"
#include "model/reporter.h"
#include "picture_files.h"
#include "render/rtf_reader.h"
#include "screen_fixture.h"
#include "test_support.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace ledsmith;
using namespace ledsmith::test;

namespace {

// The default glyph list: digits, "-", ":", ".", " ", the weekdays, "/", 年月日时分秒, 上午, 下午.
QString defaultGlyphList() {
    // The list has 10 + 4 + 7 + 1 + 6 + 2 = 30 lines, the glyph count the clock test reads back
    // from the file.
    QStringList g;
    for (int i = 0; i < 10; ++i)
        g << QString::number(i);
    g << QStringLiteral("-") << QStringLiteral(":") << QStringLiteral(".") << QStringLiteral(" ");
    for (const char* d : {"一", "二", "三", "四", "五", "六", "日"})
        g << QStringLiteral("星期") + QString::fromUtf8(d);
    g << QStringLiteral("/");
    for (const char* u : {"年", "月", "日", "时", "分", "秒"})
        g << QString::fromUtf8(u);
    g << QStringLiteral("上午") << QStringLiteral("下午");
    return g.join(QLatin1Char('\n'));
}

// Members are built in declaration order, so screen must stay above program, whose initialiser
// adds a program to it.
struct WindowFileTest : ::testing::Test {
    QTemporaryDir dir;
    Screen screen{256, 64, ColorDual};
    program_struct& program = screen.addProgram(QStringLiteral("p"));
    HandmadeContent content;
    RecordingReporter reporter;
    RecordingProgress progress;
    // The sources, reporter and progress all point into this fixture, so a context is only usable
    // while the test object lives.
    GenerationContext ctx() { return {content.sources(), &reporter, &progress}; }

    // Always writes pnl1 into the temporary folder using the screen's current colour mode. Each
    // call therefore overwrites the previous file, and a change to screen.pl.screen_color applies
    // to every later call.
    QByteArray write(panel_struct& w, WindowFileResult* result = nullptr) {
        const WindowFileResult r =
            WriteWindowFile(w, screen.pl.screen_color, dir.path(), QStringLiteral("pnl1"), ctx());
        if (result)
            *result = r;
        return readAll(dir.filePath(QStringLiteral("pnl1.pnl")));
    }
};

TEST_F(WindowFileTest, ImageTextWithOnePicture) {
    panel_struct& w = Screen::addWindow(program, PanelImageText, 0, 0, 40, 16, QStringLiteral("图文-1"));
    file_struct& f = Screen::addFile(w, QStringLiteral("a.png"), 1);
    f.in_action = 255;
    f.in_speed = 15;
    f.align = 1;
    f.rotate = 0;
    f.stay = 300;
    content.frames[QStringLiteral("a.png")] = {randomBytes(160, 1)};
    WindowFileResult r;
    const QByteArray b = write(w, &r);
    // 40 x 16 pixels in 160 bytes is two bits a pixel. The file is 128 header + 16 record + 1 tag
    // + 160 frame = 305 bytes.
    ASSERT_EQ(b.size(), 305);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.size, 305);
    EXPECT_EQ(r.frames, 1);
    EXPECT_EQ(b.mid(8, 8), bytes({0, 0, 0, 3, 'B', 'A', 0, 0}));
    EXPECT_EQ(b.mid(32, 8), bytes({0xFE, 0x56, 0x87, 0x65, '-', 0, '1', 0}));
    EXPECT_EQ(b.mid(96, 32), bytes({0, 40, 0, 16, 0, 1, 2, 0, 5, 0, 0, 0, 80, 0x41}) + QByteArray(18, '\0'));
    // The record is 0xCC, then in_action 255, in_speed 15, align 1, rotate 0, and stay 300 as
    // big-endian 0x012C.
    EXPECT_EQ(b.mid(128, 16), bytes({0xCC, 255, 15, 1, 0, 0x01, 0x2C, 0, 5, 0, 0, 0, 80, 0x41, 0, 0}));
    // A single 0xAA tag byte precedes the frame, whose bytes follow unchanged.
    EXPECT_EQ(uint8_t(b[144]), 0xAA);
    EXPECT_EQ(b.mid(145), content.frames[QStringLiteral("a.png")][0]);
    EXPECT_EQ(w.total_frames, 1);
}

TEST_F(WindowFileTest, ImageTextRecordsPrecedeTheirFramesAndTheTotalCountsWhatWasWritten) {
    panel_struct& w = Screen::addWindow(program, PanelImageText, 0, 0, 40, 16);
    // Counts as the last preview left them: stale (5 for a document of 2 pages) and -1 for a
    // picture that went missing, which the generator skips.
    Screen::addFile(w, QStringLiteral("doc.rtf"), 5);
    Screen::addFile(w, QStringLiteral("gone.png"), -1);
    Screen::addFile(w, QStringLiteral("b.png"), 1);
    Screen::addFile(w, QString(), 0); // empty extension: a record, no frames
    content.frames[QStringLiteral("doc.rtf")] = {randomBytes(160, 2), randomBytes(160, 3)};
    content.frames[QStringLiteral("b.png")] = {randomBytes(160, 4)};
    WindowFileResult r;
    const QByteArray b = write(w, &r);
    EXPECT_TRUE(r.ok);
    // The result and the header's count at offset 100 both give the 3 frames actually written, not
    // the counts stored in the files.
    EXPECT_EQ(r.frames, 3);
    EXPECT_EQ(b.mid(100, 2), bytes({0, 3}));
    EXPECT_EQ(w.total_frames, 3);
    // 675 bytes in all: four 16-byte records, plus three frames of 1 tag + 160 bytes, after the
    // header.
    EXPECT_EQ(b.size(), 128 + 4 * 16 + 3 * 161);
    // Record, two frames, record (no frames), record, one frame, record.
    const int at[] = {128, 144, 305, 466, 482, 498, 659};
    // Offsets advance 16 for each record and 161 for each frame, for example 144 + 161 = 305.
    const int tag[] = {0xCC, 0xAA, 0xAA, 0xCC, 0xCC, 0xAA, 0xCC};
    for (size_t i = 0; i < std::size(at); ++i)
        EXPECT_EQ(uint8_t(b[at[i]]), tag[i]) << at[i];
    // The item bar follows each file; a missing picture never gives it a negative maximum.
    EXPECT_EQ(progress.items, (std::vector<std::pair<int, int>>{{1, 5}, {1, 1}, {1, 1}, {1, 1}}));
    // HandmadeContent steps once for each frame it hands out, so the record without frames adds no
    // step.
    EXPECT_EQ(progress.steps, 3);
}

TEST_F(WindowFileTest, ImageTextRefusesFramesThatDoNotFit) {
    // A generator handing a frame of the wrong size must not shift everything that follows.
    panel_struct& w = Screen::addWindow(program, PanelImageText, 0, 0, 40, 16);
    Screen::addFile(w, QStringLiteral("a.png"), 1);
    // 159 bytes is one short of the 160 that a 40 x 16 dual-colour frame needs.
    content.frames[QStringLiteral("a.png")] = {randomBytes(159, 1)};
    WindowFileResult r;
    write(w, &r);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(reporter.lines.empty());

    // 1024 x 256 in three colours is 98,304 bytes a frame: more than the card's frame buffer.
    reporter.clear();
    // write() takes the colour mode from the screen, so every later write in this test uses three
    // colours.
    screen.pl.screen_color = ColorThree;
    panel_struct& big = Screen::addWindow(program, PanelImageText, 0, 0, 1024, 256);
    Screen::addFile(big, QStringLiteral("a.png"), 1);
    write(big, &r);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(reporter.lines.empty());
    // 512 x 256 (49,152 bytes) fits.
    panel_struct& largest = Screen::addWindow(program, PanelImageText, 0, 0, 512, 256);
    Screen::addFile(largest, QStringLiteral("c.png"), 1);
    content.frames[QStringLiteral("c.png")] = {randomBytes(49152, 5)};
    // 49,152 = 512 x 256 x 3 / 8, so the file is 128 + 16 + 1 + 49,152 bytes.
    EXPECT_EQ(write(largest, &r).size(), 128 + 16 + 1 + 49152);
    EXPECT_TRUE(r.ok);
}

TEST_F(WindowFileTest, SubtitleGlyphRecords) {
    panel_struct& w = Screen::addWindow(program, PanelSubtitle, 0, 0, 64, 16);
    file_struct& f = Screen::addFile(w, QStringLiteral("s.rtf"), 3);
    f.in_action = 1;
    f.in_speed = 2;
    f.align = 2;
    f.rotate = 3;
    f.stay = 16;
    f.enter_stay = 5;
    f.v_align = 1;
    // Width 0 gives an empty bitmap. The lineWidth 0x0123 must appear in bytes 10 and 11 of this
    // glyph's record.
    SubtitleGlyph cr = randomGlyph(u'\r', 0, 16, 1, 0);
    cr.lineWidth = 0x0123;
    content.glyphs[QStringLiteral("s.rtf")] = {randomGlyph(u'A', 8, 16, 1, 1), randomGlyph(u'B', 8, 12, 2, 2), cr,
                                               randomGlyph(u'中', 16, 16, 7, 3)};
    WindowFileResult r;
    const QByteArray b = write(w, &r);
    EXPECT_TRUE(r.ok);
    // Each glyph counts as one frame; the header holds 0, 4 at offsets 102 and 103.
    EXPECT_EQ(r.frames, 4);
    EXPECT_EQ(b.mid(8, 8), bytes({0, 0, 0, 3, 'S', 'A', 0, 0}));
    EXPECT_EQ(b.mid(96, 32), bytes({0, 64, 0, 16, 0, 0, 0, 4, 0, 0, 0, 3, 0x53, 0x41}) + QByteArray(18, '\0'));
    EXPECT_EQ(b.mid(128, 16), bytes({0xCC, 1, 2, 2, 3, 0, 16, 0, 5, 1, 0, 3, 0x53, 0x41, 0, 0}));
    // The glyph record is 0xAA, then code 0x0041 low byte first, then width 8 and height 16 as
    // big-endian 16-bit values, then colour 1, then 0, 2 bytes per column. The glyph's 16 bytes of
    // bits follow at 160.
    EXPECT_EQ(b.mid(144, 16), bytes({0xAA, 0x41, 0x00, 0, 8, 0, 16, 1, 0, 2, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(b.mid(160, 16), content.glyphs[QStringLiteral("s.rtf")][0].bits);
    // A 12-row column still takes 2 bytes, so this glyph's bits also take 16 bytes and the line
    // break's record lands at 176 + 16 + 16 = 208.
    EXPECT_EQ(b.mid(176, 10), bytes({0xAA, 0x42, 0x00, 0, 8, 0, 12, 2, 0, 2}));
    // The line break carries the following line's width and no bits.
    EXPECT_EQ(b.mid(208, 16), bytes({0xAA, 0x0D, 0x00, 0, 0, 0, 16, 1, 0, 2, 0x01, 0x23, 0, 0, 0, 0}));
    // The character code is the file's only little-endian field.
    EXPECT_EQ(b.mid(224, 3), bytes({0xAA, 0x2D, 0x4E}));
    // 272 bytes: header, window record and four glyph records, then bits of 16, 16, 0 and 32
    // bytes. The last glyph is 16 columns at 2 bytes each.
    EXPECT_EQ(b.size(), 128 + 16 + 4 * 16 + 16 + 16 + 0 + 32);
}

TEST_F(WindowFileTest, ClockOffsetsOfTheDefaultLayout) {
    panel_struct& w = Screen::addWindow(program, PanelClock, 0, 0, 80, 16, QStringLiteral("时间-1"));
    w.custom_com = QStringLiteral("[D1_2_0][D1_3_0][S11][D1_4_0][D1_5_0][S11][D1_6_0][D1_7_0]");
    w.custom_str = defaultGlyphList();
    w.font_name = QStringLiteral("宋体");
    w.font_size = 12;
    w.font_para = 0x40;
    WindowSources real;
    // Only clockData is set; the write must succeed with every other source left
    // default-constructed.
    real.clockData = [](const panel_struct& p) { return generateClockData(p); };
    // No progress object is passed, and the write must still succeed without one.
    const GenerationContext c{real, &reporter, nullptr};
    const WindowFileResult r = WriteWindowFile(w, ColorDual, dir.path(), QStringLiteral("pnl1"), c);
    ASSERT_TRUE(r.ok);
    const QByteArray b = readAll(dir.filePath(QStringLiteral("pnl1.pnl")));
    EXPECT_EQ(b.mid(8, 8), bytes({0, 0, 0, 3, 'C', 'B', 0, 0}));
    // Width 80, height 16 and 30 glyphs come first, with font_para 0x40 at offset 105. Later come
    // the glyph table's offset 192 at 114 and the first bitmap's offset 0x02B0 = 688 at 118.
    EXPECT_EQ(b.mid(96, 24),
              bytes({0, 80, 0, 16, 0, 30, 0, 0, 1, 0x40, 0, 3, 0x43, 0x42, 0, 0, 0, 0, 0, 192, 0, 0, 0x02, 0xB0}));
    EXPECT_EQ(b.mid(120, 8), b.mid(104, 8));
    // One line head with its eight codes, the first [D1_2_0] = 0x02010000 and [S11] = 0x8000000B.
    EXPECT_EQ(uint8_t(b[128]), 0xEE);
    EXPECT_EQ(b.mid(133, 2), bytes({0, 8}));
    EXPECT_EQ(b.mid(144, 4), bytes({0x02, 0x01, 0x00, 0x00}));
    EXPECT_EQ(b.mid(152, 4), bytes({0x80, 0x00, 0x00, 0x0B}));
    // The glyph table starts at 192 with 16-byte entries. The first entry's 32-bit offset at +9
    // points at 688, where a 0x55 tag precedes the bitmap.
    EXPECT_EQ(b.mid(192, 3), bytes({0xAA, 0, 0}));
    EXPECT_EQ(getU32(b, 192 + 9), 688u);
    EXPECT_EQ(uint8_t(b[688]), 0x55);
    // Every glyph's bitmap follows the previous one.
    const ClockData data = generateClockData(w);
    uint32_t offset = 688;
    // In each entry the 16-bit fields at +5 and +7 multiply to the bitmap's length. Adding the one
    // tag byte gives the next bitmap's offset, and the last bitmap ends the file.
    for (int j = 0; j < 30; ++j) {
        const qsizetype t = 192 + j * 16;
        EXPECT_EQ(getU32(b, t + 9), offset) << j;
        EXPECT_EQ(b.mid(offset + 1, data.glyphs[size_t(j)].bits.size()), data.glyphs[size_t(j)].bits) << j;
        offset += getU16(b, t + 7) * getU16(b, t + 5) + 1;
    }
    EXPECT_EQ(qsizetype(offset), b.size());
}

TEST_F(WindowFileTest, DialOf64By64) {
    panel_struct& w = Screen::addWindow(program, PanelDial, 0, 0, 64, 64, QStringLiteral("表盘-1"));
    w.dial.dial_color[1] = 1;
    w.dial.mark_size[2] = 0; // no minute marks
    w.dial.line_width[0] = 3;
    WindowSources real;
    real.dialData = [](const panel_struct& p, int mode) { return generateDialData(p, mode); };
    const GenerationContext c{real, &reporter, nullptr};
    const WindowFileResult r = WriteWindowFile(w, ColorDual, dir.path(), QStringLiteral("pnl1"), c);
    ASSERT_TRUE(r.ok);
    const QByteArray b = readAll(dir.filePath(QStringLiteral("pnl1.pnl")));
    // 1874 bytes = 128 + three tip tables of 240 bytes (60 positions x 4 bytes) + two layers, each
    // 1 tag + 512 bytes (64 x 64 at one bit a pixel).
    ASSERT_EQ(b.size(), 1874);
    EXPECT_EQ(b.mid(8, 8), bytes({0, 0, 0, 3, 'D', 'A', 0, 0}));
    EXPECT_EQ(b.mid(96, 16), bytes({0, 64, 0, 64, 0x00, 0x08, 0x00, 0x00, 0x02, 0x00, 0, 3, 0x44, 0x41, 0, 0}));
    EXPECT_EQ(uint8_t(b[112]), 0x20 | 0x08 | 0x04 | 0x02); // hour marks and three hands, no minute marks
    EXPECT_EQ(b.mid(120, 8), bytes({3, 2, 1, 0, 0, 0, 0, 0}));
    // Tips of minute position 0: hour (32, 21), minute (32, 16), second (32, 10).
    EXPECT_EQ(b.mid(128, 4), bytes({0, 32, 0, 21}));
    // Each tip is x then y as big-endian 16-bit values. The three tables start 240 bytes apart, at
    // 128, 368 and 608.
    EXPECT_EQ(b.mid(368, 4), bytes({0, 32, 0, 16}));
    EXPECT_EQ(b.mid(608, 4), bytes({0, 32, 0, 10}));
    EXPECT_EQ(uint8_t(b[848]), 0xAA);
    EXPECT_EQ(uint8_t(b[849 + 512]), 0xAA);
    EXPECT_EQ(b.mid(850 + 512), QByteArray(512, '\0')); // minute layer dark
    EXPECT_NE(b.mid(849, 512), QByteArray(512, '\0'));
}

TEST_F(WindowFileTest, FullDiskAndMissingFolderAreFailures) {
    panel_struct& w = Screen::addWindow(program, PanelImageText, 0, 0, 40, 16);
    Screen::addFile(w, QStringLiteral("a.png"), 1);
    content.frames[QStringLiteral("a.png")] = {randomBytes(160, 1)};
    // Every write to /dev/full fails with a no-space error, so the linked pnl1.pnl makes the write
    // fail as a full disk would. The test needs a system that provides /dev/full.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), dir.filePath(QStringLiteral("pnl1.pnl"))));
    EXPECT_FALSE(WriteWindowFile(w, ColorDual, dir.path(), QStringLiteral("pnl1"), ctx()).ok);
    const WindowFileResult none =
        WriteWindowFile(w, ColorDual, dir.filePath(QStringLiteral("missing")), QStringLiteral("pnl1"), ctx());
    // When the target folder does not exist, nothing is written and the reported size is 0.
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.size, 0);
    // Each of the two failed writes adds exactly one report line.
    EXPECT_EQ(reporter.lines.size(), 2u);
}

TEST_F(WindowFileTest, UnreadableContentIsNamedAndFailsTheWindow) {
    // With the real renderers: a PNG declaring 30000 x 30000 pixels, an RTF nested past what the
    // reader takes, and a sound picture after them that must still get its frame.
    const QString bomb = dir.filePath(QStringLiteral("bomb picture.png"));
    const QString deep = dir.filePath(QStringLiteral("deep.rtf"));
    ASSERT_TRUE(writeAll(bomb, declaredPng(30000, 30000, 8, 0)));
    ASSERT_TRUE(writeAll(deep, "{\\rtf1 " + QByteArray(kMaxRtfDepth + 1, '{') + "x}"));
    const QString fine = sourceDir() + QStringLiteral("/tests/render/fixtures/pictures/still.png");
    panel_struct& w = Screen::addWindow(program, PanelImageText, 0, 0, 40, 16);
    for (const QString& f : {bomb, deep, fine})
        Screen::addFile(w, f, 1);
    const GenerationContext real = GenerationContext::withRenderers(&reporter);
    const WindowFileResult r = WriteWindowFile(w, ColorDual, dir.path(), QStringLiteral("pnl1"), real);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.frames, 2); // the picture's blank frame and the sound one; the document gives none
    QStringList red;
    for (const auto& line : reporter.lines)
        if (line.color == LogColor::Red)
            red << line.text;
    // Red lines follow file order, picture first and then document; the sound picture adds none.
    ASSERT_EQ(red.size(), 2) << red.join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(red[0].contains(bomb) && red[0].contains(QStringLiteral("30000×30000"))) << red[0].toStdString();
    EXPECT_TRUE(red[1].contains(deep)) << red[1].toStdString();
}

TEST_F(WindowFileTest, MissingContentIsSkippedAndNamed) {
    // Files that are gone give no frames and do not fail the window, but each is named in yellow.
    const QString fine = sourceDir() + QStringLiteral("/tests/render/fixtures/pictures/still.png");
    const QString gonePicture = dir.filePath(QStringLiteral("gone.png"));
    const QString goneText = dir.filePath(QStringLiteral("gone.rtf"));
    panel_struct& pictures = Screen::addWindow(program, PanelImageText, 0, 0, 40, 16, QStringLiteral("图文-1"));
    for (const QString& f : {gonePicture, fine})
        Screen::addFile(pictures, f, 1);
    panel_struct& subtitle = Screen::addWindow(program, PanelSubtitle, 0, 16, 40, 16, QStringLiteral("字幕-1"));
    Screen::addFile(subtitle, goneText, 1);
    const GenerationContext real = GenerationContext::withRenderers(&reporter);
    // The missing picture adds neither a frame nor a failure, so the single frame comes from
    // still.png.
    const WindowFileResult r = WriteWindowFile(pictures, ColorDual, dir.path(), QStringLiteral("pnl1"), real);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.frames, 1);
    // The subtitle window still writes pnl2 successfully, even though its only file is missing.
    EXPECT_TRUE(WriteWindowFile(subtitle, ColorDual, dir.path(), QStringLiteral("pnl2"), real).ok);
    QStringList yellow;
    for (const auto& line : reporter.lines)
        if (line.color == LogColor::Yellow)
            yellow << line.text;
    // Each message starts with its window's name, which tells the two windows apart.
    EXPECT_EQ(yellow, (QStringList{QStringLiteral("图文-1: 找不到文件 %1, 已跳过").arg(gonePicture),
                                   QStringLiteral("字幕-1: 找不到文件 %1, 已跳过").arg(goneText)}));
}

TEST_F(WindowFileTest, MoreFramesThanTheCountHoldsAreRefused) {
    // 8 x 1 dual-colour frames are 2 bytes: 65536 of them cost nothing, and one is too many.
    panel_struct& w = Screen::addWindow(program, PanelImageText, 0, 0, 8, 1, QStringLiteral("长文"));
    Screen::addFile(w, QStringLiteral("long.rtf"), 65536);
    // Each frame is 8 x 1 pixels at two bits each, 2 bytes, so 65536 of them make only a small
    // file.
    content.frames[QStringLiteral("long.rtf")] = std::vector<QByteArray>(65536, QByteArray(2, '\x01'));
    WindowFileResult r;
    const QByteArray file = write(w, &r);
    EXPECT_FALSE(r.ok);
    // The writer stops at kMaxWindowFrames, and the 16-bit count at offset 100 holds that value
    // rather than the low 16 bits of 65536, which are 0.
    EXPECT_EQ(r.frames, kMaxWindowFrames);
    EXPECT_EQ(uchar(file[100]) << 8 | uchar(file[101]), kMaxWindowFrames); // never wrapped to 0
    EXPECT_TRUE(reporter.logged(LogColor::Red, QStringLiteral("长文: 超过 65535 帧, 无法生成")));

    // One frame fewer fits the 16-bit count and writes with no report, even though the file's
    // stored count is still 65536.
    content.frames[QStringLiteral("long.rtf")].resize(65535);
    reporter.clear();
    EXPECT_TRUE(WriteWindowFile(w, ColorDual, dir.path(), QStringLiteral("pnl1"), ctx()).ok);
    EXPECT_TRUE(reporter.lines.empty());
}

} // namespace
