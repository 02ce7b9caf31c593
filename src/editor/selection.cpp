/*
 * Keeps track of the selected node (screen, program or window) and keeps a fixed pool of window
 * boxes in step with the model. Switching programs hides the old program's boxes and binds the new
 * program's, and selecting a window marks only that window's box. The model's current_program and
 * current_window pointers are set here together with their indices. open swaps a newly read model
 * in and rebuilds the view through restoreView. A release hook on the editor hides a window's box
 * when the window leaves the model.
 */
#include "editor/selection.h"

#include "model/reporter.h"

namespace ledsmith {

using Level = Selection::Level;
using Node = Selection::Node;

Selection::Selection(screen_list_struct& root, Reporter& reporter, QObject* parent)
    : QObject(parent), m_root(root), m_reporter(reporter), m_editor(root, reporter), m_boxes(this) {
    // A window leaving the model gives its box back to the pool.
    m_editor.setReleaseHook([this](panel_struct& w) {
        // A view below 0 means the window has no box.
        if (w.view >= 0)
            m_boxes.hide(w.view);
    });
}

void Selection::showProgramWindows(bool hide) {
    play_list_struct* pl = m_root.playList();
    program_struct* p = pl ? pl->current_program : nullptr;
    if (!p || p->window_count == 0)
        return;
    // Hiding works on the program that is current at the time, so switchProgram hides before it
    // changes program. Showing visits every window, leaves current_window at the last one, binds
    // boxes only for the first BoxPool::kSize windows and leaves none selected.
    for (int i = 0; i < p->window_count; ++i) {
        panel_struct* w = p->windowAt(i);
        if (hide) {
            if (w->view >= 0)
                m_boxes.hide(w->view);
            continue;
        }
        p->current_window = w;
        p->current_window_index = i;
        if (i < BoxPool::kSize)
            m_boxes.bind(i, *w);
        if (w->view >= 0)
            m_boxes.setSelected(w->view, false);
    }
}

bool Selection::placeWindowBox() {
    program_struct* p = m_root.currentProgram();
    if (!p || p->window_count == 0 || !p->current_window)
        return false;
    // A negative result means every box is in use, and then no box is placed.
    const int free = m_boxes.firstHidden();
    if (free < 0)
        return false;
    m_boxes.bind(free, *p->current_window);
    return true;
}

void Selection::switchProgram(int index) {
    play_list_struct* pl = m_root.playList();
    showProgramWindows(true);
    pl->current_program = pl->programAt(index);
    pl->current_program_index = index;
    showProgramWindows(false);
    Q_EMIT programShown(index);
}

void Selection::select(Node node) {
    play_list_struct* pl = m_root.playList();
    if (!pl)
        return;
    switch (node.level) {
    case Level::None:
        m_selection = node;
        break;
    case Level::Screen:
        m_selection = Node::screen();
        break;
    case Level::Program:
        // An out-of-range program or window leaves the selection as it was and emits nothing.
        if (node.program < 0 || node.program >= pl->program_count)
            return;
        m_selection = Node::programNode(node.program);
        switchProgram(node.program);
        break;
    case Level::Window: {
        program_struct* p = pl->programAt(node.program);
        if (!p || node.window < 0 || node.window >= p->window_count)
            return;
        if (node.program != pl->current_program_index)
            switchProgram(node.program);
        // At most one box is selected; after an addition the current window is already the new
        // one, so the previously selected box is not necessarily the current window's.
        m_boxes.deselectAll();
        p->current_window = p->windowAt(node.window);
        p->current_window_index = node.window;
        if (p->current_window->view >= 0)
            m_boxes.setSelected(p->current_window->view, true);
        m_selection = Node::windowNode(node.program, node.window);
        break;
    }
    }
    Q_EMIT selectionChanged(m_selection);
}

void Selection::selectWindowOfCurrentProgram(int windowIndex) {
    play_list_struct* pl = m_root.playList();
    if (!pl || pl->current_program_index < 0)
        return;
    m_boxes.deselectAll();
    select(Node::windowNode(pl->current_program_index, windowIndex));
}

Node Selection::nodeAfterRemoval(Node removed, int remainingSiblings) {
    // Removing window 2 of 5 leaves 4; since 2 < 4, the index stays at 2, which now holds the old
    // third window. Removing index 4 moves to 3. Removing the only child falls back to the parent.
    const int pos = removed.level == Level::Program ? removed.program : removed.window;
    Node next = removed;
    if (pos < remainingSiblings) {
        // the next sibling moved into the removed node's place
    } else if (remainingSiblings > 0) {
        (removed.level == Level::Program ? next.program : next.window) = remainingSiblings - 1;
    } else {
        next = removed.level == Level::Program ? Node::screen() : Node::programNode(removed.program);
    }
    return next;
}

void Selection::restoreView(Node selection, int currentProgram) {
    play_list_struct* pl = m_root.playList();
    if (!pl)
        return;
    // The view starts from nothing, so switchProgram and select rebuild the boxes and current
    // pointers from the model.
    m_boxes.reset();
    pl->current_program = nullptr;
    pl->current_program_index = -1;
    m_selection = Node{};
    if (currentProgram >= 0 && currentProgram < pl->program_count)
        switchProgram(currentProgram);
    select(selection);
    // A selection that no longer exists makes select return early and leaves the selection at
    // None, so the screen is selected.
    if (m_selection.level == Level::None)
        select(Node::screen());
}

void Selection::clickDisplayArea() {
    m_boxes.deselectAll();
    if (m_selection.level == Level::Window)
        select(Node::programNode(m_selection.program));
}

void Selection::setWindowGeometry(int left, int top, int width, int height) {
    if (panel_struct* w = m_root.currentWindow())
        setWindowGeometry(*w, left, top, width, height);
}

void Selection::setWindowGeometry(panel_struct& window, int left, int top, int width, int height) {
    panel_struct* w = &window;
    w->panel_left = left;
    w->panel_top = top;
    w->panel_width = width;
    w->panel_height = height;
    if (w->view >= 0)
        m_boxes.setGeometry(w->view, left, top, width, height);
}

OpenResult Selection::open(const QString& path, QString* detail, const std::function<void()>& beforeShown) {
    // When no model is read, the open project is left as it was.
    ReadProject read = readProject(path, m_root, m_reporter);
    if (detail)
        *detail = read.detail;
    if (!read.model)
        return read.result;
    // The boxes let go of the old windows before these are freed with the old model.
    m_boxes.reset();
    swap(m_root, *read.model);
    if (beforeShown)
        beforeShown();
    // Selecting the first program shows it: each of its windows gets its box and one render.
    restoreView(m_root.playList()->program_count > 0 ? Node::programNode(0) : Node::screen(), -1);
    return read.result;
}

} // namespace ledsmith
