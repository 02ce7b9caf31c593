#include "ui/main_window/main_actions.h"

#include "model/records.h"
#include "ui/canvas/display_canvas.h"
#include "ui/icons.h"
#include "ui/object_names.h"

#include <QComboBox>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QUndoStack>

namespace ledsmith {

namespace {
QAction* makeAction(QMainWindow& w, const QString& role, const QString& caption, const QString& icon = {}) {
    auto* a = new QAction(icon.isEmpty() ? QIcon() : uiIcon(icon), caption, &w);
    a->setObjectName(QStringLiteral("act_") + role);
    return a;
}
} // namespace

int windowActionKind(int index) {
    static const int kinds[5] = {PanelSubtitle, PanelImageText, PanelClock, PanelDial, -1};
    return index >= 0 && index < 5 ? kinds[index] : -1;
}

void addToCommandBar(QToolBar* bar, QAction* action) {
    bar->addAction(action);
    if (QWidget* button = bar->widgetForAction(action)) {
        button->setObjectName(action->objectName().replace(QStringLiteral("act_"), QStringLiteral("sbtn_")));
        button->setAccessibleName(action->text());
    }
}

MainActions buildMainActions(QMainWindow& w, QUndoStack& stack) {
    MainActions a;
    a.newProject = makeAction(w, QStringLiteral("new"), QStringLiteral("新建"), QStringLiteral("new"));
    a.open = makeAction(w, QStringLiteral("open"), QStringLiteral("打开"), QStringLiteral("open"));
    a.saveAs = makeAction(w, QStringLiteral("saveas"), QStringLiteral("另存"), QStringLiteral("save"));
    a.program = makeAction(w, QStringLiteral("program"), QStringLiteral("节目"), QStringLiteral("program"));
    const char* const windowRoles[5] = {"subtitle", "imagetext", "clock", "dial", "multi"};
    const char* const windowCaptions[5] = {"字幕", "图文", "时间", "表盘", "多功能"};
    for (int i = 0; i < 5; ++i)
        a.windows[i] = makeAction(w, QString::fromLatin1(windowRoles[i]), QString::fromUtf8(windowCaptions[i]),
                                  QString::fromLatin1(windowRoles[i]));
    a.remove = makeAction(w, QStringLiteral("delete"), QStringLiteral("删除"), QStringLiteral("delete"));
    a.play = makeAction(w, QStringLiteral("play"), QStringLiteral("预览"), QStringLiteral("play"));
    a.stop = makeAction(w, QStringLiteral("stop"), QStringLiteral("停止"), QStringLiteral("stop"));
    a.send = makeAction(w, QStringLiteral("send"), QStringLiteral("发送"), QStringLiteral("send"));
    a.usb = makeAction(w, QStringLiteral("usb"), QStringLiteral("USB"), QStringLiteral("usb"));

    // The command bar: file, program, windows, delete, preview, send.
    a.bar = new QToolBar(QStringLiteral("命令"), &w);
    a.bar->setObjectName(names::commandBar);
    a.bar->setMovable(false);
    a.bar->setFloatable(false);
    a.bar->setIconSize(QSize(32, 32));
    a.bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    a.bar->setMinimumHeight(64);
    w.addToolBar(Qt::TopToolBarArea, a.bar);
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
    a.zoom->setToolTip(QStringLiteral("显示比例 (Ctrl + Shift + 滚轮)"));
    a.zoom->setAccessibleName(QStringLiteral("显示比例"));
    for (int z = DisplayCanvas::kMinZoom; z <= DisplayCanvas::kMaxZoom; ++z)
        a.zoom->addItem(uiIcon(QStringLiteral("zoom")), QStringLiteral("%1×").arg(z), z);
    a.bar->addWidget(a.zoom);

    auto item = [](QMenu* menu, QAction* action, const QString& name, const QString& text) {
        auto* i = new QAction(action->icon(), text, menu);
        i->setObjectName(name);
        QObject::connect(i, &QAction::triggered, action, &QAction::trigger);
        QObject::connect(action, &QAction::enabledChanged, i, &QAction::setEnabled);
        menu->addAction(i);
        return i;
    };
    QMenu* file = w.menuBar()->addMenu(QStringLiteral("文件(&F)"));
    file->setObjectName(names::fileMenu);
    item(file, a.newProject, names::newItem, QStringLiteral("新建节目文件(&N)"));
    item(file, a.open, names::openItem, QStringLiteral("打开节目文件(&O)"));
    item(file, a.saveAs, names::saveAsItem, QStringLiteral("节目文件另存(&A)"));
    a.exportPreview = file->addAction(QStringLiteral("导出预览动画…"));
    a.exportPreview->setObjectName(names::exportPreviewItem);
    file->addSeparator();
    a.exit = file->addAction(QStringLiteral("退出(&X)"));
    a.exit->setObjectName(names::exitItem);

    QMenu* edit = w.menuBar()->addMenu(QStringLiteral("编辑(&E)"));
    edit->setObjectName(names::editMenu);
    a.undo = stack.createUndoAction(edit, QStringLiteral("撤销"));
    a.undo->setObjectName(names::undoItem);
    a.undo->setShortcut(QKeySequence::Undo);
    a.redo = stack.createRedoAction(edit, QStringLiteral("重做"));
    a.redo->setObjectName(names::redoItem);
    a.redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // Undo answers wherever the focus is in the main window, panel controls included.
    a.undo->setShortcutContext(Qt::WindowShortcut);
    a.redo->setShortcutContext(Qt::WindowShortcut);
    edit->addAction(a.undo);
    edit->addAction(a.redo);

    QMenu* setting = w.menuBar()->addMenu(QStringLiteral("设置(&S)"));
    setting->setObjectName(names::settingMenu);
    a.param = setting->addAction(QStringLiteral("设置屏参(&P)"));
    a.param->setObjectName(names::paramItem);
    setting->addSeparator();
    a.brightness = setting->addAction(QStringLiteral("亮度调整(&B)"));
    a.brightness->setObjectName(names::brightnessItem);
    a.setTime = setting->addAction(QStringLiteral("校正时间(&T)"));
    a.setTime->setObjectName(names::setTimeItem);

    QMenu* help = w.menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    help->setObjectName(names::helpMenu);
    a.about = help->addAction(QStringLiteral("关于(&A)"));
    a.about->setObjectName(names::aboutItem);
    return a;
}

} // namespace ledsmith
