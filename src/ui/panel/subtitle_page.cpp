/*
 * Edits the rich text and play settings of a subtitle window's first file. The text edit keeps no
 * undo history of its own. Each change is written back at once as a mergeable SubtitleTextCommand
 * on the session's stack, and undo and redo keys are routed to that stack. When the file is gone
 * or cannot be written, the text stays in the editor, the failure is logged once, and the red 另存
 * button appears. The settings controls push SubtitleSettingsCommands built from the file's
 * current values. The session renders unsaved text through editedDocument, and the flags m_saving,
 * m_inLoad and m_loadingText keep the page's own pushes and loads from reloading or re-saving the
 * editor.
 */
#include "ui/panel/subtitle_page.h"

#include "editor/commands/content_commands.h"
#include "editor/commands/document_commands.h"
#include "editor/commands/file_commands.h"
#include "editor/content_rules.h"
#include "model/catalogue.h"
#include "model/reporter.h"
#include "model/shown_text.h"
#include "render/rtf_reader.h"
#include "render/rtf_writer.h"
#include "ui/buddy_label.h"
#include "ui/document/format_bar.h"
#include "ui/form_builder.h"
#include "ui/icons.h"
#include "ui/panel/panel_names.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace ledsmith {

namespace {

QComboBox* list(QWidget* parent, const QString& name, const QStringList& items, int current) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    c->setCurrentIndex(current);
    return c;
}

QSpinBox* number(QWidget* parent, const QString& name) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    // Both spin boxes accept 0 to 65535.
    s->setRange(0, 65535);
    return s;
}

// The label names its control (buddyLabel); a hint shows on both.
QLabel* buddy(QWidget* parent, const QString& text, QWidget* control, const QString& hint = {}) {
    QLabel* l = buddyLabel(text, control, parent);
    if (!hint.isEmpty()) {
        l->setToolTip(hint);
        control->setToolTip(hint);
    }
    return l;
}

// -1 for an undo key, +1 for a redo key (Ctrl+Y as well, which not every platform counts), else 0.
int undoKey(const QKeyEvent& k) {
    if (k.matches(QKeySequence::Undo))
        return -1;
    if (k.matches(QKeySequence::Redo) || k.keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) ||
        k.keyCombination() == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z))
        return 1;
    return 0;
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile out(path);
    // QSaveFile replaces the target only on commit. An open error, a short write or a failed
    // commit leaves the old file as it was and reports false.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        *error = shownError(out);
        return false;
    }
    return true;
}

} // namespace

SubtitlePage::SubtitlePage(EditorSession& session, QWidget* parent) : PanelPage(session, parent) {
    setObjectName(names::subtitlePage);
    setAccessibleName(tr("字幕"));
    // makeEditor must run before the layout is built, because it creates m_format, whose widgets
    // fill the button row.
    makeEditor();
    QGridLayout* settings = makeSettings();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttonRow({m_openButton, m_format->fontLabel, m_format->fontNameBox, m_format->sizeLabel,
                                 m_format->fontSizeEdit, m_format->largerButton, m_format->smallerButton,
                                 m_format->colourLabel, m_format->colourBox, m_format->boldButton,
                                 m_format->italicButton, m_format->underlineButton, m_saveAsButton}));
    layout->addWidget(m_subtitleText, 1);
    layout->addLayout(settings);

    connect(m_openButton, &QToolButton::clicked, this, &SubtitlePage::openDocument);
    connect(m_saveAsButton, &QToolButton::clicked, this, &SubtitlePage::saveTextAs);
    connect(m_subtitleText, &QTextEdit::textChanged, this, &SubtitlePage::textChanged);
    // Each caret move re-syncs the format bar, except while a load is in progress.
    connect(m_subtitleText, &QTextEdit::cursorPositionChanged, this, &SubtitlePage::SyncSubtitleToolbar);
    connectSettings();
    // connectSession comes last, once every control it may reload exists.
    connectSession();
}

