// The editor's headless session: the project's model, the selection with the canvas box pool, and
// one undo stack. Every change an operator makes is a command pushed here, by the editor's widgets
// and by scripted edits alike, so undo is exact and the command line can replay what the editor does.
// The session is the views' one reporter: `changed` says what changed where, `selectionChanged`
// where the operator is; each view decides what to redraw.
#pragma once

#include "editor/model_address.h"
#include "editor/selection.h"
#include "model/field_groups.h"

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
    using Node = Selection::Node;
    using Level = Selection::Level;

    // What a change touched, so a view refreshes only what it shows.
    enum class Change {
        Reset,    // the lists were replaced or restored (open, 新建, undo of an addition): build again
        Inserted, // a program or window appeared at the address
        Removed,  // the program or window at the address went
        Shown,    // the program at the address is the one shown now, its windows in their boxes
        Geometry,
        Name,
        Play,
        Border,
        BorderMotion,
        Files,
        FileSettings,
        Content,
        Screen,
        Picture, // only the window's picture is out of date: its document changed outside the model
                 // (typed, edited), another of its files is shown, the field values changed
    };
    Q_ENUM(Change)
    // The element's own fields changed (not the lists, the shown program or only a picture): what a
    // page showing the element reloads for.
    static bool fieldsChanged(Change c) {
        return c != Change::Reset && c != Change::Inserted && c != Change::Removed && c != Change::Shown &&
               c != Change::Picture;
    }

    // The selection and the current program, as a structural change must restore them.
    struct ViewState {
        Node selection;
        int currentProgram = -1;
    };

    EditorSession(screen_list_struct& root, Reporter& reporter, QObject* parent = nullptr);
    ~EditorSession() override;

    screen_list_struct& root() { return m_selection.root(); }
    play_list_struct* playList() { return m_selection.root().playList(); }
    Reporter& reporter() { return m_selection.reporter(); }
    Selection& selectionModel() { return m_selection; }
    ModelEditor& editor() { return m_selection.editor(); }
    BoxPool& boxes() { return m_selection.boxes(); }
    QUndoStack& undoStack() { return m_stack; }

    Node selection() const { return m_selection.selection(); }
    void select(Node node) { m_selection.select(node); }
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

    // Called by the commands after they changed the model: one report per change.
    void report(ModelAddress where, Change what) { Q_EMIT changed(where, what); }
    void screenParametersChanged();
    // A window's picture is out of date while the model holds the same (see Change::Picture).
    void pictureChanged(ModelAddress window) { report(window, Change::Picture); }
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
    // seen meanwhile is taken when the last hold ends (发送 and 预览 may compile at once).
    void holdFieldValues(bool hold);
    // A render found fields without a value in a window: each name is said once (yellow) until the
    // values change; the canvas shows them as written.
    void noteMissingFields(const panel_struct& window, const QStringList& missing);

Q_SIGNALS:
    // What changed where: the screen (no program), a program, or a window of a program.
    void changed(ledsmith::ModelAddress where, ledsmith::EditorSession::Change what);
    void selectionChanged(ledsmith::Selection::Node node);
    // 另存 gave the project its own documents: old path -> copy.
    void documentsCopied(const QHash<QString, QString>& copies);

private:
    Selection m_selection;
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
    int m_valuesHeld = 0; // compiles reading the values now
    friend class EditCommand;
};

} // namespace ledsmith

Q_DECLARE_METATYPE(ledsmith::ModelAddress)
