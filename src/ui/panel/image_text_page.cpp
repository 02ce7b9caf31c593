#include "ui/panel/image_text_page.h"

#include "editor/commands/content_commands.h"
#include "editor/commands/file_commands.h"
#include "editor/content_rules.h"
#include "model/catalogue.h"
#include "model/reporter.h"
#include "model/shown_text.h"
#include "ui/document/document_editor.h"
#include "ui/icons.h"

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

namespace ledsmith {

namespace {

const QColor kFixedColour(0x00, 0xFF, 0xFF);    // aqua
const QColor kSelectedColour(0xA6, 0xCA, 0xF0); // sky blue
const QColor kRowColour(0xC0, 0xDC, 0xC0);      // money green
constexpr int kColumnWidths[] = {38, 465, 172, 55, 81, 63, 72};

QToolButton* commandButton(QWidget* parent, const char* name, const QString& text, const QString& icon) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    if (!icon.isEmpty())
        b->setIcon(uiIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAccessibleName(text);
    return b;
}

QLabel* buddy(QWidget* parent, const QString& text, QWidget* control) {
    auto* l = new QLabel(text, parent);
    l->setBuddy(control);
    control->setAccessibleName(text);
    return l;
}

} // namespace

ImageTextPage::ImageTextPage(EditorSession& session, QWidget* parent) : PanelPage(session, parent) {
    setObjectName(QStringLiteral("ts_img_txt"));
    setAccessibleName(QCoreApplication::translate("ImageTextPage", "图文"));

    sbtn_new_txt = commandButton(this, "sbtn_new_txt", QCoreApplication::translate("ImageTextPage", "新建"),
                                 QStringLiteral("new"));
    sbtn_open_txt = commandButton(this, "sbtn_open_txt", QCoreApplication::translate("ImageTextPage", "打开"),
                                  QStringLiteral("open"));
    sbtn_edit = commandButton(this, "sbtn_edit", QCoreApplication::translate("ImageTextPage", "编辑"),
                              QStringLiteral("imagetext"));
    sbtn_del =
        commandButton(this, "sbtn_del", QCoreApplication::translate("ImageTextPage", "删除"), QStringLiteral("delete"));
    connect(sbtn_new_txt, &QToolButton::clicked, this, &ImageTextPage::newDocument);
    connect(sbtn_open_txt, &QToolButton::clicked, this, &ImageTextPage::openFile);
    connect(sbtn_edit, &QToolButton::clicked, this, &ImageTextPage::editDocument);
    connect(sbtn_del, &QToolButton::clicked, this, &ImageTextPage::deleteFile);

    strg1 = new QTableWidget(1, 7, this);
    strg1->setObjectName(QStringLiteral("strg1"));
    strg1->setAccessibleName(QCoreApplication::translate("ImageTextPage", "文件列表"));
    strg1->setHorizontalHeaderLabels(fileGridHeaders());
    strg1->verticalHeader()->hide();
    strg1->verticalHeader()->setDefaultSectionSize(kRowHeight);
    strg1->verticalHeader()->setMinimumSectionSize(kRowHeight);
    for (int c = 0; c < 7; ++c)
        strg1->setColumnWidth(c, kColumnWidths[c]);
    strg1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    strg1->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background: #00FFFF; }"));
    strg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    strg1->setSelectionMode(QAbstractItemView::SingleSelection);
    strg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    strg1->setWordWrap(false);
    QPalette pal = strg1->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Highlight, kSelectedColour);
        pal.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    strg1->setPalette(pal);
    strg1->setContextMenuPolicy(Qt::CustomContextMenu);
    strg1->viewport()->installEventFilter(this);
    connect(strg1, &QTableWidget::currentCellChanged, this, [this](int row) { selectRow(row); });
    connect(strg1, &QTableWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const panel_struct* w = window();
        const int row = strg1->rowAt(pos.y());
        if (row < 0 || !w || row >= w->file_count)
            pm_open->popup(strg1->viewport()->mapToGlobal(pos));
    });

    pm_open = new QMenu(this);
    pm_open->setObjectName(QStringLiteral("pm_open"));
    pm_open->addAction(QCoreApplication::translate("ImageTextPage", "新建文本&"))->setEnabled(false);
    connect(pm_open->addAction(QCoreApplication::translate("ImageTextPage", "打开文件&")), &QAction::triggered, this,
            &ImageTextPage::openFile);

    cbb_tj = new QComboBox(this);
    cbb_tj->setObjectName(QStringLiteral("cbb_tj"));
    cbb_tj->addItems(shown("Catalogue", imageTextEffectList()));
    cbb_tj->setAccessibleDescription(QCoreApplication::translate("ImageTextPage", "特技"));
    cbb_speed = new QComboBox(this);
    cbb_speed->setObjectName(QStringLiteral("cbb_speed"));
    cbb_speed->addItems(shown("Catalogue", ledsmith::speedList()));
    cbb_speed->setCurrentIndex(4);
    cbb_speed->setAccessibleDescription(QCoreApplication::translate("ImageTextPage", "速度"));
    ud_stay = new QSpinBox(this);
    ud_stay->setObjectName(QStringLiteral("edt_stay"));
    ud_stay->setRange(0, 100);
    ud_frame = new QSpinBox(this);
    ud_frame->setObjectName(QStringLiteral("edt_frame"));
    ud_frame->setRange(1, 1);
    edt_frames = new QLineEdit(QStringLiteral("0"), this);
    edt_frames->setObjectName(QStringLiteral("edt_frames"));
    edt_frames->setEnabled(false);
    edt_frames->setFixedWidth(60);

    connect(cbb_tj, &QComboBox::activated, this, &ImageTextPage::chooseEffect);
    connect(cbb_speed, &QComboBox::activated, this, &ImageTextPage::chooseSpeed);
    connect(ud_stay, &QSpinBox::valueChanged, this, &ImageTextPage::setStay);
    connect(ud_frame, &QSpinBox::valueChanged, this, &ImageTextPage::setFrame);
    connect(ud_stay, &QSpinBox::editingFinished, this, [this] { m_session.endGesture(); });
    connect(ud_frame, &QSpinBox::editingFinished, this, [this] { m_session.endGesture(); });
    connect(edt_frames, &QLineEdit::textChanged, this, [this](const QString& t) {
        const QSignalBlocker block(ud_frame);
        ud_frame->setMaximum(frameRange(t.toInt()).maximum);
    });

    auto* buttons = new QHBoxLayout;
    for (QToolButton* b : {sbtn_new_txt, sbtn_open_txt, sbtn_edit, sbtn_del})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* settings = new QGridLayout;
    settings->addWidget(buddy(this, QCoreApplication::translate("ImageTextPage", "特技"), cbb_tj), 0, 0);
    settings->addWidget(cbb_tj, 0, 1);
    settings->addWidget(buddy(this, QCoreApplication::translate("ImageTextPage", "速度"), cbb_speed), 0, 2);
    settings->addWidget(cbb_speed, 0, 3);
    settings->addWidget(buddy(this, QCoreApplication::translate("ImageTextPage", "停留 (秒)"), ud_stay), 0, 4);
    settings->addWidget(ud_stay, 0, 5);
    settings->addWidget(buddy(this, QCoreApplication::translate("ImageTextPage", "当前帧"), ud_frame), 0, 6);
    settings->addWidget(ud_frame, 0, 7);
    settings->addWidget(buddy(this, QCoreApplication::translate("ImageTextPage", "总帧数"), edt_frames), 0, 8);
    settings->addWidget(edt_frames, 0, 9);
    settings->setColumnStretch(10, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(strg1, 1);
    layout->addLayout(settings);

    connect(&m_session, &EditorSession::windowEdited, this, [this](ModelAddress a, EditorSession::Change) {
        if (node().level == EditorCommands::Level::Window && a.program == node().program && a.window == node().window)
            load(node());
    });
}

