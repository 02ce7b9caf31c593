// Round trips: content made or rendered, written by the writers, decoded, and compared with the
// raster reduced by the rules of the colour model.
#include "controller_files/decoder.h"
#include "controller_files/file_header.h"
#include "controller_files/package.h"
#include "controller_files/program_file.h"
#include "controller_files/window_file.h"
#include "model/palette.h"
#include "model/reporter.h"
#include "render/picture.h"
#include "render/text_document.h"
#include "screen_fixture.h"
#include "test_support.h"

#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

using namespace ledsmith;
using namespace ledsmith::test;

namespace {

// Channels around every threshold, so each reduction rule sees both sides of its edges.
QImage thresholdNoise(int w, int h, unsigned seed) {
    // Pairs such as 50/51, 79/80, 100/101 and 130/131 sit on either side of each edge, and 0 and
    // 255 are the extremes. Each channel is picked on its own, so one pixel can fall on different
    // sides of different edges.
    static const int kLevels[] = {0, 50, 51, 79, 80, 100, 101, 130, 131, 255};
    // The fixed seed gives the same noise on every run, so a failing pixel can be reproduced.
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> pick(0, int(std::size(kLevels)) - 1);
    QImage image = makeWorkImage(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(kLevels[pick(gen)], kLevels[pick(gen)], kLevels[pick(gen)]));
    return image;
}

::testing::AssertionResult sameImage(const QImage& a, const QImage& b) {
    // Comparing sizes first keeps the pixel loop from reading past the edge of the smaller image.
    if (a.size() != b.size())
        return ::testing::AssertionFailure()
               << "sizes differ: " << a.width() << "x" << a.height() << " vs " << b.width() << "x" << b.height();
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << "): " << std::hex << a.pixel(x, y) << " vs " << b.pixel(x, y);
    return ::testing::AssertionSuccess();
}

std::string problems(const QStringList& p) {
    return p.join(QLatin1Char('\n')).toStdString();
}

struct RoundTrip : ::testing::Test {
    QTemporaryDir dir;
    RecordingReporter reporter;

