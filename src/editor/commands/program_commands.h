// Changes of the program list and of one program: 新建, add and delete a program, how it plays and
// its border.
#pragma once

#include "editor/commands/fields_command.h"
#include "editor/panel_rules.h"

#include <vector>

namespace ledsmith {

class NewProjectCommand : public EditCommand {
public:
    explicit NewProjectCommand(EditorSession& session);
    ~NewProjectCommand() override;
    bool execute() override;
    void visitDocuments(const std::function<void(QString&)>& visit) override;

protected:
    void redoChange() override;
    void undoChange() override;

private:
    EditorSession::ViewState m_before;
    int32_t m_nextNumber = 1;
    QString m_prjFile;
    std::vector<program_struct*> m_programs; // detached, in list order, while the project is new
    bool m_owning = false;
};

class AddProgramCommand : public EditCommand {
public:
    explicit AddProgramCommand(EditorSession& session);
    ~AddProgramCommand() override;
    bool execute() override;
    void visitDocuments(const std::function<void(QString&)>& visit) override;

protected:
    void redoChange() override;
    void undoChange() override;

private:
    EditorSession::ViewState m_before, m_after;
    int32_t m_numberBefore = 1, m_numberAfter = 1;
    int m_index = -1;
    program_struct* m_detached = nullptr;
};

class DeleteProgramCommand : public EditCommand {
public:
    DeleteProgramCommand(EditorSession& session, int program);
    ~DeleteProgramCommand() override;
    bool execute() override;
    void visitDocuments(const std::function<void(QString&)>& visit) override;

protected:
    void redoChange() override;
    void undoChange() override;

private:
    EditorSession::ViewState m_before, m_after;
    program_struct* m_detached = nullptr;
};

// Play mode and count (or seconds).
class PlaySettingsCommand : public FieldsCommand<PlaySettings, program_struct> {
public:
    PlaySettingsCommand(EditorSession& session, int program, const PlaySettings& after);
    int id() const override { return int(CommandId::PlaySettings); }

protected:
    void stored() override;
};

// The border: on/off, family, style, colour, motion, speed and the pattern built from them.
class BorderCommand : public FieldsCommand<BorderSettings, program_struct> {
public:
    BorderCommand(EditorSession& session, int program, const BorderSettings& after);
    int id() const override { return int(CommandId::Border); }

protected:
    void store(const BorderSettings& g) override;
    void stored() override;

private:
    std::vector<WindowGeometry> m_geometries;
};

// How the border moves (its effect and speed bytes): stored for the card only, so the canvas
// neither re-insets nor previews it again.
class BorderMotionCommand : public FieldsCommand<panel::BorderMotion, program_struct> {
public:
    BorderMotionCommand(EditorSession& session, int program, const panel::BorderMotion& after);
    int id() const override { return int(CommandId::BorderMotion); }

protected:
    void stored() override;
};

} // namespace ledsmith
