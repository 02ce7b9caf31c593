/*
 * Draws the LED screen at an integer zoom and keeps one lazily made box per pool slot in step with
 * the selection's box pool and the session's changes. Session changes decide what is rendered: a
 * shown program or new content renders at once, a new size waits on the single-shot render timer,
 * and a pure move renders nothing. Box moves and handle drags change only the box until release,
 * when commitBox hands the geometry to the session. Ctrl-drags pan through panMove, and the wheel
 * snaps the selected window or asks for a new zoom.
 */
#include "ui/canvas/display_canvas.h"

#include "model/records.h"
#include "render/render_window.h"
#include "ui/canvas/window_box.h"
#include "ui/object_names.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace ledsmith {

using Level = Selection::Level;
using Change = EditorSession::Change;

namespace {
// Shared by the canvas and its window area under one translation context, so one translation
// serves both.
QString dragHint() {
    return QCoreApplication::translate("ledsmith::DisplayCanvas", "Ctrl + 鼠标左键 可拖动编辑窗口");
}

WindowRect rectOf(const panel_struct& w) {
    return {w.panel_left, w.panel_top, w.panel_width, w.panel_height};
}
} // namespace

WindowArea::WindowArea(DisplayCanvas& canvas, QWidget* parent) : CanvasMouseWidget(parent), m_canvas(canvas) {
    setObjectName(names::windowArea);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setStatusTip(dragHint());
}

void WindowArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
}

// A press on the empty area deselects the boxes and either clicks the display area or starts a
// Ctrl pan.
void WindowArea::gestureStarted(QMouseEvent* e) {
    m_canvas.areaPressed(e);
}

void WindowArea::gestureMoved(QMouseEvent* e, QPointF) {
    m_canvas.panMove(e);
}

void WindowArea::gestureEnded(QMouseEvent* e) {
    m_canvas.panEnd(e);
}

// Both timers are single-shot: a border start paints one step after 20 ms, and each restart of the
// render timer pushes the render back to kRenderDelayMs after the last change.
DisplayCanvas::DisplayCanvas(EditorSession& session, QWidget* parent)
    : QWidget(parent), m_session(session), m_selection(session.selectionModel()) {
    setObjectName(names::canvas);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setStatusTip(dragHint());
    m_windowArea = new WindowArea(*this, this);

    m_borderTimer.setObjectName(names::borderTimer);
    m_borderTimer.setSingleShot(true);
    m_borderTimer.setInterval(20);
    connect(&m_borderTimer, &QTimer::timeout, this, &DisplayCanvas::borderPreviewTick);
    m_renderTimer.setObjectName(names::renderTimer);
    m_renderTimer.setSingleShot(true);
    m_renderTimer.setInterval(kRenderDelayMs);
    connect(&m_renderTimer, &QTimer::timeout, this, [this] { renderShown(true); });

    connect(&m_selection.boxes(), &BoxPool::boxChanged, this, &DisplayCanvas::onBoxChanged);
    connect(&session, &EditorSession::changed, this, &DisplayCanvas::onChanged);
    connect(&session, &EditorSession::selectionChanged, this, [this](Selection::Node node) {
        if (node.level == Level::Screen)
            fitToScreen();
    });
}

// Made on first use as a child of the window area; at() throws for an index outside the pool.
WindowBox* DisplayCanvas::box(int poolIndex) {
    WindowBox*& b = m_boxes.at(size_t(poolIndex));
    if (b)
        return b;
    b = new WindowBox(poolIndex + 1, *this, m_windowArea);
    b->applyZoom();
    // Stacked as if all sixteen had been made in order: a lower number lies under a higher one.
    for (size_t above = size_t(poolIndex) + 1; above < m_boxes.size(); ++above)
        if (m_boxes[above]) {
            // A new widget starts above its siblings, so going under the nearest higher-numbered
            // box suffices. Example: with boxes 2 and 7 made, box 4 goes under 7 and stays above
            // 2.
            b->stackUnder(m_boxes[above]);
            break;
        }
    return b;
}

