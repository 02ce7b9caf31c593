/*
 * Runs the editor's main window. The constructor builds the command bar, menus, docks and status
 * bar and wires the canvas to its scroll area. main then calls startUp once; it checks the
 * controller definitions, docks the tree and log, and opens the given or remembered project.
 * Toolbar and menu slots forward edits to EditorCommands, which works on the project held in
 * m_root, and its selectionChanged signal drives which window kinds are enabled. Preview prepares
 * files through PreparePreview and runs an external player in a QProcess that each start replaces.
 * Closing and the session's commit request both save through runShutdown.
 */
#include "ui/main_window.h"

#include "app/controller_definitions.h"
#include "app/settings.h"
#include "controller_files/screen_generation.h"
#include "project/autosave.h"
#include "project/project_reader.h"
#include "project/project_writer.h"
#include "ui/about_window.h"
#include "ui/display_canvas.h"
#include "ui/icons.h"
#include "ui/message_log.h"
#include "ui/program_tree.h"
#include "ui/progress_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <cstdio>

namespace ledsmith {

using Level = EditorCommands::Level;

namespace {
const QString kTitle = QStringLiteral("LED显示屏节目编辑");
const QString kProjectFilter = QStringLiteral("节目文件 (*.led)");
} // namespace

// EditorCommands is given m_root and m_reporter, which are built before this body runs. The tree
// and canvas are given the commands in turn, so the commands are created first.
MainWindow::MainWindow(const AppPaths& paths, QWidget* parent) : QMainWindow(parent), m_paths(paths), m_reporter(this) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(kTitle);
    setWindowIcon(uiIcon(QStringLiteral("logo")));
    resize(951, 695);
    // The player's folder defaults to the executable's folder and is handed to PreparePreview.
    m_playerDir = QCoreApplication::applicationDirPath();
    m_commands = std::make_unique<EditorCommands>(m_root, m_reporter);

    // The windows in their fixed order: tree, canvas, message log, progress, about.
    m_tree = new ProgramTree(*m_commands);
    m_canvas = new DisplayCanvas(*m_commands);
    m_log = new MessageLog;
    m_reporter.setLog(m_log);
    m_progress = new ProgressWindow(this);
    m_about = new AboutWindow(this);

    sbx_display = new QScrollArea(this);
    sbx_display->setObjectName(QStringLiteral("sbx_display"));
    // The canvas keeps its own size, set by its zoom, instead of being stretched to the viewport.
    // AlignCenter centres it when it is smaller than the viewport.
    sbx_display->setWidgetResizable(false);
    sbx_display->setAlignment(Qt::AlignCenter);
    sbx_display->setBackgroundRole(QPalette::Mid);
    sbx_display->setWidget(m_canvas);
    // Through eventFilter, presses on the viewport become clickDisplayArea, and resizes refit the
    // zoom.
    sbx_display->viewport()->installEventFilter(this);
    setCentralWidget(sbx_display);

    // buildDocks must follow buildCommandBar, because it finds the toolbar by its object name to
    // add the log toggle.
    buildCommandBar();
    buildMenus();
    buildDocks();
    buildStatusBar();

    connect(m_commands.get(), &EditorCommands::selectionChanged, this, &MainWindow::onSelectionChanged);
    connect(m_canvas, &DisplayCanvas::deleteRequested, this, &MainWindow::sbtn_deleteClick);
    // The canvas reports a drag as a delta, and each scroll bar moves by its negative.
    connect(m_canvas, &DisplayCanvas::panRequested, this, [this](QPoint d) {
        sbx_display->horizontalScrollBar()->setValue(sbx_display->horizontalScrollBar()->value() - d.x());
        sbx_display->verticalScrollBar()->setValue(sbx_display->verticalScrollBar()->value() - d.y());
    });
    connect(m_canvas, &DisplayCanvas::zoomRequested, this, &MainWindow::chooseZoom);
    connect(m_canvas, &DisplayCanvas::zoomChanged, this, [this](int z) {
        // The blocker keeps this programmatic change from emitting the combo's signals. The index
        // is the zoom less kMinZoom because the items start at kMinZoom, so the zoom kMinZoom + 2
        // is index 2.
        const QSignalBlocker block(cbb_zoom);
        cbb_zoom->setCurrentIndex(z - DisplayCanvas::kMinZoom);
    });
}

