/*
 * The dialog edits a window's rich-text document, red on black. FormatBar supplies the font, size
 * and colour controls, and the status bar follows the mouse and caret. loadDocument reads a file
 * into the QTextDocument, sets the wrap width and stores the path in a hidden line edit; prepare
 * then resets the title, the current format and the modified flag. m_loading silences sync and
 * textChanged while the code itself changes the text. Saving writes RTF to that path through
 * QSaveFile. Closing by Esc or by the window frame asks about unsaved text once, with
 * m_closeConfirmed linking closeEvent to reject. When set, m_run and m_choose stand in for modal
 * exec and the file dialog.
 */
#include "ui/document/document_editor.h"

#include "editor/content_rules.h"
#include "model/shown_text.h"
#include "render/rtf_writer.h"
#include "ui/document/format_bar.h"
#include "ui/icons.h"
#include "ui/object_names.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSaveFile>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ledsmith {

namespace {

// True only for a brush that has a style and whose colour is exactly black. QColor::rgb() reports
// alpha as opaque, so transparency is ignored. A format with no foreground set (NoBrush) does not
// count.
bool isBlack(const QBrush& b) {
    return b.style() != Qt::NoBrush && b.color().rgb() == qRgb(0, 0, 0);
}

} // namespace

DocumentEditor::DocumentEditor(int colorMode, QWidget* parent) : QDialog(parent) {
    setObjectName(names::document::window);
    // Minimise and maximise hints are left out; only a title, system menu and close button are
    // asked for.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    buildTextArea();

    m_pathEdit = new QLineEdit(this);
    m_pathEdit->setObjectName(names::document::path);
    m_pathEdit->setAccessibleName(tr("文档路径"));
    m_pathEdit->setReadOnly(true);
    // The hidden edit holds the document path that path() returns and onSave writes to.
    m_pathEdit->hide();

    // FormatBar needs m_text, so it comes after the text area. It comes before the toolbars, which
    // place its widgets.
    m_format = new FormatBar(*m_text, QStringLiteral("btn_"), this);
    m_format->setColourMode(colorMode);
    buildMenu();
    buildToolBars();

    QStatusBar* status = buildStatusBar();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menu);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_fontToolBar);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_pathEdit);
    layout->addWidget(status);

    connect(m_text, &QTextEdit::textChanged, this, &DocumentEditor::textChanged);
    connect(m_text, &QTextEdit::cursorPositionChanged, this, &DocumentEditor::sync);
    // Wide enough for every toolbar button in the interface's language, none behind a chevron.
    setFixedSize(sizeHint().expandedTo(QSize(kClientWidth, kClientHeight)));
}

// Red on black, with the selection kept visible when the editor loses the focus.
void DocumentEditor::buildTextArea() {
    m_text = new QTextEdit(this);
    m_text->setObjectName(names::document::text);
    m_text->setAccessibleName(tr("文档"));
    m_text->setAcceptRichText(true);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setStyleSheet(QStringLiteral("QTextEdit { background: black; color: red; }"));
    QPalette pal = m_text->palette();
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Text, Qt::red);
    // The inactive highlight copies the active one, so the selection keeps the same colours while
    // another widget has the focus.
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    m_text->setPalette(pal);
    // The margin is set again in loadDocument after reading, in case the read replaced it.
    m_text->document()->setDocumentMargin(kMargin);
    QFont base(QStringLiteral("MS Sans Serif"));
    m_text->document()->setDefaultFont(base);
    // Mouse tracking delivers MouseMove without a pressed button, so the mouse position stays
    // current.
    m_text->viewport()->setMouseTracking(true);
    m_text->viewport()->installEventFilter(this);
    // There are two filters: the viewport for mouse and wheel events, the text edit itself for key
    // presses.
    m_text->installEventFilter(this);
}

// Where the mouse points and where the caret stands.
QStatusBar* DocumentEditor::buildStatusBar() {
    auto* status = new QStatusBar(this);
    status->setObjectName(names::document::statusBar);
    status->setSizeGripEnabled(false);
    m_statMouse = new QLabel(status);
    m_statMouse->setObjectName(names::document::mousePosition);
    m_statMouse->setFixedWidth(200);
    m_statMouse->setAccessibleName(tr("鼠标位置"));
    m_statCaret = new QLabel(status);
    m_statCaret->setObjectName(names::document::caretPosition);
    m_statCaret->setMinimumWidth(100);
    m_statCaret->setAccessibleName(tr("光标位置"));
    status->addWidget(m_statMouse);
    status->addWidget(m_statCaret);
    return status;
}

