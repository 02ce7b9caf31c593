// The base of every undoable change. The first run happens before the command reaches the stack
// (`execute`), so a change the model refuses never becomes an undo step; later runs are plain
// redo and undo. Commands of one gesture (a drag, a run of keystrokes) with the same id and target
// merge into one step.
#pragma once

#include "editor/model_address.h"

#include <QUndoCommand>

#include <functional>

namespace ledsmith {

class EditorSession;

// Merge ids of the command kinds that merge.
enum class CommandId : int {
    None = -1,
    Geometry = 1,
    Rename,
    PlaySettings,
    Border,
    BorderMotion,
    FileSettings,
    SubtitleSettings,
    SubtitleText,
    ClockSettings,
    DialSettings,
    ScreenParameters,
};

class EditCommand : public QUndoCommand {
public:
    EditCommand(EditorSession& session, ModelAddress target, const QString& text);

    // The first run; false when nothing changed or the model refused (the command is then dropped).
    virtual bool execute() = 0;
    // Merging is asked for by the widget: a drag or typing sets it; one click does not.
    void setMergeable(bool on) { m_mergeable = on; }
    bool mergeable() const { return m_mergeable; }
    const ModelAddress& target() const { return m_target; }
    int gesture() const { return m_gesture; }

    // The stack calls redo() when the command is pushed; the first run has happened already.
    void redo() final;
    void undo() final;

    // Every document path the step holds, in model parts it keeps aside or of its own; the visitor
    // may change them (另存 points the history at the copy's own documents).
    virtual void visitDocuments(const std::function<void(QString&)>& visit) { (void)visit; }

protected:
    virtual void redoChange() = 0;
    virtual void undoChange() = 0;
    // Same kind, target and gesture, both mergeable.
    bool canMerge(const EditCommand& other) const;
    EditorSession& session() { return m_session; }

    EditorSession& m_session;
    ModelAddress m_target;

private:
    bool m_mergeable = false;
    bool m_executed = false;
    int m_gesture = 0;
    friend class EditorSession;
};

} // namespace ledsmith
