// The editor's headless session: the project's model, the selection and the canvas box pool (through
// the editing commands underneath) and one undo stack. Every change an operator makes is a command
// pushed here, by the editor's widgets and by scripted edits alike, so undo is exact and the command
// line can replay what the editor does. Views follow the typed change signals.
#pragma once

#include "editor/editor_commands.h"
#include "editor/field_groups.h"
#include "editor/model_address.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class QFileSystemWatcher;
class QTextDocument;

namespace ledsmith {

class EditCommand;
class FieldValues;
class Reporter;
enum class OpenResult;

class EditorSession : public QObject {
    Q_OBJECT
public:
    using Node = EditorCommands::Node;
    using Level = EditorCommands::Level;

    // What a change touched, so a view refreshes only what it shows.
    enum class Change { Geometry, Name, Play, Border, BorderMotion, Files, FileSettings, Content, Screen };
    Q_ENUM(Change)

    // The selection and the current program, as a structural change must restore them.
    struct ViewState {
        Node selection;
        int currentProgram = -1;
    };

    EditorSession(screen_list_struct& root, Reporter& reporter, QObject* parent = nullptr);
    ~EditorSession() override;

    screen_list_struct& root() { return m_commands.root(); }
    play_list_struct* playList() { return m_commands.root().playList(); }
    Reporter& reporter() { return m_commands.reporter(); }
    EditorCommands& commands() { return m_commands; }
    BoxPool& boxes() { return m_commands.boxes(); }
    QUndoStack& undoStack() { return m_stack; }

    Node selection() const { return m_commands.selection(); }
    void select(Node node) { m_commands.select(node); }
    ViewState viewState() const;
    void restoreView(const ViewState& state);

    // Runs a change and keeps it as one undo step; a change that alters nothing or that the model
    // refuses is dropped, and so is one pushed while a step is being undone or redone (a view
    // reacting to the walk must not cut the history under it). Takes ownership. False when dropped.
    bool push(EditCommand* command);
    // An undo or redo of a step is running.
    bool replaying() const { return m_replaying > 0; }
    // Where the editor makes the documents of the windows it adds (a subtitle's); none: no document.
    void setDocumentFolder(const QString& dir) { m_docDir = dir; }
    const QString& documentFolder() const { return m_docDir; }
    // Commands of one gesture may merge; this ends the current gesture (mouse release, focus out,
    // another selection), so the next change is a step of its own.
    void endGesture() { ++m_gesture; }
    int gesture() const { return m_gesture; }

    // The operator's commands, each one undo step.
    void newProject();        // 新建
    bool addProgram();        // 节目
    bool addWindow(int kind); // 图文 / 时间 / 字幕 / 表盘
    bool deleteSelected();    // 删除, after the operator's confirmation
    bool setGeometry(ModelAddress window, const WindowGeometry& geometry, bool mergeable = false);
    bool rename(ModelAddress target, const QString& name, bool mergeable = false);

    // Project files. Opening replaces the model and forgets the undo history; saving marks the
    // stack clean, so the title can show unsaved changes.
    OpenResult open(const QString& path, QString* detail = nullptr);
    bool save(const QString& path, QString* error = nullptr);
    // 另存: a project that has a file of its own is saved under another name with its own copies
    // (in docDir, under fresh names) of the documents the editor made for it, and the model and its
    // undo history point at the copies from then on; the operator's own files stay shared. On
    // failure nothing changes: no copy is left and the original project stays as it was.
    bool saveAs(const QString& path, const QString& docDir, QString* error = nullptr);
    void markSaved() { m_stack.setClean(); }

    // Called by the commands after they changed the model.
    void windowChanged(ModelAddress window, Change what, bool render);
    void programChanged(int program, Change what);
    void screenParametersChanged();
    // The windows of a program, in list order, and the same put back; pulling them inside the
    // program's window area (the screen inset by its border) as the canvas shows it.
    std::vector<WindowGeometry> windowGeometries(int program);
    void setWindowGeometries(int program, const std::vector<WindowGeometry>& geometries);
    void pullWindowsInside(int program);
    // A window geometry of that program held inside its window area by canvas_geometry's rules:
    // pulled in, or, given where the window was, held as a drag is. Unchanged without the program.
    WindowGeometry heldInside(int program, const WindowGeometry& geometry, const WindowGeometry* before = nullptr);
    // Undo and redo bring the changed element into view.
    void reveal(ModelAddress target);

    // The subtitle editor's unsaved text: while it holds edits for a document path, windows of
    // that document render from it instead of the file.
    using EditedDocument = std::function<bool(const QString& path, QTextDocument& doc)>;
    void setEditedDocument(EditedDocument source) { m_editedDocument = std::move(source); }
    const EditedDocument& editedDocument() const { return m_editedDocument; }

    // The values of the fields in the texts: PROJECT.vars beside the project, put on its play list and
    // read again when the project's path or the file changes (watched). True when the values changed;
    // the windows on the canvas are then rendered again, from the event loop.
    bool syncFieldValues();
    // While a compile on another thread reads the play list, the values stay as they are; a change
    // seen meanwhile is taken when the hold ends.
    void holdFieldValues(bool hold);
    // A render found fields without a value in a window: each name is said once (yellow) until the
    // values change; the canvas shows them as written.
    void noteMissingFields(const panel_struct& window, const QStringList& missing);

Q_SIGNALS:
    void windowEdited(ledsmith::ModelAddress window, ledsmith::EditorSession::Change what);
    void programEdited(int program, ledsmith::EditorSession::Change what);
    void screenEdited();
    // 另存 gave the project its own documents: old path -> copy.
    void documentsCopied(const QHash<QString, QString>& copies);

private:
    EditorCommands m_commands;
    QUndoStack m_stack;
    int m_gesture = 0;
    int m_replaying = 0;
    QString m_docDir;
    EditedDocument m_editedDocument;

    struct ValuesStamp {
        QString path;
        bool exists = false;
        QDateTime modified;
        qint64 size = -1;
        bool operator==(const ValuesStamp&) const = default;
    };
    bool syncFieldValuesFor(const QString& projectPath);
    void renderShownWindows();
    ValuesStamp m_valuesStamp;
    std::shared_ptr<const FieldValues> m_values;
    std::set<QString> m_reportedMissing;
    QFileSystemWatcher* m_valuesWatcher = nullptr;
    bool m_renderQueued = false;
    bool m_valuesHeld = false;
    friend class EditCommand;
};

} // namespace ledsmith

Q_DECLARE_METATYPE(ledsmith::ModelAddress)
