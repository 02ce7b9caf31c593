/*
 * Tests how text and picture files become LED window content. The file extension decides between
 * document and picture handling. Image-text windows are paginated into packed frames, subtitle
 * windows are modelled character by character into glyph records, and one paragraph's layout is
 * reused across its pages. Most tests build a Window around a temporary file and call RenderWindow
 * to fill frame_count and clamp current_frame. They collect output through the frames or glyphs
 * helpers and compare it with an oracle built another way, such as a second document, a fresh
 * layout or a hand-painted image.
 */
#include "model/palette.h"
#include "model/records.h"
#include "render/fonts.h"
#include "render/led_raster.h"
#include "render/picture.h"
#include "render/render_window.h"
#include "render/rtf_writer.h"
#include "render/subtitle_text.h"
#include "render/text_document.h"
#include "render/text_render.h"
#include "test_support.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace ledsmith;

namespace {

// A window with one content file.
struct Window {
    panel_struct w;
    // f is a reference into w's file list, so w must stay declared first: members are constructed
    // in declaration order, and addFileAfterCurrent in the initializer list needs a constructed w.
    // A copied Window would still refer to the original's file.
    file_struct& f;
    Window(int kind, int width, int height, const QString& path) : f(w.addFileAfterCurrent(path)) {
        w.panel_type = kind;
        w.panel_width = width;
        w.panel_height = height;
        w.panel_name = QStringLiteral("win");
    }
};

// Writes the text as UTF-8 and returns the full path, which stays valid only while dir lives.
QString writeText(QTemporaryDir& dir, const QString& name, const QString& text) {
    const QString path = dir.filePath(name);
    test::writeAll(path, text.toUtf8());
    return path;
}

// One line height as the paginator sees it: a one-line file paginated 200 wide and 1000 tall gives
// a single page whose top-to-bottom span is exactly that line. Loading through loadTextDocument
// keeps the fonts the same as in RenderWindow.
int lineHeightOfPlainText() {
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("X"));
    QTemporaryDir dir;
    QTextDocument loaded;
    loadTextDocument(writeText(dir, QStringLiteral("x.txt"), QStringLiteral("X")), loaded);
    const std::vector<PageSlice> pages = paginate(loaded, 200, 1000);
    return int(pages.at(0).bottom - pages.at(0).top);
}

// Keeps every packed frame in generation order; the callback returns true each time.
std::vector<QByteArray> frames(const panel_struct& w, const file_struct& f, int mode) {
    std::vector<QByteArray> out;
    GenerateImageTextFrames(w, f, mode, [&](const QByteArray& planes) {
        out.push_back(planes);
        return true;
    });
    return out;
}

// Same as frames, but for the subtitle glyph records of the window's file.
std::vector<SubtitleGlyph> glyphs(const panel_struct& w, const file_struct& f) {
    std::vector<SubtitleGlyph> out;
    GenerateSubtitleGlyphs(w, f, [&](const SubtitleGlyph& g) {
        out.push_back(g);
        return true;
    });
    return out;
}

} // namespace

// The extension is what follows the last dot of the last path component, lower-cased, so a dot in
// a directory name does not count. A name with no dot there is None. A trailing dot gives an empty
// extension yet still a Picture, so anything dotted that is not txt or rtf is treated as a
// picture.
TEST(ContentKind, ExtensionDecidesWhateverItsCase) {
    struct Case {
        const char* name;
        ContentFileKind kind;
        const char* extension;
    } cases[] = {{"/a/b.txt", ContentFileKind::Document, "txt"},
                 {"/a/b.rtf", ContentFileKind::Document, "rtf"},
                 {"/a/b.TXT", ContentFileKind::Document, "txt"},
                 {"/a/b.Rtf", ContentFileKind::Document, "rtf"},
                 {"/a/b.PNG", ContentFileKind::Picture, "png"},
                 {"/a/b.tar.GIF", ContentFileKind::Picture, "gif"},
                 {"/a/b", ContentFileKind::None, ""},
                 {"/a.TXT/b", ContentFileKind::None, ""},
                 {"/a/.rtf", ContentFileKind::Document, "rtf"},
                 {"/a/b.", ContentFileKind::Picture, ""},
                 {"", ContentFileKind::None, ""}};
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(contentFileKind(name), c.kind) << c.name;
        EXPECT_EQ(fileExtension(name), QString::fromLatin1(c.extension)) << c.name;
    }
    // Matching ignores case but compares the whole extension, so "txt2" is not "txt".
    EXPECT_TRUE(hasExtension(QStringLiteral("/a/b.TxT"), QLatin1String("txt")));
    EXPECT_FALSE(hasExtension(QStringLiteral("/a/b.txt2"), QLatin1String("txt")));
    EXPECT_FALSE(hasExtension(QStringLiteral("/a.txt/b"), QLatin1String("txt")));
    // Pictures by the same rule.
    EXPECT_EQ(pictureFormat(QStringLiteral("/a/b.JPG")), QByteArray("jpeg"));
    // A dot only in the directory gives no format at all, an empty byte array.
    EXPECT_EQ(pictureFormat(QStringLiteral("/a.png/b")), QByteArray());
}