MainWindow::~MainWindow() {
    // The display box's viewport outlives its scroll area by a moment while it is torn down;
    // no event may reach the filter then.
    sbx_display->viewport()->removeEventFilter(this);
    // The player is ended and given up to one second to finish before the window goes.
    if (playerRunning()) {
        m_player->terminate();
        m_player->waitForFinished(1000);
    }
    // The widgets follow the command layer; they go before it does.
    delete m_treeDock;
    delete m_logDock;
    delete sbx_display;
}

// The action is named act_<name>, and the add helper in buildCommandBar names its toolbar button
// sbtn_<name>. A null slot leaves the action unconnected, for callers that connect a lambda of
// their own.
QAction* MainWindow::command(const QString& name, const QString& caption, const QString& icon,
                             void (MainWindow::*slot)()) {
    auto* a = new QAction(uiIcon(icon), caption, this);
    a->setObjectName(QStringLiteral("act_") + name);
    if (slot)
        connect(a, &QAction::triggered, this, slot);
    return a;
}

void MainWindow::buildCommandBar() {
    auto* bar = new QToolBar(QStringLiteral("命令"), this);
    bar->setObjectName(QStringLiteral("tb_command"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(32, 32));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setMinimumHeight(64);
    addToolBar(Qt::TopToolBarArea, bar);
    auto add = [bar](QAction* a) {
        bar->addAction(a);
        // objectName returns a copy, so replace changes only that copy and the action keeps its
        // act_ name.
        bar->widgetForAction(a)->setObjectName(
            a->objectName().replace(QStringLiteral("act_"), QStringLiteral("sbtn_")));
    };

    // File group.
    add(command(QStringLiteral("new"), QStringLiteral("新建"), QStringLiteral("new"), &MainWindow::sbtn_newClick));
    add(command(QStringLiteral("open"), QStringLiteral("打开"), QStringLiteral("open"), &MainWindow::sbtn_openClick));
    add(command(QStringLiteral("saveas"), QStringLiteral("另存"), QStringLiteral("save"),
                &MainWindow::sbtn_saveasClick));
    bar->addSeparator();
    // Program group.
    add(command(QStringLiteral("program"), QStringLiteral("节目"), QStringLiteral("program"),
                &MainWindow::sbtn_programClick));
    bar->addSeparator();
    // Window group, in the order of the window-kind bits 1, 2, 4, 8, 16.
    struct Kind {
        const char* name;
        const char* caption;
        int kind;
    };
    // The index in this array matches kindBits in updateWindowButtons and the slots of
    // m_windowActions. Reordering one of them means reordering the others.
    const Kind kinds[] = {{"subtitle", "字幕", PanelSubtitle},
                          {"imagetext", "图文", PanelImageText},
                          {"clock", "时间", PanelClock},
                          {"dial", "表盘", PanelDial},
                          {"multi", "多功能", -1}};
    for (int i = 0; i < 5; ++i) {
        const Kind& k = kinds[i];
        QAction* a =
            command(QString::fromLatin1(k.name), QString::fromUtf8(k.caption), QString::fromLatin1(k.name), nullptr);
        // 多功能 has no window kind of its own: it exists for the models that declare it, and does nothing.
        if (k.kind >= 0)
            connect(a, &QAction::triggered, this, [this, kind = k.kind] { addWindowClick(kind); });
        m_windowActions[i] = a;
        add(a);
    }
    bar->addSeparator();
    add(command(QStringLiteral("delete"), QStringLiteral("删除"), QStringLiteral("delete"),
                &MainWindow::sbtn_deleteClick));
    bar->addSeparator();
    add(command(QStringLiteral("play"), QStringLiteral("预览"), QStringLiteral("play"), &MainWindow::sbtn_playClick));
    add(command(QStringLiteral("stop"), QStringLiteral("停止"), QStringLiteral("stop"), &MainWindow::sbtn_stopClick));
    bar->addSeparator();

    // The operator's view: the zoom of the canvas and the message log, which start-up hides.
    cbb_zoom = new QComboBox(bar);
    cbb_zoom->setObjectName(QStringLiteral("cbb_zoom"));
    cbb_zoom->setToolTip(QStringLiteral("显示比例 (Ctrl + Shift + 滚轮)"));
    // Each item keeps its zoom as item data, and chooseZoom reads that data back rather than using
    // the index.
    for (int z = DisplayCanvas::kMinZoom; z <= DisplayCanvas::kMaxZoom; ++z)
        cbb_zoom->addItem(uiIcon(QStringLiteral("zoom")), QStringLiteral("%1×").arg(z), z);
    // activated fires only on the operator's choice, so setCurrentIndex from zoomChanged never
    // marks the zoom as chosen.
    connect(cbb_zoom, &QComboBox::activated, this,
            [this](int index) { chooseZoom(cbb_zoom->itemData(index).toInt()); });
    bar->addWidget(cbb_zoom);
}

void MainWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    file->setObjectName(QStringLiteral("mnu_file"));
    auto item = [this](QMenu* menu, const QString& name, const QString& text, void (MainWindow::*slot)()) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    item(file, QStringLiteral("mi_new"), QStringLiteral("新建节目文件(&N)"), &MainWindow::sbtn_newClick);
    item(file, QStringLiteral("mi_open"), QStringLiteral("打开节目文件(&O)"), &MainWindow::sbtn_openClick);
    item(file, QStringLiteral("mi_saveas"), QStringLiteral("节目文件另存(&A)"), &MainWindow::sbtn_saveasClick);
    file->addSeparator();
    QAction* quit = file->addAction(QStringLiteral("退出(&X)"));
    quit->setObjectName(QStringLiteral("mi_exit"));
    // Quit goes through close(), so closeEvent saves just as it does for the window's close
    // button.
    connect(quit, &QAction::triggered, this, &QWidget::close);

    QMenu* setting = menuBar()->addMenu(QStringLiteral("设置(&S)"));
    setting->setObjectName(QStringLiteral("mnu_setting"));
    item(setting, QStringLiteral("mi_param"), QStringLiteral("设置屏参(&P)"), &MainWindow::mi_paramClick);

    QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    help->setObjectName(QStringLiteral("mnu_help"));
    item(help, QStringLiteral("mi_about"), QStringLiteral("关于(&A)"), &MainWindow::mi_aboutClick);
}