void DocumentEditor::buildMenu() {
    m_menu = new QMenuBar(this);
    // A shortcut is set only when a key sequence is given.
    auto item = [this](QMenu* menu, const QString& text, const QKeySequence& key = {}) {
        QAction* a = menu->addAction(text);
        if (!key.isEmpty())
            a->setShortcut(key);
        return a;
    };
    QMenu* file = m_menu->addMenu(tr("文件(&F)"));
    // 新建 and 打开 stay the toolbar's (新建 drops the text unsaved); 保存 and Ctrl+S save like its button.
    item(file, tr("新建(&N)"), QKeySequence(QStringLiteral("Ctrl+N")));
    item(file, tr("打开(&O)"), QKeySequence(QStringLiteral("Ctrl+O")));
    QAction* save = item(file, tr("保存(&S)"), QKeySequence(QStringLiteral("Ctrl+S")));
    save->setObjectName(names::document::saveItem);
    connect(save, &QAction::triggered, this, &DocumentEditor::onSave);
    item(file, tr("另存为(&A)..."));
    file->addSeparator();
    connect(item(file, tr("退出(&X)")), &QAction::triggered, this, &QDialog::close);

    QMenu* edit = m_menu->addMenu(tr("编辑(&E)"));
    connect(item(edit, tr("撤消(&U)"), QKeySequence(QStringLiteral("Ctrl+Z"))), &QAction::triggered, m_text,
            &QTextEdit::undo);
    edit->addSeparator();
    connect(item(edit, tr("剪切(&T)"), QKeySequence(QStringLiteral("Ctrl+X"))), &QAction::triggered, m_text,
            &QTextEdit::cut);
    connect(item(edit, tr("复制(&C)"), QKeySequence(QStringLiteral("Ctrl+C"))), &QAction::triggered, m_text,
            &QTextEdit::copy);
    connect(item(edit, tr("粘贴(&P)"), QKeySequence(QStringLiteral("Ctrl+V"))), &QAction::triggered, m_text,
            &QTextEdit::paste);
    item(edit, tr("删除(&D)"), QKeySequence(QKeySequence::Delete));
    edit->addSeparator();
    connect(item(edit, tr("全选(&A)"), QKeySequence(QStringLiteral("Ctrl+A"))), &QAction::triggered, m_text,
            &QTextEdit::selectAll);
    edit->addSeparator();
    item(edit, tr("查找(&F)"), QKeySequence(QStringLiteral("Ctrl+F")));
    item(edit, tr("查找下一个(&N)"), QKeySequence(QStringLiteral("F3")));
    item(edit, tr("替换(&R)"), QKeySequence(QStringLiteral("Ctrl+R")));

    QMenu* view = m_menu->addMenu(tr("显示(&D)"));
    for (const QString& t : {tr("工具栏1"), tr("工具栏2"), tr("状态栏")}) {
        QAction* a = item(view, t);
        a->setCheckable(true);
        a->setChecked(true);
    }
    QMenu* help = m_menu->addMenu(tr("帮助(&H)"));
    item(help, tr("帮助(&H)"));
}

