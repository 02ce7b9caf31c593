// Changes of a window's content: a content file's settings (image-text effect, speed, stay, frame;
// the subtitle's as well), the subtitle's text, the clock's and the dial's settings.
#pragma once

#include "editor/commands/fields_command.h"

#include <QByteArray>

#include <optional>

namespace ledsmith {

class FileSettingsCommand : public FieldsCommand<FileSettings, file_struct> {
public:
    FileSettingsCommand(EditorSession& session, ModelAddress file, const FileSettings& after);
    int id() const override { return int(CommandId::FileSettings); }

protected:
    void stored() override;
};

// The subtitle's effect, speed, spacing, per-line stay, segmenting, alignment and rotation, which
// live in its one document's file record.
class SubtitleSettingsCommand : public FileSettingsCommand {
public:
    SubtitleSettingsCommand(EditorSession& session, ModelAddress window, const FileSettings& after);
    int id() const override { return int(CommandId::SubtitleSettings); }
};

class ClockSettingsCommand : public FieldsCommand<ClockSettings, panel_struct> {
public:
    ClockSettingsCommand(EditorSession& session, ModelAddress window, const ClockSettings& after);
    int id() const override { return int(CommandId::ClockSettings); }

protected:
    void stored() override;
};

class DialSettingsCommand : public FieldsCommand<DialSettings, panel_struct> {
public:
    DialSettingsCommand(EditorSession& session, ModelAddress window, const DialSettings& after);
    int id() const override { return int(CommandId::DialSettings); }

protected:
    void stored() override;
};

// The subtitle's document: the file's bytes are replaced whole (written beside and put in place),
// and undo writes the old bytes back, or removes a file that did not exist before.
class SubtitleTextCommand : public EditCommand {
public:
    SubtitleTextCommand(EditorSession& session, ModelAddress window, QByteArray document);
    int id() const override { return int(CommandId::SubtitleText); }
    bool execute() override;
    bool mergeWith(const QUndoCommand* other) override;
    QString path() const { return m_path; }
    void visitDocuments(const std::function<void(QString&)>& visit) override { visit(m_path); }

protected:
    void redoChange() override;
    void undoChange() override;

private:
    bool write(const std::optional<QByteArray>& bytes);
    QString m_path;
    std::optional<QByteArray> m_before;
    QByteArray m_after;
};

} // namespace ledsmith