void MainWindow::buildDocks() {
    setDockNestingEnabled(false);
    // The bottom corners belong to the side areas, so a dock at the bottom sits between the tree
    // and the log instead of under them.
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);

    m_treeDock = new QDockWidget(QStringLiteral("显示屏列表"), this);
    m_treeDock->setObjectName(QStringLiteral("TForm2"));
    m_treeDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_treeDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);
    m_treeDock->setWidget(m_tree);
    // The left splitter never goes left of x = 185.
    m_treeDock->setMinimumWidth(kMinTreeWidth);
    // m_rememberedLeft is also the tree's first width, and startUp applies it with resizeDocks
    // once the tree is docked.
    m_tree->resize(m_rememberedLeft, 400);

    m_logDock = new QDockWidget(QStringLiteral("提示信息"), this);
    m_logDock->setObjectName(QStringLiteral("dock_log"));
    m_logDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                           QDockWidget::DockWidgetClosable);
    m_logDock->setWidget(m_log);
    m_logDock->toggleViewAction()->setObjectName(QStringLiteral("act_log"));
    m_logDock->toggleViewAction()->setIcon(uiIcon(QStringLiteral("log")));

    // Leaving a site remembers the tree's size; docking again takes the remembered size.
    connect(m_treeDock, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        if (floating) {
            // Floating records the tree's width as m_rememberedLeft and its height as
            // m_rememberedBottom. Docking on the right uses m_rememberedRight, which the log dock
            // records.
            m_rememberedLeft = m_treeDock->width();
            m_rememberedBottom = m_treeDock->height();
            return;
        }
        const Qt::DockWidgetArea area = dockWidgetArea(m_treeDock);
        if (area == Qt::BottomDockWidgetArea)
            resizeDocks({m_treeDock}, {dockedSize(m_rememberedBottom)}, Qt::Vertical);
        else
            resizeDocks({m_treeDock},
                        {dockedSize(area == Qt::RightDockWidgetArea ? m_rememberedRight : m_rememberedLeft)},
                        Qt::Horizontal);
    });
    connect(m_logDock, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        if (floating)
            m_rememberedRight = m_logDock->width();
        else
            resizeDocks({m_logDock}, {dockedSize(m_rememberedRight)}, Qt::Horizontal);
    });

    // The toolbar is only found if buildCommandBar has run, and the log toggle then comes last on
    // the bar, after the zoom box.
    if (auto* bar = findChild<QToolBar*>(QStringLiteral("tb_command"))) {
        bar->addAction(m_logDock->toggleViewAction());
        bar->widgetForAction(m_logDock->toggleViewAction())->setObjectName(QStringLiteral("sbtn_log"));
    }
}

