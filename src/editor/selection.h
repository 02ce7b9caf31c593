// The editor's selection, headless: the screen, program i, or window j of program i. Selecting keeps
// the model's current program and window in step and drives the canvas box pool (the shown
// program's windows each hold a box). The session owns it and reports what it does to the views.
#pragma once

#include "editor/box_pool.h"
#include "model/editing.h"
#include "model/reporter.h"
#include "project/project_reader.h"

#include <QObject>

#include <functional>

namespace ledsmith {

class Reporter;

class Selection : public QObject {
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

    Selection(screen_list_struct& root, Reporter& reporter, QObject* parent = nullptr);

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
    // A press on the empty display area while a window is selected selects its program.
    void clickDisplayArea();

    // Gives the current window (just added) a free box.
    bool placeWindowBox();
    // Hides the current program's boxes, or binds one to each of its windows.
    void showProgramWindows(bool hide);
    // Moves/resizes the current window (a committed drag or an attribute edit).
    void setWindowGeometry(int left, int top, int width, int height);
    // The same for any window (a shrunken window area pulls every window of the program inside).
    void setWindowGeometry(panel_struct& window, int left, int top, int width, int height);

    // Opens a project file: the model read from it replaces the current one and its first program
    // is shown. Problems go to the reporter. beforeShown runs once the read model is in place,
    // before its first program is shown.
    OpenResult open(const QString& path, QString* detail = nullptr, const std::function<void()>& beforeShown = {});

    // After the lists changed under the views (undo and redo of additions and deletions): every box
    // is released, `currentProgram` becomes current and `selection` selected.
    void restoreView(Node selection, int currentProgram);
    // The node the selection moves to when `removed` goes and `remainingSiblings` are left.
    static Node nodeAfterRemoval(Node removed, int remainingSiblings);

Q_SIGNALS:
    void selectionChanged(ledsmith::Selection::Node node);
    void programShown(int program); // the canvas now shows this program's windows

private:
    void switchProgram(int index);

    screen_list_struct& m_root;
    Reporter& m_reporter;
    ModelEditor m_editor;
    BoxPool m_boxes;
    Node m_selection;
};

} // namespace ledsmith

Q_DECLARE_METATYPE(ledsmith::Selection::Node)
