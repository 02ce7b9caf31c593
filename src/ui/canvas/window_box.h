// One of the canvas's 16 window boxes: shows a window's preview at the canvas's zoom, carries a
// selected state with eight sizing handles, and moves with the mouse inside its window area. The
// geometry is kept in LED pixels; the widget's own geometry is that times the zoom.
#pragma once

#include "editor/canvas_geometry.h"
#include "ui/canvas/canvas_mouse_widget.h"

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <array>

namespace ledsmith {

class DisplayCanvas;
class WindowBox;

// A white sizing handle; its drags resize the box through the canvas.
class SizeHandle : public CanvasMouseWidget {
    Q_OBJECT
public:
    SizeHandle(int index, WindowBox& box, QWidget* parent);
    int index() const { return m_index; }

protected:
    void paintEvent(QPaintEvent*) override;
    void gestureStarted(QMouseEvent* e) override;
    void gestureMoved(QMouseEvent* e, QPointF sincePress) override;
    void gestureEnded(QMouseEvent* e) override;

private:
    int m_index;
    WindowBox& m_box;
};

class WindowBox : public CanvasMouseWidget {
    Q_OBJECT
public:
    WindowBox(int tag, DisplayCanvas& canvas, QWidget* area);

    int tag() const { return m_tag; } // 1..16
    int poolIndex() const { return m_tag - 1; }
    DisplayCanvas& canvas() { return m_canvas; }

    const WindowRect& ledRect() const { return m_rect; }
    // SetBounds: moves and sizes the box (LED pixels) and keeps the handles on it.
    void setLedRect(const WindowRect& r);
    void applyZoom();

    bool selected() const { return m_selected; }
    void setSelected(bool s);
    int handleSize() const { return m_handleSize; }
    void setHandleSize(int n);
    void updateHandles(bool show);
    SizeHandle* handle(int i) const { return m_handles.at(size_t(i)); }
    bool handlesVisible() const;

    // The window's preview, one pixel per LED.
    QImage& image() { return m_image; }
    // The resize placeholder "name w:W , h:H", shown until the window is rendered again.
    void showPlaceholder(const QString& windowName);
    bool showingPlaceholder() const { return m_placeholder; }
    void clearPlaceholder();
    QString placeholderText() const;
    // A box not yet rendered shows "图文窗: N" in white on black, outlined, at its size.
    void showNewBoxPicture();
    bool showingNewBoxPicture() const { return m_fresh; }
    void setRendered() { m_fresh = false; }

    bool moving() const { return m_moving; }

protected:
    void paintEvent(QPaintEvent*) override;
    void gestureStarted(QMouseEvent* e) override;
    void gestureMoved(QMouseEvent* e, QPointF sincePress) override;
    void gestureEnded(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    DisplayCanvas& m_canvas;
    bool m_fresh = true;
    int m_tag;
    WindowRect m_rect;
    bool m_selected = false;
    int m_handleSize = 8;
    std::array<SizeHandle*, 8> m_handles{};
    QImage m_image;
    bool m_placeholder = false;
    QString m_placeholderName;
    bool m_moving = false;
    WindowRect m_pressRect;
};

} // namespace ledsmith