void MainWindow::buildStatusBar() {
    m_statusLabel = new QLabel(QStringLiteral("系统状态"), this);
    m_statusLabel->setObjectName(QStringLiteral("lbl_status"));
    m_statusLabel->setFixedWidth(165);
    m_infoLabel = new QLabel(QStringLiteral("系统信息"), this);
    m_infoLabel->setObjectName(QStringLiteral("lbl_info"));
    m_infoLabel->setFixedWidth(120);
    statusBar()->addWidget(m_statusLabel);
    statusBar()->addWidget(m_infoLabel);
}

bool MainWindow::startUp(const QString& project) {
    // A root screen is made from the definitions' defaults only when m_root has none, and this
    // happens before the check that led.ctl exists.
    const ControllerDefinitions definitions(m_paths.ledCtl());
    if (!m_root.current_screen)
        createRootScreen(m_root, definitions.defaults());
    if (!definitions.exists()) {
        m_reporter.message(QStringLiteral("找不到 %1  ,请重新安装!").arg(QStringLiteral("led.ctl")));
        // A false result makes main exit with status 1 without showing the window.
        return false;
    }
    // m_started lets closeEvent skip the shutdown save for a window that never started.
    m_started = true;
    m_tree->rebuild();

    // Docking: the tree on the left, the message log on the right and then out of view.
    addDockWidget(Qt::LeftDockWidgetArea, m_treeDock);
    resizeDocks({m_treeDock}, {dockedSize(m_rememberedLeft)}, Qt::Horizontal);
    m_treeDock->show();
    addDockWidget(Qt::RightDockWidgetArea, m_logDock);
    resizeDocks({m_logDock}, {dockedSize(m_rememberedRight)}, Qt::Horizontal);
    m_logDock->show();
    // Showing and then hiding leaves the log docked at its size but out of view, and its toggle
    // action brings it back in place.
    m_logDock->hide();

    m_canvas->fitToScreen();
    m_commands->select(Node::screen());

    const StartupSettings settings = Settings(m_paths.config()).readStartup();
    m_previewMode = settings.previewMode;
    // Remembered as given, the path must not depend on the folder the editor was started from.
    const QString toOpen = QFileInfo(project.isEmpty() ? settings.lastProject : project).absoluteFilePath();
    // A project is opened when a path was given or remembered and the file exists. A given project
    // that is missing is reported, while a missing remembered project passes without a message.
    if ((!project.isEmpty() || !settings.lastProject.isEmpty()) && QFileInfo::exists(toOpen)) {
        QString detail;
        // Only a Damaged result that carries a detail is logged. Other results add nothing here.
        if (openProject(*m_commands, toOpen, &detail) == OpenResult::Damaged && !detail.isEmpty())
            m_reporter.log(LogColor::Red, detail);
    } else if (!project.isEmpty()) {
        m_reporter.message(QStringLiteral("无法打开 ") + project);
    }
    // Without a window manager nobody maximises; the window takes the screen itself.
    if (QScreen* screen = this->screen())
        setGeometry(screen->availableGeometry());
    showMaximized();
    return true;
}

