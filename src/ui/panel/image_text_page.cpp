/*
 * Drives the image-text page: a grid of the selected window's files with an empty row at the end,
 * buttons and a menu to create, open, edit and delete files, and a row of play settings for the
 * current file. LoadFileGrid() rebuilds all of this from the model with signals blocked and
 * m_filling set, so selectRow() and the setting handlers ignore the changes it makes. Picking a
 * row makes that file current in the model directly and reports a picture change. The setting
 * controls push a FileSettingsCommand for the current file, and adding, removing and editing go
 * through commands or the document editor and then reload the grid. The page also reloads itself
 * when the session reports changed fields of its own window or of the screen.
 */
#include "ui/panel/image_text_page.h"

#include "editor/commands/content_commands.h"
#include "editor/commands/file_commands.h"
#include "editor/content_rules.h"
#include "model/catalogue.h"
#include "model/reporter.h"
#include "model/shown_text.h"
#include "ui/document/document_editor.h"
#include "ui/form_builder.h"
#include "ui/icons.h"
#include "ui/panel/panel_names.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ledsmith {

namespace {

const QColor kFixedColour(0x00, 0xFF, 0xFF);    // aqua
const QColor kSelectedColour(0xA6, 0xCA, 0xF0); // sky blue
const QColor kRowColour(0xC0, 0xDC, 0xC0);      // money green
// Starting widths of the grid's seven columns. makeFileGrid() widens any column whose header needs
// more room.
constexpr int kColumnWidths[] = {38, 465, 172, 55, 81, 63, 72};

// Makes a tool button showing its text beside an icon. An empty icon name leaves the button with
// text alone, and the accessible name is the text.
QToolButton* commandButton(QWidget* parent, const QString& name, const QString& text, const QString& icon) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    if (!icon.isEmpty())
        b->setIcon(uiIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAccessibleName(text);
    return b;
}

// Makes a label that is buddy to the control and gives the control the label's text as its
// accessible name.
QLabel* buddy(QWidget* parent, const QString& text, QWidget* control) {
    auto* l = new QLabel(text, parent);
    l->setBuddy(control);
    control->setAccessibleName(text);
    return l;
}

} // namespace

ImageTextPage::ImageTextPage(EditorSession& session, QWidget* parent) : PanelPage(session, parent) {
    setObjectName(names::imageTextPage);
    setAccessibleName(tr("图文"));

    m_newTextButton = commandButton(this, names::imageTextNew, tr("新建"), QStringLiteral("new"));
    m_openTextButton = commandButton(this, names::imageTextOpen, tr("打开"), QStringLiteral("open"));
    m_editButton = commandButton(this, names::imageTextEdit, tr("编辑"), QStringLiteral("imagetext"));
    m_deleteButton = commandButton(this, names::imageTextDelete, tr("删除"), QStringLiteral("delete"));
    connect(m_newTextButton, &QToolButton::clicked, this, &ImageTextPage::newDocument);
    connect(m_openTextButton, &QToolButton::clicked, this, &ImageTextPage::openFile);
    connect(m_editButton, &QToolButton::clicked, this, &ImageTextPage::editDocument);
    connect(m_deleteButton, &QToolButton::clicked, this, &ImageTextPage::deleteFile);
    makeFileGrid();
    QGridLayout* settings = makeSettings();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttonRow({m_newTextButton, m_openTextButton, m_editButton, m_deleteButton}));
    layout->addWidget(m_fileGrid, 1);
    layout->addLayout(settings);

    connect(&m_session, &EditorSession::changed, this, [this](ModelAddress a, EditorSession::Change what) {
        if (node().level != Selection::Level::Window || !EditorSession::fieldsChanged(what))
            return;
        // Another controller may allow another number of files.
        const bool screen = what == EditorSession::Change::Screen;
        // Changes to other windows are ignored. The check needs an address that names a window,
        // and a screen change reloads any window because it can change the file limit.
        if (screen || (a.window >= 0 && a.program == node().program && a.window == node().window))
            load(node());
    });
}