// The document's buttons, the text and its format bar.
void SubtitlePage::makeEditor() {
    m_openButton = new QToolButton(this);
    m_openButton->setObjectName(names::subtitleOpen);
    m_openButton->setIcon(uiIcon(QStringLiteral("open")));
    m_openButton->setToolTip(tr("打开字幕文档"));
    m_openButton->setAccessibleName(tr("打开字幕文档"));
    m_saveAsButton = new QToolButton(this);
    m_saveAsButton->setObjectName(names::subtitleSaveAs);
    m_saveAsButton->setText(tr("另存"));
    m_saveAsButton->setToolTip(tr("把未保存的字幕文本保存到另一个文件"));
    m_saveAsButton->setAccessibleName(tr("另存"));
    m_saveAsButton->setStyleSheet(QStringLiteral("color: red;"));
    m_saveAsButton->hide();

    m_subtitleText = new QTextEdit(this);
    m_subtitleText->setObjectName(names::subtitleText);
    m_subtitleText->setAccessibleName(tr("字幕文本"));
    m_subtitleText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_subtitleText->setStyleSheet(QStringLiteral("QTextEdit { background: black; color: red; }"));
    m_subtitleText->setMinimumHeight(60);
    // A tab means nothing on a scrolling line; Tab leaves the editor (and saves).
    m_subtitleText->setTabChangesFocus(true);
    m_subtitleText->setCurrentCharFormat(newTextFormat());
    // Typing is a step on the session's stack: the text has no undo history of its own.
    m_subtitleText->setUndoRedoEnabled(false);
    // The filter on the edit and on its viewport handles saving on focus loss or leave, the undo
    // and redo keys, the wheel, and syncing after clicks and keys.
    m_subtitleText->installEventFilter(this);
    m_subtitleText->viewport()->installEventFilter(this);
    m_format = new FormatBar(*m_subtitleText, QStringLiteral("btn_single_"), this);
}

// The play settings of the subtitle, two rows under the text.
QGridLayout* SubtitlePage::makeSettings() {
    m_effectBox = list(this, names::subtitleEffect, shown("Catalogue", subtitleEffectList()), 0);
    // Speed starts at index 4 and segmenting at index 1 until a window's file is loaded.
    m_speedBox = list(this, names::subtitleSpeed, shown("Catalogue", ledsmith::speedList()), 4);
    m_spacingSpin = number(this, names::subtitleSpacing);
    m_lineStaySpin = number(this, names::subtitleLineStay);
    m_segmentBox = list(this, names::subtitleSegments, {tr("不分段"), tr("分段,居中"), tr("分段,间隔")}, 1);
    m_verticalAlignBox = list(this, names::subtitleVerticalAlign, {tr("靠上"), tr("居中"), tr("靠下")}, 0);
    m_rotateBox =
        list(this, names::subtitleRotation, {tr("不旋转"), tr("旋转90度"), tr("旋转180度"), tr("旋转270度")}, 0);

    FieldLine settings;
    settings.add(buddy(this, tr("特技"), m_effectBox), m_effectBox)
        .add(buddy(this, tr("速度"), m_speedBox), m_speedBox)
        .add(buddy(this, tr("间隔(列)"), m_spacingSpin), m_spacingSpin)
        .add(buddy(this, tr("停留(秒)"), m_lineStaySpin, tr("每一行内容的停留时间")), m_lineStaySpin)
        .nextRow()
        .add(buddy(this, tr("分段显示"), m_segmentBox, tr("每段内容分开显示")), m_segmentBox)
        .add(buddy(this, tr("垂直对齐"), m_verticalAlignBox), m_verticalAlignBox)
        .add(buddy(this, tr("文本旋转"), m_rotateBox), m_rotateBox);
    return settings.layout();
}

