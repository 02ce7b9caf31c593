// The document a content file names: the subtitle's "打开" points its one file at another
// document, and 另存 points it at the copy just written.
#pragma once

#include "editor/commands/edit_command.h"
#include "editor/editor_session.h"

namespace ledsmith {

// Replaces the path of a content file; the preview starts again at the first frame.
class FilePathCommand : public EditCommand {
public:
    FilePathCommand(EditorSession& session, ModelAddress file, QString path);
    bool execute() override;
    void visitDocuments(const std::function<void(QString&)>& visit) override {
        visit(m_before);
        visit(m_after);
    }

protected:
    void redoChange() override;
    void undoChange() override;

private:
    void store(const QString& path, int32_t frame);
    QString m_after;
    QString m_before;
    int32_t m_frameBefore = 0;
};

} // namespace ledsmith
