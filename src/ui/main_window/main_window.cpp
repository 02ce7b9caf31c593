#include "ui/main_window/main_window.h"

#include "app/controller_definitions.h"
#include "app/settings.h"
#include "controller_files/compile_job.h"
#include "editor/panel_rules.h"
#include "player/preview_recorder.h"
#include "project/autosave.h"
#include "project/project_reader.h"
#include "ui/canvas/display_canvas.h"
#include "ui/delivery/delivery_windows.h"
#include "ui/document/left_modifiers.h"
#include "ui/icons.h"
#include "ui/main_window/about_window.h"
#include "ui/main_window/message_log.h"
#include "ui/main_window/preview_launcher.h"
#include "ui/main_window/program_tree.h"
#include "ui/main_window/progress_window.h"
#include "ui/object_names.h"
#include "ui/panel/attribute_panel.h"
#include "ui/panel/image_text_page.h"
#include "ui/panel/subtitle_page.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <utility>

#include <cstdio>

namespace ledsmith {

using Level = Selection::Level;

namespace {
QString editorTitle() {
    return QCoreApplication::translate("ledsmith::MainWindow", "LED显示屏节目编辑");
}
QString projectFilter() {
    return QCoreApplication::translate("ledsmith::MainWindow", "节目文件 (*.led)");
}
} // namespace

MainWindow::MainWindow(const AppPaths& paths, QWidget* parent) : QMainWindow(parent), m_paths(paths), m_reporter(this) {
    setObjectName(names::mainWindow);
    resize(951, 695);
    m_session = std::make_unique<EditorSession>(m_root, m_reporter);
    // Watches which Ctrl key is held from the start (设置屏参 and the wheel gestures want the left one).
    LeftModifiers::instance();

    // The windows in their fixed order: tree, canvas, message log, progress (about: on first use).
    m_tree = new ProgramTree(*m_session);
    m_panel = new AttributePanel(*m_session, this);
    m_panel->setPageSetup([this](AttributePanel::Page which, PanelPage& page) {
        if (which != AttributePanel::PageImageText)
            return;
        auto& imageText = static_cast<ImageTextPage&>(page);
        imageText.setDocumentFolder(m_paths.docDir());
        imageText.setDialogRunner([this](QDialog& d) { m_reporter.run(d); });
    });
    m_session->setDocumentFolder(m_paths.docDir()); // a new subtitle's document
    m_canvas = new DisplayCanvas(*m_session);
    m_log = new MessageLog;
    m_reporter.setLog(m_log);
    m_progress = new ProgressWindow(this);
    m_preview = new PreviewLauncher(*m_session, m_reporter, this);
    connect(m_preview, &PreviewLauncher::notice, this, [this](const QString& text) {
        if (text.isEmpty())
            statusBar()->clearMessage();
        else
            statusBar()->showMessage(text);
    });
    m_delivery = new DeliveryWindows(*m_session, m_reporter, m_paths, m_progress, this);

    m_displayBox = new QScrollArea(this);
    m_displayBox->setObjectName(names::displayBox);
    m_displayBox->setWidgetResizable(false);
    m_displayBox->setAlignment(Qt::AlignCenter);
    m_displayBox->setBackgroundRole(QPalette::Mid);
    m_displayBox->setWidget(m_canvas);
    m_displayBox->viewport()->installEventFilter(this);
    setCentralWidget(m_displayBox);

    m_actions = buildMainActions(*this, m_session->undoStack());
    connectActions();
    buildDocks();
    buildStatusBar();

    connect(m_session.get(), &EditorSession::selectionChanged, this, &MainWindow::onSelectionChanged);
    connect(&m_session->undoStack(), &QUndoStack::cleanChanged, this, &MainWindow::updateTitle);
    connect(m_session.get(), &EditorSession::changed, this, [this](ModelAddress, EditorSession::Change what) {
        if (what != EditorSession::Change::Screen)
            return;
        updateWindowButtons();
        if (!m_zoomChosen)
            fitZoom();
    });
    connect(m_canvas, &DisplayCanvas::deleteRequested, this, &MainWindow::onDelete);
    connect(m_canvas, &DisplayCanvas::panRequested, this, [this](QPoint d) {
        m_displayBox->horizontalScrollBar()->setValue(m_displayBox->horizontalScrollBar()->value() - d.x());
        m_displayBox->verticalScrollBar()->setValue(m_displayBox->verticalScrollBar()->value() - d.y());
    });
    connect(m_panel, &AttributePanel::screenParametersRequested, this, &MainWindow::onScreenParameters);
    connect(m_canvas, &DisplayCanvas::imageTextEditRequested, m_panel, &AttributePanel::imageTextEditRequested);
    connect(m_canvas, &DisplayCanvas::zoomRequested, this, &MainWindow::chooseZoom);
    connect(m_canvas, &DisplayCanvas::zoomChanged, this, [this](int z) {
        const QSignalBlocker block(m_actions.zoom);
        m_actions.zoom->setCurrentIndex(z - DisplayCanvas::kMinZoom);
    });
    updateTitle();
}

MainWindow::~MainWindow() {
    // A compile reads the play list on its own thread: it ends before the list goes.
    m_delivery->compileJob().cancel();
    m_preview->cancel();
    // The display box's viewport outlives its scroll area by a moment while it is torn down;
    // no event may reach the filter then.
    m_displayBox->viewport()->removeEventFilter(this);
    // The widgets follow the session; they go before it does.
    delete m_treeDock;
    delete m_panel;
    delete m_logDock;
    delete m_displayBox;
}

void MainWindow::connectActions() {
    const MainActions& a = m_actions;
    connect(a.newProject, &QAction::triggered, this, &MainWindow::onNewProject);
    connect(a.open, &QAction::triggered, this, &MainWindow::onOpenProject);
    connect(a.saveAs, &QAction::triggered, this, &MainWindow::onSaveProjectAs);
    connect(a.exportPreview, &QAction::triggered, this, &MainWindow::onExportPreview);
    connect(a.exit, &QAction::triggered, this, &QWidget::close);
    connect(a.program, &QAction::triggered, this, &MainWindow::onAddProgram);
    for (int i = 0; i < 5; ++i)
        // 多功能 has no window kind of its own: it exists for the models that declare it, and does nothing.
        if (const int kind = windowActionKind(i); kind >= 0)
            connect(a.windows[i], &QAction::triggered, this, [this, kind] { onAddWindow(kind); });
    connect(a.remove, &QAction::triggered, this, &MainWindow::onDelete);
    connect(a.play, &QAction::triggered, this, &MainWindow::onPreview);
    connect(a.stop, &QAction::triggered, this, &MainWindow::onStopPreview);
    connect(a.send, &QAction::triggered, this, &MainWindow::onSend);
    connect(a.usb, &QAction::triggered, this, &MainWindow::onUsbExport);
    connect(a.param, &QAction::triggered, this, &MainWindow::onScreenParameters);
    connect(a.brightness, &QAction::triggered, this, &MainWindow::onBrightness);
    connect(a.setTime, &QAction::triggered, this, &MainWindow::onSetCardTime);
    connect(a.about, &QAction::triggered, this, &MainWindow::onAbout);
    connect(a.zoom, &QComboBox::activated, this,
            [this](int index) { chooseZoom(m_actions.zoom->itemData(index).toInt()); });
}

void MainWindow::buildDocks() {
    setDockNestingEnabled(false);
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);