// Per axis the integer zoom that fits, the smaller wins, clamped to 1..8. Example: 128x64 in a
// 700x300 viewport gives min(5, 4) = 4; a viewport smaller than the screen gives 0, raised to 1.
int DisplayCanvas::fittingZoom(int screenWidth, int screenHeight, QSize viewport) {
    if (screenWidth <= 0 || screenHeight <= 0)
        return kMinZoom;
    const int z = std::min(viewport.width() / screenWidth, viewport.height() / screenHeight);
    return std::clamp(z, kMinZoom, kMaxZoom);
}

void DisplayCanvas::setZoom(int zoom) {
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    resize(m_screen * m_zoom);
    m_windowArea->setGeometry(QRect(m_area.topLeft() * m_zoom, m_area.size() * m_zoom));
    for (WindowBox* b : m_boxes)
        if (b)
            b->applyZoom();
    update();
    Q_EMIT zoomChanged(m_zoom);
}

void DisplayCanvas::fitToScreen() {
    const play_list_struct* pl = m_selection.root().playList();
    // Without a play list nothing changes. Sizes below 1 are raised to 1 so the background image
    // is never null.
    if (!pl)
        return;
    const QSize screen(std::max(1, pl->screen_width), std::max(1, pl->screen_height));
    // The background is new and black: the border shows again at the next preview tick.
    m_background = QImage(screen, QImage::Format_RGB32);
    m_background.fill(Qt::black);
    m_screen = screen;
    resize(m_screen * m_zoom);
    if (m_area.isEmpty())
        setAreaRect(QRect(QPoint(0, 0), screen));
    update();
}

void DisplayCanvas::setAreaRect(const QRect& area) {
    // The windows are inside already: the session holds every geometry inside its program's area
    // (a border or screen change pulls them in as part of its command), so the canvas never edits.
    m_area = area;
    m_windowArea->setGeometry(QRect(m_area.topLeft() * m_zoom, m_area.size() * m_zoom));
}

// Refits the canvas if the screen size changed, then insets the area by the border width on every
// side: a 128x32 screen with a 2-pixel border gives (2,2,124,28).
void DisplayCanvas::onProgramShown(int program) {
    const play_list_struct* pl = m_selection.root().playList();
    const program_struct* p = pl ? pl->programAt(program) : nullptr;
    if (!p)
        return;
    if (m_screen != QSize(pl->screen_width, pl->screen_height))
        fitToScreen();
    const int t = p->frame ? p->frame_width : 0;
    setAreaRect(QRect(t, t, m_screen.width() - 2 * t, m_screen.height() - 2 * t));
    if (t > 0)
        m_borderTimer.start();
}

void DisplayCanvas::borderPreviewTick() {
    const program_struct* p = m_selection.root().currentProgram();
    if (!p || !p->frame || p->frame_width == 0 || m_background.isNull())
        return;
    m_playTag = nextBorderPhase(m_playTag);
    // Painted straight into the RGB32 pixels; the row stride is bytesPerLine / 4 because each
    // pixel takes four bytes and rows may be padded.
    paintBorderPreview(*p, reinterpret_cast<uint32_t*>(m_background.bits()), m_background.width(),
                       m_background.height(), int(m_background.bytesPerLine() / 4), m_playTag);
    update();
}