// Returns true once shutdownSave succeeds. On failure, an interactive call shows a message; the
// session-commit path passes false and writes the text to stderr instead.
bool MainWindow::runShutdown(bool interactive) {
    QString error;
    if (shutdownSave(m_root, m_paths, &error))
        return true;
    const play_list_struct* pl = m_root.playList();
    // With no play list the file name part is empty.
    const QString text = QStringLiteral("无法保存 %1\n%2").arg(pl ? pl->prj_file : QString(), error);
    if (interactive)
        m_reporter.message(text);
    else
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    return false;
}

void MainWindow::closeEvent(QCloseEvent* e) {
    // The close is always allowed and the operator is not asked: the project is saved.
    if (m_started)
        runShutdown(true);
    // Here the player is only asked to end; the destructor is what waits for it.
    if (playerRunning())
        m_player->terminate();
    e->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
    // Until the operator picks a zoom, every viewport resize refits the canvas. After chooseZoom
    // the zoom stays as chosen.
    if (watched == sbx_display->viewport()) {
        if (e->type() == QEvent::MouseButtonPress)
            m_commands->clickDisplayArea();
        else if (e->type() == QEvent::Resize && !m_zoomChosen)
            fitZoom();
    }
    // Events are always passed on, never consumed, so the scroll area still handles them.
    return QMainWindow::eventFilter(watched, e);
}

void MainWindow::chooseZoom(int zoom) {
    m_zoomChosen = true;
    m_canvas->setZoom(zoom);
}

void MainWindow::fitZoom() {
    const QSize screen = m_canvas->screenSize();
    // Eight pixels are kept free around the canvas. A 600×400 viewport gives fittingZoom 592×392
    // of room.
    const QSize room = sbx_display->viewport()->size() - QSize(8, 8);
    m_canvas->setZoom(DisplayCanvas::fittingZoom(screen.width(), screen.height(), room));
}

void MainWindow::onSelectionChanged(Node node) {
    if (node.level == Level::Screen)
        updateWindowButtons();
}

void MainWindow::updateWindowButtons() {
    const play_list_struct* pl = m_root.playList();
    if (!pl)
        return;
    // A ControllerDefinitions is made from led.ctl on each screen selection. Each button is
    // enabled only if its kind's bit is set in windowKinds.
    const int bits = ControllerDefinitions(m_paths.ledCtl()).capabilities(pl->screen_control).windowKinds;
    const int kindBits[5] = {KindSubtitleBit, KindImageTextBit, KindClockBit, KindDialBit, KindMultiBit};
    for (int i = 0; i < 5; ++i)
        m_windowActions[i]->setEnabled(bits & kindBits[i]);
}

QString MainWindow::chooseFile(bool save) {
    // When m_chooseFile is set, it answers in place of both dialogs.
    if (m_chooseFile)
        return m_chooseFile(save);
    const play_list_struct* pl = m_root.playList();
    // The dialog starts in the current project's folder, or in the user folder when there is no
    // project path.
    const QString start = pl && !pl->prj_file.isEmpty() ? QFileInfo(pl->prj_file).absolutePath() : m_paths.userDir;
    if (!save)
        return QFileDialog::getOpenFileName(this, QStringLiteral("打开节目文件"), start, kProjectFilter);
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("节目文件另存"), start, kProjectFilter);
    // Only a missing suffix gets .led, so "a" becomes "a.led" while "a.txt" is kept as typed.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".led");
    return path;
}