    m_treeDock = new QDockWidget(tr("显示屏列表"), this);
    m_treeDock->setObjectName(names::treeWindow);
    m_treeDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_treeDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);
    m_treeDock->setWidget(m_tree);
    // The left splitter never goes left of x = 185.
    m_treeDock->setMinimumWidth(kMinTreeWidth);
    m_tree->resize(m_rememberedLeft, 400);

    m_logDock = new QDockWidget(tr("提示信息"), this);
    m_logDock->setObjectName(names::logDock);
    m_logDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                           QDockWidget::DockWidgetClosable);
    m_logDock->setWidget(m_log);
    m_logDock->toggleViewAction()->setObjectName(names::logAction);
    m_logDock->toggleViewAction()->setIcon(uiIcon(QStringLiteral("log")));

    // Leaving a site remembers the tree's size; docking again takes the remembered size.
    connect(m_treeDock, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        if (floating) {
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
    addToCommandBar(m_actions.bar, m_logDock->toggleViewAction());
}

void MainWindow::buildStatusBar() {
    m_statusLabel = new QLabel(tr("系统状态"), this);
    m_statusLabel->setObjectName(names::statusLabel);
    m_statusLabel->setFixedWidth(165);
    m_infoLabel = new QLabel(tr("系统信息"), this);
    m_infoLabel->setObjectName(names::infoLabel);
    m_infoLabel->setFixedWidth(120);
    statusBar()->addWidget(m_statusLabel);
    statusBar()->addWidget(m_infoLabel);
}

void MainWindow::updateTitle() {
    // "[*]" shows the unsaved mark while the undo stack is away from its clean state.
    const play_list_struct* pl = m_root.playList();
    const QString file = pl && !pl->prj_file.isEmpty() ? QFileInfo(pl->prj_file).fileName() : QString();
    setWindowTitle(file.isEmpty() ? editorTitle() + QStringLiteral("[*]")
                                  : editorTitle() + QStringLiteral(" - ") + file + QStringLiteral("[*]"));
    setWindowModified(!m_session->undoStack().isClean());
}

bool MainWindow::startUp(const QString& project) {
    const ControllerDefinitions definitions(m_paths.ledCtl());
    if (!m_root.current_screen)
        createRootScreen(m_root, definitions.defaults());
    if (!definitions.exists()) {
        m_reporter.message(tr("找不到 %1  ,请重新安装!").arg(QStringLiteral("led.ctl")));
        return false;
    }
    m_started = true;
    m_tree->rebuild();

    // Docking: the tree on the left, the message log on the right and then out of view.
    addDockWidget(Qt::LeftDockWidgetArea, m_treeDock);
    resizeDocks({m_treeDock}, {dockedSize(m_rememberedLeft)}, Qt::Horizontal);
    m_treeDock->show();
    addDockWidget(Qt::RightDockWidgetArea, m_logDock);
    resizeDocks({m_logDock}, {dockedSize(m_rememberedRight)}, Qt::Horizontal);
    m_logDock->show();
    m_logDock->hide();
    // The attribute panel at the bottom, at its fixed height.
    addDockWidget(Qt::BottomDockWidgetArea, m_panel);
    resizeDocks({m_panel}, {panel::kPanelHeight}, Qt::Vertical);
    m_panel->show();

    m_canvas->fitToScreen();
    selectionModel().select(Node::screen());

    const StartupSettings settings = Settings(m_paths.config()).readStartup();
    m_previewMode = settings.previewMode;
    // Remembered as given, the path must not depend on the folder the editor was started from.
    const QString toOpen = QFileInfo(project.isEmpty() ? settings.lastProject : project).absoluteFilePath();
    const bool opening = (!project.isEmpty() || !settings.lastProject.isEmpty()) && QFileInfo::exists(toOpen);
    m_delivery->startUp(settings, opening);
    // Without a window manager nobody maximises; the window takes the screen itself.
    if (QScreen* screen = this->screen())
        setGeometry(screen->availableGeometry());
    showMaximized();
    // The project is read and its windows rendered once the window is on screen: that is most of
    // the start-up, and the operator sees the editor at once instead of waiting for it.
    m_pendingStart = PendingStart{opening ? toOpen : QString(), opening ? QString() : project};
    QTimer::singleShot(0, this, &MainWindow::finishStartUp);
    return true;
}

void MainWindow::finishStartUp() {
    if (!m_pendingStart)
        return;
    const PendingStart start = *std::exchange(m_pendingStart, std::nullopt);
    // Given once the window is on screen: the window manager takes it as well then, and drawing it
    // at every size it asks for is not worth a later window.
    setWindowIcon(uiIcon(QStringLiteral("logo")));
    if (!start.open.isEmpty()) {
        QString detail;
        const OpenResult r = m_session->open(start.open, &detail);
        if ((r == OpenResult::Damaged || r == OpenResult::TooLarge) && !detail.isEmpty())
            m_reporter.log(LogColor::Red, detail);
    } else if (!start.missing.isEmpty()) {
        m_reporter.message(tr("无法打开 ") + start.missing);
    }
    updateTitle();
}

bool MainWindow::runShutdown(bool interactive) {
    // Closed before the project was opened: open it first, or an empty one would be saved as the last.
    finishStartUp();
    // The subtitle's text being typed belongs to the project that is saved now.
    m_panel->subtitlePage()->saveText();
    QString error;
    if (shutdownSave(m_root, m_paths, &error)) {
        m_session->markSaved();
        return true;
    }
    const play_list_struct* pl = m_root.playList();
    const QString text = tr("无法保存 %1\n%2").arg(pl ? pl->prj_file : QString(), error);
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
    m_preview->stop();
    e->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_displayBox->viewport()) {
        if (e->type() == QEvent::MouseButtonPress)
            selectionModel().clickDisplayArea();
        else if (e->type() == QEvent::Resize && !m_zoomChosen)
            fitZoom();
    }
    return QMainWindow::eventFilter(watched, e);
}

