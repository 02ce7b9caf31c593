/*
 * Sizes and blackens a window's box image, hands it to the image-text, subtitle, clock or dial
 * painter chosen by panel type, and writes the window's name in white when that painter reports
 * nothing painted. A dashed outline is then drawn over whatever the box shows, and text windows
 * report their unfilled fields through the context. The image-text and subtitle painters also
 * store `frame_count` on the current file, and the image-text painter resets an out-of-range
 * `current_frame`. countImageTextFrames relies on these side effects by pointing `current_file` at
 * each file in turn and rendering it into a scratch image.
 */
#include "render/render_window.h"

#include "model/clock_source.h"
#include "model/records.h"
#include "render/clock_render.h"
#include "render/dial_render.h"
#include "render/fonts.h"
#include "render/picture.h"
#include "render/text_document.h"
#include "render/text_fields.h"
#include "render/text_render.h"

#include <QPainter>
#include <QTextDocument>

namespace ledsmith {

namespace {

// Returns false when the window has no current file, a document does not load, or the file kind is
// None. As a side effect it stores the file's `frame_count`: the page count for a document, and
// for a picture what DrawPicture found.
bool renderImageText(panel_struct& w, QImage& box, QStringList* missing) {
    if (w.file_count < 1 || !w.current_file)
        return false;
    file_struct& f = *w.current_file;
    switch (contentFileKind(f.file_name)) {
    case ContentFileKind::Document: {
        QTextDocument doc;
        if (!loadTextDocument(f.file_name, doc)) {
            f.frame_count = 0;
            return false;
        }
        fillFields(doc, fieldValuesOf(w), missing);
        // Pages are cut to the box size, so the page count depends on the window's width and
        // height.
        const std::vector<PageSlice> pages = paginate(doc, box.width(), box.height());
        f.frame_count = int(pages.size());
        if (f.current_frame < 0 || f.current_frame >= f.frame_count)
            f.current_frame = 0;
        // A document that paginates to no pages still counts as painted, and the box stays black.
        if (pages.empty())
            return true;
        paintPage(doc, pages[size_t(f.current_frame)], box);
        return true;
    }
    case ContentFileKind::Picture: {
        const int n = DrawPicture(f.file_name, f.current_frame, box, box.width(), box.height());
        // A still picture (DrawPicture returns 0) counts one frame, a 5-frame GIF counts 5, and a
        // missing file stores -1; only the missing file (-1) makes this return false.
        f.frame_count = n == 0 ? 1 : n;
        return n >= 0;
    }
    case ContentFileKind::None:
        return false;
    }
    return false;
}

// Only document files are accepted. The editor's unsaved text for the path is taken in preference
// to the file on disk. `frame_count` receives the length that paintSubtitlePreview reports.
bool renderSubtitle(panel_struct& w, QImage& box, const RenderContext& ctx, QStringList* missing) {
    if (w.file_count < 1 || !w.current_file)
        return false;
    file_struct& f = *w.current_file;
    if (contentFileKind(f.file_name) != ContentFileKind::Document)
        return false;
    QTextDocument doc;
    if (ctx.editedDocument && ctx.editedDocument(f.file_name, doc))
        prepareLedDocument(doc);
    else if (!loadTextDocument(f.file_name, doc))
        return false;
    fillFields(doc, fieldValuesOf(w), missing);
    int length = 0;
    paintSubtitlePreview(doc, f, box, &length);
    f.frame_count = length;
    return true;
}

void drawOutline(QImage& box) {
    QPainter p(&box);
    setLedRenderHints(p);
    QPen pen(Qt::white, 1, Qt::DashDotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The last pixel column and row, so the outline lies on the box's own edge pixels.
    const int w = box.width() - 1, h = box.height() - 1;
    p.drawPolyline(QPolygon({QPoint(0, 0), QPoint(w, 0), QPoint(w, h), QPoint(0, h), QPoint(0, 0)}));
}

} // namespace

bool RenderWindow(panel_struct& window, QImage& box, const RenderContext& context) {
    // An unusable size leaves an empty image and returns at once: no name, no outline and no
    // missing-field report.
    if (!rasterSizeOk(window.panel_width, window.panel_height)) {
        box = QImage();
        return false;
    }
    // The existing image is reused only when both its size and its RGB32 format match; otherwise
    // it is replaced.
    if (box.size() != QSize(window.panel_width, window.panel_height) || box.format() != QImage::Format_RGB32)
        box = ledImage(window.panel_width, window.panel_height);
    box.fill(Qt::black);
    const ClockSource& clock = context.clock ? *context.clock : systemClock();
    bool painted = false;
    QStringList missing;
    switch (window.panel_type) {
    case PanelImageText:
        painted = renderImageText(window, box, &missing);
        break;
    case PanelSubtitle:
        painted = renderSubtitle(window, box, context, &missing);
        break;
    case PanelClock:
        painted = paintClockPreview(window, box, clock);
        break;
    case PanelDial:
        painted = paintDialPreview(window, context.screen_color, box, clock);
        break;
    default:
        break;
    }
    if (!painted) {
        QPainter p(&box);
        setLedRenderHints(p);
        p.setPen(Qt::white);
        const QFont font = ledFont(QStringLiteral("宋体"), 9);
        p.setFont(font);
        p.drawText(QPointF(0, QFontMetrics(font).ascent()), window.panel_name.text());
    }
    drawOutline(box);
    // The report is sent for every text window, even with an empty list, so the editor also learns
    // when no fields are missing.
    if (context.missingFields && (window.panel_type == PanelImageText || window.panel_type == PanelSubtitle))
        context.missingFields(window, missing);
    return painted;
}

// Each file is rendered once into a scratch image, with no missing-field list. Its previous
// `current_frame` is put back only while it lies within the new frame count; otherwise the value
// renderImageText left stays, which is 0 for a document. `current_file` is restored at the end.
void countImageTextFrames(panel_struct& window) {
    if (window.panel_type != PanelImageText || !rasterSizeOk(window.panel_width, window.panel_height))
        return;
    file_struct* const current = window.current_file;
    QImage scratch = ledImage(window.panel_width, window.panel_height);
    for (int i = 0; i < window.file_count; ++i) {
        file_struct* f = window.fileAt(i);
        window.current_file = f;
        scratch.fill(Qt::black);
        const int frame = f->current_frame;
        renderImageText(window, scratch, nullptr);
        if (frame >= 0 && frame < f->frame_count)
            f->current_frame = frame;
    }
    window.current_file = current;
}

QImage renderPreview(panel_struct& window, const RenderContext& context) {
    QImage box;
    RenderWindow(window, box, context);
    return box;
}

} // namespace ledsmith
