// Changes of a program's windows: add and delete a window, move and resize it, rename a program or
// a window.
#pragma once

#include "editor/commands/fields_command.h"

namespace ledsmith {

// The numbering counters of a program's window kinds, which additions and deletions move.
struct WindowCounters {
    int32_t image = 1, clock = 1, subtitle = 1, dial = 1;
    static WindowCounters load(const program_struct& p) {
        return {p.next_image_number, p.next_clock_number, p.next_subtitle_number, p.next_dial_number};
    }
    void store(program_struct& p) const {
        p.next_image_number = image;
        p.next_clock_number = clock;
        p.next_subtitle_number = subtitle;
        p.next_dial_number = dial;
    }
};

// Adds a window of a kind after the selected one (or at the end of the selected program).
class AddWindowCommand : public EditCommand {
public:
    AddWindowCommand(EditorSession& session, int kind);
    ~AddWindowCommand() override;
    bool execute() override;
    void visitDocuments(const std::function<void(QString&)>& visit) override;

protected:
    void redoChange() override;
    void undoChange() override;

private:
    int m_kind;
    EditorSession::ViewState m_before, m_after;
    WindowCounters m_countersBefore, m_countersAfter;
    panel_struct* m_detached = nullptr;
};

class DeleteWindowCommand : public EditCommand {
public:
    DeleteWindowCommand(EditorSession& session, ModelAddress window);
    ~DeleteWindowCommand() override;
    bool execute() override;
    void visitDocuments(const std::function<void(QString&)>& visit) override;

protected:
    void redoChange() override;
    void undoChange() override;

private:
    EditorSession::ViewState m_before, m_after;
    WindowCounters m_counters;
    panel_struct* m_detached = nullptr;
};

// Moves and/or resizes a window, held inside its program's window area; a drag or a run of typed
// values is one step.
class GeometryCommand : public FieldsCommand<WindowGeometry, panel_struct> {
public:
    GeometryCommand(EditorSession& session, ModelAddress window, const WindowGeometry& after);
    int id() const override { return int(CommandId::Geometry); }
    bool execute() override;

protected:
    void store(const WindowGeometry& g) override;
    void stored() override {}
};

class RenameCommand : public EditCommand {
public:
    RenameCommand(EditorSession& session, ModelAddress target, const QString& name);
    int id() const override { return int(CommandId::Rename); }
    bool execute() override;
    bool mergeWith(const QUndoCommand* other) override;

protected:
    void redoChange() override;
    void undoChange() override;

private:
    QString current() const;
    void apply(const QString& name);
    QString m_before, m_after;
};

} // namespace ledsmith
