// The image-text page "图文" (ts_img_txt) of the attribute panel: the window's content files in a
// grid, 新建 / 打开 / 编辑 / 删除, and the entry effect, speed, stay and current frame of the
// current file. Every change is one step on the session's undo stack; documents are edited in the
// document editor, which saves them itself.
#pragma once

#include "ui/panel/panel_page.h"

#include <functional>

class QAction;
class QComboBox;
class QDialog;
class QGridLayout;
class QLineEdit;
class QMenu;
class QSpinBox;
class QTableWidget;
class QToolButton;

namespace ledsmith {

class DocumentEditor;

class ImageTextPage : public PanelPage {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 18;
    static inline const QString kOpenFilter = QStringLiteral("All(*.rtf *.txt *.gif *.jpg *.png *.bmp *.ico *.tif)");

    explicit ImageTextPage(EditorSession& session, QWidget* parent = nullptr);

    // Where new documents go ("doc/" of the user's folder).
    void setDocumentFolder(const QString& dir) { m_docDir = dir; }
    // Runs a modal dialog (the document editor, message boxes) and returns when it is closed.
    void setDialogRunner(std::function<void(QDialog&)> runner) { m_run = std::move(runner); }
    // Asks for a file to open; empty: cancelled.
    void setFileChooser(std::function<QString(const QString& filter)> chooser) { m_choose = std::move(chooser); }

    // Fills the page from the window (the tree selected it; after open, new and delete).
    void LoadFileGrid();

    // The commands.
    void newDocument();
    void openFile();
    void editDocument();
    void deleteFile();
    void selectRow(int row); // a grid row (0-based: the first file), as a click selects it
    void chooseEffect(int item);
    void chooseSpeed(int item);
    void setStay(int seconds);
    void setFrame(int frame); // 1-based, as shown

    QTableWidget* grid() const { return m_fileGrid; }
    QMenu* popupMenu() const { return m_openMenu; }
    QComboBox* effectList() const { return m_effectBox; }
    QComboBox* speedList() const { return m_speedBox; }
    QSpinBox* stayBox() const { return m_staySpin; }
    QSpinBox* frameBox() const { return m_frameSpin; }
    QLineEdit* framesEdit() const { return m_framesEdit; }

Q_SIGNALS:
    // The document editor is about to be shown (tests and the main window may watch it).
    void documentEditorOpened(ledsmith::DocumentEditor* editor);

protected:
    void fill(Selection::Node node) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    panel_struct* window() const;
    ModelAddress windowAddress() const;
    file_struct* currentFile() const;
    void makeFileGrid();
    QGridLayout* makeSettings();
    void pushSettings(const std::function<void(FileSettings&)>& change, bool mergeable);
    void runEditor(const QString& path, int wrapWidth);
    void paintRows();
    void showFileValues(const file_struct& f);
    void run(QDialog& d);
    int colorMode();

    QToolButton* m_newTextButton = nullptr;
    QToolButton* m_openTextButton = nullptr;
    QToolButton* m_editButton = nullptr;
    QToolButton* m_deleteButton = nullptr;
    QTableWidget* m_fileGrid = nullptr;
    QMenu* m_openMenu = nullptr;
    QAction* m_openMenuItem = nullptr;
    QComboBox* m_effectBox = nullptr;
    QComboBox* m_speedBox = nullptr;
    QSpinBox* m_staySpin = nullptr;
    QSpinBox* m_frameSpin = nullptr;
    QLineEdit* m_framesEdit = nullptr;
    bool m_filling = false; // the grid's Tag
    QString m_docDir;
    std::function<void(QDialog&)> m_run;
    std::function<QString(const QString&)> m_choose;
};

} // namespace ledsmith