// The window's files, one a row, and the menu offered below the last one.
void ImageTextPage::makeFileGrid() {
    // Starts with a single row: the empty last row that stands under the files.
    m_fileGrid = new QTableWidget(1, 7, this);
    m_fileGrid->setObjectName(names::imageTextFiles);
    m_fileGrid->setAccessibleName(tr("文件列表"));
    m_fileGrid->setHorizontalHeaderLabels(fileGridHeaders());
    m_fileGrid->verticalHeader()->hide();
    // Row height is fixed at kRowHeight, both as the default and as the minimum size.
    m_fileGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_fileGrid->verticalHeader()->setMinimumSectionSize(kRowHeight);
    // At least as wide as its title in the interface's language: a fixed width cuts a longer one.
    for (int c = 0; c < 7; ++c)
        m_fileGrid->setColumnWidth(c, std::max(kColumnWidths[c], m_fileGrid->horizontalHeader()->sectionSizeHint(c)));
    m_fileGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_fileGrid->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background: #00FFFF; }"));
    m_fileGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_fileGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_fileGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_fileGrid->setWordWrap(false);
    QPalette pal = m_fileGrid->palette();
    // Both the active and inactive palettes are set, so the selected row keeps its colour when the
    // grid loses focus.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Highlight, kSelectedColour);
        pal.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    m_fileGrid->setPalette(pal);
    m_fileGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter sits on the viewport, which receives the wheel events that eventFilter()
    // swallows.
    m_fileGrid->viewport()->installEventFilter(this);
    // The first argument of currentCellChanged is the new current row.
    connect(m_fileGrid, &QTableWidget::currentCellChanged, this, [this](int row) { selectRow(row); });
    connect(m_fileGrid, &QTableWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const panel_struct* w = window();
        const int row = m_fileGrid->rowAt(pos.y());
        // The menu opens only off the file rows: on the empty last row, below all rows, or when no
        // window is selected.
        if (row < 0 || !w || row >= w->file_count)
            m_openMenu->popup(m_fileGrid->viewport()->mapToGlobal(pos));
    });

    m_openMenu = new QMenu(this);
    m_openMenu->setObjectName(names::imageTextOpenMenu);
    // The new-text item is always disabled; only opening a file works from this menu.
    m_openMenu->addAction(tr("新建文本&"))->setEnabled(false);
    m_openMenuItem = m_openMenu->addAction(tr("打开文件&"));
    connect(m_openMenuItem, &QAction::triggered, this, &ImageTextPage::openFile);
}

// The current file's play settings, one row under the files.
QGridLayout* ImageTextPage::makeSettings() {
    m_effectBox = new QComboBox(this);
    m_effectBox->setObjectName(names::imageTextEffect);
    m_effectBox->addItems(shown("Catalogue", imageTextEffectList()));
    m_effectBox->setAccessibleDescription(tr("特技"));
    m_speedBox = new QComboBox(this);
    m_speedBox->setObjectName(names::imageTextSpeed);
    m_speedBox->addItems(shown("Catalogue", ledsmith::speedList()));
    m_speedBox->setCurrentIndex(4);
    m_speedBox->setAccessibleDescription(tr("速度"));
    m_staySpin = new QSpinBox(this);
    m_staySpin->setObjectName(names::imageTextStay);
    m_staySpin->setRange(0, 100);
    m_frameSpin = new QSpinBox(this);
    m_frameSpin->setObjectName(names::imageTextFrameTime);
    // The range stays 1 to 1 until a file's frame count sets it.
    m_frameSpin->setRange(1, 1);
    m_framesEdit = new QLineEdit(QStringLiteral("0"), this);
    m_framesEdit->setObjectName(names::imageTextFrames);
    // Shows the total frame count only. Its text sets the frame spin's maximum through the
    // connection below.
    m_framesEdit->setEnabled(false);
    m_framesEdit->setFixedWidth(60);

    // activated is emitted only for the operator's picks, not for setCurrentIndex() in
    // showFileValues(), so loading a file pushes nothing here.
    connect(m_effectBox, &QComboBox::activated, this, &ImageTextPage::chooseEffect);
    connect(m_speedBox, &QComboBox::activated, this, &ImageTextPage::chooseSpeed);
    // Both spins push mergeable changes, and their editingFinished connections end the gesture.
    connect(m_staySpin, &QSpinBox::valueChanged, this, &ImageTextPage::setStay);
    connect(m_frameSpin, &QSpinBox::valueChanged, this, &ImageTextPage::setFrame);
    connect(m_staySpin, &QSpinBox::editingFinished, this, [this] { m_session.endGesture(); });
    connect(m_frameSpin, &QSpinBox::editingFinished, this, [this] { m_session.endGesture(); });
    connect(m_framesEdit, &QLineEdit::textChanged, this, [this](const QString& t) {
        // The block keeps a value clamped by the new maximum from pushing a frame change.
        const QSignalBlocker block(m_frameSpin);
        m_frameSpin->setMaximum(frameRange(t.toInt()).maximum);
    });

    FieldLine settings;
    settings.add(buddy(this, tr("特技"), m_effectBox), m_effectBox)
        .add(buddy(this, tr("速度"), m_speedBox), m_speedBox)
        .add(buddy(this, tr("停留 (秒)"), m_staySpin), m_staySpin)
        .add(buddy(this, tr("当前帧"), m_frameSpin), m_frameSpin)
        .add(buddy(this, tr("总帧数"), m_framesEdit), m_framesEdit);
    return settings.layout();
}