void DisplayCanvas::onBoxChanged(int index) {
    // Slots outside the pool are ignored, and a hidden slot that never had a box needs none made.
    if (index < 0 || index >= BoxPool::kSize)
        return;
    const BoxPool::Box& b = m_selection.boxes().box(index);
    if (!b.visible && !m_boxes[size_t(index)])
        return;
    WindowBox* box = this->box(index);
    if (!b.visible) {
        // Hiding forgets the rendered size, so the next showing renders again, and puts back the
        // numbered picture.
        m_renderedSize[size_t(index)] = QSize();
        box->setSelected(false);
        box->hide();
        box->updateHandles(false);
        box->showNewBoxPicture();
        return;
    }
    // A box the mouse is moving or resizing ignores the pool's geometry until release.
    const bool dragging = box->moving() || (m_handleDrag && m_handleDrag->box == box);
    if (!dragging)
        box->setLedRect({b.left, b.top, b.width, b.height});
    box->show();
    if (b.window)
        box->setToolTip(b.window->panel_name.text());
    box->setSelected(b.selected);
    if (b.selected) {
        // Raised before updateHandles, which raises the handles in turn, so they end above the
        // box; during a move they stay hidden.
        box->raise();
        box->updateHandles(!box->moving());
    }
}

void DisplayCanvas::onChanged(ModelAddress where, Change what) {
    const play_list_struct* pl = m_selection.root().playList();
    if (!pl)
        return;
    // Showing a program or changing its border re-lays the area; only Shown also renders all its
    // windows.
    if (what == Change::Shown || (what == Change::Border && where.program == pl->current_program_index)) {
        onProgramShown(where.program);
        if (what == Change::Shown)
            renderShown(false);
        return;
    }
    // Only the shown program's windows have a box.
    panel_struct* w = where.program == pl->current_program_index ? where.windowIn(m_selection.root()) : nullptr;
    if (!w || w->view < 0 || w->view >= BoxPool::kSize)
        return;
    switch (what) {
    case Change::Geometry:
        // A move keeps the picture. A new size is rendered after a pause, so a width typed digit by
        // digit is rendered once; undo and redo bring the step back whole, at once.
        if (m_renderedSize[size_t(w->view)] == QSize(w->panel_width, w->panel_height))
            break;
        if (m_session.replaying())
            render(*w);
        else
            m_renderTimer.start();
        break;
    case Change::Name:
        box(w->view)->setToolTip(w->panel_name.text());
        break;
    case Change::Inserted:
    case Change::Files:
    case Change::FileSettings:
    case Change::Content:
    case Change::Picture:
        render(*w);
        break;
    default:
        break;
    }
}

void DisplayCanvas::renderShown(bool onlyResized) {
    m_renderTimer.stop();
    const program_struct* p = m_selection.root().currentProgram();
    for (int i = 0; p && i < p->window_count; ++i) {
        panel_struct& w = *p->windowAt(i);
        if (w.view >= 0 && w.view < BoxPool::kSize &&
            !(onlyResized && m_renderedSize[size_t(w.view)] == QSize(w.panel_width, w.panel_height)))
            render(w);
    }
}

// Renders one window into its box's image (making the box if needed), then records the size and
// drops the numbered picture and any resize placeholder.
void DisplayCanvas::render(panel_struct& window) {
    m_session.syncFieldValues();
    const play_list_struct* pl = m_selection.root().playList();
    RenderContext context;
    context.screen_color = pl ? int(pl->screen_color) : int(ColorThree);
    context.clock = m_clock;
    context.editedDocument = m_session.editedDocument();
    context.missingFields = [this](const panel_struct& w, const QStringList& missing) {
        m_session.noteMissingFields(w, missing);
    };
    WindowBox* box = this->box(window.view);
    RenderWindow(window, box->image(), context);
    m_renderedSize[size_t(window.view)] = QSize(window.panel_width, window.panel_height);
    box->setRendered();
    box->clearPlaceholder();
    Q_EMIT windowRendered(&window);
}

// Rects of every other window of the current program, compared by pointer, as obstacles for
// snapping and maximising; empty without a program.
std::vector<WindowRect> DisplayCanvas::otherWindows(const panel_struct* current) const {
    std::vector<WindowRect> out;
    const program_struct* p = m_selection.root().currentProgram();
    if (!p)
        return out;
    for (int i = 0; i < p->window_count; ++i)
        if (const panel_struct* w = p->windowAt(i); w != current)
            out.push_back(rectOf(*w));
    return out;
}