void SubtitlePage::connectSettings() {
    // Combo choices are pushed as separate steps. Spin values are pushed as mergeable, so a run of
    // arrow clicks or typed digits becomes one step until editingFinished ends the gesture.
    connect(m_effectBox, &QComboBox::activated, this,
            [this](int i) { pushSettings([i](FileSettings& s) { s.in_action = i; }, false); });
    connect(m_speedBox, &QComboBox::activated, this,
            [this](int i) { pushSettings([i](FileSettings& s) { s.in_speed = i; }, false); });
    connect(m_spacingSpin, &QSpinBox::valueChanged, this,
            [this](int v) { pushSettings([v](FileSettings& s) { s.stay = v; }, true); });
    connect(m_lineStaySpin, &QSpinBox::valueChanged, this,
            [this](int v) { pushSettings([v](FileSettings& s) { s.enter_stay = v; }, true); });
    connect(m_segmentBox, &QComboBox::activated, this,
            [this](int i) { pushSettings([i](FileSettings& s) { s.v_align = i; }, false); });
    connect(m_verticalAlignBox, &QComboBox::activated, this,
            [this](int i) { pushSettings([i](FileSettings& s) { s.align = i; }, false); });
    connect(m_rotateBox, &QComboBox::activated, this,
            [this](int i) { pushSettings([i](FileSettings& s) { s.rotate = i; }, false); });
    // Finishing an edit in either spin box ends the gesture, so the next change starts a new step.
    for (QSpinBox* s : {m_spacingSpin, m_lineStaySpin})
        connect(s, &QSpinBox::editingFinished, this, [this] { m_session.endGesture(); });
}

void SubtitlePage::connectSession() {
    // The canvas renders the unsaved text of our document.
    m_session.setEditedDocument([page = QPointer<SubtitlePage>(this)](const QString& path, QTextDocument& doc) {
        return page && page->editedDocument(path, doc);
    });
    // Once the session is destroyed, m_sessionGone stops saving and filtering, since saveText
    // would push onto it.
    connect(&m_session, &QObject::destroyed, this, [this] { m_sessionGone = true; });
    connect(&m_session, &EditorSession::changed, this, [this](ModelAddress a, EditorSession::Change what) {
        // Reloads only for a field change of the very window this page shows. Changes made while
        // this page saves or loads are skipped, because reloading then would replace the text
        // being typed.
        if (m_saving || m_inLoad || node().level != Selection::Level::Window || a.window < 0 ||
            a.program != node().program || a.window != node().window || !EditorSession::fieldsChanged(what))
            return;
        load(node());
    });
    // 另存 gave the project its own copy of the document being typed in: the text goes there.
    connect(&m_session, &EditorSession::documentsCopied, this,
            [this](const QHash<QString, QString>& copies) { m_path = copies.value(m_path, m_path); });
    // Leaving the page for another node saves first.
    connect(&m_session, &EditorSession::selectionChanged, this, [this] {
        if (!m_sessionGone)
            saveText();
    });
}

SubtitlePage::~SubtitlePage() {
    // Child widgets are destroyed after this body runs and can still deliver events such as
    // focus-out. Clearing m_alive makes eventFilter pass those events on without saving.
    m_alive = false;
}

panel_struct* SubtitlePage::window() const {
    return windowAddress().windowIn(const_cast<SubtitlePage*>(this)->m_session.root());
}

ModelAddress SubtitlePage::windowAddress() const {
    const Selection::Node n = node();
    // Only a window node has an address; any other level gives a default ModelAddress.
    if (n.level != Selection::Level::Window)
        return {};
    return ModelAddress::ofWindow(n.program, n.window);
}

void SubtitlePage::pushSettings(const std::function<void(FileSettings&)>& change, bool mergeable) {
    // Signals raised while the page fills its own controls push nothing.
    if (updating())
        return;
    const panel_struct* w = window();
    const file_struct* f = w ? w->fileAt(0) : nullptr;
    if (!f)
        return;
    // Starts from the file's current settings, so the command carries every field with only one of
    // them changed.
    FileSettings s = FileSettings::load(*f);
    change(s);
    auto* cmd = new SubtitleSettingsCommand(m_session, windowAddress(), s);
    cmd->setMergeable(mergeable);
    m_session.push(cmd);
}

void SubtitlePage::setColourMode(int colorMode) {
    m_format->setColourMode(colorMode);
}

void SubtitlePage::fill(Selection::Node) {
    // Unsaved text of another window is saved before the page shows the new node.
    if (m_modified && !(windowAddress() == m_address))
        saveText();
    LoadSubtitlePage();
}

