// The subtitle page "字幕" (ts_single) of the attribute panel: the subtitle's one document edited in
// place with a formatting toolbar, and its effect, speed, spacing, per-line stay, segmenting,
// vertical alignment and rotation. Every change of the text is written to the document as a step
// on the session's undo stack (a run of keystrokes merges into one), so Ctrl+Z and Ctrl+Y in the
// text and in the main window walk one history. Text that cannot be written stays in the editor,
// the canvas renders it from there, saving is tried again when the editor loses the focus or the
// mouse and before another node is loaded, and 另存 offers another file.
#pragma once

#include "ui/panel/panel_page.h"

#include <functional>

class QComboBox;
class QDialog;
class QGridLayout;
class QSpinBox;
class QTextDocument;
class QTextEdit;
class QToolButton;

namespace ledsmith {

class FormatBar;

class SubtitlePage : public PanelPage {
    Q_OBJECT
public:
    explicit SubtitlePage(EditorSession& session, QWidget* parent = nullptr);
    ~SubtitlePage() override;

    // Asks for a document to open (save = false) or a file to save the text to; empty: cancelled.
    void setFileChooser(std::function<QString(const QString& filter, bool save)> chooser) {
        m_choose = std::move(chooser);
    }
    // Refills the colour list for the screen's colour mode (after the screen parameters changed).
    void setColourMode(int colorMode);

    void LoadSubtitlePage();
    void SyncSubtitleToolbar();
    // Writes text not yet in the window's document as an undo step (merging with the run being
    // typed). True when nothing is left unsaved. Called on every change, on focus loss, mouse leave
    // and before the tree changes the selection.
    bool saveText();
    // Writes the text to another file and makes it the subtitle's document.
    bool saveTextAs();
    void openDocument();

    bool modified() const { return m_modified; }
    QString documentPath() const { return m_path; }
    QTextEdit* editor() const { return m_subtitleText; }
    FormatBar* formatBar() const { return m_format; }
    QToolButton* saveAsButton() const { return m_saveAsButton; }
    QComboBox* effectList() const { return m_effectBox; }
    QComboBox* speedList() const { return m_speedBox; }
    QSpinBox* spacingBox() const { return m_spacingSpin; }
    QSpinBox* lineStayBox() const { return m_lineStaySpin; }
    QComboBox* segmentList() const { return m_segmentBox; }
    QComboBox* alignList() const { return m_verticalAlignBox; }
    QComboBox* rotateList() const { return m_rotateBox; }

protected:
    void fill(Selection::Node node) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    panel_struct* window() const;
    ModelAddress windowAddress() const;
    void makeEditor();
    QGridLayout* makeSettings();
    void connectSettings();
    void connectSession();
    void pushSettings(const std::function<void(FileSettings&)>& change, bool mergeable);
    void textChanged();
    void loadEditor(const QString& path);
    bool editedDocument(const QString& path, QTextDocument& doc) const;
    void keepUnsaved(const QString& why);

    QToolButton* m_openButton = nullptr;
    QToolButton* m_saveAsButton = nullptr;
    QTextEdit* m_subtitleText = nullptr;
    FormatBar* m_format = nullptr;
    QComboBox* m_effectBox = nullptr;
    QComboBox* m_speedBox = nullptr;
    QSpinBox* m_spacingSpin = nullptr;
    QSpinBox* m_lineStaySpin = nullptr;
    QComboBox* m_segmentBox = nullptr;
    QComboBox* m_verticalAlignBox = nullptr;
    QComboBox* m_rotateBox = nullptr;

    QString m_path;             // the loaded document
    ModelAddress m_address;     // the window it belongs to
    bool m_modified = false;    // edits not yet in the file (writing failed)
    bool m_loadingText = false; // the editor is being filled from the file
    bool m_saving = false;      // our own save is on its way through the session
    bool m_inLoad = false;
    bool m_reported = false; // the failed save is in the log already
    bool m_alive = true;
    bool m_sessionGone = false;
    std::function<QString(const QString&, bool)> m_choose;
};

} // namespace ledsmith
