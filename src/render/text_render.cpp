/*
 * Turns the documents and pictures of subtitle and image-text windows into LED output.
 * paintSubtitlePreview places a SubtitleText character by character into a preview image.
 * GenerateSubtitleGlyphs loads a document, fills its fields and passes one rotated, column-packed
 * glyph per SubtitleText position to a sink. GenerateImageTextFrames paginates a document or walks
 * a picture's frames, and packs each window-sized image into planes for a frame sink. Characters
 * in both subtitle paths are drawn by drawCharacter and placed by copyRotated. The generators
 * return the count written, and -1 as soon as a sink returns false.
 */
#include "render/text_render.h"

#include "model/palette.h"
#include "model/progress.h"
#include "model/records.h"
#include "render/fonts.h"
#include "render/led_raster.h"
#include "render/picture.h"
#include "render/subtitle_text.h"
#include "render/text_document.h"
#include "render/text_fields.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTextDocument>

namespace ledsmith {

namespace {

// Red goes in the low byte and blue in bits 16-23, so (255,0,0) becomes 0x0000FF.
uint32_t toBgr(const QColor& c) {
    return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

// The character's text drawn on black, w x h, in the given colour.
QImage drawCharacter(const SubtitleChar& c, int w, int h, const QColor& colour) {
    QImage img = ledImage(w, h);
    // Breaks, empty positions and sizes without area come back undrawn.
    if (w <= 0 || h <= 0 || c.text.isEmpty() || c.isBreak())
        return img;
    QPainter p(&img);
    setLedRenderHints(p);
    p.setFont(c.font);
    p.setPen(colour);
    // The baseline sits at the ascent, so the glyph's top lands on row 0.
    p.drawText(QPointF(0, QFontMetrics(c.font).ascent()), c.text);
    return img;
}

// Where pixel (dx, dy) of a w x h character lands after rotation, relative to the glyph origin.
QPoint rotated(int rotate, int dx, int dy, int w, int h) {
    // rotate counts quarter turns. With w=3 and h=2, case 1 sends (0,0) to (1,0), the top-right
    // corner of the h x w result. Any value other than 1 to 3 leaves the pixel in place.
    switch (rotate) {
    case 1:
        return {h - 1 - dy, dx};
    case 2:
        return {w - 1 - dx, h - 1 - dy};
    case 3:
        return {dy, w - 1 - dx};
    default:
        return {dx, dy};
    }
}

// Swaps fullwidth and ASCII round brackets for text drawn from the right; every other character is
// returned unchanged.
QString mirroredBracket(const QString& t) {
    if (t == QStringLiteral("（"))
        return QStringLiteral("）");
    if (t == QStringLiteral("）"))
        return QStringLiteral("（");
    if (t == QLatin1String("("))
        return QStringLiteral(")");
    if (t == QLatin1String(")"))
        return QStringLiteral("(");
    return t;
}

// Pixels that land outside dst are dropped, which clips characters at the box edges.
void copyRotated(const QImage& src, QImage& dst, int x0, int y0, int rotate) {
    const int w = src.width(), h = src.height();
    for (int dy = 0; dy < h; ++dy) {
        const QRgb* line = reinterpret_cast<const QRgb*>(src.constScanLine(dy));
        for (int dx = 0; dx < w; ++dx) {
            const QPoint q = rotated(rotate, dx, dy, w, h) + QPoint(x0, y0);
            if (q.x() >= 0 && q.y() >= 0 && q.x() < dst.width() && q.y() < dst.height())
                dst.setPixel(q, line[dx]);
        }
    }
}

} // namespace

bool paintSubtitlePreview(const QTextDocument& doc, const file_struct& file, QImage& box, int* length) {
    const SubtitleText text(doc);
    if (length)
        *length = text.length();
    const int W = box.width(), H = box.height();
    // Only the first line's width decides whether and where the text is centred.
    const int w1 = text.MeasureLine(-1);
    const bool right = file.in_action == 1;
    const bool centred = file.v_align == 1 && w1 < W;
    // With W=64 and w1=40, a centred left-to-right start is x0=12, and a centred right-to-left
    // start is 64-12-1=51. A right-to-left start that is not centred begins at 63.
    int x0 = right ? (centred ? W - (W - w1) / 2 - 1 : W - 1) : (centred ? (W - w1) / 2 : 0);
    for (int p = 0; p < text.length(); ++p) {
        const SubtitleChar& c = text.at(p);
        SubtitleChar shown = c;
        if (right)
            shown.text = mirroredBracket(c.text);
        const QFontMetrics fm(shown.font);
        const bool blank = shown.text.isEmpty() || shown.isBreak();
        const int w = blank ? 0 : fm.horizontalAdvance(shown.text);
        const int h = fm.height();
        const bool sideways = file.rotate == 1 || file.rotate == 3;
        const int e = sideways ? w : h;
        // e is the character's extent across the line. align 0 is the top, 1 the middle and
        // anything else the bottom: H=16 and e=12 give y0=2 in the middle.
        const int y0 = file.align == 0 ? 0 : file.align == 1 ? H / 2 - e / 2 : H - e;
        const int advance = sideways ? h : w;
        // From the right, x0 moves before drawing, so each character ends where the previous one
        // began.
        if (right)
            x0 -= advance;
        if (w > 0 && h > 0)
            copyRotated(drawCharacter(shown, w, h, c.colour), box, x0, y0, file.rotate);
        // Stops at either edge; left-to-right text advances x0 inside this test.
        if (right ? x0 < 1 : (x0 += advance) >= W)
            break;
        // Centred previews show only the first line.
        if (file.v_align == 1 && c.isBreak())
            break;
    }
    return true;
}

int GenerateSubtitleGlyphs(const panel_struct& window, const file_struct& file, const GlyphSink& sink,
                           Progress* progress) {
    if (contentFileKind(file.file_name) != ContentFileKind::Document)
        return 0;
    QTextDocument doc;
    if (!loadTextDocument(file.file_name, doc))
        return 0;
    fillFields(doc, fieldValuesOf(window), nullptr);
    const SubtitleText text(doc);
    if (progress)
        progress->setItem(0, text.length());
    int written = 0;
    for (int i = 0; i < text.length(); ++i) {
        if (progress) {
            progress->setItem(i + 1, text.length());
            progress->step();
        }
        const SubtitleChar& c = text.at(i);
        const int w = text.width(i), h = text.height(i);
        const bool sideways = file.rotate == 1 || file.rotate == 3;
        SubtitleGlyph g;
        // The code is the first UTF-16 unit, so a surrogate pair keeps only its high half; empty
        // positions give 0.
        g.code = c.text.isEmpty() ? 0 : c.text.at(0).unicode();
        g.width = sideways ? h : w;
        g.height = sideways ? w : h;
        g.color_code = color_code(toBgr(c.colour));
        g.bpc = columnBytes(g.height);
        // A break carries the width of the line after it, which MeasureLine(i) sums up to the next
        // break.
        g.lineWidth = c.isBreak() ? text.MeasureLine(i) : 0;
        if (g.width > 0 && g.height > 0) {
            QImage glyph = ledImage(g.width, g.height);
            // Glyphs are drawn in white, and the character's colour travels separately in
            // color_code.
            copyRotated(drawCharacter(c, w, h, Qt::white), glyph, 0, 0, file.rotate);
            g.bits = packColumnGlyph(glyph, glyph.rect(), ContentKind::SubtitleGlyph);
        }
        if (!sink(g))
            return -1;
        ++written;
    }
    return written;
}

int GenerateImageTextFrames(const panel_struct& window, const file_struct& file, int screen_color,
                            const FrameSink& sink, Progress* progress, QString* failure) {
    const auto fail = [&](const QString& what, const QString& why) {
        if (failure)
            *failure = what.arg(QDir::toNativeSeparators(file.file_name), why);
    };
    const int W = window.panel_width, H = window.panel_height;
    // A window without area or too large for a raster renders nothing and reports no failure.
    if (!rasterSizeOk(W, H))
        return 0;
    const ContentFileKind kind = contentFileKind(file.file_name);
    QImage work = makeWorkImage(W, H);
    QByteArray planes;
    int written = 0;
    if (kind == ContentFileKind::Document) {
        QTextDocument doc;
        QString why;
        if (!loadTextDocument(file.file_name, doc, &why)) {
            // A failure is reported only for a file that exists; a missing document returns 0
            // silently.
            if (QFileInfo(file.file_name).isFile())
                fail(QCoreApplication::translate("TextRender", "无法读取文档 %1: %2"), why);
            return 0;
        }
        fillFields(doc, fieldValuesOf(window), nullptr);
        const std::vector<PageSlice> pages = paginate(doc, W, H);
        if (progress)
            progress->setItem(0, int(pages.size()));
        for (const PageSlice& page : pages) {
            if (progress)
                progress->step();
            work.fill(Qt::black);
            paintPage(doc, page, work);
            // If a page fails to pack, the pages already sent are returned as the count.
            if (!packFrame(work, W, H, ContentKind::TextPage, screen_color, planes))
                return written;
            if (!sink(planes))
                return -1;
            ++written;
        }
    } else if (kind == ContentFileKind::Picture) {
        const PictureStatus status = checkPicture(file.file_name);
        int n = status.frames;
        if (n < 0)
            return 0; // missing: no frames, and nothing loops on the -1 count
        if (!status.error.isEmpty())
            fail(QCoreApplication::translate("TextRender", "无法读取图片 %1: %2"), status.error);
        // A picture with no counted frames still draws one frame, also after its error was
        // reported.
        if (n == 0)
            n = 1;
        if (progress)
            progress->setItem(0, n);
        for (int j = 0; j < n; ++j) {
            work.fill(Qt::black);
            DrawPicture(file.file_name, j, work, W, H);
            if (progress)
                progress->step();
            if (!packFrame(work, W, H, ContentKind::PicturePage, screen_color, planes))
                return written;
            if (!sink(planes))
                return -1;
            ++written;
        }
    }
    return written;
}

} // namespace ledsmith