// The window is two line heights tall, so the four lines split 2 + 2. The current frame 3 is past
// frame_count 2 and is reset to 0 by RenderWindow.
TEST(ImageText, PagesFramesAndCurrentFrame) {
    QTemporaryDir dir;
    const int lh = lineHeightOfPlainText();
    // A height above 5 pixels shows that a real font was measured, so 2 * lh holds two lines.
    ASSERT_GT(lh, 5);
    const QString four = writeText(dir, QStringLiteral("four.txt"), QStringLiteral("one\ntwo\nthree\nfour"));
    Window win(PanelImageText, 120, 2 * lh, four);
    win.f.current_frame = 3;
    QImage box;
    EXPECT_TRUE(RenderWindow(win.w, box, RenderContext{}));
    EXPECT_EQ(win.f.frame_count, 2);   // two lines per page: exactly two pages
    EXPECT_EQ(win.f.current_frame, 0); // past the end: back to the first page
    // Modes 0, 1 and 2 each pack every page to frameBytes(120, 2 * lh, mode) bytes.
    for (int mode : {0, 1, 2}) {
        const auto fr = frames(win.w, win.f, mode);
        ASSERT_EQ(fr.size(), 2u) << mode;
        EXPECT_EQ(fr[0].size(), frameBytes(120, 2 * lh, mode));
        EXPECT_NE(fr[0], fr[1]);
    }
    // The second page starts with the third line: its first frame equals a document that starts there.
    Window rest(PanelImageText, 120, 2 * lh, writeText(dir, QStringLiteral("rest.txt"), QStringLiteral("three\nfour")));
    // Pages break at line starts and are painted from their top, so page two is pixel-equal to
    // page one of a file starting at "three".
    EXPECT_EQ(frames(win.w, win.f, 2)[1], frames(rest.w, rest.f, 2)[0]);

    // An upper-case extension is the same document: the same pages, frame for frame.
    for (const char* name : {"four.TXT", "four.Txt"}) {
        const QString upper = dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(QFile::copy(four, upper));
        Window same(PanelImageText, 120, 2 * lh, upper);
        EXPECT_TRUE(RenderWindow(same.w, box, RenderContext{})) << name;
        EXPECT_EQ(same.f.frame_count, 2) << name;
        EXPECT_EQ(frames(same.w, same.f, 2), frames(win.w, win.f, 2)) << name;
    }
}