    // Writes the one window as pnl1 in the temporary folder, decodes pnl1.pnl as a whole
    // controller file, and hands back its data part. Its checks are EXPECTs, so the caller's
    // ASSERTs on the returned data are what stop a broken round trip.
    DecodedDataFile writeAndDecode(panel_struct& w, int colour, const WindowSources& sources) {
        const GenerationContext ctx{sources, &reporter, nullptr};
        const WindowFileResult r = WriteWindowFile(w, colour, dir.path(), QStringLiteral("pnl1"), ctx);
        EXPECT_TRUE(r.ok);
        const DecodedFile d = decodeControllerFile(readAll(dir.filePath(QStringLiteral("pnl1.pnl"))));
        EXPECT_EQ(d.type, FileType::Data);
        EXPECT_TRUE(d.ok()) << problems(d.problems);
        return d.data;
    }
};

TEST_F(RoundTrip, ImageTextFramesInEveryColourModeAndContentKind) {
    // A width of 50 leaves six unused bits in every row.
    for (int colour : {ColorSingle, ColorDual, ColorThree})
        for (ContentKind kind : {ContentKind::TextPage, ContentKind::PicturePage}) {
            SCOPED_TRACE(testing::Message() << "mode " << colour << " kind " << int(kind));
            Screen screen(128, 32, colour);
            panel_struct& w = Screen::addWindow(screen.addProgram(QStringLiteral("p")), PanelImageText, 0, 0, 50, 9);
            Screen::addFile(w, QStringLiteral("a"), 2);
            Screen::addFile(w, QStringLiteral("b"), 1);
            std::vector<QImage> rasters;
            HandmadeContent content;
            for (unsigned i = 0; i < 3; ++i) {
                // The seed i + 10 * colour gives each frame of each colour mode its own noise.
                rasters.push_back(thresholdNoise(50, 9, i + 10 * unsigned(colour)));
                // Frames 0 and 1 go to file a and frame 2 to file b. This matches the counts 2 and
                // 1 given to addFile and the two items and three frames asserted below.
                content.frames[i < 2 ? QStringLiteral("a") : QStringLiteral("b")].push_back(
                    packFrame(rasters.back(), 50, 9, kind, colour));
            }
            const DecodedDataFile d = writeAndDecode(w, colour, content.sources());
            ASSERT_EQ(d.kind, DataKind::ImageText);
            EXPECT_EQ(d.name, QStringLiteral("窗口"));
            // The number of planes is expected to be one more than the colour mode value.
            EXPECT_EQ(d.imageText.planes, colour + 1);
            ASSERT_EQ(d.imageText.items.size(), 2u);
            ASSERT_EQ(d.imageText.frameCount(), 3);
            int i = 0;
            // i runs across the items in order, so it indexes rasters in the same order the frames
            // were packed.
            for (const auto& item : d.imageText.items)
                for (const QByteArray& frame : item.frames) {
                    EXPECT_TRUE(sameImage(frameImage(d.imageText, frame),
                                          thresholdImage(rasters[size_t(i)], QRect(0, 0, 50, 9), kind, colour)));
                    ++i;
                }
        }
}

TEST_F(RoundTrip, RenderedDocumentAndPicturesComeBackAsTheReducedPages) {
    const QString doc = dataDir() + QStringLiteral("/sample/doc/promo.rtf");
    const QString gif = dataDir() + QStringLiteral("/sample/pic/arrow.gif");
    for (int colour : {ColorSingle, ColorDual, ColorThree}) {
        SCOPED_TRACE(colour);
        Screen screen(128, 32, colour);
        panel_struct& w = Screen::addWindow(screen.addProgram(QStringLiteral("p")), PanelImageText, 0, 0, 61, 24);
        Screen::addFile(w, doc, 0);
        Screen::addFile(w, gif, 0);
        // This third entry is the missing picture checked further down; its record must still be
        // written.
        Screen::addFile(w, dataDir() + QStringLiteral("/sample/pic/gone.png"), -1);
        const DecodedDataFile d = writeAndDecode(w, colour, WindowSources::renderers());
        ASSERT_EQ(d.imageText.items.size(), 3u);

        // The oracle: the pages painted and the GIF frames drawn, reduced pixel by pixel.
        QTextDocument text;
        ASSERT_TRUE(loadTextDocument(doc, text));
        // Pages are cut to the 61 by 24 window. At least two are required so that the test covers
        // going from one page to the next.
        const std::vector<PageSlice> pages = paginate(text, 61, 24);
        ASSERT_GE(pages.size(), 2u);
        ASSERT_EQ(d.imageText.items[0].frames.size(), pages.size());
        for (size_t p = 0; p < pages.size(); ++p) {
            QImage page = makeWorkImage(61, 24);
            paintPage(text, pages[p], page);
            EXPECT_TRUE(sameImage(frameImage(d.imageText, d.imageText.items[0].frames[p]),
                                  thresholdImage(page, page.rect(), ContentKind::TextPage, colour)))
                << "page " << p;
        }
        // The GIF must give four frames, and each one is drawn again here by its index j to serve
        // as the reference.
        ASSERT_EQ(d.imageText.items[1].frames.size(), 4u);
        for (int j = 0; j < 4; ++j) {
            QImage frame = makeWorkImage(61, 24);
            DrawPicture(gif, j, frame, 61, 24);
            EXPECT_TRUE(sameImage(frameImage(d.imageText, d.imageText.items[1].frames[size_t(j)]),
                                  thresholdImage(frame, frame.rect(), ContentKind::PicturePage, colour)))
                << "gif frame " << j;
        }
        // The missing picture: its record, no frame, and the total counts what was written.
        EXPECT_TRUE(d.imageText.items[2].frames.empty());
        // The total counts the document's pages plus the four GIF frames; for example, 3 pages
        // give 7. The missing picture adds nothing.
        EXPECT_EQ(d.imageText.total_frames, int(pages.size()) + 4);
        // The writer also stores the same total back into the window it was given.
        EXPECT_EQ(w.total_frames, d.imageText.total_frames);
    }
}

TEST_F(RoundTrip, SubtitleGlyphsRenderedAndHandmade) {
    // Glyphs cut from a painted raster: what comes back is that raster reduced (blue >= 80).
    Screen screen(128, 32, ColorDual);
    panel_struct& w = Screen::addWindow(screen.addProgram(QStringLiteral("p")), PanelSubtitle, 0, 0, 128, 16);
    Screen::addFile(w, QStringLiteral("s"), 0);
    HandmadeContent content;
    const QImage raster = thresholdNoise(40, 20, 3);
    // The areas are a full-height glyph, a shorter one, a zero-width one, and one 20 tall that is
    // higher than the 16-row window and reaches the raster's right edge (19 + 21 = 40).
    const QRect areas[] = {{0, 0, 7, 16}, {7, 0, 12, 9}, {0, 0, 0, 16}, {19, 0, 21, 20}};
    for (int i = 0; i < 4; ++i) {
        SubtitleGlyph g;
        g.code = char16_t(0x4E00 + i);
        g.width = areas[i].width();
        g.height = areas[i].height();
        g.color_code = i + 1;
        // Bytes per column follow from the glyph height.
        g.bpc = columnBytes(g.height);
        g.bits = packColumnGlyph(raster, areas[i]);
        content.glyphs[QStringLiteral("s")].push_back(g);
    }
    const DecodedDataFile d = writeAndDecode(w, ColorDual, content.sources());
    ASSERT_EQ(d.subtitle.glyphCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const SubtitleGlyph& g = d.subtitle.items[0].glyphs[size_t(i)];
        EXPECT_EQ(g.code, 0x4E00 + i);
        EXPECT_EQ(g.color_code, i + 1);
        // The lit colour comes from the glyph's colour code, converted from BGR order before it is
        // compared.
        const QRgb on = bgrToRgb(code_color(i + 1));
        // A zero-width glyph has no image to compare, so for it only the code and the colour code
        // are checked.
        if (g.width > 0) {
            EXPECT_TRUE(
                sameImage(subtitleGlyphImage(g), thresholdImage(raster, areas[i], ContentKind::SubtitleGlyph, 0, on)));
        }
    }

    // The renderer's glyphs, every rotation: decoded exactly as generated.
    for (int rotate = 0; rotate < 4; ++rotate) {
        SCOPED_TRACE(rotate);
        // Each rotation adds a new subtitle window to the first program and decodes it on its own.
        panel_struct& s = Screen::addWindow(*screen.pl.programAt(0), PanelSubtitle, 0, 0, 128, 16);
        file_struct& f = Screen::addFile(s, dataDir() + QStringLiteral("/sample/doc/subtitle.rtf"), 0);
        f.rotate = rotate;
        std::vector<SubtitleGlyph> expected;
        // The reference glyphs come straight from the generator; returning true from the sink lets
        // generation run to the end.
        GenerateSubtitleGlyphs(s, f, [&](const SubtitleGlyph& g) {
            expected.push_back(g);
            return true;
        });
        ASSERT_FALSE(expected.empty());
        const DecodedDataFile r = writeAndDecode(s, ColorDual, WindowSources::renderers());
        ASSERT_EQ(r.subtitle.items.size(), 1u);
        const auto& glyphs = r.subtitle.items[0].glyphs;
        ASSERT_EQ(glyphs.size(), expected.size());
        EXPECT_EQ(r.subtitle.items[0].rotate, rotate);
        for (size_t i = 0; i < glyphs.size(); ++i) {
            EXPECT_EQ(glyphs[i].code, expected[i].code) << i;
            EXPECT_EQ(glyphs[i].width, expected[i].width) << i;
            EXPECT_EQ(glyphs[i].height, expected[i].height) << i;
            EXPECT_EQ(glyphs[i].color_code, expected[i].color_code) << i;
            EXPECT_EQ(glyphs[i].lineWidth, expected[i].lineWidth) << i;
            EXPECT_EQ(glyphs[i].bits, expected[i].bits) << i;
        }
    }
}

TEST_F(RoundTrip, ClockLinesAndGlyphs) {
    Screen screen(128, 32, ColorThree);
    panel_struct& w = Screen::addWindow(screen.addProgram(QStringLiteral("p")), PanelClock, 0, 0, 90, 58);
    // Two lines with colour codes, an invalid code and an S beyond the glyph list.
    w.custom_com = QStringLiteral("[C2][D0_0_0][D0_1_0][S21][A9][D0_4_0]\r\n[E1_1][D1_0_14][S99]\r\n[C7][D1_2_0]");
    // The list has 22 entries, one per line, which the assertion on 22 decoded glyphs counts.
    w.custom_str = QStringLiteral("0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n-\n:\n.\n \n一\n二\n三\n四\n五\n六\n日\n/");
    w.font_name = QStringLiteral("宋体");
    w.font_size = 9;
    w.font_para = 0x80;
    const DecodedDataFile d = writeAndDecode(w, ColorThree, WindowSources::renderers());
    const ClockData expected = generateClockData(w);
    ASSERT_EQ(d.kind, DataKind::Clock);
    // The three lines are the pieces of custom_com split at each CR LF.
    EXPECT_EQ(d.clock.lineCount, 3);
    EXPECT_EQ(d.clock.codeCount(), 10);
    // Both offsets are compared with the generator's own, so the decoder must find the glyph table
    // and the first bitmap where the writer put them.
    EXPECT_EQ(int(d.clock.glyphTableOffset), expected.glyphTableOffset());
    EXPECT_EQ(int(d.clock.firstBitmapOffset), expected.firstBitmapOffset());
    ASSERT_EQ(d.clock.lines.size(), expected.lines.size());
    for (size_t i = 0; i < expected.lines.size(); ++i) {
        EXPECT_EQ(d.clock.lines[i].x, expected.lines[i].x);
        EXPECT_EQ(d.clock.lines[i].y, expected.lines[i].y);
        EXPECT_EQ(d.clock.lines[i].codes, expected.lines[i].codes);
    }
    ASSERT_EQ(d.clock.glyphs.size(), 22u);
    for (size_t j = 0; j < expected.glyphs.size(); ++j) {
        EXPECT_EQ(d.clock.glyphs[j].width, expected.glyphs[j].width);
        EXPECT_EQ(d.clock.glyphs[j].height, expected.glyphs[j].height);
        EXPECT_EQ(d.clock.glyphs[j].bits, expected.glyphs[j].bits);
    }
}

TEST_F(RoundTrip, DialTablesAndLayers) {
    const struct {
        int w, h;
        uint8_t markType, hourSize, minuteSize;
    } cases[] = {{64, 64, 0, 2, 1}, {64, 32, 1, 3, 1}, {21, 13, 0, 1, 0}, {8, 8, 0, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Screen screen(128, 64, ColorThree);
        panel_struct& w = Screen::addWindow(screen.addProgram(QStringLiteral("p")), PanelDial, 0, 0, c.w, c.h);
        w.dial.mark_type[1] = c.markType;
        w.dial.mark_size[1] = c.hourSize;
        w.dial.mark_size[2] = c.minuteSize;
        // Colours 0 to 6 are all different, so any swapped colour code shows up in colorCodes.
        for (int k = 0; k < 7; ++k)
            w.dial.dial_color[k] = uint8_t(k);
        const DecodedDataFile d = writeAndDecode(w, ColorThree, WindowSources::renderers());
        const DialData expected = generateDialData(w, ColorThree);
        ASSERT_EQ(d.kind, DataKind::Dial);
        EXPECT_EQ(d.dial.hourHand, expected.hourHand);
        EXPECT_EQ(d.dial.minuteHand, expected.minuteHand);
        EXPECT_EQ(d.dial.secondHand, expected.secondHand);
        EXPECT_EQ(d.dial.elementFlags, expected.elementFlags);
        EXPECT_EQ(d.dial.colorCodes, expected.colorCodes);
        EXPECT_EQ(d.dial.hourMarks, expected.hourMarks.bits);
        EXPECT_EQ(d.dial.minuteMarks, expected.minuteMarks.bits);
        // The expected size is a fixed 850 bytes plus 2 * rowBytes(width) for each of the window's
        // rows.
        EXPECT_EQ(d.size, 850 + 2 * qsizetype(rowBytes(c.w)) * c.h);
    }
}

TEST_F(RoundTrip, BorderPatternComesBack) {
    Screen screen(96, 48, ColorThree);
    program_struct& p = screen.addProgram(QStringLiteral("p"));
    // With frame set, the program file carries a border record, which the decoder must return as
    // the program's only data entry.
    p.frame = 1;
    p.frame_width = 3;
    // The seeded generator fills every pattern cell with one of the eight listed colours.
    std::mt19937 gen(5);
    const uint32_t colours[] = {0, kRed, kGreen, kBlue, kYellow, kCyan, kMagenta, kWhite};
    for (auto& row : p.frame_pattern)
        for (auto& c : row)
            c = colours[gen() % 8];
    const GenerationContext ctx{HandmadeContent().sources(), &reporter, nullptr};
    ASSERT_TRUE(WriteProgramFile(p, dir.path(), QStringLiteral("prg1"), ctx).ok);
    const DecodedFile d = readControllerFile(dir.filePath(QStringLiteral("prg1.prg")));
    ASSERT_TRUE(d.ok()) << problems(d.problems);
    ASSERT_EQ(d.program.data.size(), 1u);
    const DecodedBorder& b = d.program.data[0].border;
    EXPECT_EQ(b.name, QStringLiteral("边框1"));
    EXPECT_EQ(b.frame_width, 3);
    // All 8 by 64 cells are compared. ASSERT stops at the first mismatch instead of flooding the
    // output.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 64; ++c)
            ASSERT_EQ(b.pattern[r][c], p.frame_pattern[r][c]) << r << "," << c;
}

TEST(DecoderTest, DamagedFilesAreReportedNeverReadOutOfBounds) {
    QTemporaryDir dir;
    Screen screen(128, 32, ColorDual);
    program_struct& p = screen.addProgram(QStringLiteral("p"));
    p.frame = 1;
    panel_struct& text = Screen::addWindow(p, PanelImageText, 0, 0, 40, 16);
    Screen::addFile(text, QStringLiteral("a"), 1);
    panel_struct& sub = Screen::addWindow(p, PanelSubtitle, 0, 16, 40, 16);
    Screen::addFile(sub, QStringLiteral("s"), 1);
    Screen::addWindow(p, PanelDial, 40, 0, 20, 20);
    HandmadeContent content;
    content.frames[QStringLiteral("a")] = {randomBytes(160, 1), randomBytes(160, 2)};
    content.glyphs[QStringLiteral("s")] = {randomGlyph(u'x', 5, 9, 2, 3)};
    WindowSources sources = content.sources();
    sources.dialData = [](const panel_struct& w, int mode) { return generateDialData(w, mode); };
    // The clock is the fourth window added (text, subtitle, dial, clock), which is why windowAt(3)
    // reaches it to set its glyph list.
    Screen::addWindow(p, PanelClock, 60, 0, 40, 16).custom_com = QStringLiteral("[S0][S1]");
    screen.pl.programAt(0)->windowAt(3)->custom_str = QStringLiteral("0\n1");
    sources.clockData = [](const panel_struct& w) { return generateClockData(w); };
    RecordingReporter reporter;
    ASSERT_TRUE(WriteProgramFile(p, dir.path(), QStringLiteral("prg1"), {sources, &reporter, nullptr}).ok);
    // good is the whole package built from prg1.prg, and the damage loops below work on it.
    const PackResult pack = PackProgram(dir.filePath(QStringLiteral("prg1.prg")), &reporter);
    ASSERT_TRUE(pack.ok);
    const QByteArray good = readAll(pack.path);
    ASSERT_TRUE(decodeControllerFile(good).ok());

    // The image-text window's file with its largest width, height and row length: the plane size
    // it would need does not fit 32 bits and is reported, not overflowed (found by the fuzzer).
    for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("pnl*.pnl")})) {
        QByteArray pnl = readAll(dir.filePath(name));
        // Only the image-text window's data file is damaged; other data files are skipped.
        if (decodeDataFile(pnl).kind != DataKind::ImageText)
            continue;
        // Writing 0xFF into two adjacent bytes at each offset gives each field its largest 16-bit
        // value.
        for (int at : {96, 98, 103}) { // width, height, bytes per row
            pnl[at] = '\xFF';
            pnl[at + 1] = '\xFF';
        }
        const DecodedDataFile d = decodeDataFile(pnl);
        EXPECT_TRUE(d.problems.join(u'|').contains(QStringLiteral("expected 4294836225")))
            << d.problems.join(u'|').toStdString();
    }
    // Every truncation is noticed.
    for (qsizetype n = 1; n < good.size(); ++n)
        EXPECT_FALSE(decodeControllerFile(good.left(n)).ok()) << n;
    // Any single damaged byte is caught by the check byte; the decoder survives whatever it says.
    std::mt19937 gen(11);
    // Each of the 2000 tries damages one byte of a fresh copy. XOR with a value from 1 to 255 is
    // never zero, so the chosen byte always changes.
    for (int i = 0; i < 2000; ++i) {
        QByteArray bad = good;
        // The position is taken modulo the package size, so it always falls inside the bytes.
        const qsizetype at = qsizetype(gen() % uint32_t(bad.size()));
        bad[at] = char(bad[at] ^ char(1 + gen() % 255));
        // Every damaged copy must be reported as not ok, wherever the byte was changed.
        EXPECT_FALSE(decodeControllerFile(bad).ok()) << at;
    }
}

} // namespace
