/*
 * Keeps a fixed array of kSize boxes, each optionally linked to a window both ways: box.window
 * points at the window and the window's view holds the box index, -1 when unlinked. Every change
 * to a box emits boxChanged with its index.
 */
#include "editor/box_pool.h"

#include "model/records.h"

namespace ledsmith {

int BoxPool::visibleCount() const {
    int n = 0;
    for (const Box& b : m_boxes)
        n += b.visible ? 1 : 0;
    return n;
}

int BoxPool::firstHidden() const {
    for (int i = 0; i < kSize; ++i)
        if (!m_boxes[size_t(i)].visible)
            return i;
    // -1 when every box is visible.
    return -1;
}

void BoxPool::bind(int i, panel_struct& w) {
    if (i < 0 || i >= kSize)
        return;
    Box& b = m_boxes[size_t(i)];
    // The previous window loses its view only if it still names this box.
    if (b.window && b.window != &w && b.window->view == i)
        b.window->view = -1;
    b.window = &w;
    b.left = w.panel_left;
    b.top = w.panel_top;
    b.width = w.panel_width;
    b.height = w.panel_height;
    b.visible = true;
    w.view = i;
    Q_EMIT boxChanged(i);
}

void BoxPool::hide(int i) {
    if (i < 0 || i >= kSize)
        return;
    Box& b = m_boxes[size_t(i)];
    b.selected = false;
    b.visible = false;
    // A window whose view already names another box is left alone.
    if (b.window && b.window->view == i)
        b.window->view = -1;
    b.window = nullptr;
    Q_EMIT boxChanged(i);
}

void BoxPool::setSelected(int i, bool selected) {
    // Unchanged state emits nothing, so deselectAll signals only boxes that were selected.
    if (i < 0 || i >= kSize || m_boxes[size_t(i)].selected == selected)
        return;
    m_boxes[size_t(i)].selected = selected;
    Q_EMIT boxChanged(i);
}

void BoxPool::deselectAll() {
    for (int i = 0; i < kSize; ++i)
        setSelected(i, false);
}

// Only the box changes; the bound window's geometry is not written back.
void BoxPool::setGeometry(int i, int left, int top, int width, int height) {
    if (i < 0 || i >= kSize)
        return;
    Box& b = m_boxes[size_t(i)];
    b.left = left;
    b.top = top;
    b.width = width;
    b.height = height;
    Q_EMIT boxChanged(i);
}

void BoxPool::reset() {
    // Boxes neither visible nor bound are skipped and emit no signal.
    for (int i = 0; i < kSize; ++i)
        if (m_boxes[size_t(i)].visible || m_boxes[size_t(i)].window)
            hide(i);
}

} // namespace ledsmith
