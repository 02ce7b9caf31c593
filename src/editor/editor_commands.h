// The editor's commands (新建, 节目, the four window commands, 删除) and the tree's selection rules,
// headless. It owns the selection (screen, program i, or window j of program i), keeps the model's
// current program and window in step with it and drives the canvas box pool. The tree and canvas
// widgets follow its signals.
#pragma once

#include "editor/box_pool.h"
#include "model/editing.h"
#include "model/reporter.h"
#include "project/project_reader.h"

#include <QObject>

#include <functional>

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
    // 图文 / 时间 / 字幕 / 表盘.
    bool addWindow(int kind);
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

    // Opens a project file: the model read from it replaces the current one and the views are told
    // once (the tree is built again and the first program shown). Problems go to the reporter.
    // beforeShown runs once the read model is in place, before its first program is shown.
    OpenResult open(const QString& path, QString* detail = nullptr, const std::function<void()>& beforeShown = {});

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
    void switchProgram(int index);

    screen_list_struct& m_root;
    Reporter& m_reporter;
    ModelEditor m_editor;
    BoxPool m_boxes;
    Node m_selection;
};

} // namespace ledsmith

Q_DECLARE_METATYPE(ledsmith::EditorCommands::Node)
