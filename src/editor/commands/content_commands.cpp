/*
 * Provides the undoable commands for a window's content: the settings of a content file, subtitle,
 * clock and dial, and the subtitle's text. The settings commands build on FieldsCommand, which
 * loads the field group, stores the new one and then calls stored(); each stored() here only
 * reports the kind of change to the session. SubtitleTextCommand works on the file on disk instead
 * of the model. Its execute reads the subtitle's first file and keeps those bytes as the undo
 * state, then writes the new bytes. Redo and undo reveal the window and rewrite the file.
 */
#include "editor/commands/content_commands.h"

#include "model/reporter.h"
#include "model/shown_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ledsmith {

using Change = EditorSession::Change;

FileSettingsCommand::FileSettingsCommand(EditorSession& session, ModelAddress file, const FileSettings& after)
    : FieldsCommand(session, file, after, QCoreApplication::translate("ContentCommands", "文件属性")) {}

void FileSettingsCommand::stored() {
    m_session.report(m_target, Change::FileSettings);
}

// The target is rewritten to file 0 of the window, because the subtitle's settings live in its one
// document's file record; only the step's title differs, and stored() is inherited, so a
// FileSettings change is reported.
SubtitleSettingsCommand::SubtitleSettingsCommand(EditorSession& session, ModelAddress window, const FileSettings& after)
    : FileSettingsCommand(session, ModelAddress::ofFile(window.program, window.window, 0), after) {
    setText(QCoreApplication::translate("ContentCommands", "字幕属性"));
}

ClockSettingsCommand::ClockSettingsCommand(EditorSession& session, ModelAddress window, const ClockSettings& after)
    : FieldsCommand(session, window, after, QCoreApplication::translate("ContentCommands", "时间属性")) {}

void ClockSettingsCommand::stored() {
    m_session.report(m_target, Change::Content);
}

DialSettingsCommand::DialSettingsCommand(EditorSession& session, ModelAddress window, const DialSettings& after)
    : FieldsCommand(session, window, after, QCoreApplication::translate("ContentCommands", "表盘属性")) {}

void DialSettingsCommand::stored() {
    m_session.report(m_target, Change::Content);
}

SubtitleTextCommand::SubtitleTextCommand(EditorSession& session, ModelAddress window, QByteArray document)
    : EditCommand(session, window, QCoreApplication::translate("ContentCommands", "字幕文本")),
      m_after(std::move(document)) {}

bool SubtitleTextCommand::execute() {
    const panel_struct* w = m_target.windowIn(m_session.root());
    const file_struct* f = w ? w->fileAt(0) : nullptr;
    // A subtitle without a first file, or whose file has no name, has nowhere to write, so no step
    // is made.
    if (!f || f->file_name.isEmpty())
        return false;
    m_path = f->file_name;
    QFile in(m_path);
    // When the file is missing, m_before stays empty, so undo removes the file written here
    // instead of writing old bytes back.
    if (in.exists()) {
        if (!in.open(QIODevice::ReadOnly)) {
            m_session.reporter().log(
                LogColor::Red,
                QCoreApplication::translate("ContentCommands", "无法读取 %1: %2").arg(m_path, shownError(in)));
            return false;
        }
        m_before = in.readAll();
        if (*m_before == m_after)
            return false;
    }
    return write(m_after);
}

bool SubtitleTextCommand::write(const std::optional<QByteArray>& bytes) {
    if (!bytes) {
        QFile::remove(m_path);
    } else {
        QSaveFile out(m_path);
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // open, a short write or a failed commit leaves the old file in place and returns false.
        if (!out.open(QIODevice::WriteOnly) || out.write(*bytes) != bytes->size() || !out.commit()) {
            m_session.reporter().log(
                LogColor::Red,
                QCoreApplication::translate("ContentCommands", "无法保存 %1: %2").arg(m_path, shownError(out)));
            return false;
        }
    }
    // Reached after a removal as well as after a successful write; the result of QFile::remove is
    // not checked.
    m_session.report(m_target, Change::Content);
    return true;
}

bool SubtitleTextCommand::mergeWith(const QUndoCommand* other) {
    auto* o = dynamic_cast<const SubtitleTextCommand*>(other);
    // m_before is kept from the first command of the run, so undoing the merged step restores the
    // bytes from before all the keystrokes.
    if (!o || !canMerge(*o) || o->m_path != m_path)
        return false;
    m_after = o->m_after;
    // Typed back to what the file held: no step at all.
    setObsolete(m_before && *m_before == m_after);
    return true;
}

void SubtitleTextCommand::redoChange() {
    m_session.reveal(m_target);
    // The results of write are ignored on redo and undo; a failure only shows up in the log.
    write(m_after);
}

void SubtitleTextCommand::undoChange() {
    m_session.reveal(m_target);
    write(m_before);
}

} // namespace ledsmith
