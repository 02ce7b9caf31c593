// The main window "LED显示屏节目编辑": command bar, menus, the tree and message log docks, the
// display box with the canvas, and the status bar. It runs the start-up and shutdown sequences and
// dispatches every command to the command layer, the project files and the preview player.
#pragma once

#include "app/app_paths.h"
#include "app/editor_commands.h"
#include "model/records.h"
#include "ui/widget_reporter.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QProcess;
class QScrollArea;
class QToolButton;

namespace ledsmith {

class AboutWindow;
class DisplayCanvas;
class MessageLog;
class ProgramTree;
class ProgressWindow;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    using Node = EditorCommands::Node;
    // Asks the operator for a project file to open (save = false) or to save to; empty: cancelled.
    using FileChooser = std::function<QString(bool save)>;

    static constexpr int kMinTreeWidth = 185;
    // Docking rule: a site takes its remembered size, or 500 when that is below 2 or 500 and more.
    static int dockedSize(int remembered) { return remembered < 2 || remembered >= 500 ? 500 : remembered; }

    explicit MainWindow(const AppPaths& paths, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence. False when led.ctl is missing (the operator has been told); the
    // application then ends. `project` (from the command line) is opened instead of the last one.
    bool startUp(const QString& project = {});
    // The shutdown sequence: name an unnamed project, remember it, save it. Interactive closes
    // report a failed save in a message box, others on stderr.
    bool runShutdown(bool interactive);

    EditorCommands& commands() { return *m_commands; }
    screen_list_struct& root() { return m_root; }
    WidgetReporter& reporter() { return m_reporter; }
    const AppPaths& paths() const { return m_paths; }
    ProgramTree* tree() const { return m_tree; }
    DisplayCanvas* canvas() const { return m_canvas; }
    MessageLog* messageLog() const { return m_log; }
    ProgressWindow* progressWindow() const { return m_progress; }
    QDockWidget* treeDock() const { return m_treeDock; }
    QDockWidget* logDock() const { return m_logDock; }
    QScrollArea* displayBox() const { return sbx_display; }
    QComboBox* zoomBox() const { return cbb_zoom; }
    int previewMode() const { return m_previewMode; }

    // The operator's zoom choice; the canvas stops fitting itself to the view.
    void chooseZoom(int zoom);

    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    // Where the preview player is looked for (the editor's own folder by default).
    void setPlayerDir(const QString& dir) { m_playerDir = dir; }
    bool playerRunning() const;

    // The commands.
    void sbtn_newClick();
    void sbtn_openClick();
    void sbtn_saveasClick();
    void sbtn_programClick();
    void addWindowClick(int kind);
    void sbtn_deleteClick();
    void sbtn_playClick();
    void sbtn_stopClick();
    void mi_paramClick();
    void mi_aboutClick();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QAction* command(const QString& name, const QString& caption, const QString& icon, void (MainWindow::*slot)());
    void buildCommandBar();
    void buildMenus();
    void buildDocks();
    void buildStatusBar();
    void onSelectionChanged(Node node);
    void updateWindowButtons();
    void fitZoom();
    void openParameterWindow();
    QString chooseFile(bool save);

    AppPaths m_paths;
    screen_list_struct m_root;
    WidgetReporter m_reporter;
    std::unique_ptr<EditorCommands> m_commands;
    bool m_started = false;
    int m_previewMode = 0;
    bool m_zoomChosen = false;
    int m_rememberedLeft = 200;
    int m_rememberedBottom = 224;
    int m_rememberedRight = 313;

    ProgramTree* m_tree = nullptr;
    DisplayCanvas* m_canvas = nullptr;
    MessageLog* m_log = nullptr;
    ProgressWindow* m_progress = nullptr;
    AboutWindow* m_about = nullptr;
    QDockWidget* m_treeDock = nullptr;
    QDockWidget* m_logDock = nullptr;
    QScrollArea* sbx_display = nullptr;
    QComboBox* cbb_zoom = nullptr;
    QAction* m_windowActions[5] = {}; // 字幕, 图文, 时间, 表盘, 多功能
    QLabel* m_statusLabel = nullptr;
    QLabel* m_infoLabel = nullptr;

    FileChooser m_chooseFile;
    QString m_playerDir;
    QProcess* m_player = nullptr;
};

} // namespace ledsmith
