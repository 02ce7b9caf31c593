// The editor's commands (新建, 节目, the four window commands, 删除) and the tree's selection rules,
// headless. It owns the selection (screen, program i, or window j of program i), keeps the model's
// current program and window in step with it and drives the canvas box pool. The tree and canvas
// widgets follow its signals; the project reader replays the same commands.
#pragma once

#include "app/box_pool.h"
#include "model/editing.h"
#include "model/reporter.h"

#include <QObject>

namespace ledsmith {

class Reporter;

class EditorCommands : public QObject {
    Q_OBJECT
public:
    enum class Level { None = -1, Screen = 0, Program = 1, Window = 2 };
    struct Node {
        Level level = Level::None;
        int program = -1;
        int window = -1;
        bool operator==(const Node&) const = default;
        static Node screen() { return {Level::Screen, -1, -1}; }
        static Node programNode(int p) { return {Level::Program, p, -1}; }
        static Node windowNode(int p, int w) { return {Level::Window, p, w}; }
    };

    EditorCommands(screen_list_struct& root, Reporter& reporter, QObject* parent = nullptr);

    screen_list_struct& root() { return m_root; }
    const screen_list_struct& root() const { return m_root; }
    Reporter& reporter() { return m_reporter; }
    ModelEditor& editor() { return m_editor; }
    BoxPool& boxes() { return m_boxes; }

    Node selection() const { return m_selection; }
    // Runs the selection rules for a node; an out-of-range node is ignored.
    void select(Node node);
    // The window node of a window of the current program, seen from the current selection.
    void selectWindowOfCurrentProgram(int windowIndex);

    // 新建: every program deleted, the tree back to the screen node, `prj_file` empty.
    void newProject();
    // 节目: adds a program after the current one and selects it.
    bool addProgram();
    // 图文 / 时间 / 字幕 / 表盘. `replay` leaves out the subtitle's extra log line (project reading).
    bool addWindow(int kind, bool replay = false);
    // 删除: asks for confirmation, then deletes the selected program or window.
    bool deleteSelected();
    // A press on the empty display area while a window is selected selects its program.
    void clickDisplayArea();

    // Canvas operations.
    bool placeWindowBox();
    void showProgramWindows(bool hide);
    // Moves/resizes the current window (a committed drag or an attribute edit).
    void setWindowGeometry(int left, int top, int width, int height, bool render);
    // The same for any window (a shrunken window area pulls every window of the program inside).
    void setWindowGeometry(panel_struct& window, int left, int top, int width, int height, bool render);

    // A window's preview must be painted again.
    void requestRender(panel_struct* window) { Q_EMIT renderRequested(window); }
    // The shown program's border changed: the canvas insets its window area again.
    void refreshProgram(int program) { Q_EMIT programShown(program); }

    // The loading flag, set while a project file is read. The commands' routine log lines (the
    // names of added windows, "在当前节目后添加新节目!") say nothing then and are left out; refusals,
    // messages and questions still reach the reporter.
    bool loading() const { return m_loading; }
    void setLoading(bool on) { m_loading = on; }

    // Renames the selected program or window (and its tree node).
    void renameSelected(const QString& name);
    // Renames any program or window node.
    void renameNode(Node node, const QString& name);

    // After the lists changed under the views (undo and redo of additions and deletions): every box
    // is released, the tree is built again, `currentProgram` becomes current and `selection` selected.
    void restoreView(Node selection, int currentProgram);
    // A node's element left the model: its node goes and the selection moves as after 删除.
    void nodeWasRemoved(Node removed, int remainingSiblings) {
        Q_EMIT nodeRemoved(removed);
        select(nodeAfterRemoval(removed, remainingSiblings));
    }
    // The node the selection moves to when `removed` goes and `remainingSiblings` are left.
    static Node nodeAfterRemoval(Node removed, int remainingSiblings);

Q_SIGNALS:
    void treeReset();                      // only the screen node is left
    void treeRebuilt();                    // the tree must be built again from the model
    void programNodeInserted(int program); // a program node at that position
    void windowNodeInserted(int program, int window);
    void nodeRemoved(ledsmith::EditorCommands::Node node);
    void nodeTextChanged(ledsmith::EditorCommands::Node node);
    void selectionChanged(ledsmith::EditorCommands::Node node);
    void programShown(int program); // the canvas now shows this program (border, inset)
    void renderRequested(ledsmith::panel_struct* window);

private:
    // Passes everything on, except the routine (blue) log lines while a project is read.
    class LoadQuiet : public Reporter {
    public:
        LoadQuiet(Reporter& inner, const bool& loading) : m_inner(inner), m_loading(loading) {}
        void log(LogColor color, const QString& text) override {
            if (!(m_loading && color == LogColor::Blue))
                m_inner.log(color, text);
        }
        void message(const QString& text, const QString& title = {}) override { m_inner.message(text, title); }
        bool confirm(const QString& text, const QString& title) override { return m_inner.confirm(text, title); }
        bool question(const QString& text, const QString& title) override { return m_inner.question(text, title); }
        bool input(const QString& title, const QString& prompt, int mode, QString& value) override {
            return m_inner.input(title, prompt, mode, value);
        }

    private:
        Reporter& m_inner;
        const bool& m_loading;
    };

    void switchProgram(int index);

    screen_list_struct& m_root;
    Reporter& m_reporter;
    bool m_loading = false;
    LoadQuiet m_routine{m_reporter, m_loading};
    ModelEditor m_editor;
    BoxPool m_boxes;
    Node m_selection;
};

} // namespace ledsmith

Q_DECLARE_METATYPE(ledsmith::EditorCommands::Node)