void MainWindow::chooseZoom(int zoom) {
    m_zoomChosen = true;
    m_canvas->setZoom(zoom);
}

void MainWindow::fitZoom() {
    const QSize screen = m_canvas->screenSize();
    const QSize room = m_displayBox->viewport()->size() - QSize(8, 8);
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
    const int bits = ControllerDefinitions(m_paths.ledCtl()).capabilities(pl->screen_control).windowKinds;
    const int kindBits[5] = {KindSubtitleBit, KindImageTextBit, KindClockBit, KindDialBit, KindMultiBit};
    for (int i = 0; i < 5; ++i)
        m_actions.windows[i]->setEnabled(bits & kindBits[i]);
}

QString MainWindow::chooseFile(bool save) {
    if (m_chooseFile)
        return m_chooseFile(save);
    const play_list_struct* pl = m_root.playList();
    const QString start = pl && !pl->prj_file.isEmpty() ? QFileInfo(pl->prj_file).absolutePath() : m_paths.userDir;
    if (!save)
        return QFileDialog::getOpenFileName(this, tr("打开节目文件"), start, projectFilter());
    QString path = QFileDialog::getSaveFileName(this, tr("节目文件另存"), start, projectFilter());
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".led");
    return path;
}

bool MainWindow::saveBeforeLeaving() {
    // Nothing to keep: an unnamed project nobody changed is not worth a prj/led_N.led of its own.
    const play_list_struct* pl = m_root.playList();
    if (pl && pl->prj_file.isEmpty() && pl->program_count == 0 && m_session->undoStack().isClean())
        return true;
    return runShutdown(true);
}

