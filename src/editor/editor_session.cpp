/*
 * Wraps the Selection command layer with an undo stack. Each edit becomes an EditCommand that push
 * runs and records, and changes are reported by model address so the views follow. Opening clears
 * the history, and saving marks it clean. Saving under a new name also copies the editor's own
 * documents and points every file name in the model and in the history at the copies, and all of
 * that is undone if the save fails. Separately, the project's field values are kept in step with
 * the file that valuesFileFor derives from the project path: its folder is watched, and each
 * change of values queues one re-render of the shown windows.
 */
#include "editor/editor_session.h"

#include "editor/canvas_geometry.h"
#include "editor/commands/program_commands.h"
#include "editor/commands/window_commands.h"
#include "editor/documents.h"
#include "model/field_values.h"
#include "model/reporter.h"
#include "project/project_reader.h"
#include "project/project_writer.h"
#include "render/render_window.h"

#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>

namespace ledsmith {

EditorSession::EditorSession(screen_list_struct& root, Reporter& reporter, QObject* parent)
    : QObject(parent), m_selection(root, reporter) {
    // A change of selection ends the gesture: typing in one window never merges with another.
    connect(&m_selection, &Selection::selectionChanged, this, [this](Node node) {
        endGesture();
        Q_EMIT selectionChanged(node);
    });
    connect(&m_selection, &Selection::programShown, this,
            [this](int program) { report(ModelAddress::ofProgram(program), Change::Shown); });
}

EditorSession::~EditorSession() {
    // The commands hold detached elements and positions into this model; they go first.
    m_stack.clear();
}

EditorSession::ViewState EditorSession::viewState() const {
    const play_list_struct* pl = m_selection.root().playList();
    // The current program is -1 when there is no play list.
    return {m_selection.selection(), pl ? pl->current_program_index : -1};
}

void EditorSession::restoreView(const ViewState& state) {
    m_selection.restoreView(state.selection, state.currentProgram);
    report(ModelAddress::screen(), Change::Reset);
}

// Ownership is taken at once, so a command that is dropped or fails to execute is deleted here. A
// command pushed while the stack is undoing or redoing is refused and logged, so a replay never
// adds steps.
bool EditorSession::push(EditCommand* command) {
    std::unique_ptr<EditCommand> owned(command);
    if (owned && replaying()) {
        qWarning("ledsmith: step \"%s\" dropped: pushed while undoing or redoing", qPrintable(owned->text()));
        return false;
    }
    if (!owned || !owned->execute())
        return false;
    // This is set before pushing because QUndoStack::push calls redo on the command straight away,
    // and the flag records that the change has already been made.
    owned->m_executed = true;
    m_stack.push(owned.release());
    return true;
}

void EditorSession::newProject() {
    // Without a play list nothing is pushed, but the screen node is still selected and the values
    // are synced.
    if (playList())
        push(new NewProjectCommand(*this));
    select(Node::screen());
    syncFieldValues();
}

bool EditorSession::addProgram() {
    return push(new AddProgramCommand(*this));
}

bool EditorSession::addWindow(int kind) {
    if (selection().level == Level::None || !playList())
        return false;
    if (selection().level != Level::Screen)
        return push(new AddWindowCommand(*this, kind));
    // From the screen node a program comes first; both are one step.
    m_stack.beginMacro(tr("添加窗口"));
    const bool programAdded = addProgram();
    reporter().log(LogColor::Blue, tr("无节目,自动创建新节目"));
    const bool added = programAdded && push(new AddWindowCommand(*this, kind));
    m_stack.endMacro();
    // The undo takes back the whole macro, so the program added alone goes as well.
    if (programAdded && !added) {
        // The program alone is not what the operator asked for.
        m_stack.undo();
    }
    return added;
}

bool EditorSession::deleteSelected() {
    play_list_struct* pl = playList();
    if (!pl)
        return false;
    const Node node = selection();
    if (node.level == Level::Program) {
        program_struct* p = pl->programAt(node.program);
        // Confirmation comes before any command is built, so a declined deletion leaves no step on
        // the stack.
        if (!p || !reporter().confirm(tr("确定要删除当前节目 [ %1 ] 吗?").arg(p->program_name.text()), tr("提示")))
            return false;
        return push(new DeleteProgramCommand(*this, node.program));
    }
    if (node.level == Level::Window) {
        program_struct* p = pl->programAt(node.program);
        panel_struct* w = p ? p->windowAt(node.window) : nullptr;
        if (!w || !reporter().confirm(tr("确定要删除当前窗口 [ %1 ] 吗?").arg(w->panel_name.text()), tr("提示")))
            return false;
        return push(new DeleteWindowCommand(*this, ModelAddress::ofWindow(node.program, node.window)));
    }
    return false;
}

bool EditorSession::setGeometry(ModelAddress window, const WindowGeometry& geometry, bool mergeable) {
    auto* c = new GeometryCommand(*this, window, geometry);
    c->setMergeable(mergeable);
    return push(c);
}

bool EditorSession::rename(ModelAddress target, const QString& name, bool mergeable) {
    auto* c = new RenameCommand(*this, target, name);
    c->setMergeable(mergeable);
    return push(c);
}

OpenResult EditorSession::open(const QString& path, QString* detail) {
    // The history goes before reading, even if the read then fails, because the commands hold
    // positions into a model that the open may swap out.
    m_stack.clear();
    // The windows render as they are shown: with this project's values, not the last one's.
    m_reportedMissing.clear();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const OpenResult r = m_selection.open(path, detail, [&] { syncFieldValuesFor(absolute); });
    report(ModelAddress::screen(), Change::Reset);
    // This syncs again from the new model's own prj_file once the views have been told. If the
    // stamp has not changed, it returns without reading.
    syncFieldValues();
    // The reader renders each window's current file only; the panel lists every file's frames.
    play_list_struct* pl = playList();
    for (int p = 0; pl && p < pl->program_count; ++p) {
        const program_struct* program = pl->programAt(p);
        for (int w = 0; w < program->window_count; ++w)
            countImageTextFrames(*program->windowAt(w));
    }
    return r;
}

bool EditorSession::save(const QString& path, QString* error) {
    if (!saveProject(m_selection.root(), path, error))
        return false;
    m_stack.setClean();
    syncFieldValues(); // saved under another name, the project has that name's values
    return true;
}

namespace {
// Every command on the stack, macros' steps included.
void visitCommands(const QUndoCommand* c, const std::function<void(EditCommand&)>& visit) {
    // dynamic_cast skips macro parents and any other commands that are not EditCommands, while the
    // recursion still reaches their children.
    if (auto* e = dynamic_cast<const EditCommand*>(c))
        visit(const_cast<EditCommand&>(*e));
    for (int i = 0; i < c->childCount(); ++i)
        visitCommands(c->child(i), visit);
}
} // namespace

// Example: a project at a.prj saved as b.prj collects every file name of the model and of the
// history, and copyEditorDocuments copies only the editor's own documents. The model then names
// the copies. Saving over a.prj, or naming an untitled project, collects nothing and copies
// nothing.
bool EditorSession::saveAs(const QString& path, const QString& docDir, QString* error) {
    play_list_struct* pl = playList();
    const QString before = pl ? pl->prj_file : QString();
    auto visitHistory = [this](const FileNameVisitor& visit) {
        for (int i = 0; i < m_stack.count(); ++i)
            visitCommands(m_stack.command(i), [&visit](EditCommand& c) { c.visitDocuments(visit); });
    };
    // An unnamed project is only being named; saved over itself, it is a save.
    QStringList documents;
    // The paths are compared as absolute paths, so two spellings of the same file count as a save
    // over itself.
    if (pl && !before.isEmpty() && QFileInfo(before).absoluteFilePath() != QFileInfo(path).absoluteFilePath()) {
        // Each name is listed once, even when the model and several history steps share it.
        auto collect = [&documents](QString& name) {
            if (!documents.contains(name))
                documents << name;
        };
        visitFileNames(root(), collect);
        visitHistory(collect);
    }
    QHash<QString, QString> copies;
    if (!copyEditorDocuments(documents, docDir, copies, error))
        return false;
    // A name that is not in the map is kept as it is.
    auto retarget = [](const QHash<QString, QString>& map) {
        return [&map](QString& name) { name = map.value(name, name); };
    };
    visitFileNames(root(), retarget(copies));
    // On failure, every copy is deleted, the model's names point back at the originals, and
    // prj_file gets its earlier value again. The history is untouched, because it is retargeted
    // only after a successful save.
    if (!saveProject(root(), path, error)) {
        QHash<QString, QString> back;
        for (auto it = copies.cbegin(); it != copies.cend(); ++it) {
            back.insert(it.value(), it.key());
            QFile::remove(it.value());
        }
        visitFileNames(root(), retarget(back));
        if (pl)
            pl->prj_file = before;
        return false;
    }
    // Only now do the recorded steps name the copies, so undo and redo work on the new project's
    // files.
    visitHistory(retarget(copies));
    m_stack.setClean();
    if (copies.isEmpty())
        return true;
    Q_EMIT documentsCopied(copies);
    // The pages list the windows' files: they show the copies now.
    const QStringList made = copies.values();
    // pl is not null here: copies exist only when documents were collected, and collecting needs a
    // play list.
    for (int p = 0; p < pl->program_count; ++p) {
        program_struct* program = pl->programAt(p);
        for (int w = 0; w < program->window_count; ++w) {
            bool renamed = false;
            // A window is reported once if any of its file names is now one of the copies.
            visitFileNames(*program->windowAt(w), [&](QString& name) { renamed = renamed || made.contains(name); });
            if (renamed)
                report(ModelAddress::ofWindow(p, w), Change::Files);
        }
    }
    return true;
}

// Holds nest. Each true needs a matching false, only the last release syncs, and a release with no
// hold is ignored.
void EditorSession::holdFieldValues(bool hold) {
    if (hold) {
        ++m_valuesHeld;
        return;
    }
    if (m_valuesHeld > 0 && --m_valuesHeld == 0)
        syncFieldValues();
}

bool EditorSession::syncFieldValues() {
    const play_list_struct* pl = playList();
    if (!pl || m_valuesHeld > 0)
        return false;
    return syncFieldValuesFor(pl->prj_file.isEmpty() ? QString() : QFileInfo(pl->prj_file).absoluteFilePath());
}

// The stamp holds the path, whether the file exists, its modification time and its size. Nothing
// is read again while the stamp matches and the play list still shares the last values object.
bool EditorSession::syncFieldValuesFor(const QString& projectPath) {
    play_list_struct* pl = playList();
    if (!pl)
        return false;
    const QString file = valuesFileFor(projectPath);
    const QFileInfo info(file);
    ValuesStamp stamp{file, !file.isEmpty() && info.isFile(), {}, -1};
    if (stamp.exists) {
        stamp.modified = info.lastModified();
        stamp.size = info.size();
    }
    if (stamp == m_valuesStamp && m_values && pl->field_values == m_values)
        return false;
    if (stamp.path != m_valuesStamp.path && m_valuesWatcher) {
        m_valuesWatcher->disconnect(this);
        m_valuesWatcher->deleteLater(); // this may run from its own signal
        m_valuesWatcher = nullptr;
    }
    // A watcher is made only when the folder exists, and it is kept while the values path stays
    // the same.
    if (!file.isEmpty() && !m_valuesWatcher && QFileInfo(info.absolutePath()).isDir()) {
        // An editor saving PROJECT.vars may replace the file: its folder is watched too.
        m_valuesWatcher = new QFileSystemWatcher({info.absolutePath()}, this);
        connect(m_valuesWatcher, &QFileSystemWatcher::fileChanged, this, [this] { syncFieldValues(); });
        connect(m_valuesWatcher, &QFileSystemWatcher::directoryChanged, this, [this] { syncFieldValues(); });
    }
    // The file itself is added once it exists, since QFileSystemWatcher cannot watch a missing
    // file.
    if (m_valuesWatcher && stamp.exists && !m_valuesWatcher->files().contains(file))
        m_valuesWatcher->addPath(file);
    m_valuesStamp = stamp;
    auto values = std::make_shared<FieldValues>();
    QString error;
    // A read error is logged, and the values read so far are used anyway.
    if (stamp.exists && !FieldValues::readFile(file, *values, &error))
        reporter().log(LogColor::Red, error);
    // Contents are compared, not pointers. Example: no values on the play list and an empty read
    // count as no change.
    const bool changed = !(pl->field_values ? *pl->field_values == *values : values->isEmpty());
    m_values = values;
    pl->field_values = values;
    if (!changed)
        return false;
    // New values may fill fields that were reported as missing, so those warnings may be given
    // again.
    m_reportedMissing.clear();
    if (!m_renderQueued) {
        // Not from inside a render that asked: the canvas draws the new values when it is done.
        m_renderQueued = true;
        QMetaObject::invokeMethod(
            this, [this] { renderShownWindows(); }, Qt::QueuedConnection);
    }
    return true;
}

void EditorSession::renderShownWindows() {
    // The flag is cleared first, so a change of values noticed during these renders queues another
    // pass.
    m_renderQueued = false;
    const program_struct* p = root().currentProgram();
    // Only windows that have a box are rendered again.
    for (int i = 0; p && i < p->window_count; ++i)
        if (const panel_struct* w = p->windowAt(i); w && w->view >= 0)
            pictureChanged(ModelAddress::ofWindow(root().playList()->current_program_index, i));
}

void EditorSession::noteMissingFields(const panel_struct& window, const QStringList& missing) {
    const play_list_struct* pl = playList();
    const QString file = pl ? valuesFileFor(pl->prj_file) : QString();
    for (const QString& name : missing) {
        // Each field name is warned about once, until open or a change of values clears the set.
        if (!m_reportedMissing.insert(name).second)
            continue;
        reporter().log(LogColor::Yellow,
                       file.isEmpty() ? tr("%1: 字段 {{%2}} 没有值, 按原样显示; 项目保存后, 值写在同名的 .vars 文件里")
                                            .arg(window.panel_name.text(), name)
                                      : tr("%1: 字段 {{%2}} 没有值, 按原样显示; 值写在 %3 里")
                                            .arg(window.panel_name.text(), name, QDir::toNativeSeparators(file)));
    }
}

void EditorSession::screenParametersChanged() {
    // The canvas, the colour lists and every preview follow the screen: select again what is
    // selected, which re-renders the current program's windows.
    const ViewState state = viewState();
    restoreView(state);
    report(ModelAddress::screen(), Change::Screen);
}

std::vector<WindowGeometry> EditorSession::windowGeometries(int program) {
    std::vector<WindowGeometry> out;
    const play_list_struct* pl = playList();
    const program_struct* p = pl ? pl->programAt(program) : nullptr;
    for (int i = 0; p && i < p->window_count; ++i)
        out.push_back(WindowGeometry::load(*p->windowAt(i)));
    return out;
}

// Only the shorter of the two lists is walked. Windows whose geometry is already equal are
// skipped, so only the windows that moved are reported.
void EditorSession::setWindowGeometries(int program, const std::vector<WindowGeometry>& geometries) {
    const play_list_struct* pl = playList();
    const program_struct* p = pl ? pl->programAt(program) : nullptr;
    for (int i = 0; p && i < p->window_count && size_t(i) < geometries.size(); ++i) {
        panel_struct& w = *p->windowAt(i);
        const WindowGeometry& g = geometries[size_t(i)];
        if (WindowGeometry::load(w) == g)
            continue;
        m_selection.setWindowGeometry(w, g.left, g.top, g.width, g.height);
        report(ModelAddress::ofWindow(program, i), Change::Geometry);
    }
}

// Each window is clamped into the program's area with the one-rectangle heldInside, and all
// results are applied in one pass.
void EditorSession::pullWindowsInside(int program) {
    const play_list_struct* pl = playList();
    const program_struct* p = pl ? pl->programAt(program) : nullptr;
    if (!p)
        return;
    std::vector<WindowGeometry> pulled;
    for (int i = 0; i < p->window_count; ++i)
        pulled.push_back(heldInside(program, WindowGeometry::load(*p->windowAt(i))));
    setWindowGeometries(program, pulled);
}

// With an earlier geometry, the two-rectangle form of heldInside sees the rectangle before and
// after the change. For an unknown program, g comes back unchanged.
WindowGeometry EditorSession::heldInside(int program, const WindowGeometry& g, const WindowGeometry* before) {
    const play_list_struct* pl = playList();
    const program_struct* p = pl ? pl->programAt(program) : nullptr;
    if (!p)
        return g;
    const WindowRect after{g.left, g.top, g.width, g.height};
    const WindowRect r =
        before ? ledsmith::heldInside({before->left, before->top, before->width, before->height}, after, *pl, *p)
               : ledsmith::heldInside(after, *pl, *p);
    return {r.left, r.top, r.width, r.height};
}

void EditorSession::reveal(ModelAddress target) {
    const Node node = target.node();
    // Selecting only on a difference means that revealing the current node emits nothing, since
    // select always emits.
    if (!(selection() == node))
        select(node);
}

} // namespace ledsmith