void DocumentEditor::buildToolBars() {
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(names::document::toolBar);
    m_toolBar->setAccessibleName(tr("工具栏1"));
    // widgetForAction returns the tool button created for the action. That button gets the object
    // name and the accessible name.
    auto button = [this](const QString& name, const QString& text, const QString& icon) {
        QAction* a = m_toolBar->addAction(text);
        if (!icon.isEmpty())
            a->setIcon(uiIcon(icon));
        a->setToolTip(text);
        QWidget* w = m_toolBar->widgetForAction(a);
        w->setObjectName(name);
        w->setAccessibleName(text);
        return a;
    };
    connect(button(names::document::newButton, tr("新建"), QStringLiteral("new")), &QAction::triggered, this,
            &DocumentEditor::onNew);
    connect(button(names::document::openButton, tr("打开"), QStringLiteral("open")), &QAction::triggered, this,
            &DocumentEditor::onOpen);
    connect(button(names::document::saveButton, tr("保存"), QStringLiteral("save")), &QAction::triggered, this,
            &DocumentEditor::onSave);
    m_toolBar->addSeparator();
    connect(button(names::document::undoButton, tr("撤消"), {}), &QAction::triggered, m_text, &QTextEdit::undo);
    connect(button(names::document::cutButton, tr("剪切"), {}), &QAction::triggered, m_text, &QTextEdit::cut);
    connect(button(names::document::copyButton, tr("复制"), {}), &QAction::triggered, m_text, &QTextEdit::copy);
    connect(button(names::document::pasteButton, tr("粘贴"), {}), &QAction::triggered, m_text, &QTextEdit::paste);
    m_toolBar->addSeparator();
    m_toolBar->addWidget(m_format->boldButton);
    m_toolBar->addWidget(m_format->italicButton);
    m_toolBar->addWidget(m_format->underlineButton);
    m_toolBar->addSeparator();
    // These buttons are checkable. sync sets their checked state from the caret, so a click and
    // the caret stay in line.
    auto toggle = [this](const QString& name, const QString& text) {
        auto* b = new QToolButton(m_toolBar);
        b->setObjectName(name);
        b->setCheckable(true);
        b->setText(text);
        b->setToolTip(text);
        b->setAccessibleName(text);
        m_toolBar->addWidget(b);
        return b;
    };
    m_alignLeftButton = toggle(names::document::alignLeftButton, tr("左对齐"));
    m_alignCentreButton = toggle(names::document::alignCentreButton, tr("居中"));
    m_alignRightButton = toggle(names::document::alignRightButton, tr("右对齐"));
    m_bulletsButton = toggle(names::document::bulletsButton, tr("项目符号"));
    // After setAlignment, sync rechecks all three buttons, so only the one matching the paragraph
    // stays checked.
    connect(m_alignLeftButton, &QToolButton::clicked, this, [this] { setAlignment(Qt::AlignLeft); });
    connect(m_alignCentreButton, &QToolButton::clicked, this, [this] { setAlignment(Qt::AlignHCenter); });
    connect(m_alignRightButton, &QToolButton::clicked, this, [this] { setAlignment(Qt::AlignRight); });
    // clicked passes the button's new checked state as setBullets' on argument.
    connect(m_bulletsButton, &QToolButton::clicked, this, &DocumentEditor::setBullets);

    m_fontToolBar = new QToolBar(this);
    m_fontToolBar->setObjectName(names::document::fontToolBar);
    m_fontToolBar->setAccessibleName(tr("工具栏2"));
    m_fontToolBar->addWidget(m_format->fontLabel);
    m_fontToolBar->addWidget(m_format->fontNameBox);
    m_fontToolBar->addWidget(m_format->sizeLabel);
    m_fontToolBar->addWidget(m_format->fontSizeEdit);
    m_fontToolBar->addWidget(m_format->largerButton);
    m_fontToolBar->addWidget(m_format->smallerButton);
    m_fontToolBar->addWidget(m_format->colourLabel);
    m_fontToolBar->addWidget(m_format->colourBox);
}

void DocumentEditor::setColourMode(int colorMode) {
    m_format->setColourMode(colorMode);
}

QString DocumentEditor::path() const {
    return m_pathEdit->text();
}

bool DocumentEditor::modified() const {
    return m_text->document()->isModified();
}

bool DocumentEditor::loadDocument(const QString& path, int wrapWidth, QString* message) {
    m_loading = true;
    QTextDocument* doc = m_text->document();
    QString why;
    // An empty path or a missing file fails without reading. why stays empty then, so the message
    // says "文件不存在". On any failure the document is cleared, and the message is written only if a
    // pointer was given.
    const bool ok = path.isEmpty() || !QFile::exists(path) ? false : readEditableDocument(path, *doc, &why);
    if (!ok) {
        doc->clear();
        if (message)
            *message = tr("无法读取文档 %1: %2").arg(path, why.isEmpty() ? tr("文件不存在") : why);
    }
    doc->setDocumentMargin(kMargin);
    if (wrapWidth > 0) {
        // Lines break where the LED window breaks them.
        m_text->setLineWrapMode(QTextEdit::FixedPixelWidth);
        // The wrap width includes the margin on both sides. For example, wrapWidth 96 wraps at 96
        // + 2 × kMargin pixels.
        m_text->setLineWrapColumnOrWidth(wrapWidth + 2 * kMargin);
    } else {
        m_text->setLineWrapMode(QTextEdit::WidgetWidth);
    }
    m_pathEdit->setText(path);
    // m_loading is cleared before prepare, which sets and clears it itself and then runs sync.
    m_loading = false;
    prepare();
    return ok;
}