panel_struct* ImageTextPage::window() const {
    // Resolves to null when the selection is not a window or the address finds no window.
    return windowAddress().windowIn(const_cast<ImageTextPage*>(this)->m_session.root());
}

ModelAddress ImageTextPage::windowAddress() const {
    const Selection::Node n = node();
    if (n.level != Selection::Level::Window)
        return {};
    return ModelAddress::ofWindow(n.program, n.window);
}

file_struct* ImageTextPage::currentFile() const {
    panel_struct* w = window();
    // Null whenever the window has no files, whatever current_file still holds.
    return w && w->file_count > 0 ? w->current_file : nullptr;
}

int ImageTextPage::colorMode() {
    const play_list_struct* pl = m_session.playList();
    // Falls back to ColorThree when there is no play list.
    return pl ? int(pl->screen_color) : int(ColorThree);
}

// When m_run is set it runs the dialog instead of a modal exec().
void ImageTextPage::run(QDialog& d) {
    if (m_run)
        m_run(d);
    else
        d.exec();
}

void ImageTextPage::fill(Selection::Node) {
    LoadFileGrid();
}

void ImageTextPage::LoadFileGrid() {
    const Updating guard(*this);
    m_filling = true;
    const QSignalBlocker block(m_fileGrid);
    const panel_struct* w = window();
    const int files = w ? w->file_count : 0;
    m_fileGrid->clearContents();
    // For example, 3 files give 4 rows: rows 0 to 2 are files and row 3 is the empty row.
    m_fileGrid->setRowCount(files + 1); // the empty last row
    for (int i = 0; i < files; ++i) {
        const QStringList cells = fileGridRow(*w->fileAt(i), i);
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            if (c == 1)
                item->setToolTip(cells[c]); // a long path stays readable whole
            m_fileGrid->setItem(i, c, item);
        }
    }
    for (int c = 0; c < 7; ++c)
        m_fileGrid->setItem(files, c, new QTableWidgetItem);
    // The settings and the delete button need a current file. The edit button only needs a window,
    // because editDocument() creates a document when the window has none.
    for (QWidget* c : std::initializer_list<QWidget*>{m_effectBox, m_speedBox, m_staySpin, m_frameSpin, m_deleteButton})
        c->setEnabled(files > 0);
    m_editButton->setEnabled(w != nullptr);
    // A full window takes no more files: the add commands say so before a file is chosen.
    const int most = m_session.root().current_screen ? m_session.root().current_screen->max_files : 0;
    const bool full = w && files >= most;
    const QString why = full ? tr("文件已达最大数量! 此窗口最多 %1 个文件, 请先删除一个文件").arg(most) : QString();
    for (QToolButton* b : {m_newTextButton, m_openTextButton}) {
        b->setEnabled(w && !full);
        b->setToolTip(why);
    }
    m_openMenuItem->setEnabled(w && !full);
    m_openMenuItem->setToolTip(why);
    if (w && files > 0 && w->current_file) {
        showFileValues(*w->current_file);
        // Column 1 is the path column.
        m_fileGrid->setCurrentCell(w->current_file_index, 1);
        m_fileGrid->selectRow(w->current_file_index);
    } else {
        // No file: no current cell, and the frame total is shown as 0.
        m_fileGrid->setCurrentCell(-1, -1);
        const QSignalBlocker b(m_framesEdit);
        m_framesEdit->setText(QStringLiteral("0"));
    }
    // Rows are painted after the current cell is set, because paintRows() reads the current row.
    paintRows();
    m_filling = false;
}