void SubtitlePage::LoadSubtitlePage() {
    const Updating guard(*this);
    m_inLoad = true;
    // Rebuilds the colour list when the screen's colour mode has changed or the list was never
    // filled.
    if (const play_list_struct* pl = m_session.playList())
        if (pl->screen_color != m_format->colourMode() || m_format->colourBox->count() == 0)
            m_format->setColourMode(pl->screen_color);
    // Loading only shows: a subtitle without a document (its window brings one) offers 打开.
    panel_struct* w = window();
    const file_struct* f = w ? w->fileAt(0) : nullptr;
    for (QWidget* c :
         std::initializer_list<QWidget*>{m_effectBox, m_speedBox, m_spacingSpin, m_lineStaySpin, m_segmentBox,
                                         m_verticalAlignBox, m_rotateBox, m_subtitleText, m_openButton})
        c->setEnabled(f != nullptr || c == m_openButton);
    if (f) {
        // The signals are blocked, so showing the model's values pushes no commands.
        const QSignalBlocker b1(m_effectBox), b2(m_speedBox), b3(m_spacingSpin), b4(m_lineStaySpin), b5(m_segmentBox),
            b6(m_verticalAlignBox), b7(m_rotateBox);
        m_effectBox->setCurrentIndex(f->in_action);
        m_speedBox->setCurrentIndex(f->in_speed);
        m_spacingSpin->setValue(f->stay);
        m_lineStaySpin->setValue(f->enter_stay);
        m_segmentBox->setCurrentIndex(f->v_align);
        m_verticalAlignBox->setCurrentIndex(f->align);
        m_rotateBox->setCurrentIndex(f->rotate);
    }
    // Unsaved text of this very document stays where it is.
    const QString path = f ? f->file_name : QString();
    // Keeps the editor as it is when it holds unsaved text of this same file in this same window.
    // Otherwise it reloads from the file and takes the current window as its address.
    if (!(m_modified && path == m_path && windowAddress() == m_address)) {
        m_address = windowAddress();
        loadEditor(path);
    }
    m_inLoad = false;
}