// An RTF with no text gives 0 frames, unlike a missing file below, which gives -1.
TEST(ImageText, EmptyMissingAndPictures) {
    QTemporaryDir dir;
    Window empty(PanelImageText, 64, 16,
                 writeText(dir, QStringLiteral("empty.rtf"), QStringLiteral("{\\rtf1\\ansi }")));
    QImage box;
    RenderWindow(empty.w, box, RenderContext{});
    EXPECT_EQ(empty.f.frame_count, 0);
    EXPECT_TRUE(frames(empty.w, empty.f, 2).empty());

    // A missing file fails RenderWindow and marks frame_count -1, and frame generation yields
    // nothing rather than treating -1 as a count.
    Window missing(PanelImageText, 64, 16, dir.filePath(QStringLiteral("gone.png")));
    EXPECT_FALSE(RenderWindow(missing.w, box, RenderContext{}));
    EXPECT_EQ(missing.f.frame_count, -1);
    EXPECT_TRUE(frames(missing.w, missing.f, 2).empty()); // never loops on -1

    // A still picture is one frame; the animated GIF fixture yields one frame per GIF frame, 12
    // here.
    const QString pics = test::sourceDir() + QStringLiteral("/tests/render/fixtures/pictures/");
    Window still(PanelImageText, 32, 16, pics + QStringLiteral("still.png"));
    RenderWindow(still.w, box, RenderContext{});
    EXPECT_EQ(still.f.frame_count, 1);
    EXPECT_EQ(frames(still.w, still.f, 2).size(), 1u);
    Window gif(PanelImageText, 32, 16, pics + QStringLiteral("anim12.gif"));
    RenderWindow(gif.w, box, RenderContext{});
    EXPECT_EQ(gif.f.frame_count, 12);
    const auto gf = frames(gif.w, gif.f, 2);
    ASSERT_EQ(gf.size(), 12u);
    // Fresh window with no prior RenderWindow call: generation works on its own and gives
    // arrow.gif's four frames.
    Window arrow(PanelImageText, 32, 16, test::dataDir() + QStringLiteral("/sample/pic/arrow.gif"));
    const auto af = frames(arrow.w, arrow.f, 2);
    ASSERT_EQ(af.size(), 4u);
    EXPECT_NE(af[0], af[1]); // each frame drawn from its own GIF frame

    // Windows without area, or absurdly large, render nothing and generate nothing.
    for (QSize s : {QSize(0, 10), QSize(-5, 10), QSize(100000, 100000)}) {
        Window odd(PanelImageText, s.width(), s.height(), pics + QStringLiteral("still.png"));
        EXPECT_FALSE(RenderWindow(odd.w, box, RenderContext{}));
        EXPECT_TRUE(frames(odd.w, odd.f, 2).empty());
    }
}

// With a window only 4 pixels tall, each of the three lines still becomes its own page, 3 frames
// in all.
TEST(ImageText, LongLineGetsItsOwnPage) {
    QTemporaryDir dir;
    // A window lower than one line still makes progress page by page.
    Window win(PanelImageText, 60, 4, writeText(dir, QStringLiteral("t.txt"), QStringLiteral("a\nb\nc")));
    QImage box;
    RenderWindow(win.w, box, RenderContext{});
    EXPECT_EQ(win.f.frame_count, 3);
}

// The same RTF bytes are saved as a.rtf and a.txt. loadTextDocument recognises the RTF content
// despite the .txt name, and both windows give identical frames.
TEST(ImageText, RichTextSavedUnderATxtNameShowsItsTextNotItsMarkup) {
    // The document editor saves rich text under a ".txt" name as well.
    QTextDocument source;
    QTextCharFormat green;
    green.setFontFamilies({QStringLiteral("宋体")});
    green.setFontPointSize(12);
    green.setForeground(QColor(0, 255, 0));
    QTextCursor(&source).insertText(QStringLiteral("绿色 Green"), green);
    const QByteArray rtf = writeRtf(source);
    QTemporaryDir dir;
    test::writeAll(dir.filePath(QStringLiteral("a.rtf")), rtf);
    test::writeAll(dir.filePath(QStringLiteral("a.txt")), rtf);
    QTextDocument loaded;
    ASSERT_TRUE(loadTextDocument(dir.filePath(QStringLiteral("a.txt")), loaded));
    EXPECT_EQ(loaded.toPlainText(), QStringLiteral("绿色 Green"));
    Window asRtf(PanelImageText, 96, 32, dir.filePath(QStringLiteral("a.rtf")));
    Window asTxt(PanelImageText, 96, 32, dir.filePath(QStringLiteral("a.txt")));
    const auto expected = frames(asRtf.w, asRtf.f, 2);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(frames(asTxt.w, asTxt.f, 2), expected);
}