void ImageTextPage::showFileValues(const file_struct& f) {
    const QSignalBlocker b1(m_effectBox), b2(m_speedBox), b3(m_staySpin), b4(m_frameSpin), b5(m_framesEdit);
    // The stored effect is an effect code, mapped here to its position in the list.
    m_effectBox->setCurrentIndex(imageTextListPositionFromEffect(f.in_action));
    m_speedBox->setCurrentIndex(f.in_speed);
    m_staySpin->setValue(f.stay);
    m_framesEdit->setText(QString::number(f.frame_count));
    const FrameRange range = frameRange(f.frame_count);
    m_frameSpin->setRange(range.minimum, range.maximum);
    // The spin is one-based and the model is zero-based: a current_frame of 0 shows as 1.
    // setFrame() subtracts the 1 again.
    m_frameSpin->setValue(f.current_frame + 1);
}

// Column 0 always takes the fixed colour. The other cells take the selected colour on the current
// row and the row colour elsewhere.
void ImageTextPage::paintRows() {
    const int current = m_fileGrid->currentRow();
    for (int r = 0; r < m_fileGrid->rowCount(); ++r)
        for (int c = 0; c < m_fileGrid->columnCount(); ++c)
            if (QTableWidgetItem* item = m_fileGrid->item(r, c))
                item->setBackground(c == 0 ? kFixedColour : r == current ? kSelectedColour : kRowColour);
}

void ImageTextPage::selectRow(int row) {
    if (m_filling || updating())
        return;
    panel_struct* w = window();
    if (!w)
        return;
    if (row < 0 || row >= w->file_count) {
        // The empty last row is no file: the current file stays selected.
        m_filling = true;
        const QSignalBlocker block(m_fileGrid);
        if (w->file_count > 0)
            m_fileGrid->setCurrentCell(w->current_file_index,
                                       m_fileGrid->currentColumn() < 0 ? 1 : m_fileGrid->currentColumn());
        m_filling = false;
        paintRows();
        return;
    }
    paintRows();
    // Re-selecting the current file changes nothing in the model.
    if (row == w->current_file_index)
        return;
    m_filling = true;
    // The current file is switched in the model directly, not through a command, and a picture
    // change is then reported for the window.
    w->current_file = w->fileAt(row);
    w->current_file_index = row;
    showFileValues(*w->current_file);
    m_session.pictureChanged(windowAddress());
    m_filling = false;
}

// Loads the current file's settings, applies the change and pushes a command addressed to the
// window's current file index. It does nothing while the page is loading or when the window has no
// file.
void ImageTextPage::pushSettings(const std::function<void(FileSettings&)>& change, bool mergeable) {
    if (updating())
        return;
    const panel_struct* w = window();
    const file_struct* f = currentFile();
    if (!w || !f)
        return;
    FileSettings s = FileSettings::load(*f);
    change(s);
    const ModelAddress a = windowAddress();
    auto* cmd = new FileSettingsCommand(m_session, ModelAddress::ofFile(a.program, a.window, w->current_file_index), s);
    cmd->setMergeable(mergeable);
    m_session.push(cmd);
}

void ImageTextPage::chooseEffect(int item) {
    pushSettings([item](FileSettings& s) { s.in_action = imageTextEffectFromListPosition(item); }, false);
}

void ImageTextPage::chooseSpeed(int item) {
    pushSettings([item](FileSettings& s) { s.in_speed = item; }, false);
}

void ImageTextPage::setStay(int seconds) {
    pushSettings([seconds](FileSettings& s) { s.stay = seconds; }, true);
}

void ImageTextPage::setFrame(int frame) {
    // Converts the one-based spin value back to the zero-based frame index.
    pushSettings([frame](FileSettings& s) { s.current_frame = frame - 1; }, true);
}

void ImageTextPage::newDocument() {
    panel_struct* w = window();
    const play_list_struct* pl = m_session.playList();
    if (!w || !pl)
        return;
    QString message;
    // An empty path means the document could not be made, and the message says why.
    const QString path = createNewDocument(m_docDir, DocumentKind::ImageText, pl->current_program_index, &message);
    if (path.isEmpty()) {
        m_session.reporter().message(message);
        return;
    }
    if (!m_session.push(new AddFileCommand(m_session, windowAddress(), path))) {
        // Refused (the model said why): the empty document we just made goes again.
        QFile::remove(path);
        return;
    }
    // Lines wrap at the window's width, as in every document of the window.
    runEditor(path, w->panel_width);
}

