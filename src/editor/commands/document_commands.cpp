/*
 * Implements FilePathCommand, which points one content file at another document and restarts its
 * preview at frame 0, keeping the old path and frame so that undo restores both.
 */
#include "editor/commands/document_commands.h"

#include <QCoreApplication>

namespace ledsmith {

FilePathCommand::FilePathCommand(EditorSession& session, ModelAddress file, QString path)
    : EditCommand(session, file, QCoreApplication::translate("DocumentCommands", "打开文档")),
      m_after(std::move(path)) {}

bool FilePathCommand::execute() {
    const file_struct* f = m_target.fileIn(m_session.root());
    // The same path still makes a step when the preview is not at frame 0; for example, frame 3 is
    // rewound to 0.
    if (!f || m_after.isEmpty() || (f->file_name == m_after && f->current_frame == 0))
        return false;
    m_before = f->file_name;
    m_frameBefore = f->current_frame;
    store(m_after, 0);
    return true;
}

void FilePathCommand::store(const QString& path, int32_t frame) {
    // The file is looked up again by address on every store; if the address no longer resolves,
    // nothing is written or reported.
    if (file_struct* f = m_target.fileIn(m_session.root())) {
        f->file_name = path;
        f->current_frame = frame;
        m_session.report(m_target, EditorSession::Change::Files);
    }
}

void FilePathCommand::redoChange() {
    m_session.reveal(m_target);
    store(m_after, 0);
}

void FilePathCommand::undoChange() {
    m_session.reveal(m_target);
    store(m_before, m_frameBefore);
}

} // namespace ledsmith