// "ABCDE\nFGH" gives entries 0-4 for ABCDE, 5 for the break, 6-8 for FGH and 9 for an empty entry.
// MeasureLine(5) sums the line after the break at 5, and MeasureLine(-1) sums the first line.
TEST(Subtitle, CharacterModelAndGlyphRecords) {
    QTemporaryDir dir;
    Window win(PanelSubtitle, 200, 16, writeText(dir, QStringLiteral("s.txt"), QStringLiteral("ABCDE\nFGH")));
    QTextDocument doc;
    ASSERT_TRUE(loadTextDocument(win.f.file_name, doc));
    const SubtitleText text(doc);
    ASSERT_EQ(text.length(), 10); // the break counts twice
    EXPECT_TRUE(text.at(5).isBreak());
    EXPECT_TRUE(text.at(9).text.isEmpty());
    const int second = text.width(6) + text.width(7) + text.width(8);
    EXPECT_EQ(text.MeasureLine(5), second);
    EXPECT_EQ(text.MeasureLine(-1), text.width(0) + text.width(1) + text.width(2) + text.width(3) + text.width(4));

    // The break record carries code '\r', no width or bits, and in lineWidth the width of the line
    // it starts. The empty last entry has code 0. bpc is height rounded up to whole bytes per
    // column (height 16 gives 2), and bits hold bpc bytes for each column.
    const auto g = glyphs(win.w, win.f);
    ASSERT_EQ(g.size(), 10u);
    EXPECT_EQ(g[0].code, 'A');
    EXPECT_EQ(g[5].code, '\r');
    EXPECT_EQ(g[5].lineWidth, second);
    EXPECT_EQ(g[5].width, 0);
    EXPECT_TRUE(g[5].bits.isEmpty());
    EXPECT_EQ(g[9].code, 0);
    EXPECT_EQ(g[9].width, 0);
    EXPECT_EQ(g[0].color_code, 1); // red
    EXPECT_EQ(g[0].bpc, (g[0].height + 7) / 8);
    EXPECT_EQ(g[0].bits.size(), g[0].bpc * g[0].width);
    QImage box;
    RenderWindow(win.w, box, RenderContext{});
    // One frame per character entry, breaks and the empty end included: 10.
    EXPECT_EQ(win.f.frame_count, 10);
}

// rotate counts clockwise quarter turns. Turns 1 and 3 swap width and height, and bpc is
// recomputed from the new height.
TEST(Subtitle, RotationsTurnTheGlyph) {
    QTemporaryDir dir;
    Window win(PanelSubtitle, 200, 32, writeText(dir, QStringLiteral("r.txt"), QStringLiteral("L")));
    const SubtitleGlyph plain = glyphs(win.w, win.f).at(0);
    // Unpacks the column-major bits into an image so that rotations can be compared with
    // QTransform.
    const QImage upright = unpackColumnGlyph(reinterpret_cast<const uint8_t*>(plain.bits.constData()),
                                             plain.bits.size(), plain.width, plain.height);
    for (int rotate : {1, 2, 3}) {
        win.f.rotate = rotate;
        const SubtitleGlyph g = glyphs(win.w, win.f).at(0);
        const bool sideways = rotate != 2;
        EXPECT_EQ(g.width, sideways ? plain.height : plain.width);
        EXPECT_EQ(g.height, sideways ? plain.width : plain.height);
        EXPECT_EQ(g.bpc, (g.height + 7) / 8);
        const QImage turned =
            unpackColumnGlyph(reinterpret_cast<const uint8_t*>(g.bits.constData()), g.bits.size(), g.width, g.height);
        QTransform t;
        t.rotate(rotate * 90);
        EXPECT_EQ(turned, upright.transformed(t)) << rotate; // 90° clockwise steps
        // For the three-quarter turn, the first and last source columns are checked pixel by pixel
        // as well as by image equality.
        if (rotate == 3) {
            // Source column 0 ends on the bottom row, column w - 1 on row 0.
            for (int y = 0; y < plain.height; ++y) {
                EXPECT_EQ(turned.pixel(y, g.height - 1), upright.pixel(0, y));
                EXPECT_EQ(turned.pixel(y, 0), upright.pixel(plain.width - 1, y));
            }
        }
    }
}

