#include "editor/commands/edit_command.h"

#include "editor/editor_session.h"

namespace ledsmith {

namespace {
// Marks the session as walking its history for the scope.
struct Replay {
    int& depth;
    explicit Replay(int& d) : depth(d) { ++depth; }
    ~Replay() { --depth; }
};
} // namespace

EditCommand::EditCommand(EditorSession& session, ModelAddress target, const QString& text)
    : QUndoCommand(text), m_session(session), m_target(target), m_gesture(session.gesture()) {}

void EditCommand::redo() {
    if (m_executed) {
        m_executed = false;
        return;
    }
    // What is typed or dragged after an undo or a redo is a step of its own.
    m_session.endGesture();
    const Replay replay(m_session.m_replaying);
    redoChange();
}

void EditCommand::undo() {
    m_session.endGesture();
    const Replay replay(m_session.m_replaying);
    undoChange();
}

bool EditCommand::canMerge(const EditCommand& other) const {
    return m_mergeable && other.m_mergeable && id() != -1 && id() == other.id() && m_target == other.m_target &&
           m_gesture == other.m_gesture;
}

} // namespace ledsmith