void MainWindow::sbtn_newClick() {
    m_commands->newProject();
    // The screen node is selected again, so the window commands work at once.
    m_commands->select(Node::screen());
}

void MainWindow::sbtn_openClick() {
    const QString path = chooseFile(false);
    if (path.isEmpty())
        return;
    QString detail;
    if (openProject(*m_commands, path, &detail) == OpenResult::Damaged && !detail.isEmpty())
        m_reporter.log(LogColor::Red, detail);
    // Opening a project refits the zoom to the new screen unless the operator has chosen a zoom.
    if (!m_zoomChosen)
        fitZoom();
}

void MainWindow::sbtn_saveasClick() {
    const QString path = chooseFile(true);
    if (path.isEmpty())
        return;
    QString error;
    if (!saveProject(m_root, path, &error))
        m_reporter.message(QStringLiteral("无法保存 %1\n%2").arg(path, error));
}

void MainWindow::sbtn_programClick() {
    m_commands->addProgram();
}

void MainWindow::addWindowClick(int kind) {
    m_commands->addWindow(kind);
}

void MainWindow::sbtn_deleteClick() {
    m_commands->deleteSelected();
}

bool MainWindow::playerRunning() const {
    // This is true while the process is starting or running. A null m_player counts as not
    // running.
    return m_player && m_player->state() != QProcess::NotRunning;
}

void MainWindow::sbtn_playClick() {
    play_list_struct* pl = m_root.playList();
    if (!pl)
        return;
    // The progress window is shown only when there are programs to generate.
    if (pl->program_count > 0)
        m_progress->showCentred();
    // PreparePreview writes the preview files under tmpDir and reports its progress to m_progress.
    // An empty prgPath means nothing is launched.
    const PreviewLaunch launch = PreparePreview(*pl, m_paths.tmpDir(), m_playerDir, m_previewMode,
                                                GenerationContext::withRenderers(&m_reporter, m_progress));
    m_progress->hide();
    if (launch.prgPath.isEmpty())
        return;
    if (!QFileInfo(launch.program).isExecutable()) {
        m_reporter.message(QStringLiteral("找不到预览程序 %1").arg(playerProgramName()));
        return;
    }
    // Only one player runs at a time. A running player is ended and waited for up to a second,
    // then deleted and replaced.
    if (playerRunning()) {
        m_player->terminate();
        m_player->waitForFinished(1000);
    }
    delete m_player;
    m_player = new QProcess(this);
    // ForwardedChannels passes the player's output straight to the editor's own stdout and stderr.
    m_player->setProcessChannelMode(QProcess::ForwardedChannels);
    m_player->start(launch.program, launch.arguments);
    // A start that fails within three seconds is only reported, and the QProcess object is kept.
    if (!m_player->waitForStarted(3000))
        m_reporter.message(QStringLiteral("无法启动预览程序 %1").arg(launch.program));
}

void MainWindow::sbtn_stopClick() {
    if (playerRunning())
        m_player->terminate();
}

void MainWindow::mi_paramClick() {
    // With Ctrl held the window opens without the prompt. Otherwise the typed text is checked by
    // Settings read from the config file.
    if (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) {
        openParameterWindow();
        return;
    }
    QString typed;
    if (!m_reporter.input(QStringLiteral("提示"), QStringLiteral("请输入密码"), InputPassword, typed))
        return;
    if (Settings(m_paths.config()).checkParameterPassword(typed))
        openParameterWindow();
    else
        m_reporter.message(QStringLiteral("密码错误!"));
}

void MainWindow::openParameterWindow() {
    // The screen-parameter window arrives with the serial commands.
    m_reporter.message(QStringLiteral("屏参设置窗口暂不可用"));
}

void MainWindow::mi_aboutClick() {
    m_reporter.run(*m_about);
}

} // namespace ledsmith
