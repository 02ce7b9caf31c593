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
#include "ui/document/format_bar.h"
#include "ui/icons.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace ledsmith {

namespace {

QTextCharFormat startFormat() {
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("宋体")});
    f.setFontPointSize(12);
    f.setForeground(QColor(255, 0, 0));
    return f;
}

QComboBox* list(QWidget* parent, const char* name, const QStringList& items, int current) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    c->setCurrentIndex(current);
    return c;
}

QSpinBox* number(QWidget* parent, const char* name) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(0, 65535);
    return s;
}

QLabel* buddy(QWidget* parent, const QString& text, QWidget* control, const QString& hint = {}) {
    auto* l = new QLabel(text, parent);
    l->setBuddy(control);
    if (qobject_cast<QComboBox*>(control))
        control->setAccessibleDescription(text);
    else
        control->setAccessibleName(text);
    if (!hint.isEmpty()) {
        l->setToolTip(hint);
        control->setToolTip(hint);
    }
    return l;
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace

SubtitlePage::SubtitlePage(EditorSession& session, QWidget* parent) : PanelPage(session, parent) {
    setObjectName(QStringLiteral("ts_single"));
    setAccessibleName(QCoreApplication::translate("SubtitlePage", "字幕"));

    sbtn_open_single = new QToolButton(this);
    sbtn_open_single->setObjectName(QStringLiteral("sbtn_open_single"));
    sbtn_open_single->setIcon(uiIcon(QStringLiteral("open")));
    sbtn_open_single->setToolTip(QCoreApplication::translate("SubtitlePage", "打开字幕文档"));
    sbtn_open_single->setAccessibleName(QCoreApplication::translate("SubtitlePage", "打开字幕文档"));
    sbtn_saveas_single = new QToolButton(this);
    sbtn_saveas_single->setObjectName(QStringLiteral("sbtn_saveas_single"));
    sbtn_saveas_single->setText(QCoreApplication::translate("SubtitlePage", "另存"));
    sbtn_saveas_single->setToolTip(QCoreApplication::translate("SubtitlePage", "把未保存的字幕文本保存到另一个文件"));
    sbtn_saveas_single->setAccessibleName(QCoreApplication::translate("SubtitlePage", "另存"));
    sbtn_saveas_single->setStyleSheet(QStringLiteral("color: red;"));
    sbtn_saveas_single->hide();

    redt_single = new QTextEdit(this);
    redt_single->setObjectName(QStringLiteral("redt_single"));
    redt_single->setAccessibleName(QCoreApplication::translate("SubtitlePage", "字幕文本"));
    redt_single->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    redt_single->setStyleSheet(QStringLiteral("QTextEdit { background: black; color: red; }"));
    redt_single->setMinimumHeight(60);
    // A tab means nothing on a scrolling line; Tab leaves the editor (and saves).
    redt_single->setTabChangesFocus(true);
    redt_single->setCurrentCharFormat(startFormat());
    redt_single->installEventFilter(this);
    redt_single->viewport()->installEventFilter(this);
    m_format = new FormatBar(*redt_single, QStringLiteral("btn_single_"), this);

    cbb_tj_single = list(this, "cbb_tj_single", shown("Catalogue", subtitleEffectList()), 0);
    cbb_speed_single = list(this, "cbb_speed_single", shown("Catalogue", ledsmith::speedList()), 4);
    ud_stay_single = number(this, "edt_stay_single");
    ud_single_enter_stay = number(this, "edt_single_enter_stay");
    cbb_v_align = list(this, "cbb_v_align",
                       {QCoreApplication::translate("SubtitlePage", "不分段"),
                        QCoreApplication::translate("SubtitlePage", "分段,居中"),
                        QCoreApplication::translate("SubtitlePage", "分段,间隔")},
                       1);
    cbb_align =
        list(this, "cbb_align",
             {QCoreApplication::translate("SubtitlePage", "靠上"), QCoreApplication::translate("SubtitlePage", "居中"),
              QCoreApplication::translate("SubtitlePage", "靠下")},
             0);
    cbb_rotate = list(this, "cbb_rotate",
                      {QCoreApplication::translate("SubtitlePage", "不旋转"),
                       QCoreApplication::translate("SubtitlePage", "旋转90度"),
                       QCoreApplication::translate("SubtitlePage", "旋转180度"),
                       QCoreApplication::translate("SubtitlePage", "旋转270度")},
                      0);

    auto* bar = new QHBoxLayout;
    bar->addWidget(sbtn_open_single);
    bar->addWidget(m_format->fontLabel);
    bar->addWidget(m_format->cbb_font_name);
    bar->addWidget(m_format->sizeLabel);
    bar->addWidget(m_format->edt_font_size);
    bar->addWidget(m_format->ud_font_size_up);
    bar->addWidget(m_format->ud_font_size_down);
    bar->addWidget(m_format->colourLabel);
    bar->addWidget(m_format->cbb_color);
    bar->addWidget(m_format->btn_b);
    bar->addWidget(m_format->btn_i);
    bar->addWidget(m_format->btn_u);
    bar->addWidget(sbtn_saveas_single);
    bar->addStretch();

    auto* settings = new QGridLayout;
    settings->addWidget(buddy(this, QCoreApplication::translate("SubtitlePage", "特技"), cbb_tj_single), 0, 0);
    settings->addWidget(cbb_tj_single, 0, 1);
    settings->addWidget(buddy(this, QCoreApplication::translate("SubtitlePage", "速度"), cbb_speed_single), 0, 2);
    settings->addWidget(cbb_speed_single, 0, 3);
    settings->addWidget(buddy(this, QCoreApplication::translate("SubtitlePage", "间隔(列)"), ud_stay_single), 0, 4);
    settings->addWidget(ud_stay_single, 0, 5);
    settings->addWidget(buddy(this, QCoreApplication::translate("SubtitlePage", "停留(秒)"), ud_single_enter_stay,
                              QCoreApplication::translate("SubtitlePage", "每一行内容的停留时间")),
                        0, 6);
    settings->addWidget(ud_single_enter_stay, 0, 7);
    settings->addWidget(buddy(this, QCoreApplication::translate("SubtitlePage", "分段显示"), cbb_v_align,
                              QCoreApplication::translate("SubtitlePage", "每段内容分开显示")),
                        1, 0);
    settings->addWidget(cbb_v_align, 1, 1);
    settings->addWidget(buddy(this, QCoreApplication::translate("SubtitlePage", "垂直对齐"), cbb_align), 1, 2);
    settings->addWidget(cbb_align, 1, 3);
    settings->addWidget(buddy(this, QCoreApplication::translate("SubtitlePage", "文本旋转"), cbb_rotate), 1, 4);
    settings->addWidget(cbb_rotate, 1, 5);
    settings->setColumnStretch(8, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(redt_single, 1);
    layout->addLayout(settings);

    connect(sbtn_open_single, &QToolButton::clicked, this, &SubtitlePage::openDocument);
    connect(sbtn_saveas_single, &QToolButton::clicked, this, &SubtitlePage::saveTextAs);
    connect(redt_single, &QTextEdit::textChanged, this, &SubtitlePage::textChanged);
    connect(redt_single, &QTextEdit::cursorPositionChanged, this, &SubtitlePage::SyncSubtitleToolbar);
    connect(cbb_tj_single, &QComboBox::activated, this,
            [this](int i) { pushSettings([i](FileSettings& s) { s.in_action = i; }, false); });
    connect(cbb_speed_single, &QComboBox::activated, this,
            [this](int i) { pushSettings([i](FileSettings& s) { s.in_speed = i; }, false); });
    connect(ud_stay_single, &QSpinBox::valueChanged, this,
            [this](int v) { pushSettings([v](FileSettings& s) { s.stay = v; }, true); });
    connect(ud_single_enter_stay, &QSpinBox::valueChanged, this,
            [this](int v) { pushSettings([v](FileSettings& s) { s.enter_stay = v; }, true); });
    connect(cbb_v_align, &QComboBox::activated, this,
            [this](int i) { pushSettings([i](FileSettings& s) { s.v_align = i; }, false); });
    connect(cbb_align, &QComboBox::activated, this,
            [this](int i) { pushSettings([i](FileSettings& s) { s.align = i; }, false); });
    connect(cbb_rotate, &QComboBox::activated, this,
            [this](int i) { pushSettings([i](FileSettings& s) { s.rotate = i; }, false); });
    for (QSpinBox* s : {ud_stay_single, ud_single_enter_stay})
        connect(s, &QSpinBox::editingFinished, this, [this] { m_session.endGesture(); });

    // The canvas renders the unsaved text of our document.
    m_session.setEditedDocument([page = QPointer<SubtitlePage>(this)](const QString& path, QTextDocument& doc) {
        return page && page->editedDocument(path, doc);
    });
    connect(&m_session, &QObject::destroyed, this, [this] { m_sessionGone = true; });
    connect(&m_session, &EditorSession::windowEdited, this, [this](ModelAddress a, EditorSession::Change) {
        if (m_saving || m_inLoad || node().level != EditorCommands::Level::Window || a.program != node().program ||
            a.window != node().window)
            return;
        load(node());
    });
    // Leaving the page for another node saves first.
    connect(&m_session.commands(), &EditorCommands::selectionChanged, this, [this] {
        if (!m_sessionGone)
            saveText();
    });
}

SubtitlePage::~SubtitlePage() {
    m_alive = false;
}

panel_struct* SubtitlePage::window() const {
    return windowAddress().windowIn(const_cast<SubtitlePage*>(this)->m_session.root());
}

ModelAddress SubtitlePage::windowAddress() const {
    const EditorCommands::Node n = node();
    if (n.level != EditorCommands::Level::Window)
        return {};
    return ModelAddress::ofWindow(n.program, n.window);
}

void SubtitlePage::pushSettings(const std::function<void(FileSettings&)>& change, bool mergeable) {
    if (updating())
        return;
    const panel_struct* w = window();
    const file_struct* f = w ? w->fileAt(0) : nullptr;
    if (!f)
        return;
    FileSettings s = FileSettings::load(*f);
    change(s);
    auto* cmd = new SubtitleSettingsCommand(m_session, windowAddress(), s);
    cmd->setMergeable(mergeable);
    m_session.push(cmd);
}

void SubtitlePage::setColourMode(int colorMode) {
    m_format->setColourMode(colorMode);
}

void SubtitlePage::fill(EditorCommands::Node) {
    if (m_modified && !(windowAddress() == m_address))
        saveText();
    LoadSubtitlePage();
}

void SubtitlePage::LoadSubtitlePage() {
    if (m_session.commands().loading())
        return;
    const Updating guard(*this);
    m_inLoad = true;
    if (const play_list_struct* pl = m_session.playList())
        if (pl->screen_color != m_format->colourMode() || m_format->cbb_color->count() == 0)
            m_format->setColourMode(pl->screen_color);
    panel_struct* w = window();
    const play_list_struct* pl = m_session.playList();
    if (w && pl && w->file_count == 0) {
        QString message;
        const QString path = createNewDocument(m_docDir, DocumentKind::Subtitle, pl->current_program_index, &message);
        if (path.isEmpty())
            m_session.reporter().log(LogColor::Red, message);
        else if (!m_session.push(new AddFileCommand(m_session, windowAddress(), path)))
            QFile::remove(path); // refused: the model said why
    }
    const file_struct* f = w ? w->fileAt(0) : nullptr;
    for (QWidget* c :
         std::initializer_list<QWidget*>{cbb_tj_single, cbb_speed_single, ud_stay_single, ud_single_enter_stay,
                                         cbb_v_align, cbb_align, cbb_rotate, redt_single, sbtn_open_single})
        c->setEnabled(f != nullptr || c == sbtn_open_single);
    if (f) {
        const QSignalBlocker b1(cbb_tj_single), b2(cbb_speed_single), b3(ud_stay_single), b4(ud_single_enter_stay),
            b5(cbb_v_align), b6(cbb_align), b7(cbb_rotate);
        cbb_tj_single->setCurrentIndex(f->in_action);
        cbb_speed_single->setCurrentIndex(f->in_speed);
        ud_stay_single->setValue(f->stay);
        ud_single_enter_stay->setValue(f->enter_stay);
        cbb_v_align->setCurrentIndex(f->v_align);
        cbb_align->setCurrentIndex(f->align);
        cbb_rotate->setCurrentIndex(f->rotate);
    }
    // Unsaved text of this very document stays where it is.
    const QString path = f ? f->file_name : QString();
    if (!(m_modified && path == m_path && windowAddress() == m_address)) {
        m_address = windowAddress();
        loadEditor(path);
    }
    m_inLoad = false;
}

void SubtitlePage::loadEditor(const QString& path) {
    m_loadingText = true;
    QTextDocument* doc = redt_single->document();
    QString why;
    if (path.isEmpty()) {
        doc->clear();
    } else if (!readEditableDocument(path, *doc, &why)) {
        doc->clear();
        m_session.reporter().log(LogColor::Red,
                                 QCoreApplication::translate("SubtitlePage", "无法读取字幕文档 %1: %2").arg(path, why));
    }
    if (doc->isEmpty())
        redt_single->setCurrentCharFormat(startFormat());
    m_path = path;
    m_modified = false;
    m_reported = false;
    sbtn_saveas_single->hide();
    doc->setModified(false);
    m_loadingText = false;
    SyncSubtitleToolbar();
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
    if (!m_session.playList() || m_path.isEmpty())
        return;
    m_modified = true;
    if (panel_struct* w = m_address.windowIn(m_session.root()))
        m_session.commands().requestRender(w);
}

bool SubtitlePage::editedDocument(const QString& path, QTextDocument& doc) const {
    if (!m_modified || path != m_path)
        return false;
    // Through our own writer and reader: the canvas shows exactly what a save would keep.
    return readRtf(writeRtf(*redt_single->document()), doc);
}

void SubtitlePage::keepUnsaved(const QString& why) {
    if (!m_reported)
        m_session.reporter().log(
            LogColor::Red,
            QCoreApplication::translate("SubtitlePage", "字幕文档 %1 %2; 修改仍在编辑框中, 请用“另存”保存到其他文件")
                .arg(m_path, why));
    m_reported = true;
    sbtn_saveas_single->show();
}

bool SubtitlePage::saveText() {
    if (!m_modified || m_saving || m_sessionGone)
        return !m_modified;
    const QByteArray bytes = writeRtf(*redt_single->document());
    const panel_struct* w = m_address.windowIn(m_session.root());
    const file_struct* f = w ? w->fileAt(0) : nullptr;
    if (!QFile::exists(m_path)) {
        keepUnsaved(QCoreApplication::translate("SubtitlePage", "已不存在, 未保存"));
        return false;
    }
    if (!f || f->file_name != m_path) {
        // The window went (deleted, or the document replaced): the text still belongs in its file.
        QString error;
        if (!writeFile(m_path, bytes, &error)) {
            keepUnsaved(QCoreApplication::translate("SubtitlePage", "无法写入 (%1)").arg(error));
            return false;
        }
        m_modified = false;
        return true;
    }
    m_saving = true;
    const bool pushed = m_session.push(new SubtitleTextCommand(m_session, m_address, bytes));
    m_saving = false;
    if (!pushed) {
        QFile in(m_path);
        if (!in.open(QIODevice::ReadOnly) || in.readAll() != bytes) {
            keepUnsaved(QCoreApplication::translate("SubtitlePage", "无法写入"));
            return false;
        }
    }
    m_modified = false;
    m_reported = false;
    sbtn_saveas_single->hide();
    redt_single->document()->setModified(false);
    return true;
}

bool SubtitlePage::saveTextAs() {
    static const QString filter = QStringLiteral("RTF(*.rtf)");
    const QString path =
        m_choose
            ? m_choose(filter, true)
            : QFileDialog::getSaveFileName(this, QCoreApplication::translate("SubtitlePage", "另存"), m_path, filter);
    if (path.isEmpty())
        return false;
    QString error;
    if (!writeFile(path, writeRtf(*redt_single->document()), &error)) {
        m_session.reporter().message(QCoreApplication::translate("SubtitlePage", "无法保存 %1: %2").arg(path, error));
        return false;
    }
    const panel_struct* w = m_address.windowIn(m_session.root());
    m_path = path;
    m_modified = false;
    m_reported = false;
    sbtn_saveas_single->hide();
    if (w && w->file_count > 0) {
        m_saving = true;
        m_session.push(
            new FilePathCommand(m_session, ModelAddress::ofFile(m_address.program, m_address.window, 0), path));
        m_saving = false;
    }
    m_session.reporter().log(LogColor::Blue,
                             QCoreApplication::translate("SubtitlePage", "字幕文本已保存到 %1").arg(path));
    return true;
}

void SubtitlePage::openDocument() {
    panel_struct* w = window();
    if (!w || !m_session.playList())
        return;
    static const QString filter = QStringLiteral("All(*.rtf *.txt)");
    sbtn_open_single->setEnabled(false);
    const QString path = m_choose ? m_choose(filter, false)
                                  : QFileDialog::getOpenFileName(
                                        this, QCoreApplication::translate("SubtitlePage", "打开"), QString(), filter);
    sbtn_open_single->setEnabled(true);
    if (path.isEmpty())
        return;
    QString message;
    if (!isEditableDocument(path) || !checkContentFile(path, &message)) {
        m_session.reporter().message(
            message.isEmpty() ? QCoreApplication::translate("SubtitlePage", "无法打开 %1: 不是文本文档").arg(path)
                              : message);
        return;
    }
    saveText();
    const ModelAddress a = windowAddress();
    if (w->file_count == 0)
        m_session.push(new AddFileCommand(m_session, a, path));
    else
        m_session.push(new FilePathCommand(m_session, ModelAddress::ofFile(a.program, a.window, 0), path));
    load(node());
}

bool SubtitlePage::eventFilter(QObject* watched, QEvent* e) {
    if (!m_alive || m_sessionGone)
        return PanelPage::eventFilter(watched, e);
    if (watched == redt_single) {
        switch (e->type()) {
        case QEvent::FocusOut:
        case QEvent::Leave:
            saveText();
            break;
        case QEvent::KeyPress:
            QMetaObject::invokeMethod(this, &SubtitlePage::SyncSubtitleToolbar, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    } else if (watched == redt_single->viewport()) {
        if (e->type() == QEvent::Wheel && m_format->wheel(static_cast<QWheelEvent*>(e), false))
            return true;
        if (e->type() == QEvent::MouseButtonPress)
            QMetaObject::invokeMethod(this, &SubtitlePage::SyncSubtitleToolbar, Qt::QueuedConnection);
    }
    return PanelPage::eventFilter(watched, e);
}

} // namespace ledsmith