void MainWindow::onNewProject() {
    // Leaving the project saves it, as closing does; a project that could not be saved stays open.
    if (!saveBeforeLeaving())
        return;
    // The screen node is selected again, so the window commands work at once. The project begun
    // has nothing unsaved; undoing 新建 goes back to the one just saved.
    m_session->newProject();
    m_session->markSaved();
    updateTitle();
}

void MainWindow::onOpenProject() {
    const QString path = chooseFile(false);
    if (path.isEmpty())
        return;
    if (!saveBeforeLeaving())
        return;
    QString detail;
    const OpenResult r = m_session->open(path, &detail);
    if ((r == OpenResult::Damaged || r == OpenResult::TooLarge) && !detail.isEmpty())
        m_reporter.log(LogColor::Red, detail);
    if (!m_zoomChosen)
        fitZoom();
    updateTitle();
}

void MainWindow::onSaveProjectAs() {
    const QString path = chooseFile(true);
    if (path.isEmpty())
        return;
    QString error;
    if (!m_session->saveAs(path, m_paths.docDir(), &error)) {
        m_reporter.message(tr("无法保存 %1\n%2").arg(path, error));
        updateTitle();
        return;
    }
    // The text being typed belongs to the project saved now: into its own copy of the document,
    // so the original keeps what it had.
    if (m_panel->subtitlePage()->saveText())
        m_session->markSaved();
    updateTitle();
}