void DisplayCanvas::changeGeometry(const panel_struct& window, const WindowRect& r) {
    const play_list_struct* pl = m_selection.root().playList();
    const program_struct* p = pl ? pl->current_program : nullptr;
    const int index = p ? p->indexOfWindow(&window) : -1;
    if (index < 0)
        return;
    m_session.setGeometry(ModelAddress::ofWindow(pl->current_program_index, index), {r.left, r.top, r.width, r.height});
    m_session.endGesture();
    // The operator let go: a new size is shown at once.
    if (m_renderTimer.isActive())
        renderShown(true);
}

// Acts only on a window selected at window level, snapping within the area in LED pixels; an
// unchanged rect sends no command.
void DisplayCanvas::snap(SnapDirection direction) {
    panel_struct* w = m_selection.root().currentWindow();
    if (!w || m_selection.selection().level != Level::Window)
        return;
    const WindowRect r = snapWindow(direction, rectOf(*w), otherWindows(w), m_area.width(), m_area.height());
    if (!(r == rectOf(*w)))
        changeGeometry(*w, r);
}

// Same rules as snap: only a selected window, and no command when the grown rect equals the
// current one.
void DisplayCanvas::maximiseCurrentWindow() {
    panel_struct* w = m_selection.root().currentWindow();
    if (!w || m_selection.selection().level != Level::Window)
        return;
    const WindowRect before = rectOf(*w);
    const WindowRect r = maximiseInPlace(before, otherWindows(w), m_area.width(), m_area.height());
    if (r == before)
        return;
    changeGeometry(*w, r);
}

// Presses on the area and boxes give the click-focus canvas focus, so Delete reaches
// keyPressEvent.
void DisplayCanvas::takeFocus() {
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
}

// Without Ctrl the press selects the window whose view is this box's pool index; Ctrl with the
// left button pans instead. A right button then maximises the selected window.
void DisplayCanvas::boxPressed(WindowBox& box, QMouseEvent* e) {
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (!ctrl) {
        const program_struct* p = m_selection.root().currentProgram();
        for (int i = 0; p && i < p->window_count; ++i)
            if (p->windowAt(i)->view == box.poolIndex()) {
                m_selection.selectWindowOfCurrentProgram(i);
                break;
            }
    } else if (e->button() == Qt::LeftButton) {
        beginPan(e);
    }
    if (e->button() == Qt::RightButton && m_selection.selection().level == Level::Window)
        maximiseCurrentWindow();
    takeFocus();
}

// m_needsRender was set by a handle drag that showed a placeholder; it is read and cleared before
// anything else.
void DisplayCanvas::commitBox(WindowBox& box) {
    panel_struct* w = m_selection.boxes().box(box.poolIndex()).window;
    if (!w)
        return;
    const WindowRect r = box.ledRect();
    const bool placeholder = m_needsRender;
    m_needsRender = false;
    // No net change: the pool slot is reset to the model's geometry and, after a handle drag, the
    // placeholder is replaced by a render; otherwise the session takes the geometry.
    if (r == rectOf(*w)) {
        m_selection.boxes().setGeometry(w->view, r.left, r.top, r.width, r.height);
        if (placeholder)
            render(*w);
    } else
        changeGeometry(*w, r);
    box.setToolTip(w->panel_name.text());
}

void DisplayCanvas::boxDoubleClicked(WindowBox& box) {
    const play_list_struct* pl = m_selection.root().playList();
    const program_struct* p = pl ? pl->current_program : nullptr;
    const panel_struct* w = m_selection.boxes().box(box.poolIndex()).window;
    const int index = p && w ? p->indexOfWindow(w) : -1;
    if (index >= 0 && w->panel_type == PanelImageText)
        Q_EMIT imageTextEditRequested(ModelAddress::ofWindow(pl->current_program_index, index));
}