void DocumentEditor::prepare() {
    m_loading = true;
    setWindowTitle(path());
    m_captionFlag = 0;
    QTextDocument* doc = m_text->document();
    if (doc->isEmpty()) {
        // An empty document starts typing in newTextFormat.
        m_text->setCurrentCharFormat(newTextFormat());
    } else {
        const QTextCharFormat now = m_text->currentCharFormat();
        // A black current format is merged with a red foreground, matching the red-on-black text
        // area. Only the foreground changes.
        if (isBlack(now.foreground())) {
            QTextCharFormat red;
            red.setForeground(QColor(255, 0, 0));
            m_text->mergeCurrentCharFormat(red);
        }
    }
    // The flag is cleared after the format changes, so preparing never counts as an edit.
    doc->setModified(false);
    m_loading = false;
    sync();
}

void DocumentEditor::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (parentWidget())
        move(parentWidget()->window()->frameGeometry().center() - rect().center());
    m_text->setFocus();
}

void DocumentEditor::sync() {
    if (m_loading)
        return;
    m_format->sync();
    const Qt::Alignment a = m_text->alignment();
    // Each button is checked from its own bit of the paragraph's alignment.
    m_alignLeftButton->setChecked(a & Qt::AlignLeft);
    m_alignCentreButton->setChecked(a & Qt::AlignHCenter);
    m_alignRightButton->setChecked(a & Qt::AlignRight);
    m_bulletsButton->setChecked(m_text->textCursor().currentList() != nullptr);
    m_statCaret->setText(caretStatus());
}

QString DocumentEditor::caretStatus() const {
    const QTextCursor c = m_text->textCursor();
    // Block and column are shown 1-based: a caret at the very start reads "行 1, 列 2" only after
    // one character, and "行 1, 列 1" before any.
    return tr("行 %1, 列 %2").arg(c.blockNumber() + 1).arg(c.positionInBlock() + 1);
}

QString DocumentEditor::mouseStatus() const {
    // Returns the text eventFilter last wrote on a mouse move.
    return m_statMouse->text();
}

void DocumentEditor::textChanged() {
    if (m_loading)
        return;
    sync();
    // m_captionFlag adds the "(已修改)" suffix once. prepare and onSave reset the flag.
    if (m_captionFlag == 0 && modified()) {
        m_captionFlag = 1;
        setWindowTitle(path() + tr("(已修改)"));
    }
}

void DocumentEditor::run(QDialog& d) {
    // When set, m_run shows the box instead of a modal exec, and the answer is read from the box
    // afterwards.
    if (m_run)
        m_run(d);
    else
        d.exec();
}

void DocumentEditor::onNew() {
    if (modified()) {
        // The box offers only Ok, and the text is cleared whatever the operator does.
        QMessageBox box(QMessageBox::Information, tr("提示"), tr("文件已修改"), QMessageBox::Ok, this);
        run(box);
    }
    m_text->clear();
    m_text->setCurrentCharFormat(newTextFormat());
}

void DocumentEditor::onOpen() {
    // An empty choice, such as a cancelled dialog, changes nothing.
    const QString chosen = m_choose ? m_choose() : QFileDialog::getOpenFileName(this, tr("打开"), QString(), QString());
    if (chosen.isEmpty())
        return;
    // The file is read into a separate document first, so a failed read leaves the current text
    // untouched.
    QTextDocument loaded;
    QString why;
    if (!readEditableDocument(chosen, loaded, &why)) {
        QMessageBox box(QMessageBox::Warning, tr("提示"), tr("无法读取文档 %1: %2").arg(chosen, why), QMessageBox::Ok,
                        this);
        run(box);
        return;
    }
    // Only m_openedPath records the chosen file. m_pathEdit is not changed, so path(), the title
    // and onSave's target stay the loaded document's.
    m_openedPath = chosen;
    m_loading = true;
    // Through a cursor, so the editor's own undo can take the opened text back.
    QTextCursor c(m_text->document());
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    c.insertFragment(QTextDocumentFragment(&loaded));
    c.endEditBlock();
    c.movePosition(QTextCursor::Start);
    m_text->setTextCursor(c);
    // The opened text starts unmodified; the undo step stays available.
    m_text->document()->setModified(false);
    m_loading = false;
    sync();
}

