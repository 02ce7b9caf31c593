// The document editor "TForm7": a fixed-size dialog in which the operator edits one rich-text or
// plain-text document of an image-text window. The caller loads the document, sets the wrap width
// of the LED window and shows it modally; saving writes rich text through our RTF writer to the
// path field, whatever the file's extension. The editor keeps its own text undo.
#pragma once

#include <QDialog>

#include <functional>

class QActionGroup;
class QLabel;
class QLineEdit;
class QMenuBar;
class QStatusBar;
class QTextEdit;
class QToolBar;
class QToolButton;

namespace ledsmith {

class FormatBar;

class DocumentEditor : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 652;
    static constexpr int kClientHeight = 458;
    static constexpr int kMargin = 4;

    // Shows a message box or question and returns when it is answered (tests answer from code).
    using DialogRunner = std::function<void(QDialog&)>;
    // The open command's file choice; empty: cancelled.
    using FileChooser = std::function<QString()>;

    explicit DocumentEditor(int colorMode, QWidget* parent = nullptr);

    void setDialogRunner(DialogRunner runner) { m_run = std::move(runner); }
    void setFileChooser(FileChooser chooser) { m_choose = std::move(chooser); }
    void setColourMode(int colorMode);

    // Loads the window's document and makes it the save target. `wrapWidth` > 0 wraps lines at
    // that many pixels (the LED window's width); otherwise at the editor's own width. False with
    // the operator's message when the file cannot be read (the editor then stays empty).
    bool loadDocument(const QString& path, int wrapWidth, QString* message = nullptr);
    // The state of a fresh showing: caption = path, nothing modified, red "宋体" 12 on an empty page.
    void prepare();

    QString path() const;
    QString caption() const { return windowTitle(); }
    bool modified() const;
    QTextEdit* text() const { return m_text; }
    FormatBar* formatBar() const { return m_format; }
    QString mouseStatus() const;
    QString caretStatus() const;

    // The commands.
    void onNew();
    void onOpen();
    bool onSave();
    void setAlignment(Qt::Alignment a);
    void setBullets(bool on);

    // Closes through the close question.
    void reject() override;

Q_SIGNALS:
    // The document was written to its path.
    void saved(const QString& path);

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildTextArea();
    QStatusBar* buildStatusBar();
    void buildMenu();
    void buildToolBars();
    void sync();
    void textChanged();
    bool confirmClose();
    void run(QDialog& d);

    QMenuBar* m_menu = nullptr;
    QToolBar* m_toolBar = nullptr;
    QToolBar* m_fontToolBar = nullptr;
    QTextEdit* m_text = nullptr;
    QLineEdit* m_pathEdit = nullptr;
    QLabel* m_statMouse = nullptr;
    QLabel* m_statCaret = nullptr;
    FormatBar* m_format = nullptr;
    QToolButton* m_alignLeftButton = nullptr;
    QToolButton* m_alignCentreButton = nullptr;
    QToolButton* m_alignRightButton = nullptr;
    QToolButton* m_bulletsButton = nullptr;
    QString m_openedPath;
    int m_captionFlag = 0;
    bool m_loading = false;
    bool m_closeConfirmed = false;
    DialogRunner m_run;
    FileChooser m_choose;
};

} // namespace ledsmith
