/*
 * Implements the window box and its eight sizing handles. A box keeps its rect in LED pixels and
 * sets its widget geometry to that times the zoom, painting its preview image unsmoothed or a
 * resize placeholder. A left drag on a selected box moves it locally until release, when the
 * canvas commits it; other drags pan. The handles pass their left-button drags to the canvas.
 */
#include "ui/canvas/window_box.h"

#include "ui/canvas/display_canvas.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

namespace ledsmith {

namespace {
const Qt::CursorShape kHandleCursors[8] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor,   Qt::SizeBDiagCursor,
                                           Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                           Qt::SizeBDiagCursor, Qt::SizeHorCursor};
} // namespace

// The index must be 0..7, as it indexes the cursor table; handles start hidden.
SizeHandle::SizeHandle(int index, WindowBox& box, QWidget* parent)
    : CanvasMouseWidget(parent), m_index(index), m_box(box) {
    setObjectName(QStringLiteral("handle%1").arg(index));
    setCursor(kHandleCursors[index]);
    hide();
}

void SizeHandle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // A dark rim keeps the handle visible on white window content.
    if (width() > 4 && height() > 4) {
        p.setPen(QColor(0x30, 0x30, 0x30));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// Only the left button drives a handle drag; other buttons are accepted and ignored.
void SizeHandle::gestureStarted(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        m_box.canvas().beginHandleDrag(m_box, m_index, e->globalPosition());
}

void SizeHandle::gestureMoved(QMouseEvent* e, QPointF) {
    if (e->buttons() & Qt::LeftButton)
        m_box.canvas().continueHandleDrag(e->globalPosition());
}

void SizeHandle::gestureEnded(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        m_box.canvas().endHandleDrag();
}

// The handles are made in the area, not in the box, so their geometry uses the same coordinates as
// the box's.
WindowBox::WindowBox(int tag, DisplayCanvas& canvas, QWidget* area)
    : CanvasMouseWidget(area), m_canvas(canvas), m_tag(tag) {
    setObjectName(QStringLiteral("WindowBox%1").arg(tag));
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (int i = 0; i < 8; ++i)
        m_handles[size_t(i)] = new SizeHandle(i, *this, area);
    // A fresh box shows its number until a window is rendered into it.
    showNewBoxPicture();
    setToolTip(tr("图文窗%1").arg(tag));
    hide();
}

// Example: LED rect (10,4,32,16) at zoom 3 gives widget geometry (30,12,96,48); handles follow
// when selected and not moving.
void WindowBox::applyZoom() {
    const int z = m_canvas.zoom();
    setGeometry(m_rect.left * z, m_rect.top * z, m_rect.width * z, m_rect.height * z);
    updateHandles(m_selected && !m_moving);
}

void WindowBox::setLedRect(const WindowRect& r) {
    // A box still showing its numbered picture redraws it on a resize so the picture matches; a
    // rendered preview waits for the canvas to render.
    const bool resized = r.width != m_rect.width || r.height != m_rect.height;
    m_rect = r;
    if (m_fresh && resized)
        showNewBoxPicture();
    applyZoom();
}

void WindowBox::showNewBoxPicture() {
    m_fresh = true;
    // The picture is at least 8x8 and its font is height - 2 clamped to 6..12: a 16-high box gets
    // 12, an 8-high one 6.
    m_image = QImage(std::max(m_rect.width, 8), std::max(m_rect.height, 8), QImage::Format_RGB32);
    m_image.fill(Qt::black);
    QPainter p(&m_image);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(std::clamp(m_image.height() - 2, 6, 12));
    p.setFont(font);
    p.drawText(QPoint(1, QFontMetrics(font).ascent() + 1), tr("图文窗: %1").arg(m_tag));
    p.drawRect(m_image.rect().adjusted(0, 0, -1, -1));
    p.end();
    update();
}

void WindowBox::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        m_canvas.boxDoubleClicked(*this);
    e->accept();
}

void WindowBox::setSelected(bool s) {
    if (s == m_selected)
        return;
    m_selected = s;
    if (s)
        setCursor(Qt::SizeAllCursor);
    else
        unsetCursor();
    updateHandles(s);
}

void WindowBox::setHandleSize(int n) {
    if (n == m_handleSize)
        return;
    m_handleSize = n;
    updateHandles(m_selected);
}

void WindowBox::updateHandles(bool show) {
    if (!show || isHidden()) {
        for (SizeHandle* h : m_handles)
            h->hide();
        return;
    }
    const QRect g = geometry();
    // Handle rects come from the widget geometry, so they already include the zoom.
    const auto rects = handleRects({g.x(), g.y(), g.width(), g.height()}, m_handleSize, 3);
    for (int i = 0; i < 8; ++i) {
        const WindowRect& r = rects[size_t(i)];
        SizeHandle* h = m_handles[size_t(i)];
        h->setGeometry(r.left, r.top, std::max(r.width, 1), std::max(r.height, 1));
        h->show();
        h->raise();
    }
}

bool WindowBox::handlesVisible() const {
    for (SizeHandle* h : m_handles)
        if (h->isHidden())
            return false;
    return true;
}

void WindowBox::showPlaceholder(const QString& windowName) {
    m_placeholder = true;
    m_placeholderName = windowName;
    update();
}

void WindowBox::clearPlaceholder() {
    m_placeholder = false;
    update();
}

QString WindowBox::placeholderText() const {
    return QStringLiteral("%1 w:%2 , h:%3").arg(m_placeholderName).arg(m_rect.width).arg(m_rect.height);
}

void WindowBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_placeholder) {
        // Drawn at screen resolution: it is a hint for the operator, not LED content.
        p.fillRect(rect(), Qt::black);
        p.setPen(Qt::white);
        p.drawText(rect().adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, placeholderText());
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    // One LED is a z x z block; no smoothing, so a lit pixel here is a lit LED on the sign.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.fillRect(rect(), Qt::black);
    // The image is drawn into the LED rect times the zoom, not at its own size, so an 8x8 numbered
    // picture fits a smaller box.
    p.drawImage(QRect(0, 0, m_rect.width * m_canvas.zoom(), m_rect.height * m_canvas.zoom()), m_image);
}

void WindowBox::gestureStarted(QMouseEvent* e) {
    m_canvas.boxPressed(*this, e);
    // A move starts only on a plain left press on a selected box, read after the canvas handled
    // the press; handles hide while it moves.
    if (e->button() == Qt::LeftButton && !(e->modifiers() & Qt::ControlModifier) && m_selected) {
        m_moving = true;
        m_pressRect = m_rect;
        updateHandles(false);
    }
}

void WindowBox::gestureMoved(QMouseEvent* e, QPointF d) {
    if (m_moving) {
        const int z = m_canvas.zoom();
        WindowRect r = m_pressRect;
        // Each step recomputes from the press rect and the total offset, rounded to LED pixels and
        // kept in the area: at zoom 2 an offset of (7,4) moves it by (4,2).
        r.left += qRound(d.x() / z);
        r.top += qRound(d.y() / z);
        const QSize area = m_canvas.areaSize();
        r = confineMove(r, area.width(), area.height());
        if (!(r == m_rect))
            setLedRect(r);
    } else {
        // Without a move, the drag pans the canvas.
        m_canvas.panMove(e);
    }
}

void WindowBox::gestureEnded(QMouseEvent* e) {
    if (m_moving && e->button() == Qt::LeftButton) {
        m_moving = false;
        updateHandles(true);
        m_canvas.commitBox(*this);
    }
    // The pan always ends here, so a Ctrl pan started on the box stops on release.
    m_canvas.panEnd(e);
}

} // namespace ledsmith
