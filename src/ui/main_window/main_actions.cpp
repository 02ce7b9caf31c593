/*
 * Creates every command of the main window as a QAction owned by the window. They go on a fixed,
 * horizontal command bar that ends with a zoom box, and the file commands are mirrored into the 文件
 * menu. Actions are named "act_<role>" and their bar buttons "sbtn_<role>", while the menu items
 * take names from object_names. Undo and redo come from the undo stack, so their text and enabled
 * state follow it. Nothing here connects a command to its behaviour; the returned MainActions
 * hands the pointers to the caller, which wires them.
 */
#include "ui/main_window/main_actions.h"

#include "model/records.h"
#include "ui/canvas/display_canvas.h"
#include "ui/icons.h"
#include "ui/object_names.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QUndoStack>

namespace ledsmith {

namespace {
// An empty icon name gives a null QIcon without calling uiIcon. The "act_" prefix is what
// addToCommandBar later rewrites for the button's name.
QAction* makeAction(QMainWindow& w, const QString& role, const QString& caption, const QString& icon = {}) {
    auto* a = new QAction(icon.isEmpty() ? QIcon() : uiIcon(icon), caption, &w);
    a->setObjectName(QStringLiteral("act_") + role);
    return a;
}
} // namespace

// Maps a window-button index to its panel kind: 0→PanelSubtitle, 1→PanelImageText, 2→PanelClock,
// 3→PanelDial. Index 4 (多功能) and any index outside 0..4 give -1.
int windowActionKind(int index) {
    static const int kinds[5] = {PanelSubtitle, PanelImageText, PanelClock, PanelDial, -1};
    return index >= 0 && index < 5 ? kinds[index] : -1;
}

void addToCommandBar(QToolBar* bar, QAction* action) {
    bar->addAction(action);
    // When the bar reports no widget for the action, the action is still added, but no button gets
    // renamed. For example, "act_open" yields a button named "sbtn_open" whose accessible name is
    // its caption 打开.
    if (QWidget* button = bar->widgetForAction(action)) {
        button->setObjectName(action->objectName().replace(QStringLiteral("act_"), QStringLiteral("sbtn_")));
        button->setAccessibleName(action->text());
    }
}

MainActions buildMainActions(QMainWindow& w, QUndoStack& stack) {
    MainActions a;
    a.newProject =
        makeAction(w, QStringLiteral("new"), QCoreApplication::translate("MainActions", "新建"), QStringLiteral("new"));
    a.open = makeAction(w, QStringLiteral("open"), QCoreApplication::translate("MainActions", "打开"),
                        QStringLiteral("open"));
    a.saveAs = makeAction(w, QStringLiteral("saveas"), QCoreApplication::translate("MainActions", "另存"),
                          QStringLiteral("save"));
    a.program = makeAction(w, QStringLiteral("program"), QCoreApplication::translate("MainActions", "节目"),
                           QStringLiteral("program"));
    // Each role string serves as both the name suffix and the icon name; for example, i = 2 gives
    // "act_clock" with the icon "clock".
    const char* const windowRoles[5] = {"subtitle", "imagetext", "clock", "dial", "multi"};
    const QString windowCaptions[5] = {
        QCoreApplication::translate("MainActions", "字幕"), QCoreApplication::translate("MainActions", "图文"),
        QCoreApplication::translate("MainActions", "时间"), QCoreApplication::translate("MainActions", "表盘"),
        QCoreApplication::translate("MainActions", "多功能")};
    for (int i = 0; i < 5; ++i)
        a.windows[i] =
            makeAction(w, QString::fromLatin1(windowRoles[i]), windowCaptions[i], QString::fromLatin1(windowRoles[i]));
    a.remove = makeAction(w, QStringLiteral("delete"), QCoreApplication::translate("MainActions", "删除"),
                          QStringLiteral("delete"));
    a.play = makeAction(w, QStringLiteral("play"), QCoreApplication::translate("MainActions", "预览"),
                        QStringLiteral("play"));
    a.stop = makeAction(w, QStringLiteral("stop"), QCoreApplication::translate("MainActions", "停止"),
                        QStringLiteral("stop"));
    a.send = makeAction(w, QStringLiteral("send"), QCoreApplication::translate("MainActions", "发送"),
                        QStringLiteral("send"));
    a.usb = makeAction(w, QStringLiteral("usb"), QStringLiteral("USB"), QStringLiteral("usb"));

    // The command bar: file, program, windows, delete, preview, send.
    a.bar = new QToolBar(QCoreApplication::translate("MainActions", "命令"), &w);
    a.bar->setObjectName(names::commandBar);
    a.bar->setMovable(false);
    a.bar->setFloatable(false);
    a.bar->setIconSize(QSize(32, 32));
    a.bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    a.bar->setMinimumHeight(64);
    w.addToolBar(Qt::TopToolBarArea, a.bar);
    // The order in which actions are added fixes the order of the buttons, and each separator
    // closes a group.
    for (QAction* x : {a.newProject, a.open, a.saveAs})
        addToCommandBar(a.bar, x);
    a.bar->addSeparator();
    addToCommandBar(a.bar, a.program);
    a.bar->addSeparator();
    for (QAction* x : a.windows)
        addToCommandBar(a.bar, x);
    a.bar->addSeparator();
    addToCommandBar(a.bar, a.remove);
    a.bar->addSeparator();
    addToCommandBar(a.bar, a.play);
    addToCommandBar(a.bar, a.stop);
    a.bar->addSeparator();
    addToCommandBar(a.bar, a.send);
    addToCommandBar(a.bar, a.usb);
    a.bar->addSeparator();

    // The operator's view: the canvas zoom.
    a.zoom = new QComboBox(a.bar);
    a.zoom->setObjectName(names::zoomBox);
    a.zoom->setToolTip(QCoreApplication::translate("MainActions", "显示比例 (Ctrl + Shift + 滚轮)"));
    a.zoom->setAccessibleName(QCoreApplication::translate("MainActions", "显示比例"));
    // Adds one entry for each whole zoom from kMinZoom to kMaxZoom, with the zoom kept as item
    // data. Entry i therefore holds kMinZoom + i; with a minimum of 1, index 2 means 3×.
    for (int z = DisplayCanvas::kMinZoom; z <= DisplayCanvas::kMaxZoom; ++z)
        a.zoom->addItem(uiIcon(QStringLiteral("zoom")), QCoreApplication::translate("MainActions", "%1×").arg(z), z);
    a.bar->addWidget(a.zoom);

    // Each menu item is its own action: triggering it triggers the command-bar action, and it
    // copies later enabled changes from that action. It is created enabled whatever the action's
    // state is at that moment.
    auto item = [](QMenu* menu, QAction* action, const QString& name, const QString& text) {
        auto* i = new QAction(action->icon(), text, menu);
        i->setObjectName(name);
        QObject::connect(i, &QAction::triggered, action, &QAction::trigger);
        QObject::connect(action, &QAction::enabledChanged, i, &QAction::setEnabled);
        menu->addAction(i);
        return i;
    };
    QMenu* file = w.menuBar()->addMenu(QCoreApplication::translate("MainActions", "文件(&F)"));
    file->setObjectName(names::fileMenu);
    item(file, a.newProject, names::newItem, QCoreApplication::translate("MainActions", "新建节目文件(&N)"));
    item(file, a.open, names::openItem, QCoreApplication::translate("MainActions", "打开节目文件(&O)"));
    item(file, a.saveAs, names::saveAsItem, QCoreApplication::translate("MainActions", "节目文件另存(&A)"));
    // Export preview and exit exist only in the menu and have no command-bar button.
    a.exportPreview = file->addAction(QCoreApplication::translate("MainActions", "导出预览动画…"));
    a.exportPreview->setObjectName(names::exportPreviewItem);
    file->addSeparator();
    a.exit = file->addAction(QCoreApplication::translate("MainActions", "退出(&X)"));
    a.exit->setObjectName(names::exitItem);

    QMenu* edit = w.menuBar()->addMenu(QCoreApplication::translate("MainActions", "编辑(&E)"));
    edit->setObjectName(names::editMenu);
    // The stack's undo and redo actions, parented to the 编辑 menu, update their own text and
    // enabled state as the stack changes.
    a.undo = stack.createUndoAction(edit, QCoreApplication::translate("MainActions", "撤销"));
    a.undo->setObjectName(names::undoItem);
    a.undo->setShortcut(QKeySequence::Undo);
    a.redo = stack.createRedoAction(edit, QCoreApplication::translate("MainActions", "重做"));
    a.redo->setObjectName(names::redoItem);
    // Redo answers both Ctrl+Y and Ctrl+Shift+Z.
    a.redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // Undo answers wherever the focus is in the main window, panel controls included.
    a.undo->setShortcutContext(Qt::WindowShortcut);
    a.redo->setShortcutContext(Qt::WindowShortcut);
    edit->addAction(a.undo);
    edit->addAction(a.redo);

    QMenu* setting = w.menuBar()->addMenu(QCoreApplication::translate("MainActions", "设置(&S)"));
    setting->setObjectName(names::settingMenu);
    a.param = setting->addAction(QCoreApplication::translate("MainActions", "设置屏参(&P)"));
    a.param->setObjectName(names::paramItem);
    setting->addSeparator();
    a.brightness = setting->addAction(QCoreApplication::translate("MainActions", "亮度调整(&B)"));
    a.brightness->setObjectName(names::brightnessItem);
    a.setTime = setting->addAction(QCoreApplication::translate("MainActions", "校正时间(&T)"));
    a.setTime->setObjectName(names::setTimeItem);

    QMenu* help = w.menuBar()->addMenu(QCoreApplication::translate("MainActions", "帮助(&H)"));
    help->setObjectName(names::helpMenu);
    a.about = help->addAction(QCoreApplication::translate("MainActions", "关于(&A)"));
    a.about->setObjectName(names::aboutItem);
    return a;
}

} // namespace ledsmith
