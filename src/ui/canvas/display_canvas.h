// The display canvas: the LED screen at an integer zoom (the model stays one pixel per LED), with
// the program border painted on its background image and the current program's windows as boxes
// from a pool of 16 inside the window area. It follows the selection's box pool and the session's
// changes, and decides itself when a window's preview is rendered again: a new size waits for a
// pause (a width typed digit by digit renders once), the canvas's own drags render on release.
// Drags, resizes, snaps and maximising go back through the session's commands.
#pragma once

#include "editor/canvas_geometry.h"
#include "editor/editor_session.h"
#include "editor/selection.h"
#include "ui/canvas/canvas_mouse_widget.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <optional>

class QMouseEvent;

namespace ledsmith {

class WindowBox;
class ClockSource;

// The window area (object name "sbx_panel"): parent of the boxes, opaque black, inset by the border.
class WindowArea : public CanvasMouseWidget {
    Q_OBJECT
public:
    WindowArea(class DisplayCanvas& canvas, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
    void gestureStarted(QMouseEvent* e) override;
    void gestureMoved(QMouseEvent* e, QPointF sincePress) override;
    void gestureEnded(QMouseEvent* e) override;

private:
    DisplayCanvas& m_canvas;
};

class DisplayCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinZoom = 1;
    static constexpr int kMaxZoom = 8;
    // A new size is rendered this long after the last change of it.
    static constexpr int kRenderDelayMs = 200;

    DisplayCanvas(EditorSession& session, QWidget* parent = nullptr);

    Selection& selectionModel() { return m_selection; }
    EditorSession& session() { return m_session; }
    int zoom() const { return m_zoom; }
    void setZoom(int zoom);
    // The largest zoom at which the screen fits into a viewport of that size.
    static int fittingZoom(int screenWidth, int screenHeight, QSize viewport);

    // Sized to `screen_width` x `screen_height` (the tree selected the screen, a project opened).
    void fitToScreen();
    QSize screenSize() const { return m_screen; }
    // The window area in LED pixels, inset by the current program's border.
    QRect areaRect() const { return m_area; }
    QSize areaSize() const { return m_area.size(); }
    WindowArea* area() const { return m_windowArea; }
    // A box is made the first time a window uses it: most projects use a few of the sixteen.
    WindowBox* box(int poolIndex);
    bool hasBox(int poolIndex) const { return m_boxes.at(size_t(poolIndex)) != nullptr; }
    const QImage& background() const { return m_background; }
    void setClock(const ClockSource* clock) { m_clock = clock; }

    // Border preview: one step of the pattern, painted on the background.
    void borderPreviewTick();
    bool borderTimerActive() const { return m_borderTimer.isActive(); }
    // Pending while a resized window waits for its render (object name "tmr_key").
    const QTimer& renderTimer() const { return m_renderTimer; }

    // Wheel actions (also reachable from tests and the keyboard).
    void snap(SnapDirection direction);
    void maximiseCurrentWindow();

    // Box and handle events.
    void boxPressed(WindowBox& box, QMouseEvent* e);
    void commitBox(WindowBox& box);
    // A double click on a box: an image-text window's content is to be edited.
    void boxDoubleClicked(WindowBox& box);
    void beginHandleDrag(WindowBox& box, int handle, QPointF globalPos);
    void continueHandleDrag(QPointF globalPos);
    void endHandleDrag();
    bool needsRender() const { return m_needsRender; }

    // The empty window area pressed.
    void areaPressed(QMouseEvent* e);
    // Ctrl + left button drags the whole canvas inside its scroll view.
    void panMove(QMouseEvent* e);
    void panEnd(QMouseEvent* e);

Q_SIGNALS:
    void deleteRequested();
    void zoomChanged(int zoom);
    // The operator asked for another zoom (Ctrl + Shift + wheel).
    void zoomRequested(int zoom);
    void panRequested(QPoint delta);
    void imageTextEditRequested(ledsmith::ModelAddress window);
    // A window's preview was painted again.
    void windowRendered(ledsmith::panel_struct* window);

protected:
    void paintEvent(QPaintEvent*) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void onBoxChanged(int index);
    void onChanged(ModelAddress where, EditorSession::Change what);
    void render(panel_struct& window);
    void renderShown(bool onlyResized);
    void onProgramShown(int program);
    void setAreaRect(const QRect& area);
    std::vector<WindowRect> otherWindows(const panel_struct* current) const;
    void takeFocus();
    void beginPan(QMouseEvent* e);

    // Moves and resizes of the current program's window at that position, as one undo step.
    void changeGeometry(const panel_struct& window, const WindowRect& r);

    EditorSession& m_session;
    Selection& m_selection;
    int m_zoom = 1;
    QSize m_screen{0, 0};
    QRect m_area;
    QImage m_background;
    WindowArea* m_windowArea;
    std::array<WindowBox*, BoxPool::kSize> m_boxes{};
    QTimer m_borderTimer;
    QTimer m_renderTimer;
    std::array<QSize, BoxPool::kSize> m_renderedSize{}; // per box, the window size last rendered
    int m_playTag = 0;
    bool m_needsRender = false;
    const ClockSource* m_clock = nullptr;

    struct HandleDrag {
        QPointer<WindowBox> box;
        int handle = 0;
        QPointF pressGlobal;
        WindowRect start;
    };
    std::optional<HandleDrag> m_handleDrag;
    std::optional<QPointF> m_panFrom;
};

} // namespace ledsmith