panel_struct* ImageTextPage::window() const {
    return windowAddress().windowIn(const_cast<ImageTextPage*>(this)->m_session.root());
}

ModelAddress ImageTextPage::windowAddress() const {
    const EditorCommands::Node n = node();
    if (n.level != EditorCommands::Level::Window)
        return {};
    return ModelAddress::ofWindow(n.program, n.window);
}

file_struct* ImageTextPage::currentFile() const {
    panel_struct* w = window();
    return w && w->file_count > 0 ? w->current_file : nullptr;
}

int ImageTextPage::colorMode() {
    const play_list_struct* pl = m_session.playList();
    return pl ? int(pl->screen_color) : int(ColorThree);
}

void ImageTextPage::run(QDialog& d) {
    if (m_run)
        m_run(d);
    else
        d.exec();
}

void ImageTextPage::fill(EditorCommands::Node) {
    LoadFileGrid();
}

void ImageTextPage::LoadFileGrid() {
    const Updating guard(*this);
    m_filling = true;
    const QSignalBlocker block(strg1);
    const panel_struct* w = window();
    const int files = w ? w->file_count : 0;
    strg1->clearContents();
    strg1->setRowCount(files + 1); // the empty last row
    for (int i = 0; i < files; ++i) {
        const QStringList cells = fileGridRow(*w->fileAt(i), i);
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            if (c == 1)
                item->setToolTip(cells[c]); // a long path stays readable whole
            strg1->setItem(i, c, item);
        }
    }
    for (int c = 0; c < 7; ++c)
        strg1->setItem(files, c, new QTableWidgetItem);
    for (QWidget* c : std::initializer_list<QWidget*>{cbb_tj, cbb_speed, ud_stay, ud_frame, sbtn_del})
        c->setEnabled(files > 0);
    sbtn_edit->setEnabled(w != nullptr);
    sbtn_new_txt->setEnabled(w != nullptr);
    sbtn_open_txt->setEnabled(w != nullptr);
    if (w && files > 0 && w->current_file) {
        showFileValues(*w->current_file);
        strg1->setCurrentCell(w->current_file_index, 1);
        strg1->selectRow(w->current_file_index);
    } else {
        strg1->setCurrentCell(-1, -1);
        const QSignalBlocker b(edt_frames);
        edt_frames->setText(QStringLiteral("0"));
    }
    paintRows();
    m_filling = false;
}