void DisplayCanvas::beginHandleDrag(WindowBox& box, int handle, QPointF globalPos) {
    m_handleDrag = HandleDrag{&box, handle, globalPos, box.ledRect()};
}

void DisplayCanvas::continueHandleDrag(QPointF globalPos) {
    // A drag without a start, or whose box was destroyed (the QPointer went null), is ignored.
    if (!m_handleDrag || !m_handleDrag->box)
        return;
    WindowBox& box = *m_handleDrag->box;
    // Screen pixels to LED pixels, rounded from the start rect: at zoom 4 a 10-pixel move gives
    // 2.5, rounded to 3.
    const QPointF d = (globalPos - m_handleDrag->pressGlobal) / m_zoom;
    const WindowRect r = dragHandle(m_handleDrag->handle, m_handleDrag->start, qRound(d.x()), qRound(d.y()),
                                    m_area.width(), m_area.height());
    if (r == box.ledRect())
        return;
    box.setLedRect(r);
    const panel_struct* w = m_selection.boxes().box(box.poolIndex()).window;
    // While resizing, the box shows a name-and-size placeholder instead of a stretched preview;
    // the real render waits for commitBox.
    box.showPlaceholder(w ? w->panel_name.text() : QString());
    m_needsRender = true;
    box.setSelected(true);
}

void DisplayCanvas::endHandleDrag() {
    if (!m_handleDrag)
        return;
    // The drag is cleared before the commit so that box updates during it no longer count as a
    // drag and the model geometry applies.
    QPointer<WindowBox> box = m_handleDrag->box;
    m_handleDrag.reset();
    if (box) {
        box->updateHandles(true);
        commitBox(*box);
    }
}

void DisplayCanvas::areaPressed(QMouseEvent* e) {
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    m_selection.boxes().deselectAll();
    if (!ctrl)
        m_selection.clickDisplayArea();
    else if (e->button() == Qt::LeftButton)
        beginPan(e);
    takeFocus();
}

void DisplayCanvas::beginPan(QMouseEvent* e) {
    m_panFrom = e->globalPosition();
}

// Emits the movement since the previous move, then moves the reference point; without a started
// pan nothing happens, and zero-pixel steps emit nothing.
void DisplayCanvas::panMove(QMouseEvent* e) {
    if (!m_panFrom)
        return;
    const QPointF now = e->globalPosition();
    const QPoint delta = (now - *m_panFrom).toPoint();
    m_panFrom = now;
    if (!delta.isNull())
        Q_EMIT panRequested(delta);
}

void DisplayCanvas::panEnd(QMouseEvent*) {
    m_panFrom.reset();
}

// The background is scaled by the zoom without smoothing, so each LED is a sharp zoom x zoom
// block; black fills anything the image does not cover.
void DisplayCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.fillRect(rect(), Qt::black);
    if (!m_background.isNull())
        p.drawImage(QRect(QPoint(0, 0), m_background.size() * m_zoom), m_background);
}

void DisplayCanvas::wheelEvent(QWheelEvent* e) {
    // The wheel snaps (or zooms); it never scrolls the canvas away.
    e->accept();
    const QPoint angle = e->angleDelta();
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    if (delta == 0)
        return;
    const Qt::KeyboardModifiers mods = e->modifiers();
    if ((mods & Qt::ControlModifier) && (mods & Qt::ShiftModifier)) {
        Q_EMIT zoomRequested(std::clamp(m_zoom + (delta > 0 ? 1 : -1), kMinZoom, kMaxZoom));
        return;
    }
    // Wheel up snaps left and down snaps right; with Ctrl, up snaps up and down snaps down.
    const bool ctrl = mods & Qt::ControlModifier;
    if (delta > 0)
        snap(ctrl ? SnapDirection::Up : SnapDirection::Left);
    else
        snap(ctrl ? SnapDirection::Down : SnapDirection::Right);
}

void DisplayCanvas::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Delete) {
        Q_EMIT deleteRequested();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace ledsmith
