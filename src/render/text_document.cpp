#include "render/text_document.h"

#include "model/shown_text.h"
#include "model/text.h"
#include "render/file_kinds.h"
#include "render/fonts.h"
#include "render/rtf_reader.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <cmath>

namespace ledsmith {

namespace {

// Layout metrics come from a 96-DPI device, as on the card software's screens. One per thread:
// programs compile side by side.
QImage& layoutDevice() {
    thread_local QImage device = ledImage(1, 1);
    return device;
}

constexpr qint64 kMaxDocumentBytes = qint64(16) << 20;
// Blocks longer than this keep their shaped glyphs between pages and are painted line by line.
constexpr int kShapedBlockLength = 512;
// Up to this many characters a document keeps the glyphs of every block (some tens of bytes a
// character), so painting does not shape the text a second time after the layout.
constexpr int kShapedDocumentLength = 1 << 18;

} // namespace

QColor defaultTextColour() {
    return QColor(255, 0, 0);
}

bool rasterSizeOk(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxRasterSide && height <= kMaxRasterSide &&
           qint64(width) * height <= kMaxRasterPixels;
}

void prepareLedDocument(QTextDocument& doc) {
    installFontSubstitutions();
    // With a null page size nothing is laid out: every change below (and the fields filled after)
    // would lay the document out again at no width, only for paginate to do it at the window's.
    // (QSizeF() is -1 x -1, the default, which lays out.)
    doc.setPageSize(QSizeF(0, 0));
    doc.documentLayout()->setPaintDevice(&layoutDevice());
    doc.setDocumentMargin(0);
    QFont base = doc.defaultFont();
    base.setStyleStrategy(QFont::NoAntialias);
    doc.setDefaultFont(base);

    // Collect the runs first: changing formats while walking fragments would invalidate them.
    struct Run {
        int start, length;
        QTextCharFormat format;
    };
    std::vector<Run> runs;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.isValid())
                runs.push_back({f.position(), f.length(), f.charFormat()});
        }
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    for (Run& r : runs) {
        QFont font = r.format.font();
        const double points = font.pointSizeF() > 0 ? font.pointSizeF() : (font.pixelSize() > 0 ? -1 : 9.0);
        if (points > 0)
            font.setPixelSize(std::max(1, int(std::lround(points * kLedDpi / 72.0))));
        font.setStyleStrategy(QFont::NoAntialias);
        font.setKerning(false);
        // The faces are pinned here rather than left to fontconfig, whose choice moves with every
        // font package installed.
        if (const QStringList pinned = pinnedFamilies(font.family()); !pinned.isEmpty())
            font.setFamilies(pinned);
        QTextCharFormat f = r.format;
        f.setFont(font, QTextCharFormat::FontPropertiesAll);
        if (!f.hasProperty(QTextFormat::ForegroundBrush))
            f.setForeground(defaultTextColour());
        cursor.setPosition(r.start);
        cursor.setPosition(r.start + r.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(f);
    }
    cursor.endEditBlock();
}

namespace {

// The file's text and formats as written, not yet prepared for painting.
bool readTextDocument(const QString& path, QTextDocument& doc, QString* error) {
    doc.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = shownError(file);
        return false;
    }
    if (file.size() > kMaxDocumentBytes) {
        if (error)
            *error = QStringLiteral("document too large");
        return false;
    }
    const QByteArray bytes = file.readAll();
    // The document editor saves rich text under a ".txt" name too; read as plain, its markup
    // would go to the sign.
    if (hasExtension(path, QLatin1String("rtf")) || bytes.trimmed().startsWith("{\\rtf"))
        return readRtf(bytes, doc, error);
    // Plain text: the rich-text control's default format, Tahoma 8 points, in red.
    QString text = decodeUtf8OrGbk(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    doc.setPlainText(text);
    QTextCursor c(&doc);
    c.select(QTextCursor::Document);
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Tahoma")});
    f.setFontPointSize(8);
    f.setForeground(defaultTextColour());
    c.mergeCharFormat(f);
    return true;
}

} // namespace

bool loadTextDocument(const QString& path, QTextDocument& doc, QString* error) {
    if (!readTextDocument(path, doc, error))
        return false;
    prepareLedDocument(doc);
    return true;
}

bool readDocumentText(const QString& path, QString& text, QString* error) {
    QTextDocument doc;
    if (!readTextDocument(path, doc, error))
        return false;
    text = doc.toPlainText();
    return true;
}

std::vector<PageSlice> paginate(QTextDocument& doc, int width, int height) {
    std::vector<PageSlice> pages;
    if (width <= 0 || height <= 0 || doc.characterCount() <= 1)
        return pages;
    doc.documentLayout()->setPaintDevice(&layoutDevice());
    doc.setDocumentMargin(0);
    // A laid-out block drops its shaped glyphs, and painting any page of it shapes the whole block
    // again: a long paragraph would cost pages x paragraph. Long blocks keep their glyphs, and in a
    // document that is not too long every block does.
    const bool keepAll = doc.characterCount() <= kShapedDocumentLength;
    bool relayout = false;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (QTextLayout* layout = b.layout();
            layout && (keepAll || b.length() > kShapedBlockLength) && !layout->cacheEnabled()) {
            layout->setCacheEnabled(true);
            relayout = true;
        }
    if (relayout)
        doc.markContentsDirty(0, doc.characterCount());
    doc.setTextWidth(width);
    doc.documentLayout()->documentSize(); // lays out the whole document once
    PageSlice page;
    bool open = false;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        if (!layout)
            continue;
        const QPointF origin = layout->position();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const double top = origin.y() + line.y();
            const double bottom = top + line.height();
            const int first = b.position() + line.textStart();
            if (open && bottom - page.top > height + 1e-6) {
                pages.push_back(page);
                open = false;
            }
            if (!open) {
                page = PageSlice{first, top, bottom};
                open = true;
            } else {
                page.bottom = bottom;
            }
        }
    }
    if (open)
        pages.push_back(page);
    return pages;
}

void paintPage(QTextDocument& doc, const PageSlice& page, QImage& target) {
    QPainter p(&target);
    setLedRenderHints(p);
    const QRectF clip(0, page.top, target.width(), page.bottom - page.top);
    p.translate(0, -page.top);
    p.setClipRect(clip);
    p.setPen(defaultTextColour());
    // Only the blocks and lines of this page: drawing through the document layout would walk
    // every block and every line above the page, so a long document costs pages x lines.
    for (QTextBlock b = doc.findBlock(page.firstChar); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        if (!layout)
            continue;
        const QPointF origin = layout->position();
        if (origin.y() >= page.bottom)
            break;
        if (b.length() <= kShapedBlockLength || !layout->cacheEnabled()) {
            layout->draw(&p, QPointF(), {}, clip); // adds the block's own position
            continue;
        }
        // The first line reaching into the page, by halving: lines are in order of height.
        int lo = 0, hi = layout->lineCount();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            const QTextLine line = layout->lineAt(mid);
            if (origin.y() + line.y() + line.height() <= page.top)
                lo = mid + 1;
            else
                hi = mid;
        }
        for (int i = lo; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (origin.y() + line.y() >= page.bottom)
                break;
            line.draw(&p, origin);
        }
    }
}

} // namespace ledsmith
