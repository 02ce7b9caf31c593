/*
 * Provides the commands that add, remove and reorder files in a window's list. Removed files are
 * detached rather than deleted. The command holding a detached file_struct owns it, deletes it in
 * its destructor, and hands it back to the window on the opposite step, clearing its pointer. Each
 * undo sets the window's current file back to the index it had before the first run. Every change
 * is reported to the session as Change::Files.
 */
#include "editor/commands/file_commands.h"

#include <QCoreApplication>

namespace ledsmith {

using Change = EditorSession::Change;

namespace {
// When fileAt gives no file for the index, such as -1, the current file is left unchanged.
void makeCurrent(panel_struct& w, int index) {
    if (file_struct* f = w.fileAt(index)) {
        w.current_file = f;
        w.current_file_index = index;
    }
}
} // namespace

AddFileCommand::AddFileCommand(EditorSession& session, ModelAddress window, QString path)
    : EditCommand(session, window, QCoreApplication::translate("FileCommands", "添加文件")), m_path(std::move(path)) {}

AddFileCommand::~AddFileCommand() {
    delete m_detached;
}

bool AddFileCommand::execute() {
    panel_struct* w = m_target.windowIn(m_session.root());
    if (!w)
        return false;
    // The model adds to the current window.
    m_session.reveal(m_target);
    m_currentBefore = w->current_file_index;
    if (!m_session.editor().addFile(m_path))
        return false;
    // The new file's index is read from current_file_index after addFile; undo and redo then
    // detach and attach at that index.
    m_index = w->current_file_index;
    m_session.report(m_target, Change::Files);
    return true;
}

void AddFileCommand::undoChange() {
    m_session.reveal(m_target);
    panel_struct* w = m_target.windowIn(m_session.root());
    // The command owns this file until redo gives it back or the command is destroyed.
    m_detached = ModelEditor::detachFile(*w, m_index);
    makeCurrent(*w, m_currentBefore);
    m_session.report(m_target, Change::Files);
}

void AddFileCommand::redoChange() {
    m_session.reveal(m_target);
    panel_struct* w = m_target.windowIn(m_session.root());
    // Redo puts the same object back at the same index instead of calling addFile again, so the
    // model's numbering is not asked for twice.
    ModelEditor::attachFile(*w, m_detached, m_index);
    m_detached = nullptr;
    m_session.report(m_target, Change::Files);
}

void AddFileCommand::visitDocuments(const std::function<void(QString&)>& visit) {
    visit(m_path);
    // The detached file's name is visited only while the add is undone; otherwise the file belongs
    // to the window.
    if (m_detached)
        visit(m_detached->file_name);
}

RemoveFileCommand::RemoveFileCommand(EditorSession& session, ModelAddress file)
    : EditCommand(session, file, QCoreApplication::translate("FileCommands", "删除文件")) {}

RemoveFileCommand::~RemoveFileCommand() {
    delete m_detached;
}

bool RemoveFileCommand::execute() {
    panel_struct* w = m_target.windowIn(m_session.root());
    if (!w || !w->fileAt(m_target.file))
        return false;
    m_currentBefore = w->current_file_index;
    // The first run is the redo itself, so execute and redo detach in the same way.
    redoChange();
    return true;
}

void RemoveFileCommand::visitDocuments(const std::function<void(QString&)>& visit) {
    if (m_detached)
        visit(m_detached->file_name);
}

void RemoveFileCommand::redoChange() {
    m_session.reveal(m_target);
    panel_struct* w = m_target.windowIn(m_session.root());
    m_detached = ModelEditor::detachFile(*w, m_target.file);
    m_session.report(m_target, Change::Files);
}

void RemoveFileCommand::undoChange() {
    m_session.reveal(m_target);
    panel_struct* w = m_target.windowIn(m_session.root());
    ModelEditor::attachFile(*w, m_detached, m_target.file);
    m_detached = nullptr;
    // The file goes back at its old index first, so m_currentBefore refers to the list as it was
    // before the removal.
    makeCurrent(*w, m_currentBefore);
    m_session.report(m_target, Change::Files);
}

MoveFileCommand::MoveFileCommand(EditorSession& session, ModelAddress file, int toIndex)
    : EditCommand(session, file, QCoreApplication::translate("FileCommands", "移动文件")), m_to(toIndex) {}

bool MoveFileCommand::execute() {
    panel_struct* w = m_target.windowIn(m_session.root());
    // The destination must be an existing index other than the source. For example, with 3 files,
    // moving 0 to 2 detaches file 0, leaving 2 files, then attaches it at 2, which is the end;
    // undo is move(2, 0).
    if (!w || !w->fileAt(m_target.file) || m_to < 0 || m_to >= w->file_count || m_to == m_target.file)
        return false;
    m_currentBefore = w->current_file_index;
    redoChange();
    return true;
}

void MoveFileCommand::move(int from, int to) {
    m_session.reveal(m_target);
    panel_struct* w = m_target.windowIn(m_session.root());
    // The index `to` is taken in the list after the detach, which is why source and destination
    // swap roles on undo.
    file_struct* f = ModelEditor::detachFile(*w, from);
    ModelEditor::attachFile(*w, f, to);
    m_session.report(m_target, Change::Files);
}

void MoveFileCommand::redoChange() {
    move(m_target.file, m_to);
}

void MoveFileCommand::undoChange() {
    move(m_to, m_target.file);
    // Only undo restores the current file; redo leaves whatever attachFile set.
    if (panel_struct* w = m_target.windowIn(m_session.root()))
        makeCurrent(*w, m_currentBefore);
}

} // namespace ledsmith