void ImageTextPage::showFileValues(const file_struct& f) {
    const QSignalBlocker b1(cbb_tj), b2(cbb_speed), b3(ud_stay), b4(ud_frame), b5(edt_frames);
    cbb_tj->setCurrentIndex(imageTextListPositionFromEffect(f.in_action));
    cbb_speed->setCurrentIndex(f.in_speed);
    ud_stay->setValue(f.stay);
    edt_frames->setText(QString::number(f.frame_count));
    const FrameRange range = frameRange(f.frame_count);
    ud_frame->setRange(range.minimum, range.maximum);
    ud_frame->setValue(f.current_frame + 1);
}

void ImageTextPage::paintRows() {
    const int current = strg1->currentRow();
    for (int r = 0; r < strg1->rowCount(); ++r)
        for (int c = 0; c < strg1->columnCount(); ++c)
            if (QTableWidgetItem* item = strg1->item(r, c))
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
        const QSignalBlocker block(strg1);
        if (w->file_count > 0)
            strg1->setCurrentCell(w->current_file_index, strg1->currentColumn() < 0 ? 1 : strg1->currentColumn());
        m_filling = false;
        paintRows();
        return;
    }
    paintRows();
    if (row == w->current_file_index)
        return;
    m_filling = true;
    w->current_file = w->fileAt(row);
    w->current_file_index = row;
    showFileValues(*w->current_file);
    m_session.commands().requestRender(w);
    m_filling = false;
}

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
    pushSettings([frame](FileSettings& s) { s.current_frame = frame - 1; }, true);
}

void ImageTextPage::newDocument() {
    panel_struct* w = window();
    const play_list_struct* pl = m_session.playList();
    if (!w || !pl)
        return;
    QString message;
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
    runEditor(path, 0);
}

void ImageTextPage::openFile() {
    panel_struct* w = window();
    if (!w || !m_session.playList())
        return;
    sbtn_open_txt->setEnabled(false);
    const QString path = m_choose
                             ? m_choose(kOpenFilter)
                             : QFileDialog::getOpenFileName(this, QCoreApplication::translate("ImageTextPage", "打开"),
                                                            QString(), kOpenFilter);
    sbtn_open_txt->setEnabled(true);
    if (path.isEmpty())
        return;
    QString message;
    if (!checkContentFile(path, &message)) {
        m_session.reporter().message(message);
        return;
    }
    const ModelAddress a = windowAddress();
    if (w->file_count >= m_session.root().current_screen->max_files) {
        m_session.push(new AddFileCommand(m_session, a, path)); // refused: the model logs why
        m_session.reporter().message(QCoreApplication::translate("ImageTextPage", "文件已达最大数量!"));
        return;
    }
    auto& stack = m_session.undoStack();
    stack.beginMacro(QCoreApplication::translate("ImageTextPage", "打开文件"));
    auto* add = new AddFileCommand(m_session, a, path);
    if (m_session.push(add)) {
        FileSettings s = FileSettings::load(*w->current_file);
        s.in_action = 1; // "左移"
        s.current_frame = 0;
        m_session.push(
            new FileSettingsCommand(m_session, ModelAddress::ofFile(a.program, a.window, w->current_file_index), s));
    }
    stack.endMacro();
    m_session.reporter().log(
        LogColor::Red, QCoreApplication::translate("ImageTextPage", "当前编辑文件: %1").arg(w->current_file_index));
    LoadFileGrid();
}

void ImageTextPage::editDocument() {
    panel_struct* w = window();
    if (!w)
        return;
    const int row = strg1->currentRow();
    if (row < 0 || row >= w->file_count) {
        if (w->file_count == 0)
            newDocument();
        return;
    }
    const QString path = w->fileAt(row)->file_name;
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
    Q_EMIT documentEditorOpened(&editor);
    run(editor);
    if (panel_struct* w = window())
        m_session.commands().requestRender(w);
    LoadFileGrid();
}

void ImageTextPage::deleteFile() {
    panel_struct* w = window();
    if (!w || w->file_count == 0)
        return;
    const ModelAddress a = windowAddress();
    m_session.push(new RemoveFileCommand(m_session, ModelAddress::ofFile(a.program, a.window, w->current_file_index)));
    LoadFileGrid();
}

bool ImageTextPage::eventFilter(QObject* watched, QEvent* e) {
    // The wheel over the grid does nothing.
    if (watched == strg1->viewport() && e->type() == QEvent::Wheel)
        return true;
    return PanelPage::eventFilter(watched, e);
}

} // namespace ledsmith