// With in_action 1 and align 0, the text enters from the right. It is laid out from the right edge
// leftwards in reverse order, and brackets are mirrored, so "(" is drawn as ")".
TEST(Subtitle, ScrollRightMirrorsBrackets) {
    QTemporaryDir dir;
    const QString path = writeText(dir, QStringLiteral("b.txt"), QStringLiteral("AB(C)"));
    Window win(PanelSubtitle, 120, 16, path);
    win.f.in_action = 1;
    win.f.align = 0;
    QTextDocument doc;
    ASSERT_TRUE(loadTextDocument(path, doc));
    const SubtitleText text(doc);
    QImage box = ledImage(120, 16);
    paintSubtitlePreview(doc, win.f, box, nullptr);
    // The oracle: from the right edge leftwards, A, B, ')', C, '('.
    QImage expected = ledImage(120, 16);
    QPainter p(&expected);
    setLedRenderHints(p);
    p.setPen(QColor(255, 0, 0));
    // Each character steps x left by its own advance before drawing, with the baseline at the
    // ascent and the first entry's font, in red.
    int x = 119;
    for (const char* s : {"A", "B", ")", "C", "("}) {
        const QFont f = text.at(0).font;
        p.setFont(f);
        const QFontMetrics fm(f);
        x -= fm.horizontalAdvance(QString::fromLatin1(s));
        p.drawText(QPointF(x, fm.ascent()), QString::fromLatin1(s));
    }
    p.end();
    EXPECT_EQ(box, expected);
}

// With v_align 1, only the first line "AB" is painted, centred. For example, w1 = 20 gives x0 =
// 90, so lit pixels must lie in 90..109.
TEST(Subtitle, SplitAndCentreShowsOnlyTheFirstLine) {
    QTemporaryDir dir;
    Window win(PanelSubtitle, 200, 16, writeText(dir, QStringLiteral("c.txt"), QStringLiteral("AB\nCDEFG")));
    win.f.v_align = 1;
    QTextDocument doc;
    loadTextDocument(win.f.file_name, doc);
    const SubtitleText text(doc);
    QImage box = ledImage(200, 16);
    paintSubtitlePreview(doc, win.f, box, nullptr);
    const int w1 = text.MeasureLine(-1);
    const int x0 = (200 - w1) / 2;
    int minX = 200, maxX = -1;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 200; ++x)
            if ((box.pixel(x, y) & 0xFFFFFF) != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    EXPECT_GE(minX, x0);
    EXPECT_LT(maxX, x0 + w1); // nothing of the second line
}

// Words are appended until the text reaches 6000 characters, all in one block. At 64 by 32 this
// gives more than 20 pages, and paginate leaves the block's layout cache on.
TEST(ImageText, LongParagraphIsShapedOnceForAllItsPages) {
    // One paragraph of many pages: painting a page must not shape the whole paragraph again, so
    // the layout keeps the paragraph's glyphs, and every page still shows its own lines.
    QTemporaryDir dir;
    QString text;
    for (int i = 0; text.size() < 6000; ++i)
        text += QStringLiteral("word%1 ").arg(i);
    const QString path = writeText(dir, QStringLiteral("para.txt"), text);
    QTextDocument doc;
    ASSERT_TRUE(loadTextDocument(path, doc));
    ASSERT_EQ(doc.blockCount(), 1);
    const std::vector<PageSlice> pages = paginate(doc, 64, 32);
    ASSERT_GT(pages.size(), 20u);
    EXPECT_TRUE(doc.begin().layout()->cacheEnabled());

    Window win(PanelImageText, 64, 32, path);
    const auto fr = frames(win.w, win.f, 2);
    ASSERT_EQ(fr.size(), pages.size());
    for (size_t k = 1; k < fr.size(); ++k)
        EXPECT_NE(fr[k], fr[k - 1]) << k; // each page its own words
    // The last page painted alone, from a document laid out afresh, is the last frame's page.
    QTextDocument fresh;
    ASSERT_TRUE(loadTextDocument(path, fresh));
    const std::vector<PageSlice> again = paginate(fresh, 64, 32);
    QImage last = makeWorkImage(64, 32);
    last.fill(Qt::black);
    paintPage(fresh, again.back(), last);
    EXPECT_EQ(packFrame(last, 64, 32, ContentKind::TextPage, 2), fr.back());
}