namespace {

// Where the caret goes when the document is reloaded with other text (undo, redo): after the part
// that changed, so the operator sees what came back or went.
int caretAfterChange(const QString& before, const QString& after) {
    // Measures the common prefix, then the common suffix of what remains, and puts the caret
    // before that suffix. For "abcd" to "abXcd": the prefix is 2, the suffix is 2, and the caret
    // goes to 5 - 2 = 3, just after X.
    const qsizetype n = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < n && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    // Bounding the suffix by n - prefix stops it from overlapping the prefix. For "aa" to "aaa":
    // the prefix is 2, the suffix is 0, and the caret goes to 3.
    while (suffix < n - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    return int(after.size() - suffix);
}

} // namespace

void SubtitlePage::loadEditor(const QString& path) {
    m_loadingText = true;
    QTextDocument* doc = m_subtitleText->document();
    // The caret is only restored when the same file is reloaded, as after an undo or redo of a
    // text step.
    const bool sameDocument = !path.isEmpty() && path == m_path;
    const QString before = doc->toPlainText();
    QString why;
    if (path.isEmpty()) {
        doc->clear();
    } else if (!readEditableDocument(path, *doc, &why)) {
        doc->clear();
        // An unreadable file leaves the editor empty and logs the reason.
        m_session.reporter().log(LogColor::Red, tr("无法读取字幕文档 %1: %2").arg(path, why));
    }
    if (sameDocument) {
        QTextCursor c(doc);
        // characterCount includes the final paragraph separator, so characterCount() - 1 is the
        // last valid caret position.
        c.setPosition(std::clamp(caretAfterChange(before, doc->toPlainText()), 0, doc->characterCount() - 1));
        m_subtitleText->setTextCursor(c);
    }
    if (doc->isEmpty())
        m_subtitleText->setCurrentCharFormat(newTextFormat());
    m_path = path;
    // A fresh load is saved text: the modified and reported flags are cleared and 另存 is hidden.
    m_modified = false;
    m_reported = false;
    m_saveAsButton->hide();
    doc->setModified(false);
    // Still loading: a colour the toolbar turns red here is no edit of the operator's, so it makes
    // no step (which would drop the redo history).
    m_format->sync();
    m_loadingText = false;
}

void SubtitlePage::SyncSubtitleToolbar() {
    if (m_loadingText)
        return;
    m_format->sync();
}

void SubtitlePage::textChanged() {
    if (m_loadingText)
        return;
    SyncSubtitleToolbar();
    // With no play list or no file, changes stay only in the editor.
    if (!m_session.playList() || m_path.isEmpty())
        return;
    // Every change goes to the document at once, as a step of the session's stack (a run of
    // keystrokes merges into one), so the title's mark, undo and redo follow the text as typed.
    m_modified = true;
    // After a failed save (in the log already) the next try is when the operator leaves the text.
    if (!m_reported && saveText())
        return;
    // Not written: the canvas shows the text from the editor.
    if (m_address.windowIn(m_session.root()))
        m_session.pictureChanged(m_address);
}

bool SubtitlePage::editedDocument(const QString& path, QTextDocument& doc) const {
    // Only the unsaved text of the file being edited is offered; every other path renders from
    // disk.
    if (!m_modified || path != m_path)
        return false;
    // Through our own writer and reader: the canvas shows exactly what a save would keep.
    return readRtf(writeRtf(*m_subtitleText->document()), doc);
}

void SubtitlePage::keepUnsaved(const QString& why) {
    // Logs once, until a successful save or a load clears m_reported.
    if (!m_reported)
        m_session.reporter().log(LogColor::Red,
                                 tr("字幕文档 %1 %2; 修改仍在编辑框中, 请用“另存”保存到其他文件").arg(m_path, why));
    // After this, textChanged stops trying to save on every keystroke. Focus-out, leave and
    // selection changes still try.
    m_reported = true;
    m_saveAsButton->show();
}

bool SubtitlePage::saveText() {
    // Returns true when nothing is unsaved. A save already under way, or a destroyed session,
    // returns false while text is still modified.
    if (!m_modified || m_saving || m_sessionGone)
        return !m_modified;
    const QByteArray bytes = writeRtf(*m_subtitleText->document());
    const panel_struct* w = m_address.windowIn(m_session.root());
    const file_struct* f = w ? w->fileAt(0) : nullptr;
    // A file deleted from disk is not created again; the text stays in the editor.
    if (!QFile::exists(m_path)) {
        keepUnsaved(tr("已不存在, 未保存"));
        return false;
    }
    if (!f || f->file_name != m_path) {
        // The window went (deleted, or the document replaced): the text still belongs in its file.
        QString error;
        // The window no longer uses this file, so the file is written directly and no step is
        // pushed.
        if (!writeFile(m_path, bytes, &error)) {
            keepUnsaved(tr("无法写入 (%1)").arg(error));
            return false;
        }
        m_modified = false;
        return true;
    }
    // m_saving makes the changed signal from this command skip reloading the editor.
    m_saving = true;
    m_modified = false; // the window renders from the file it is written to
    auto* command = new SubtitleTextCommand(m_session, m_address, bytes);
    // Mergeable, so a run of keystrokes collapses into a single undo step.
    command->setMergeable(true);
    const bool pushed = m_session.push(command);
    m_saving = false;
    if (!pushed) {
        QFile in(m_path);
        // A push that returns false counts as saved only when the file already holds exactly these
        // bytes. Otherwise the text is marked modified again and kept.
        if (!in.open(QIODevice::ReadOnly) || in.readAll() != bytes) {
            m_modified = true;
            keepUnsaved(tr("无法写入"));
            return false;
        }
    }
    m_reported = false;
    m_saveAsButton->hide();
    m_subtitleText->document()->setModified(false);
    return true;
}

bool SubtitlePage::saveTextAs() {
    static const QString filter = QStringLiteral("RTF(*.rtf)");
    // When m_choose is set, it replaces the dialog; its second argument is true for saving.
    const QString path =
        m_choose ? m_choose(filter, true) : QFileDialog::getSaveFileName(this, tr("另存"), m_path, filter);
    if (path.isEmpty())
        return false;
    QString error;
    if (!writeFile(path, writeRtf(*m_subtitleText->document()), &error)) {
        m_session.reporter().message(tr("无法保存 %1: %2").arg(path, error));
        return false;
    }
    const panel_struct* w = m_address.windowIn(m_session.root());
    // The editor now belongs to the new file, even when the window has no file to repoint.
    m_path = path;
    m_modified = false;
    m_reported = false;
    m_saveAsButton->hide();
    // With a file in the window, its first file is pointed at the new path as an undoable step.
    // m_saving keeps the resulting change from reloading the editor.
    if (w && w->file_count > 0) {
        m_saving = true;
        m_session.push(
            new FilePathCommand(m_session, ModelAddress::ofFile(m_address.program, m_address.window, 0), path));
        m_saving = false;
    }
    m_session.reporter().log(LogColor::Blue, tr("字幕文本已保存到 %1").arg(path));
    return true;
}

void SubtitlePage::openDocument() {
    panel_struct* w = window();
    if (!w || !m_session.playList())
        return;
    static const QString filter = QStringLiteral("All(*.rtf *.txt)");
    m_openButton->setEnabled(false);
    const QString path =
        m_choose ? m_choose(filter, false) : QFileDialog::getOpenFileName(this, tr("打开"), QString(), filter);
    m_openButton->setEnabled(true);
    if (path.isEmpty())
        return;
    QString message;
    // Shows the message from checkContentFile when it gave one, else a generic not-a-text-document
    // message.
    if (!isEditableDocument(path) || !checkContentFile(path, &message)) {
        m_session.reporter().message(message.isEmpty() ? tr("无法打开 %1: 不是文本文档").arg(path) : message);
        return;
    }
    // Unsaved text of the current document is written before the window switches files.
    saveText();
    const ModelAddress a = windowAddress();
    // A window without files gets one added; otherwise its first file's path is replaced.
    if (w->file_count == 0)
        m_session.push(new AddFileCommand(m_session, a, path));
    else
        m_session.push(new FilePathCommand(m_session, ModelAddress::ofFile(a.program, a.window, 0), path));
    // Refills the page from the model so that the chosen document is shown.
    load(node());
}

bool SubtitlePage::eventFilter(QObject* watched, QEvent* e) {
    // After destruction has begun or the session is gone, events pass through untouched.
    if (!m_alive || m_sessionGone)
        return PanelPage::eventFilter(watched, e);
    if (watched == m_subtitleText) {
        switch (e->type()) {
        case QEvent::FocusOut:
            saveText();
            m_session.endGesture(); // typing after coming back is a step of its own
            break;
        case QEvent::Leave:
            // Moving the pointer out of the editor also saves.
            saveText();
            break;
        case QEvent::ShortcutOverride:
            // Undo and redo belong to the session's stack (the main window's shortcuts), not to
            // the text control.
            if (undoKey(*static_cast<QKeyEvent*>(e)) != 0) {
                // Ignoring the override lets the key reach the window's shortcuts rather than the
                // text edit. Returning true keeps the edit from accepting the override itself.
                e->ignore();
                return true;
            }
            break;
        case QEvent::KeyPress:
            // No window shortcut took the key (the page alone): the stack all the same.
            if (const int step = undoKey(*static_cast<QKeyEvent*>(e)); step != 0) {
                // Saves first, so the typed text is a step on the stack before undo or redo moves
                // through it.
                saveText();
                if (step < 0)
                    m_session.undoStack().undo();
                else
                    m_session.undoStack().redo();
                return true;
            }
            // Queued, so the format bar syncs after the edit has handled the key.
            QMetaObject::invokeMethod(this, &SubtitlePage::SyncSubtitleToolbar, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    } else if (watched == m_subtitleText->viewport()) {
        // A wheel event the format bar takes is consumed before the text can scroll.
        if (e->type() == QEvent::Wheel && m_format->wheel(static_cast<QWheelEvent*>(e), false))
            return true;
        if (e->type() == QEvent::MouseButtonPress)
            QMetaObject::invokeMethod(this, &SubtitlePage::SyncSubtitleToolbar, Qt::QueuedConnection);
    }
    return PanelPage::eventFilter(watched, e);
}

} // namespace ledsmith