void MainWindow::onAddProgram() {
    m_session->addProgram();
}

void MainWindow::onAddWindow(int kind) {
    m_session->addWindow(kind);
}

void MainWindow::onDelete() {
    m_session->deleteSelected();
}

void MainWindow::setPlayerDir(const QString& dir) {
    m_preview->setPlayerDir(dir);
}

bool MainWindow::playerRunning() const {
    return m_preview->running();
}

void MainWindow::onPreview() {
    m_panel->subtitlePage()->saveText();
    m_session->syncFieldValues();
    if (play_list_struct* pl = m_root.playList())
        m_preview->start(*pl, m_paths.tmpDir(), m_previewMode, m_progress);
}

void MainWindow::onStopPreview() {
    m_preview->stop();
}

void MainWindow::onExportPreview() {
    m_panel->subtitlePage()->saveText();
    m_session->syncFieldValues();
    play_list_struct* pl = m_root.playList();
    if (!pl || pl->program_count == 0) {
        m_reporter.message(tr("请先创建节目!"));
        return;
    }
    QString out;
    if (m_choosePreviewFile) {
        out = m_choosePreviewFile();
    } else {
        const QString start = pl->prj_file.isEmpty() ? m_paths.userDir : QFileInfo(pl->prj_file).absolutePath();
        out = QFileDialog::getSaveFileName(this, tr("导出预览动画"), start + QStringLiteral("/preview.gif"),
                                           tr("GIF 动画 (*.gif)"));
        if (!out.isEmpty() && QFileInfo(out).suffix().isEmpty())
            out += QStringLiteral(".gif");
    }
    if (out.isEmpty())
        return;
    // Ten seconds as the sign shows them, in LED dots: what a customer is sent to look at.
    RecordOptions options;
    options.seconds = 10;
    options.dots = true;
    options.mode = m_previewMode;
    options.time = QDateTime::currentDateTime();
    m_preview->exportAnimation(*pl, m_paths.tmpDir(), out, options, m_progress,
                               [this, out](bool ok, const QString& error) {
                                   if (ok)
                                       m_reporter.log(LogColor::Blue, tr("预览动画已导出: %1").arg(out));
                                   else
                                       m_reporter.message(tr("无法导出预览动画 %1\n%2").arg(out, error));
                               });
}

void MainWindow::onSend() {
    m_panel->subtitlePage()->saveText();
    m_delivery->send();
}

void MainWindow::onUsbExport() {
    m_panel->subtitlePage()->saveText();
    m_delivery->usbExport();
}

void MainWindow::onScreenParameters() {
    if ((QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) && LeftModifiers::instance().leftCtrl()) {
        openParameterWindow();
        return;
    }
    QString typed;
    if (!m_reporter.input(tr("提示"), tr("请输入密码"), InputPassword, typed))
        return;
    if (Settings(m_paths.config()).checkParameterPassword(typed))
        openParameterWindow();
    else
        m_reporter.message(tr("密码错误!"));
}

void MainWindow::openParameterWindow() {
    m_delivery->openParameters();
}

void MainWindow::onBrightness() {
    m_delivery->openBrightness();
}

void MainWindow::onSetCardTime() {
    m_delivery->setCardTime();
}

void MainWindow::onAbout() {
    if (!m_about) // made on first use: nobody waits for it at start-up
        m_about = new AboutWindow(this);
    m_reporter.run(*m_about);
}

} // namespace ledsmith