bool DocumentEditor::onSave() {
    const QString target = path();
    const QByteArray bytes = writeRtf(*m_text->document());
    QSaveFile out(target);
    // The checks run in order: an empty target stops before open, then open, a short write, and
    // commit. QSaveFile replaces the file only when commit succeeds.
    if (target.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        QMessageBox box(QMessageBox::Warning, tr("提示"),
                        tr("无法保存 %1: %2").arg(target, target.isEmpty() ? tr("没有文档路径") : shownError(out)),
                        QMessageBox::Ok, this);
        run(box);
        return false;
    }
    setWindowTitle(target);
    m_text->document()->setModified(false);
    // Resetting the flag lets the next edit add the "(已修改)" suffix again.
    m_captionFlag = 0;
    m_statCaret->setText(tr("已保存!"));
    // The saved signal carries the path that was written.
    Q_EMIT saved(target);
    return true;
}

void DocumentEditor::setAlignment(Qt::Alignment a) {
    m_text->setAlignment(a);
    sync();
}

void DocumentEditor::setBullets(bool on) {
    QTextCursor c = m_text->textCursor();
    // One edit block, so adding or removing bullets is one undo step.
    c.beginEditBlock();
    if (on) {
        // Bullets are added only when the block is not already in a list, so a second press does
        // not nest lists.
        if (!c.currentList())
            c.createList(QTextListFormat::ListDisc);
    } else if (QTextList* list = c.currentList()) {
        // The block leaves the list and its indent is reset to 0, so it does not stay indented.
        list->remove(c.block());
        QTextBlockFormat f = c.blockFormat();
        f.setIndent(0);
        c.setBlockFormat(f);
    }
    c.endEditBlock();
    sync();
}

bool DocumentEditor::confirmClose() {
    // Unmodified text closes without asking.
    if (!modified())
        return true;
    QMessageBox box(QMessageBox::Question, tr("提示"), tr("文档已修改,是否保存"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    run(box);
    // A box closed without a button gives NoButton, which keeps the editor open like Cancel. Yes
    // returns the save's result, so a failed save keeps the text open.
    const auto answer = box.standardButton(box.clickedButton());
    if (answer == QMessageBox::Yes)
        return onSave();
    return answer == QMessageBox::No;
}

void DocumentEditor::reject() {
    // QDialog::closeEvent calls reject. The flag set in closeEvent stops that call from asking a
    // second time, while Esc still asks.
    if (!m_closeConfirmed && !confirmClose())
        return;
    QDialog::reject();
}

void DocumentEditor::closeEvent(QCloseEvent* e) {
    if (!confirmClose()) {
        e->ignore();
        return;
    }
    // The flag is set only for the duration of the base closeEvent, so later rejects ask again.
    m_closeConfirmed = true;
    QDialog::closeEvent(e);
    m_closeConfirmed = false;
}

bool DocumentEditor::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_text->viewport()) {
        switch (e->type()) {
        case QEvent::MouseMove: {
            // The position is in viewport coordinates: (0,0) is the top-left of the visible text
            // area.
            const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
            m_statMouse->setText(tr("鼠标位置（%1,%2）").arg(p.x()).arg(p.y()));
            break;
        }
        case QEvent::MouseButtonPress:
            // The caret moves only when the text edit handles the press, after this filter
            // returns. A queued sync therefore reads the new position.
            QMetaObject::invokeMethod(this, &DocumentEditor::sync, Qt::QueuedConnection);
            break;
        case QEvent::Wheel:
            if (m_format->wheel(static_cast<QWheelEvent*>(e)))
                return true;
            break;
        default:
            break;
        }
    } else if (watched == m_text && e->type() == QEvent::KeyPress) {
        // The key is handled after the filter, so sync is queued to see its effect on the caret.
        QMetaObject::invokeMethod(this, &DocumentEditor::sync, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace ledsmith
