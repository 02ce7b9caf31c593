// The main window "LED显示屏节目编辑": command bar and menus (main_actions), the tree and message
// log docks, the display box with the canvas, and the status bar. It runs the start-up and shutdown
// sequences and hands every command to the editor session, the project files and the preview.
#pragma once

#include "app/app_paths.h"
#include "editor/editor_session.h"
#include "model/records.h"
#include "ui/main_window/main_actions.h"
#include "ui/main_window/widget_reporter.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QDockWidget;
class QLabel;
class QScrollArea;

namespace ledsmith {

class AboutWindow;
class DeliveryWindows;
class AttributePanel;
class DisplayCanvas;
class MessageLog;
class PreviewLauncher;
class ProgramTree;
class ProgressWindow;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    using Node = Selection::Node;
    // Asks the operator for a project file to open (save = false) or to save to; empty: cancelled.
    using FileChooser = std::function<QString(bool save)>;

    static constexpr int kMinTreeWidth = 185;
    // Docking rule: a site takes its remembered size, or 500 when that is below 2 or 500 and more.
    static int dockedSize(int remembered) { return remembered < 2 || remembered >= 500 ? 500 : remembered; }

    explicit MainWindow(const AppPaths& paths, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence. False when led.ctl is missing (the operator has been told); the
    // application then ends. `project` (from the command line) is opened instead of the last one.
    // The window shows before the project is opened: the event loop's first turn opens it.
    bool startUp(const QString& project = {});
    // The rest of the start-up (opening the project) at once; nothing when it has been done.
    void finishStartUp();
    // The shutdown sequence: name an unnamed project, remember it, save it. Interactive closes
    // report a failed save in a message box, others on stderr.
    bool runShutdown(bool interactive);

    EditorSession& session() { return *m_session; }
    Selection& selectionModel() { return m_session->selectionModel(); }
    screen_list_struct& root() { return m_root; }
    WidgetReporter& reporter() { return m_reporter; }
    const AppPaths& paths() const { return m_paths; }
    const MainActions& actions() const { return m_actions; }
    ProgramTree* tree() const { return m_tree; }
    DisplayCanvas* canvas() const { return m_canvas; }
    MessageLog* messageLog() const { return m_log; }
    ProgressWindow* progressWindow() const { return m_progress; }
    DeliveryWindows* delivery() const { return m_delivery; }
    PreviewLauncher* preview() const { return m_preview; }
    QDockWidget* treeDock() const { return m_treeDock; }
    QDockWidget* logDock() const { return m_logDock; }
    AttributePanel* attributePanel() const { return m_panel; }
    QScrollArea* displayBox() const { return m_displayBox; }
    QComboBox* zoomBox() const { return m_actions.zoom; }
    int previewMode() const { return m_previewMode; }

    // The operator's zoom choice; the canvas stops fitting itself to the view.
    void chooseZoom(int zoom);

    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    // Asks where a recorded preview goes (a GIF file); empty: cancelled.
    void setPreviewFileChooser(std::function<QString()> chooser) { m_choosePreviewFile = std::move(chooser); }
    // Where the preview player is looked for (the editor's own folder by default).
    void setPlayerDir(const QString& dir);
    bool playerRunning() const;

    // The commands.
    void onNewProject();
    void onOpenProject();
    void onSaveProjectAs();
    void onAddProgram();
    void onAddWindow(int kind);
    void onDelete();
    void onPreview();
    void onStopPreview();
    void onExportPreview();
    void onSend();
    void onUsbExport();
    void onScreenParameters();
    void onBrightness();
    void onSetCardTime();
    void onAbout();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void connectActions();
    void buildDocks();
    void buildStatusBar();
    void onSelectionChanged(Node node);
    void updateWindowButtons();
    void updateTitle();
    void fitZoom();
    void openParameterWindow();
    // Before 新建 and 打开: the project being left is saved as on closing; false when it could not be.
    bool saveBeforeLeaving();
    QString chooseFile(bool save);

    // What startUp leaves to finishStartUp: the project to open, or the one that was not found.
    struct PendingStart {
        QString open;
        QString missing;
    };

    AppPaths m_paths;
    screen_list_struct m_root;
    WidgetReporter m_reporter;
    std::unique_ptr<EditorSession> m_session;
    MainActions m_actions;
    bool m_started = false;
    std::optional<PendingStart> m_pendingStart;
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
    PreviewLauncher* m_preview = nullptr;
    DeliveryWindows* m_delivery = nullptr;
    QDockWidget* m_treeDock = nullptr;
    QDockWidget* m_logDock = nullptr;
    AttributePanel* m_panel = nullptr;
    QScrollArea* m_displayBox = nullptr;
    QLabel* m_statusLabel = nullptr;
    QLabel* m_infoLabel = nullptr;

    FileChooser m_chooseFile;
    std::function<QString()> m_choosePreviewFile;
};

} // namespace ledsmith
