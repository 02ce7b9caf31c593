/*
 * Undoable edits of a program's windows and of program and window names, each applied through the
 * session's editor and reported to the session so the views follow. Adding and deleting keep the
 * removed window detached inside the command, together with the view states and the program's
 * window-kind counters, so undo and redo move the same window object back and forth. The
 * destructors delete whatever window the command still holds. Renames read back the stored name,
 * and a run of renames merges into one step.
 */
#include "editor/commands/window_commands.h"

#include "editor/content_rules.h"
#include "editor/documents.h"
#include "model/reporter.h"

#include <QCoreApplication>
#include <QFile>

namespace ledsmith {

using Node = Selection::Node;
using Level = Selection::Level;

AddWindowCommand::AddWindowCommand(EditorSession& session, int kind)
    : EditCommand(session, ModelAddress::screen(), QCoreApplication::translate("WindowCommands", "添加窗口")),
      m_kind(kind) {}

AddWindowCommand::~AddWindowCommand() {
    delete m_detached;
}

// Works only while a program or window node is selected. It snapshots the view and counters, lets
// the editor add a window of m_kind (which becomes current_window) and then holds its geometry
// inside the program's area.
bool AddWindowCommand::execute() {
    play_list_struct* pl = m_session.playList();
    const Node node = m_session.selection();
    if (!pl || (node.level != Level::Program && node.level != Level::Window))
        return false;
    program_struct* p = pl->programAt(node.program);
    if (!p)
        return false;
    m_before = m_session.viewState();
    m_countersBefore = WindowCounters::load(*p);
    if (!m_session.editor().addWindow(m_kind))
        return false;
    panel_struct* w = p->current_window;
    const int program = pl->current_program_index;
    // Seventy percent of the screen can be taller than a bordered program's area.
    m_session.heldInside(program, WindowGeometry::load(*w)).store(*w);
    Reporter& reporter = m_session.reporter();
    const bool fromProgramNode = node.level == Level::Program;
    if (fromProgramNode)
        reporter.log(LogColor::Blue, w->panel_name);
    // When no box can be placed, the just-added window is deleted again and false is returned, so
    // nothing is recorded.
    if (!m_session.selectionModel().placeWindowBox()) {
        reporter.log(LogColor::Yellow, QCoreApplication::translate("WindowCommands", "创建窗口失败"));
        m_session.editor().deleteWindow();
        return false;
    }
    if (fromProgramNode)
        reporter.log(LogColor::Blue, w->panel_name);
    // The address is taken from current_window_index after adding, so it names the new window
    // wherever the editor put it.
    m_target = ModelAddress::ofWindow(program, p->current_window_index);
    m_session.report(m_target, EditorSession::Change::Inserted);
    m_session.select(m_target.node());
    if (m_kind == PanelSubtitle)
        reporter.log(LogColor::Blue, QCoreApplication::translate("WindowCommands", "单行文本窗"));
    // The after view and counters are captured once here, and redo restores exactly these instead
    // of recomputing them.
    m_after = m_session.viewState();
    m_countersAfter = WindowCounters::load(*p);
    // A subtitle is typed into a document of its own, made with the window in the same step: no
    // view has to add one later (which, done while undoing, would cut the history it walks).
    if (m_kind == PanelSubtitle && !m_session.documentFolder().isEmpty()) {
        QString message;
        const QString path =
            createNewDocument(m_session.documentFolder(), DocumentKind::Subtitle, m_target.program, &message);
        // A failed document creation only logs the reason in red: the window stays and the step
        // still succeeds.
        if (path.isEmpty())
            m_session.reporter().log(LogColor::Red, message);
        else if (!m_session.editor().addFile(path))
            QFile::remove(path); // refused: the model said why
        else
            m_session.report(m_target, EditorSession::Change::Files);
    }
    return true;
}

// Detaching hands ownership of the window to m_detached until redo or the destructor. Restoring
// the counters lets numbering resume from where it was before the add.
void AddWindowCommand::undoChange() {
    program_struct* p = m_target.programIn(m_session.root());
    m_detached = m_session.editor().detachWindow(*p, m_target.window);
    m_countersBefore.store(*p);
    m_session.restoreView(m_before);
}

void AddWindowCommand::redoChange() {
    program_struct* p = m_target.programIn(m_session.root());
    m_session.editor().attachWindow(*p, m_detached, m_target.window);
    m_detached = nullptr;
    m_countersAfter.store(*p);
    m_session.restoreView(m_after);
}

// Only a detached window's file names are visited; while the window sits in the model, m_detached
// is null and nothing is visited.
void AddWindowCommand::visitDocuments(const std::function<void(QString&)>& visit) {
    if (m_detached)
        visitFileNames(*m_detached, visit);
}

void DeleteWindowCommand::visitDocuments(const std::function<void(QString&)>& visit) {
    if (m_detached)
        visitFileNames(*m_detached, visit);
}

DeleteWindowCommand::DeleteWindowCommand(EditorSession& session, ModelAddress window)
    : EditCommand(session, window, QCoreApplication::translate("WindowCommands", "删除窗口")) {}

DeleteWindowCommand::~DeleteWindowCommand() {
    delete m_detached;
}

bool DeleteWindowCommand::execute() {
    program_struct* p = m_target.programIn(m_session.root());
    if (!p || !p->windowAt(m_target.window))
        return false;
    // The counters are saved before detaching so that undo can put them back.
    m_before = m_session.viewState();
    m_counters = WindowCounters::load(*p);
    // The first time the tree loses just the node, keeping the rest as the operator left it.
    m_detached = m_session.editor().detachWindow(*p, m_target.window);
    m_session.report(m_target, EditorSession::Change::Removed);
    // The node to select is derived from the window count after removal.
    m_session.select(Selection::nodeAfterRemoval(m_target.node(), p->window_count));
    m_after = m_session.viewState();
    return true;
}

void DeleteWindowCommand::redoChange() {
    program_struct* p = m_target.programIn(m_session.root());
    m_detached = m_session.editor().detachWindow(*p, m_target.window);
    // Unlike execute, redo rebuilds m_after from just the selection node and the program index,
    // replacing the view captured the first time.
    m_after = {Selection::nodeAfterRemoval(Node::windowNode(m_target.program, m_target.window), p->window_count),
               m_target.program};
    m_session.restoreView(m_after);
}

void DeleteWindowCommand::undoChange() {
    program_struct* p = m_target.programIn(m_session.root());
    // Clearing m_detached after reattaching keeps the destructor from deleting a window the model
    // now holds.
    m_session.editor().attachWindow(*p, m_detached, m_target.window);
    m_detached = nullptr;
    m_counters.store(*p);
    m_session.restoreView(m_before);
}

GeometryCommand::GeometryCommand(EditorSession& session, ModelAddress window, const WindowGeometry& after)
    : FieldsCommand(session, window, after, QCoreApplication::translate("WindowCommands", "窗口位置")) {}

bool GeometryCommand::execute() {
    // Typed numbers, drags and scripted edits alike: the window never leaves its program's area.
    if (const panel_struct* w = element()) {
        // m_after is held inside the program area before the base execute stores it, so the
        // recorded after-value, and with it every redo, already has the held geometry.
        const WindowGeometry now = WindowGeometry::load(*w);
        m_after = m_session.heldInside(m_target.program, m_after, &now);
    }
    return FieldsCommand::execute();
}

void GeometryCommand::store(const WindowGeometry& g) {
    panel_struct* w = element();
    if (!w)
        return;
    // Going through the selection model keeps the window's box on the canvas in step; the session
    // is told here, and stored() does nothing for this command.
    m_session.selectionModel().setWindowGeometry(*w, g.left, g.top, g.width, g.height);
    m_session.report(m_target, EditorSession::Change::Geometry);
}

RenameCommand::RenameCommand(EditorSession& session, ModelAddress target, const QString& name)
    : EditCommand(session, target, QCoreApplication::translate("WindowCommands", "名称")), m_after(name) {}

// A non-negative window index means a window name, otherwise the program name; a target that no
// longer exists reads as an empty string.
QString RenameCommand::current() const {
    screen_list_struct& root = m_session.root();
    if (m_target.window >= 0) {
        const panel_struct* w = m_target.windowIn(root);
        return w ? w->panel_name.text() : QString();
    }
    const program_struct* p = m_target.programIn(root);
    return p ? p->program_name.text() : QString();
}

// Fails for a negative program or a missing target. The name is read back after applying: if the
// field keeps "abc" from a typed "abcdef" and the old name was "abc", the result is false.
bool RenameCommand::execute() {
    if (m_target.program < 0 ||
        (m_target.window >= 0 ? !m_target.windowIn(m_session.root()) : !m_target.programIn(m_session.root())))
        return false;
    m_before = current();
    apply(m_after);
    // The stored name may be shorter than the typed one (the name fields have a fixed size).
    m_after = current();
    return m_after != m_before;
}

// Keeps the first before-name and takes the later after-name. If the run ends at the original
// name, the command becomes obsolete and QUndoStack drops it.
bool RenameCommand::mergeWith(const QUndoCommand* other) {
    auto* o = dynamic_cast<const RenameCommand*>(other);
    if (!o || !canMerge(*o))
        return false;
    m_after = o->m_after;
    if (m_after == m_before)
        setObsolete(true);
    return true;
}

void RenameCommand::apply(const QString& name) {
    screen_list_struct& root = m_session.root();
    if (m_target.window >= 0) {
        if (panel_struct* w = m_target.windowIn(root))
            w->panel_name = name;
    } else if (program_struct* p = m_target.programIn(root)) {
        p->program_name = name;
    }
    m_session.report(m_target, EditorSession::Change::Name);
}

// The target is revealed before the name is applied, so the changed node is in view.
void RenameCommand::redoChange() {
    m_session.reveal(m_target);
    apply(m_after);
}

void RenameCommand::undoChange() {
    m_session.reveal(m_target);
    apply(m_before);
}

} // namespace ledsmith
