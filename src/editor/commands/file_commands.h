// Changes of an image-text window's file list: a file added after the current one, removed, or
// moved to another position.
#pragma once

#include "editor/commands/edit_command.h"
#include "editor/editor_session.h"

namespace ledsmith {

class AddFileCommand : public EditCommand {
public:
    AddFileCommand(EditorSession& session, ModelAddress window, QString path);
    ~AddFileCommand() override;
    bool execute() override;
    // Where the file went (valid after execute).
    int index() const { return m_index; }
    void visitDocuments(const std::function<void(QString&)>& visit) override;

protected:
    void redoChange() override;
    void undoChange() override;

private:
    QString m_path;
    int m_index = -1;
    int m_currentBefore = -1;
    file_struct* m_detached = nullptr;
};

class RemoveFileCommand : public EditCommand {
public:
    RemoveFileCommand(EditorSession& session, ModelAddress file);
    ~RemoveFileCommand() override;
    bool execute() override;
    void visitDocuments(const std::function<void(QString&)>& visit) override;

protected:
    void redoChange() override;
    void undoChange() override;

private:
    int m_currentBefore = -1;
    file_struct* m_detached = nullptr;
};

class MoveFileCommand : public EditCommand {
public:
    MoveFileCommand(EditorSession& session, ModelAddress file, int toIndex);
    bool execute() override;

protected:
    void redoChange() override;
    void undoChange() override;

private:
    void move(int from, int to);
    int m_to;
    int m_currentBefore = -1;
};

} // namespace ledsmith
