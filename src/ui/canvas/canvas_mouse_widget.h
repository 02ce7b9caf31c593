// The canvas's widgets (the window area, the window boxes, their sizing handles) take the mouse the
// same way: a press starts a gesture, moves continue it, the release ends it, and every event is
// accepted so that none reaches the scroll view behind the canvas. Each widget says what its
// gesture does; the press position is kept here for the moves.
#pragma once

#include <QMouseEvent>
#include <QWidget>

namespace ledsmith {

class CanvasMouseWidget : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    virtual void gestureStarted(QMouseEvent* e) = 0;
    // `sincePress`: how far the mouse has gone since the press, in screen pixels.
    virtual void gestureMoved(QMouseEvent* e, QPointF sincePress) = 0;
    virtual void gestureEnded(QMouseEvent* e) = 0;

    void mousePressEvent(QMouseEvent* e) final {
        m_pressGlobal = e->globalPosition();
        gestureStarted(e);
        e->accept();
    }
    void mouseMoveEvent(QMouseEvent* e) final {
        gestureMoved(e, e->globalPosition() - m_pressGlobal);
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) final {
        gestureEnded(e);
        e->accept();
    }

private:
    QPointF m_pressGlobal;
};

} // namespace ledsmith
