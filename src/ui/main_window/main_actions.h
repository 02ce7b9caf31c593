// The main window's command bar and menus: every action, with its caption, icon, shortcut and
// object name. The main window connects them to what they do.
#pragma once

#include <QString>

class QAction;
class QComboBox;
class QMainWindow;
class QToolBar;
class QUndoStack;

namespace ledsmith {

struct MainActions {
    QToolBar* bar = nullptr;
    QAction* newProject = nullptr;
    QAction* open = nullptr;
    QAction* saveAs = nullptr;
    QAction* exportPreview = nullptr;
    QAction* exit = nullptr;
    QAction* program = nullptr;
    QAction* windows[5] = {}; // 字幕, 图文, 时间, 表盘, 多功能: the order of the window-kind bits
    QAction* remove = nullptr;
    QAction* play = nullptr;
    QAction* stop = nullptr;
    QAction* send = nullptr;
    QAction* usb = nullptr;
    QAction* undo = nullptr;
    QAction* redo = nullptr;
    QAction* param = nullptr;
    QAction* brightness = nullptr;
    QAction* setTime = nullptr;
    QAction* about = nullptr;
    QComboBox* zoom = nullptr;
};

// Window kind of each entry of MainActions::windows (-1: 多功能, which has no kind of its own).
int windowActionKind(int index);

// Builds the command bar and the menus 文件, 编辑, 设置 and 帮助 on the window; undo and redo
// follow the stack.
MainActions buildMainActions(QMainWindow& window, QUndoStack& stack);

// Adds an action to the command bar, its button named like the action ("act_x" → "sbtn_x").
void addToCommandBar(QToolBar* bar, QAction* action);

} // namespace ledsmith
