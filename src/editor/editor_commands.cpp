/*
 * Carries out the editor's tree commands on the model through a ModelEditor and keeps three things
 * in step: the selection node, the play list's current program and window, and the canvas box pool
 * that shows the windows. Commands change the model first, then emit node signals for the tree,
 * and finally call select, which switches programs, moves the box highlight and emits
 * selectionChanged. A program switch always hides the old program's boxes before binding boxes for
 * the new one. Any window that leaves the model returns its box through the release hook set in
 * the constructor.
 */
#include "editor/editor_commands.h"

#include "editor/canvas_geometry.h"
#include "model/reporter.h"

#include <QCoreApplication>

namespace ledsmith {

using Level = EditorCommands::Level;
using Node = EditorCommands::Node;

EditorCommands::EditorCommands(screen_list_struct& root, Reporter& reporter, QObject* parent)
    : QObject(parent), m_root(root), m_reporter(reporter), m_editor(root, reporter), m_boxes(this) {
    // A window leaving the model gives its box back to the pool.
    m_editor.setReleaseHook([this](panel_struct& w) {
        // view is the window's slot in the box pool and is negative when the window has no box, so
        // only a bound box is hidden.
        if (w.view >= 0)
            m_boxes.hide(w.view);
    });
}

// With hide true, this hides every bound box of the current program and leaves the model alone.
// With hide false, it walks the windows in order and makes each one current in turn, so the last
// window ends as the current one. Each window is rendered, and each box is shown unselected;
// select highlights the chosen box afterwards.
void EditorCommands::showProgramWindows(bool hide) {
    play_list_struct* pl = m_root.playList();
    program_struct* p = pl ? pl->current_program : nullptr;
    // Nothing is done without a play list, a current program, or at least one window.
    if (!p || p->window_count == 0)
        return;
    for (int i = 0; i < p->window_count; ++i) {
        panel_struct* w = p->windowAt(i);
        if (hide) {
            if (w->view >= 0)
                m_boxes.hide(w->view);
            continue;
        }
        p->current_window = w;
        p->current_window_index = i;
        // Box i serves window i, so windows past BoxPool::kSize are still rendered but get no box.
        if (i < BoxPool::kSize)
            m_boxes.bind(i, *w);
        Q_EMIT renderRequested(w);
        if (w->view >= 0)
            m_boxes.setSelected(w->view, false);
    }
}

// Returns false when there is no current window or no hidden box is left; addWindow treats that as
// a failed addition and deletes the new window again.
bool EditorCommands::placeWindowBox() {
    program_struct* p = m_root.currentProgram();
    if (!p || p->window_count == 0 || !p->current_window)
        return false;
    const int free = m_boxes.firstHidden();
    if (free < 0)
        return false;
    m_boxes.bind(free, *p->current_window);
    return true;
}

// The caller checks the index first. The old program's boxes are hidden before the current pointer
// moves, so they never stay on screen over the new program.
void EditorCommands::switchProgram(int index) {
    play_list_struct* pl = m_root.playList();
    showProgramWindows(true);
    pl->current_program = pl->programAt(index);
    pl->current_program_index = index;
    showProgramWindows(false);
    Q_EMIT programShown(index);
}

// A node that is out of range is dropped without any signal. A valid node always ends in
// selectionChanged, even when it equals the current selection, and selecting a program again shows
// and renders its windows again.
void EditorCommands::select(Node node) {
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
        if (node.program < 0 || node.program >= pl->program_count)
            return;
        m_selection = Node::programNode(node.program);
        switchProgram(node.program);
        break;
    case Level::Window: {
        program_struct* p = pl->programAt(node.program);
        if (!p || node.window < 0 || node.window >= p->window_count)
            return;
        // A window of another program shows that program first. Within the program already shown,
        // the boxes are only re-highlighted.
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

void EditorCommands::selectWindowOfCurrentProgram(int windowIndex) {
    play_list_struct* pl = m_root.playList();
    if (!pl || pl->current_program_index < 0)
        return;
    m_boxes.deselectAll();
    select(Node::windowNode(pl->current_program_index, windowIndex));
}

void EditorCommands::newProject() {
    play_list_struct* pl = m_root.playList();
    if (!pl)
        return;
    // Program numbering starts again at 1 for the fresh project.
    pl->next_program_number = 1;
    if (pl->program_count > 0) {
        // The loop runs until the list is empty, and it stops at the first failed deletion so that
        // it cannot spin forever.
        select(Node::programNode(0));
        while (pl->program_count > 0)
            if (!m_editor.deleteProgram())
                break;
        m_boxes.reset();
        m_selection = Node{};
        Q_EMIT treeReset();
    }
    // The file name is cleared whether or not there were programs to delete.
    pl->prj_file.clear();
}

bool EditorCommands::addProgram() {
    play_list_struct* pl = m_root.playList();
    if (!pl)
        return false;
    if (m_selection.level == Level::None)
        select(Node::screen());
    // The current program's boxes are hidden before the model adds a program. They are shown again
    // if the addition fails, so the old program stays visible.
    showProgramWindows(true);
    if (!m_editor.addProgram()) {
        showProgramWindows(false);
        return false;
    }
    // The node goes where the model put the program (right after the current one), so the tree's
    // order is always the list's order.
    const int index = pl->current_program_index;
    Q_EMIT programNodeInserted(index);
    // select runs switchProgram. There is nothing to hide, because the new program is already
    // current and has no windows, and its windows are then shown.
    select(Node::programNode(index));
    return true;
}

bool EditorCommands::addWindow(int kind) {
    play_list_struct* pl = m_root.playList();
    if (!pl || m_selection.level == Level::None)
        return false;
    // From the screen node, a program is added first. If that fails, the selection is still the
    // screen, and the check below refuses the window.
    if (m_selection.level == Level::Screen) {
        addProgram();
        m_reporter.log(LogColor::Blue, QCoreApplication::translate("EditorCommands", "无节目,自动创建新节目"));
    }
    if (m_selection.level == Level::Screen)
        return false;
    // This is read before select moves the selection to the new window; it decides the two blue
    // log lines with the window's name.
    const bool fromProgramNode = m_selection.level == Level::Program;
    if (!m_editor.addWindow(kind))
        return false;
    program_struct* p = pl->current_program;
    panel_struct* w = p->current_window;
    // Seventy percent of the screen can be taller than a bordered program's area.
    const WindowRect r = heldInside({w->panel_left, w->panel_top, w->panel_width, w->panel_height}, *pl, *p);
    w->panel_left = r.left;
    w->panel_top = r.top;
    w->panel_width = r.width;
    w->panel_height = r.height;
    if (fromProgramNode)
        m_reporter.log(LogColor::Blue, w->panel_name);
    // With no free box, the new window is deleted from the model again, so a failed addition
    // leaves no window behind.
    if (!placeWindowBox()) {
        m_reporter.log(LogColor::Yellow, QCoreApplication::translate("EditorCommands", "创建窗口失败"));
        m_editor.deleteWindow();
        return false;
    }
    if (fromProgramNode)
        m_reporter.log(LogColor::Blue, w->panel_name);
    // The index comes from the model, which chose where in the list the window went.
    const int index = p->current_window_index;
    Q_EMIT windowNodeInserted(pl->current_program_index, index);
    select(Node::windowNode(pl->current_program_index, index));
    Q_EMIT renderRequested(w);
    if (kind == PanelSubtitle)
        m_reporter.log(LogColor::Blue, QCoreApplication::translate("EditorCommands", "单行文本窗"));
    return true;
}

// Example: removing window 2 of program 0 with 4 windows left keeps window 2, since the next
// window slid into its place. With 2 left, it moves to window 1, the last one. With none left, it
// moves to program 0. A removed program follows the same steps and falls back to the screen.
Node EditorCommands::nodeAfterRemoval(Node removed, int remainingSiblings) {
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

// The current program is cleared first so that switchProgram has nothing to hide in lists that
// changed. If select rejects the stored node as out of range, the selection is still None, and the
// screen node is used.
void EditorCommands::restoreView(Node selection, int currentProgram) {
    play_list_struct* pl = m_root.playList();
    if (!pl)
        return;
    m_boxes.reset();
    pl->current_program = nullptr;
    pl->current_program_index = -1;
    m_selection = Node{};
    Q_EMIT treeRebuilt();
    if (currentProgram >= 0 && currentProgram < pl->program_count)
        switchProgram(currentProgram);
    select(selection);
    if (m_selection.level == Level::None)
        select(Node::screen());
}

bool EditorCommands::deleteSelected() {
    play_list_struct* pl = m_root.playList();
    if (!pl)
        return false;
    // The node is copied because select below replaces m_selection.
    const Node node = m_selection;
    if (node.level == Level::Program) {
        program_struct* p = pl->programAt(node.program);
        if (!p || !m_reporter.confirm(QCoreApplication::translate("EditorCommands", "确定要删除当前节目 [ %1 ] 吗?")
                                          .arg(p->program_name.text()),
                                      QCoreApplication::translate("EditorCommands", "提示")))
            return false;
        if (!m_editor.deleteProgram())
            return false;
        // nodeRemoved carries the old indices so the tree drops the right node. The sibling count
        // is read after the deletion, for nodeAfterRemoval.
        Q_EMIT nodeRemoved(node);
        select(nodeAfterRemoval(node, pl->program_count));
        return true;
    }
    if (node.level == Level::Window) {
        program_struct* p = pl->programAt(node.program);
        panel_struct* w = p ? p->windowAt(node.window) : nullptr;
        if (!w || !m_reporter.confirm(QCoreApplication::translate("EditorCommands", "确定要删除当前窗口 [ %1 ] 吗?")
                                          .arg(w->panel_name.text()),
                                      QCoreApplication::translate("EditorCommands", "提示")))
            return false;
        if (!m_editor.deleteWindow())
            return false;
        Q_EMIT nodeRemoved(node);
        select(nodeAfterRemoval(node, p->window_count));
        return true;
    }
    return false;
}

void EditorCommands::clickDisplayArea() {
    // The box highlight goes at every level; only a window selection climbs up to its program.
    m_boxes.deselectAll();
    if (m_selection.level == Level::Window)
        select(Node::programNode(m_selection.program));
}

void EditorCommands::setWindowGeometry(int left, int top, int width, int height, bool render) {
    if (panel_struct* w = m_root.currentWindow())
        setWindowGeometry(*w, left, top, width, height, render);
}

// The model is written first and then mirrored onto the window's box if it has one. With render
// false, the preview is left as it was.
void EditorCommands::setWindowGeometry(panel_struct& window, int left, int top, int width, int height, bool render) {
    panel_struct* w = &window;
    w->panel_left = left;
    w->panel_top = top;
    w->panel_width = width;
    w->panel_height = height;
    if (w->view >= 0)
        m_boxes.setGeometry(w->view, left, top, width, height);
    if (render)
        Q_EMIT renderRequested(w);
}

// When the read yields no model, the current project stays as it is; detail is filled either way.
OpenResult EditorCommands::open(const QString& path, QString* detail, const std::function<void()>& beforeShown) {
    ReadProject read = readProject(path, m_root, m_reporter);
    if (detail)
        *detail = read.detail;
    if (!read.model)
        return read.result;
    // The boxes let go of the old windows before these are freed with the old model.
    m_boxes.reset();
    // swap exchanges the contents, so the old project now sits in read's model; this is why the
    // boxes let go of it just before.
    swap(m_root, *read.model);
    if (beforeShown)
        beforeShown();
    // Selecting the first program shows it: each of its windows gets its box and one render.
    restoreView(m_root.playList()->program_count > 0 ? Node::programNode(0) : Node::screen(), -1);
    return read.result;
}

void EditorCommands::renameSelected(const QString& name) {
    renameNode(m_selection, name);
}

// Screen and None nodes, and indices out of range, change nothing and emit nothing.
void EditorCommands::renameNode(Node node, const QString& name) {
    play_list_struct* pl = m_root.playList();
    if (!pl)
        return;
    if (node.level == Level::Program) {
        if (program_struct* p = pl->programAt(node.program)) {
            p->program_name = name;
            Q_EMIT nodeTextChanged(node);
        }
    } else if (node.level == Level::Window) {
        program_struct* p = pl->programAt(node.program);
        if (panel_struct* w = p ? p->windowAt(node.window) : nullptr) {
            w->panel_name = name;
            if (w->view >= 0)
                m_boxes.setGeometry(w->view, w->panel_left, w->panel_top, w->panel_width, w->panel_height);
            Q_EMIT nodeTextChanged(node);
        }
    }
}

} // namespace ledsmith