void ImageTextPage::openFile() {
    panel_struct* w = window();
    if (!w || !m_session.playList())
        return;
    // The button is disabled while the dialog is open, then given back its earlier state rather
    // than simply enabled.
    const bool enabled = m_openTextButton->isEnabled();
    m_openTextButton->setEnabled(false);
    // m_choose, when set, replaces the file dialog.
    const QString path =
        m_choose ? m_choose(kOpenFilter) : QFileDialog::getOpenFileName(this, tr("打开"), QString(), kOpenFilter);
    m_openTextButton->setEnabled(enabled);
    if (path.isEmpty())
        return;
    QString message;
    // The file is checked before the window's capacity, so an unusable file is reported even when
    // the window is full.
    if (!checkContentFile(path, &message)) {
        m_session.reporter().message(message);
        return;
    }
    const ModelAddress a = windowAddress();
    if (w->file_count >= m_session.root().current_screen->max_files) {
        // The command is still pushed so the model can refuse it and log the reason, and the
        // operator then gets a message.
        m_session.push(new AddFileCommand(m_session, a, path)); // refused: the model logs why
        m_session.reporter().message(tr("文件已达最大数量!"));
        return;
    }
    auto& stack = m_session.undoStack();
    // The macro makes adding the file and setting its effect and first frame undo as one step.
    stack.beginMacro(tr("打开文件"));
    auto* add = new AddFileCommand(m_session, a, path);
    if (m_session.push(add)) {
        // The settings are read from the window's current file as it stands after the add.
        FileSettings s = FileSettings::load(*w->current_file);
        s.in_action = 1; // "左移"
        s.current_frame = 0;
        m_session.push(
            new FileSettingsCommand(m_session, ModelAddress::ofFile(a.program, a.window, w->current_file_index), s));
    }
    stack.endMacro();
    m_session.reporter().log(LogColor::Red, tr("当前编辑文件: %1").arg(w->current_file_index));
    // The grid is reloaded here to show the added file and its settings.
    LoadFileGrid();
}

void ImageTextPage::editDocument() {
    panel_struct* w = window();
    if (!w)
        return;
    const int row = m_fileGrid->currentRow();
    // With no file row selected, an empty window gets a new document and otherwise nothing
    // happens.
    if (row < 0 || row >= w->file_count) {
        if (w->file_count == 0)
            newDocument();
        return;
    }
    const QString path = w->fileAt(row)->file_name;
    // Only documents that pass isEditableDocument() are opened in the editor.
    if (!isEditableDocument(path))
        return;
    runEditor(path, w->panel_width);
}

void ImageTextPage::runEditor(const QString& path, int wrapWidth) {
    DocumentEditor editor(colorMode(), this);
    editor.setDialogRunner(m_run);
    QString message;
    if (!editor.loadDocument(path, wrapWidth, &message)) {
        // Editing an unreadable document would only replace it with an empty one.
        m_session.reporter().message(message);
        return;
    }
    // Listeners get the editor before it runs, while it is still alive on this stack frame.
    Q_EMIT documentEditorOpened(&editor);
    run(editor);
    // The picture change is reported only if the window still resolves once the editor has closed.
    if (window())
        m_session.pictureChanged(windowAddress());
    LoadFileGrid();
}

void ImageTextPage::deleteFile() {
    panel_struct* w = window();
    if (!w || w->file_count == 0)
        return;
    const ModelAddress a = windowAddress();
    // Removes the current file, which the highlighted row follows through selectRow().
    m_session.push(new RemoveFileCommand(m_session, ModelAddress::ofFile(a.program, a.window, w->current_file_index)));
    LoadFileGrid();
}

bool ImageTextPage::eventFilter(QObject* watched, QEvent* e) {
    // The wheel over the grid does nothing.
    if (watched == m_fileGrid->viewport() && e->type() == QEvent::Wheel)
        return true;
    // Every other event goes on to the base class.
    return PanelPage::eventFilter(watched, e);
}

} // namespace ledsmith
