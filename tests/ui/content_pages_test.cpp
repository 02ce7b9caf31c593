// The image-text and subtitle pages and the document editor, driven as an operator would.
#include "ui_fixture.h"

#include "editor/commands/screen_commands.h"
#include "editor/content_rules.h"
#include "model/catalogue.h"
#include "model/palette.h"
#include "render/rtf_reader.h"
#include "render/rtf_writer.h"
#include "ui/document/document_editor.h"
#include "ui/document/format_bar.h"
#include "ui/document/left_modifiers.h"
#include "ui/main_window/message_log.h"
#include "ui/main_window/program_tree.h"
#include "ui/panel/attribute_panel.h"
#include "ui/panel/image_text_page.h"
#include "ui/panel/subtitle_page.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QUndoStack>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>

using namespace ledsmith;
using namespace ledsmith::test;
using Node = Selection::Node;

namespace {

// A cell without an item, such as those of the empty last row, reads as an empty string instead of
// dereferencing null.
QString cell(QTableWidget* g, int row, int column) {
    const QTableWidgetItem* item = g->item(row, column);
    return item ? item->text() : QString();
}

void wheelOver(QWidget* w, int delta, Qt::KeyboardModifiers mods) {
    const QPointF at(5, 5);
    // One notch is 120 units. The event is delivered at once through sendEvent, with no scroll
    // phase and no inverted direction, at (5, 5) inside the widget.
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// A key of one side pressed (X11 keysym), as the platform reports it.
void pressModifier(Qt::Key key, quint32 keysym, bool down = true) {
    // The event goes to a throwaway widget, so only a reader of the native key code that watches
    // the whole application can tell the sides apart; the wheel tests below rely on that.
    QWidget w;
    QKeyEvent e(down ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier, 0, keysym, 0);
    QApplication::sendEvent(&w, &e);
}

// Typing, Chinese included (QTest's key clicks know ASCII only).
void typeText(QWidget* w, const QString& text) {
    for (const QChar ch : text) {
        // The character rides in the event's text with an unknown key, so any Unicode character
        // reaches the widget's text input.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

void focusOut(QWidget* w) {
    // Only the event is sent and focus does not really move; the pages treat it as the operator
    // leaving the text, which ends a run of typing.
    QFocusEvent e(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(w, &e);
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    // A missing file compares as empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString documentText(const QString& path) {
    QTextDocument d;
    // The read's result is not checked; the text is whatever the document holds afterwards.
    readRtfFile(path, d);
    return d.toPlainText();
}

QTextCharFormat formatAt(QTextEdit* e, int position) {
    QTextCursor c(e->document());
    // QTextCursor::charFormat gives the format of the character before the position, so
    // formatAt(e, 1) is the first character's format.
    c.setPosition(position);
    return c.charFormat();
}

// The editor with one program holding a window of `kind`, and a page of ours looking at it.
struct ContentFixture {
    Editor ed;
    QString doc;
    QStringList chosen; // answers of the file choosers, in order
    // When set, it takes over every DocumentEditor dialog in place of the default record-and-OK.
    std::function<void(QDialog&)> onDialog;

    explicit ContentFixture(const char* windowButton) {
        // Start, then one program, then one window of the given kind: window 0 of program 0 is the
        // one the pages load. The doc folder is only named here, not created.
        EXPECT_TRUE(ed.start());
        ed.click("sbtn_program");
        ed.click(windowButton);
        doc = ed.dir.filePath(QStringLiteral("doc"));
    }
    EditorSession& session() { return ed.w().session(); }
    panel_struct& window() { return *ed.pl().programAt(0)->windowAt(0); }
    // Once the queued answers run out, a chooser gets an empty string.
    QString choose() { return chosen.isEmpty() ? QString() : chosen.takeFirst(); }
    // The whole sample tree is copied on every call; because copies never overwrite, repeated
    // calls return the same path to the same file.
    QString copySample(const QString& relative) {
        copyTree(buildData() + QStringLiteral("/sample"), ed.dir.filePath(QStringLiteral("sample")));
        return ed.dir.filePath(QStringLiteral("sample/") + relative);
    }
    QStringList log() { return ed.w().messageLog()->lines(); }
    // A document editor goes to onDialog when one is set. Every other dialog, and a document
    // editor when none is set, has its text recorded in ed.shown and is closed with OK.
    void runDialog(QDialog& d) {
        if (onDialog && qobject_cast<DocumentEditor*>(&d))
            return onDialog(d);
        ed.shown << dialogText(d);
        pressOk()(d);
    }
};

struct ImageTextFixture : ContentFixture {
    ImageTextPage page;
    // The folder, chooser and dialog runner are set before load, so whatever load does already
    // goes through them. The chooser ignores what it is asked.
    ImageTextFixture() : ContentFixture("sbtn_imagetext"), page(session()) {
        page.setDocumentFolder(doc);
        page.setFileChooser([this](const QString&) { return choose(); });
        page.setDialogRunner([this](QDialog& d) { runDialog(d); });
        page.load(Node::windowNode(0, 0));
    }
    QTableWidget* grid() { return page.grid(); }
};

struct SubtitleFixture : ContentFixture {
    SubtitlePage page;
    SubtitleFixture() : ContentFixture("sbtn_subtitle"), page(session()) {
        page.setFileChooser([this](const QString&, bool) { return choose(); });
        // Loading the subtitle window gives it its document, as the first test checks. The page is
        // sized and shown so its editor can take focus.
        page.load(Node::windowNode(0, 0));
        page.resize(800, 300);
        page.show();
    }
    QTextEdit* text() { return page.editor(); }
    void type(const QString& s) {
        // Focus first: typed characters only reach an editor that has it.
        text()->setFocus();
        typeText(text(), s);
    }
};

} // namespace

TEST(ImageTextPage, OpeningFilesFillsTheGridAndUndoTakesThemOut) {
    ImageTextFixture fx;
    QTableWidget* g = fx.grid();
    EXPECT_EQ(g->columnCount(), 7);
    EXPECT_EQ(g->horizontalHeaderItem(5)->text(), QStringLiteral("总帧数"));
    // Before any file is opened, the grid holds just the trailing empty row, so its row count is
    // always the file count plus one.
    EXPECT_EQ(g->rowCount(), 1); // only the empty last row
    EXPECT_EQ(g->columnWidth(1), 465);

    const QString png = fx.copySample(QStringLiteral("pic/logo.png"));
    const QString gif = fx.copySample(QStringLiteral("pic/arrow.gif"));
    fx.chosen << png;
    // The open button takes the next queued path, here the PNG.
    fx.page.findChild<QToolButton*>(QStringLiteral("sbtn_open_txt"))->click();
    ASSERT_EQ(fx.window().file_count, 1);
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(cell(g, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(cell(g, 0, 1), png);
    EXPECT_EQ(cell(g, 0, 2), QStringLiteral("左移"));
    EXPECT_EQ(cell(g, 0, 3), QStringLiteral("2")); // the add default 1, shown + 1
    EXPECT_EQ(cell(g, 0, 6), QStringLiteral("1"));
    EXPECT_TRUE(cell(g, 1, 1).isEmpty());
    // The message log names the current file by its 0-based index.
    EXPECT_TRUE(fx.log().last().endsWith(QStringLiteral("当前编辑文件: 0")));

    // The second file goes after the current one; the GIF counts its frames when rendered.
    fx.chosen << gif;
    fx.page.openFile();
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(cell(g, 1, 1), gif);
    // The new row at index 1 is current: the GIF went after the PNG and became the current file.
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_GT(fx.window().current_file->frame_count, 1);
    EXPECT_EQ(cell(g, 1, 5), QString::number(fx.window().current_file->frame_count));
    // The frame box's upper limit follows the current file's frame count, which is only known once
    // the GIF is rendered.
    EXPECT_EQ(fx.page.frameBox()->maximum(), fx.window().current_file->frame_count);

    // One undo step per opened file (its add and its effect together).
    fx.session().undoStack().undo();
    EXPECT_EQ(fx.window().file_count, 1);
    EXPECT_EQ(g->rowCount(), 2);
    fx.session().undoStack().undo();
    EXPECT_EQ(fx.window().file_count, 0);
    EXPECT_EQ(g->rowCount(), 1);
    // Redoing the first open brings the file back with its effect, because both were one step.
    fx.session().undoStack().redo();
    EXPECT_EQ(cell(g, 0, 2), QStringLiteral("左移"));
}

TEST(ImageTextPage, UnreadableOrTooManyFilesAddNothing) {
    ImageTextFixture fx;
    // Three ways to fail: content that is no picture, a path to nothing, and a path of more than
    // 300 characters.
    QFile broken(fx.ed.dir.filePath(QStringLiteral("broken.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    const QString longPath = fx.ed.dir.filePath(QString(150, QLatin1Char('x')) + QStringLiteral("/") +
                                                QString(150, QLatin1Char('y')) + QStringLiteral(".png"));
    fx.chosen << broken.fileName() << fx.ed.dir.filePath(QStringLiteral("gone.jpg")) << longPath;
    // One OK answer for each of the three messages expected.
    fx.ed.answers = {pressOk(), pressOk(), pressOk()};
    // The unchanged step count shows that a refused file pushed nothing onto the undo stack.
    const int steps = fx.session().undoStack().count();
    for (int i = 0; i < 3; ++i)
        fx.page.openFile();
    EXPECT_EQ(fx.window().file_count, 0);
    ASSERT_EQ(fx.ed.shown.size(), 3);
    EXPECT_TRUE(fx.ed.shown[0].contains(broken.fileName()));
    EXPECT_TRUE(fx.ed.shown[1].contains(QStringLiteral("文件不存在")));
    EXPECT_TRUE(fx.ed.shown[2].contains(longPath)); // whole, not cut at 200 bytes
    EXPECT_EQ(fx.session().undoStack().count(), steps);

    // A long path that exists is kept whole.
    QDir().mkpath(QFileInfo(longPath).path());
    ASSERT_TRUE(QFile::copy(fx.copySample(QStringLiteral("pic/logo.png")), longPath));
    fx.chosen << longPath;
    fx.page.openFile();
    ASSERT_EQ(fx.window().file_count, 1);
    EXPECT_EQ(fx.window().current_file->file_name, longPath);

    // The limit comes from the current screen. The same path is opened again and again, so
    // duplicates count against it like distinct files.
    const int max = fx.ed.w().root().current_screen->max_files;
    for (int i = 1; i < max; ++i) {
        fx.chosen << longPath;
        fx.page.openFile();
    }
    EXPECT_EQ(fx.window().file_count, max);
    fx.ed.shown.clear();
    fx.ed.answers = {pressOk()};
    fx.chosen << longPath;
    // One file past the limit adds nothing and shows only the limit message.
    fx.page.openFile();
    EXPECT_EQ(fx.window().file_count, max);
    EXPECT_EQ(fx.ed.shown, QStringList{QStringLiteral("文件已达最大数量!")});
}

TEST(ImageTextPage, AddCommandsAreOffAtTheFileLimitAndSayWhy) {
    ImageTextFixture fx;
    // The second click adds another image-text window. Window 0 is loaded again and fills up, and
    // window 1 stays empty for the check further down.
    fx.ed.click("sbtn_imagetext"); // a second window, empty
    fx.page.load(Node::windowNode(0, 0));
    auto* newButton = fx.page.findChild<QToolButton*>(QStringLiteral("sbtn_new_txt"));
    auto* openButton = fx.page.findChild<QToolButton*>(QStringLiteral("sbtn_open_txt"));
    // Item 1 of the popup menu is the open-file item, as the empty-row test below reads its text.
    QAction* openItem = fx.page.popupMenu()->actions().at(1);
    // At the limit the buttons and the menu item are all off and both tooltips give the reason;
    // below it, none of this applies.
    const auto offers = [&](bool on) {
        EXPECT_EQ(newButton->isEnabled(), on);
        EXPECT_EQ(openButton->isEnabled(), on);
        EXPECT_EQ(openItem->isEnabled(), on);
        for (QString tip : {newButton->toolTip(), openButton->toolTip()})
            EXPECT_EQ(tip.contains(QStringLiteral("文件已达最大数量!")), !on) << tip.toStdString();
    };
    const int max = fx.ed.w().root().current_screen->max_files;
    ASSERT_GE(max, 2);
    const QString png = fx.copySample(QStringLiteral("pic/logo.png"));
    for (int i = 0; i < max; ++i) {
        offers(true);
        fx.chosen << png;
        openButton->click();
    }
    ASSERT_EQ(fx.window().file_count, max);
    offers(false);
    EXPECT_TRUE(newButton->toolTip().contains(QString::number(max)));
    EXPECT_TRUE(fx.ed.shown.isEmpty()); // no file was chosen only to be refused

    // Deleting one gives the commands back; undoing the delete takes them again.
    fx.page.findChild<QToolButton*>(QStringLiteral("sbtn_del"))->click();
    offers(true);
    fx.session().undoStack().undo();
    ASSERT_EQ(fx.window().file_count, max);
    offers(false);

    // Another window has room; coming back to the full one, it has none.
    fx.page.load(Node::windowNode(0, 1));
    offers(true);
    fx.page.load(Node::windowNode(0, 0));
    offers(false);

    // A controller that allows more files.
    ScreenParameters more = ScreenParameters::load(*fx.ed.w().root().current_screen);
    more.max_files = max + 1;
    ASSERT_TRUE(fx.session().push(new ScreenParametersCommand(fx.session(), more)));
    offers(true);
    fx.session().undoStack().undo();
    offers(false);
}

TEST(ImageTextPage, EffectSpeedStayAndFrameFollowTheListsAndUndo) {
    ImageTextFixture fx;
    fx.chosen << fx.copySample(QStringLiteral("pic/logo.png")) << fx.copySample(QStringLiteral("pic/arrow.gif"));
    fx.page.openFile();
    fx.page.openFile();
    QTableWidget* g = fx.grid();
    // With the history cleared after the two opens, the step count at the end counts only the
    // edits made here.
    fx.session().undoStack().clear();
    file_struct& second = *fx.window().fileAt(1);
    file_struct& first = *fx.window().fileAt(0);

    // "随机" stores 255 and shows "随机"; reloading selects it again.
    fx.page.effectList()->activated(0);
    EXPECT_EQ(second.in_action, kRandomEffect);
    EXPECT_EQ(cell(g, 1, 2), QStringLiteral("随机"));
    fx.page.LoadFileGrid();
    EXPECT_EQ(fx.page.effectList()->currentIndex(), 0);

    // A file with effect 0 shows list item 1, never "随机".
    first.in_action = 0;
    fx.page.selectRow(0);
    EXPECT_EQ(fx.window().current_file_index, 0);
    // List item 0 is kept for random, so effect n shows as item n + 1: effect 0 is item 1.
    EXPECT_EQ(fx.page.effectList()->currentIndex(), 1);
    EXPECT_EQ(fx.page.effectList()->currentText(), effectName(0));

    // Speed: stored as the item, shown + 1.
    fx.page.speedList()->activated(4);
    EXPECT_EQ(first.in_speed, 4);
    EXPECT_EQ(cell(g, 0, 3), QStringLiteral("5"));
    fx.page.LoadFileGrid();
    EXPECT_EQ(cell(g, 0, 3), QStringLiteral("5"));
    EXPECT_EQ(fx.page.speedList()->currentIndex(), 4);

    // Stay typed as one step.
    fx.page.stayBox()->setValue(7);
    fx.page.stayBox()->setValue(12);
    EXPECT_EQ(first.stay, 12);
    EXPECT_EQ(cell(g, 0, 4), QStringLiteral("12"));

    // The GIF's current frame runs 1..frame_count and shows 0-based + 1; loading changes nothing.
    fx.page.selectRow(1);
    const int frames = second.frame_count;
    ASSERT_GT(frames, 3);
    // Set on the record directly, 0-based: the grid and the frame box show 3.
    second.current_frame = 2;
    fx.page.LoadFileGrid();
    EXPECT_EQ(second.current_frame, 2);
    EXPECT_EQ(cell(g, 1, 6), QStringLiteral("3"));
    EXPECT_EQ(fx.page.frameBox()->value(), 3);
    EXPECT_EQ(fx.page.frameBox()->maximum(), frames);
    EXPECT_EQ(fx.page.framesEdit()->text(), QString::number(frames));
    // A value past the maximum is held to frames, which is stored 0-based as frames - 1.
    fx.page.frameBox()->setValue(frames + 5); // held to the range
    EXPECT_EQ(second.current_frame, frames - 1);
    EXPECT_EQ(cell(g, 1, 6), QString::number(frames));

    const int steps = fx.session().undoStack().count();
    // Reloading the grid and selecting rows added no steps.
    EXPECT_EQ(steps, 4); // effect, speed, stay (merged), frame
    while (fx.session().undoStack().canUndo())
        fx.session().undoStack().undo();
    // Back at the values the files had when opened: effect 1, speed 1, stay 0.
    EXPECT_EQ(second.in_action, 1);
    EXPECT_EQ(first.in_speed, 1);
    EXPECT_EQ(first.stay, 0);
}

TEST(ImageTextPage, GridIgnoresTheEmptyRowAndTheWheelAndOffersTheMenuThere) {
    ImageTextFixture fx;
    fx.chosen << fx.copySample(QStringLiteral("pic/logo.png"));
    fx.page.openFile();
    fx.page.resize(900, 300);
    fx.page.show();
    QTableWidget* g = fx.grid();
    // The empty row cannot become current, so the current file stays 0.
    g->setCurrentCell(1, 1); // the empty row
    EXPECT_EQ(fx.window().current_file_index, 0);
    EXPECT_EQ(g->currentRow(), 0);
    // The file-name column is coloured differently from the index column.
    EXPECT_EQ(g->item(0, 1)->background().color(), QColor(0xA6, 0xCA, 0xF0));
    EXPECT_EQ(g->item(0, 0)->background().color(), QColor(0x00, 0xFF, 0xFF));

    const QPoint onEmptyRow(50, g->rowViewportPosition(1) + 5);
    // On the empty row the menu still opens, with item 0 off and only opening a file offered; on a
    // file's row it does not open.
    g->customContextMenuRequested(onEmptyRow);
    ASSERT_TRUE(fx.page.popupMenu()->isVisible());
    EXPECT_FALSE(fx.page.popupMenu()->actions().at(0)->isEnabled());
    EXPECT_EQ(fx.page.popupMenu()->actions().at(1)->text(), QStringLiteral("打开文件&"));
    fx.page.popupMenu()->hide();
    g->customContextMenuRequested(QPoint(50, g->rowViewportPosition(0) + 5));
    EXPECT_FALSE(fx.page.popupMenu()->isVisible());

    const int scroll = g->verticalScrollBar()->value();
    // The wheel over the grid does not scroll it.
    wheelOver(g->viewport(), -120, Qt::NoModifier);
    EXPECT_EQ(g->verticalScrollBar()->value(), scroll);

    // Every control is named for a screen reader.
    for (QWidget* w : fx.page.findChildren<QWidget*>()) {
        // Labels, hidden widgets, unnamed widgets and Qt's internal children are skipped; every
        // other control needs an accessible name or description.
        if (qobject_cast<QLabel*>(w) || !w->isVisibleTo(&fx.page) || w->objectName().isEmpty() ||
            w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        EXPECT_FALSE(w->accessibleName().isEmpty() && w->accessibleDescription().isEmpty())
            << w->objectName().toStdString();
    }
}

TEST(ImageTextPage, NewDocumentTakesTheNextNameAndOpensTheEditor) {
    ImageTextFixture fx;
    QDir().mkpath(fx.doc);
    // With numbers 0 and 1 taken, the new document has to be number 2.
    for (const char* taken : {"文本_0_0.rtf", "文本_0_1.rtf"}) {
        QFile f(fx.doc + QLatin1Char('/') + QString::fromUtf8(taken));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString editedPath;
    int newWrap = 0;
    // The editor is driven from inside its dialog run: record its path and wrap width, type, save,
    // close. The page only goes on once this returns.
    fx.onDialog = [&](QDialog& d) {
        auto& e = static_cast<DocumentEditor&>(d);
        editedPath = e.path();
        // A wrap width is recorded only for a fixed pixel width; any other wrap mode records 0.
        newWrap = e.text()->lineWrapMode() == QTextEdit::FixedPixelWidth ? e.text()->lineWrapColumnOrWidth() : 0;
        e.text()->setFocus();
        typeText(e.text(), QStringLiteral("通知 notice"));
        EXPECT_TRUE(e.onSave());
        e.close();
    };
    fx.page.newDocument();
    EXPECT_TRUE(editedPath.endsWith(QStringLiteral("/doc/文本_0_2.rtf"))) << editedPath.toStdString();
    ASSERT_EQ(fx.window().file_count, 1);
    EXPECT_EQ(fx.window().current_file->file_name, editedPath);
    EXPECT_EQ(documentText(editedPath), QStringLiteral("通知 notice"));
    // Rendered after the editor closed: the grid shows the frame count.
    EXPECT_GE(fx.window().current_file->frame_count, 1);
    EXPECT_EQ(cell(fx.grid(), 0, 5), QString::number(fx.window().current_file->frame_count));

    // 编辑 opens the selected document, wrapped at the window's width.
    int wrap = 0;
    fx.onDialog = [&](QDialog& d) {
        auto& e = static_cast<DocumentEditor&>(d);
        wrap = e.text()->lineWrapColumnOrWidth();
        EXPECT_EQ(e.text()->toPlainText(), QStringLiteral("通知 notice"));
        e.close();
    };
    fx.page.editDocument();
    // The wrap width is the window's width plus a margin on each side.
    EXPECT_EQ(wrap, fx.window().panel_width + 2 * DocumentEditor::kMargin);
    // A new document wraps where the window does, as every document of the window.
    EXPECT_EQ(newWrap, wrap);

    // Pictures are not edited.
    fx.chosen << fx.copySample(QStringLiteral("pic/logo.png"));
    fx.page.openFile();
    wrap = 0;
    // With a picture current, editing shows no document editor, so onDialog never runs and wrap
    // stays 0.
    fx.page.editDocument();
    EXPECT_EQ(wrap, 0);
}

TEST(ImageTextPage, NewDocumentWithEveryNameTakenSaysSoAndWritesNothing) {
    ImageTextFixture fx;
    QDir().mkpath(fx.doc);
    // Names 0 to 200, 201 in all, are taken before the page looks.
    for (int n = 0; n <= 200; ++n) {
        QFile f(QStringLiteral("%1/文本_0_%2.rtf").arg(fx.doc).arg(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    bool editorShown = false;
    fx.onDialog = [&](QDialog&) { editorShown = true; };
    fx.ed.answers = {pressOk()};
    fx.page.editDocument(); // no files: 编辑 means a new document
    EXPECT_FALSE(editorShown);
    EXPECT_EQ(fx.window().file_count, 0);
    ASSERT_EQ(fx.ed.shown.size(), 1);
    // The message gives the count of names tried, and no 202nd file was written.
    EXPECT_TRUE(fx.ed.shown[0].contains(QStringLiteral("201"))) << fx.ed.shown[0].toStdString();
    EXPECT_EQ(QDir(fx.doc).entryList(QDir::Files).size(), 201);
}

TEST(SubtitlePage, MakesItsDocumentAndWritesTypedTextAsOneStep) {
    SubtitleFixture fx;
    ASSERT_EQ(fx.window().file_count, 1);
    const QString path = fx.window().fileAt(0)->file_name;
    EXPECT_TRUE(path.endsWith(QStringLiteral("/doc/字幕_0_0.rtf"))) << path.toStdString();
    EXPECT_EQ(fx.page.documentPath(), path);
    EXPECT_EQ(fx.text()->currentCharFormat().foreground().color(), QColor(Qt::red));
    // A new subtitle document types in red at 12 points.
    EXPECT_EQ(fx.text()->currentCharFormat().fontPointSize(), 12);
    const QByteArray empty = fileBytes(path);
    QUndoStack& stack = fx.session().undoStack();
    // Steps are counted from after the window and its document were made.
    const int steps = stack.count();

    // Typed text is in the file at once, the whole run one step; the canvas renders it.
    fx.type(QStringLiteral("欢迎"));
    fx.type(QStringLiteral("光临"));
    // Text goes into the file as it is typed, so the editor never holds unsaved changes.
    EXPECT_FALSE(fx.page.modified());
    EXPECT_EQ(documentText(path), QStringLiteral("欢迎光临"));
    // Two typing calls with focus kept are one run and one step.
    EXPECT_EQ(stack.count(), steps + 1);
    EXPECT_GT(fx.window().fileAt(0)->frame_count, 0);
    QTextDocument none;
    // A false answer means the editor holds nothing beyond the file, so the canvas reads the file
    // itself.
    EXPECT_FALSE(fx.session().editedDocument()(path, none));

    // Undo writes the old bytes back and the editor follows; redo brings the text and the caret back.
    stack.undo();
    // Undo restores the file byte for byte, not just its text.
    EXPECT_EQ(fileBytes(path), empty);
    EXPECT_TRUE(fx.text()->toPlainText().isEmpty());
    // Empty again, it types in the new text's format.
    EXPECT_EQ(fx.text()->currentCharFormat().foreground().color(), QColor(Qt::red));
    EXPECT_EQ(fx.text()->currentCharFormat().fontPointSize(), 12);
    stack.redo();
    EXPECT_EQ(fx.text()->toPlainText(), QStringLiteral("欢迎光临"));
    // The caret comes back after the four characters.
    EXPECT_EQ(fx.text()->textCursor().position(), 4);

    // Typing after the focus left is a step of its own.
    focusOut(fx.text());
    fx.type(QStringLiteral("!"));
    EXPECT_EQ(stack.count(), steps + 2);
    EXPECT_EQ(documentText(path), QStringLiteral("欢迎光临!"));

    // Typed back to what the file held: no step is left.
    focusOut(fx.text());
    fx.type(QStringLiteral("?"));
    QTest::keyClick(fx.text(), Qt::Key_Backspace);
    // Typing a character and erasing it leaves the file as it was, and that run adds no step.
    EXPECT_EQ(stack.count(), steps + 2);
    EXPECT_EQ(documentText(path), QStringLiteral("欢迎光临!"));
}

TEST(SubtitlePage, TextWhoseFileVanishedStaysAndCanBeSavedElsewhere) {
    SubtitleFixture fx;
    const QString path = fx.page.documentPath();
    // The document is removed from under the page before anything is typed.
    ASSERT_TRUE(QFile::remove(path));
    fx.type(QStringLiteral("重要通知"));
    EXPECT_TRUE(fx.page.modified());
    EXPECT_EQ(fx.text()->toPlainText(), QStringLiteral("重要通知"));
    EXPECT_FALSE(QFile::exists(path)); // not silently recreated
    EXPECT_TRUE(fx.page.saveAsButton()->isVisibleTo(&fx.page));
    EXPECT_TRUE(fx.log().last().contains(QStringLiteral("另存"))) << fx.log().last().toStdString();
    // The canvas renders the text from the editor.
    QTextDocument shown;
    // While the file is gone, the session hands the editor's text to whatever renders the window.
    ASSERT_TRUE(fx.session().editedDocument()(path, shown));
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("重要通知"));
    // Leaving the text and a tree change keep it.
    focusOut(fx.text());
    EXPECT_TRUE(fx.page.modified());
    EXPECT_FALSE(QFile::exists(path));
    // Selecting the program and loading the window again does not throw away the unsaved text.
    fx.session().select(Node::programNode(0));
    fx.page.load(Node::windowNode(0, 0));
    EXPECT_EQ(fx.text()->toPlainText(), QStringLiteral("重要通知"));

    const QString other = fx.ed.dir.filePath(QStringLiteral("kept.rtf"));
    fx.chosen << other;
    fx.page.saveAsButton()->click();
    EXPECT_FALSE(fx.page.modified());
    EXPECT_EQ(documentText(other), QStringLiteral("重要通知"));
    // Saving elsewhere is one undoable step that points the window's file at the new path.
    EXPECT_EQ(fx.window().fileAt(0)->file_name, other);
    fx.session().undoStack().undo();
    EXPECT_EQ(fx.window().fileAt(0)->file_name, path);
}

TEST(SubtitlePage, UndoAndRedoInTheTextAndInTheMainWindowWalkOneHistory) {
    Editor ed;
    ASSERT_TRUE(ed.start());
    ed.click("sbtn_program");
    ed.click("sbtn_subtitle");
    // The main window is shown and active, so its Ctrl+Z and Ctrl+Y shortcuts reach it.
    ed.w().show();
    ed.w().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ed.w()));
    SubtitlePage& page = *ed.w().attributePanel()->subtitlePage();
    QTextEdit* text = page.editor();
    const QString path = page.documentPath();
    ASSERT_FALSE(path.isEmpty());
    QUndoStack& stack = ed.w().session().undoStack();
    // The stack is marked clean here; window-modified follows whether the stack is at this mark.
    ed.w().session().markSaved();
    ASSERT_FALSE(ed.w().isWindowModified());
    const auto type = [&](const QString& s) {
        text->setFocus();
        typeText(text, s);
    };

    // The project is changed as soon as the text is.
    type(QStringLiteral("今日"));
    EXPECT_TRUE(ed.w().isWindowModified());
    EXPECT_EQ(documentText(path), QStringLiteral("今日"));

    // Ctrl+Z in the text takes the run back: the mark goes with it (the project is as saved).
    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(text->toPlainText().isEmpty());
    EXPECT_TRUE(documentText(path).isEmpty());
    EXPECT_FALSE(ed.w().isWindowModified());
    // Leaving the text loses no redo.
    focusOut(text);
    EXPECT_TRUE(stack.canRedo());
    QTest::keyClick(text, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("今日"));
    EXPECT_EQ(documentText(path), QStringLiteral("今日"));
    EXPECT_TRUE(ed.w().isWindowModified());

    // A window step and then more text: the main window's keys walk back through both, in order.
    ed.click("sbtn_clock");
    ed.w().tree()->setCurrentItem(ed.w().tree()->itemFor(Node::windowNode(0, 0)));
    type(QStringLiteral("特价"));
    EXPECT_EQ(documentText(path), QStringLiteral("今日特价"));
    ed.w().tree()->setFocus();
    // Focus is in the tree, so these keys go to the main window and walk the shared history: the
    // first undo takes the text back, the second the clock window.
    QTest::keyClick(&ed.w(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(documentText(path), QStringLiteral("今日"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("今日"));
    QTest::keyClick(&ed.w(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ed.pl().programAt(0)->window_count, 1);
    // Ctrl+Shift+Z and Ctrl+Y each redo one step, and together they bring both back.
    QTest::keyClick(&ed.w(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&ed.w(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(ed.pl().programAt(0)->window_count, 2);
    EXPECT_EQ(documentText(path), QStringLiteral("今日特价"));
    // The editor shows what the file holds once the subtitle is selected again.
    ed.w().tree()->setCurrentItem(ed.w().tree()->itemFor(Node::windowNode(0, 0)));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("今日特价"));
    EXPECT_FALSE(stack.canRedo());

    // Saving the project marks it clean; the next keystroke marks it again.
    ed.w().session().markSaved();
    EXPECT_FALSE(ed.w().isWindowModified());
    type(QStringLiteral("!"));
    EXPECT_TRUE(ed.w().isWindowModified());
    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    // Undoing the only step since the save returns to the clean mark.
    EXPECT_FALSE(ed.w().isWindowModified());
    EXPECT_EQ(documentText(path), QStringLiteral("今日特价"));
}

TEST(SubtitlePage, ToolbarTypedSizeColoursAndLeftCtrlWheel) {
    SubtitleFixture fx;
    FormatBar& bar = *fx.page.formatBar();
    fx.type(QStringLiteral("abc"));
    fx.text()->selectAll();
    bar.fontSizeEdit->selectAll();
    // The size is checked as it is typed: "1", "12", then "120", which is held to 96. Typing "0"
    // becomes 1.
    QTest::keyClicks(bar.fontSizeEdit, QStringLiteral("120"));
    EXPECT_EQ(bar.fontSizeEdit->text(), QStringLiteral("96"));
    EXPECT_EQ(formatAt(fx.text(), 1).fontPointSize(), 96);
    bar.fontSizeEdit->selectAll();
    QTest::keyClicks(bar.fontSizeEdit, QStringLiteral("0"));
    EXPECT_EQ(bar.fontSizeEdit->text(), QStringLiteral("1"));
    EXPECT_EQ(formatAt(fx.text(), 1).fontPointSize(), 1);
    bar.fontSizeEdit->setText(QStringLiteral("12"));
    bar.sizeTyped(QStringLiteral("x")); // not a number: nothing
    EXPECT_EQ(formatAt(fx.text(), 1).fontPointSize(), 1);
    // A valid number sets size 20 on the selection, the base for the wheel steps below.
    bar.sizeTyped(QStringLiteral("20"));

    // Only the left Ctrl resizes with the wheel.
    QTextCursor c = fx.text()->textCursor();
    c.setPosition(1);
    c.setPosition(2, QTextCursor::KeepAnchor);
    fx.text()->setTextCursor(c);
    // With the right Ctrl held, the wheel leaves the size at 20.
    pressModifier(Qt::Key_Control, LeftModifiers::kControlRight);
    wheelOver(fx.text()->viewport(), 120, Qt::ControlModifier);
    EXPECT_EQ(formatAt(fx.text(), 2).fontPointSize(), 20);
    pressModifier(Qt::Key_Control, LeftModifiers::kControlLeft);
    wheelOver(fx.text()->viewport(), 120, Qt::ControlModifier);
    EXPECT_EQ(formatAt(fx.text(), 2).fontPointSize(), 21);
    // A delta of -240 is two notches down: 21 becomes 19.
    wheelOver(fx.text()->viewport(), -240, Qt::ControlModifier);
    EXPECT_EQ(formatAt(fx.text(), 2).fontPointSize(), 19);
    pressModifier(Qt::Key_Control, LeftModifiers::kControlLeft, false);

    // Dual colours: blue text turns red as the caret reaches it.
    fx.ed.w().root().playList()->screen_color = ColorDual;
    // The play list's colour mode is changed directly, then the page is told; the colour box then
    // has three items.
    fx.page.setColourMode(ColorDual);
    EXPECT_EQ(bar.colourBox->count(), 3);
    QTextCursor blue(fx.text()->document());
    blue.movePosition(QTextCursor::End);
    QTextCharFormat f;
    f.setForeground(QColor(0, 0, 255));
    blue.insertText(QStringLiteral("蓝"), f);
    bar.colourBox->setCurrentIndex(2);
    QTextCursor at(fx.text()->document());
    at.movePosition(QTextCursor::End);
    // Moving the caret to the end, after the blue character, brings the box back to item 0 and
    // turns that character red.
    fx.text()->setTextCursor(at);
    EXPECT_EQ(bar.colourBox->currentIndex(), 0);
    EXPECT_EQ(formatAt(fx.text(), fx.text()->document()->characterCount() - 1).foreground().color(), QColor(Qt::red));
    // Green is shown as item 1 and kept.
    bar.setColourItem(1);
    EXPECT_EQ(fx.text()->currentCharFormat().foreground().color(), QColor(0, 255, 0));
    // Syncing the bar from the text shows green as item 1 again.
    bar.sync();
    EXPECT_EQ(bar.colourBox->currentIndex(), 1);

    bar.setBold(true);
    EXPECT_EQ(fx.text()->currentCharFormat().fontWeight(), QFont::Bold);
    bar.sync();
    EXPECT_TRUE(bar.boldButton->isChecked());
}

TEST(SubtitlePage, SettingsAreUndoableSteps) {
    SubtitleFixture fx;
    fx.session().undoStack().clear();
    const file_struct& f = *fx.window().fileAt(0);
    fx.page.alignList()->activated(2);
    fx.page.rotateList()->activated(1);
    fx.page.segmentList()->activated(2);
    // Toggling between 0 and 1 makes a real change whichever of the two the file holds.
    const int effect = 1 - f.in_action;
    fx.page.effectList()->activated(effect);
    fx.page.speedList()->activated(9);
    fx.page.spacingBox()->setValue(30);
    // The spin box changes would otherwise merge; ending the gesture keeps spacing and line stay
    // as separate steps.
    fx.session().endGesture(); // the operator left the spin box
    fx.page.lineStayBox()->setValue(4);
    EXPECT_EQ(f.align, 2);
    EXPECT_EQ(f.rotate, 1);
    EXPECT_EQ(f.v_align, 2);
    EXPECT_EQ(f.in_action, effect);
    EXPECT_EQ(f.in_speed, 9);
    EXPECT_EQ(f.stay, 30);
    EXPECT_EQ(f.enter_stay, 4);
    // Seven settings, seven steps.
    EXPECT_EQ(fx.session().undoStack().count(), 7);
    fx.session().undoStack().undo();
    fx.session().undoStack().undo();
    // Two undos take back line stay and spacing; the spin box follows the record.
    EXPECT_EQ(f.stay, 0);
    EXPECT_EQ(fx.page.spacingBox()->value(), 0);
    fx.session().undoStack().undo();
    EXPECT_EQ(fx.page.speedList()->currentIndex(), f.in_speed);
}

namespace {

struct EditorFixture {
    QTemporaryDir dir;
    QString path;
    // A document editor on its own, without the main window, in three-colour mode.
    DocumentEditor editor{ColorThree};
    QStringList shown;
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    explicit EditorFixture(const char* name = "doc.rtf") {
        path = dir.filePath(QString::fromUtf8(name));
        QString error;
        EXPECT_TRUE(createEmptyDocument(path, &error));
        editor.setDialogRunner([this](QDialog& d) {
            auto& box = static_cast<QMessageBox&>(d);
            shown << box.text();
            // The button matching answer is clicked when the box has one, otherwise OK: Cancel on
            // an OK-only box becomes OK.
            if (QAbstractButton* b = box.button(answer))
                b->click();
            else
                box.button(QMessageBox::Ok)->click();
        });
        // The document is loaded at a width of 160.
        EXPECT_TRUE(editor.loadDocument(path, 160));
        editor.show();
    }
    void type(const QString& s) {
        editor.text()->setFocus();
        typeText(editor.text(), s);
    }
};

} // namespace

TEST(DocumentEditor, CaptionFollowsChangesAndSaves) {
    EditorFixture fx;
    QTextEdit* t = fx.editor.text();
    EXPECT_EQ(fx.editor.caption(), fx.path);
    const QTextCharFormat start = t->currentCharFormat();
    EXPECT_EQ(start.fontFamilies().toStringList().value(0), QStringLiteral("宋体"));
    EXPECT_EQ(start.fontPointSize(), 12);
    EXPECT_EQ(start.foreground().color(), QColor(Qt::red));
    EXPECT_EQ(t->palette().color(QPalette::Base), QColor(Qt::black));
    EXPECT_EQ(fx.editor.findChild<QLineEdit*>(QStringLiteral("edt1"))->text(), fx.path);

    fx.type(QStringLiteral("通"));
    EXPECT_EQ(fx.editor.caption(), fx.path + QStringLiteral("(已修改)"));
    // Line and column are counted from 1: after one character the caret is in column 2.
    EXPECT_EQ(fx.editor.caretStatus(), QStringLiteral("行 1, 列 2"));
    EXPECT_TRUE(fx.editor.onSave());
    EXPECT_EQ(fx.editor.caption(), fx.path);
    EXPECT_FALSE(fx.editor.modified());
    EXPECT_EQ(documentText(fx.path), QStringLiteral("通"));
    fx.type(QStringLiteral("知"));
    EXPECT_EQ(fx.editor.caption(), fx.path + QStringLiteral("(已修改)"));

    // Its own undo.
    t->undo();
    EXPECT_EQ(t->toPlainText(), QStringLiteral("通"));

    // The mouse position shows in the status bar.
    QMouseEvent move(QEvent::MouseMove, QPointF(12, 7), t->viewport()->mapToGlobal(QPointF(12, 7)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(t->viewport(), &move);
    // The status shows the mouse position in viewport coordinates, as sent.
    EXPECT_EQ(fx.editor.mouseStatus(), QStringLiteral("鼠标位置（12,7）"));
}

TEST(DocumentEditor, MenuSaveAndCtrlSSaveAsTheToolbarDoes) {
    EditorFixture fx;
    fx.editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fx.editor));
    QAction* menuSave = nullptr;
    for (QAction* a : fx.editor.findChildren<QAction*>())
        if (a->text() == QStringLiteral("保存(&S)"))
            menuSave = a;
    ASSERT_NE(menuSave, nullptr);
    const struct {
        const char* how;
        std::function<void()> save;
    } ways[] = {{"文件 → 保存", [&] { menuSave->trigger(); }},
                {"Ctrl+S in the text", [&] { QTest::keyClick(fx.editor.text(), Qt::Key_S, Qt::ControlModifier); }},
                {"toolbar", [&] { fx.editor.findChild<QToolButton*>(QStringLiteral("btn_save"))->click(); }}};
    QString typed;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        fx.type(QStringLiteral("字"));
        // Text builds up across the three ways, so each save has to write everything typed so far.
        typed += QStringLiteral("字");
        ASSERT_EQ(fx.editor.caption(), fx.path + QStringLiteral("(已修改)"));
        way.save();
        EXPECT_EQ(fx.editor.caption(), fx.path);
        EXPECT_FALSE(fx.editor.modified());
        // Each way of saving ends with the same status text as the others.
        EXPECT_EQ(fx.editor.findChild<QLabel*>(QStringLiteral("stat_caret"))->text(), QStringLiteral("已保存!"));
        EXPECT_EQ(documentText(fx.path), typed);
    }
    // Saved: closing asks nothing.
    fx.editor.close();
    EXPECT_FALSE(fx.editor.isVisible());
    EXPECT_TRUE(fx.shown.isEmpty());
}

TEST(DocumentEditor, CloseQuestionCancelKeepsNoDiscardsYesSaves) {
    EditorFixture fx;
    const QByteArray before = fileBytes(fx.path);
    fx.type(QStringLiteral("留下"));
    fx.answer = QMessageBox::Cancel;
    fx.editor.close();
    // Cancel keeps the editor open with its text.
    EXPECT_TRUE(fx.editor.isVisible());
    EXPECT_EQ(fx.shown, QStringList{QStringLiteral("文档已修改,是否保存")});
    EXPECT_EQ(fx.editor.text()->toPlainText(), QStringLiteral("留下"));
    // Escape asks the same.
    QTest::keyClick(fx.editor.text(), Qt::Key_Escape);
    EXPECT_TRUE(fx.editor.isVisible());

    fx.answer = QMessageBox::No;
    fx.editor.close();
    EXPECT_FALSE(fx.editor.isVisible());
    // No closes without writing: the file keeps its earlier bytes.
    EXPECT_EQ(fileBytes(fx.path), before);

    // Loaded again after closing, the same editor is shown and can be reused.
    fx.editor.loadDocument(fx.path, 160);
    fx.editor.show();
    fx.type(QStringLiteral("保存"));
    fx.answer = QMessageBox::Yes;
    fx.editor.close();
    EXPECT_FALSE(fx.editor.isVisible());
    EXPECT_EQ(documentText(fx.path), QStringLiteral("保存"));
}

TEST(DocumentEditor, SizeColourWheelAlignmentAndBullets) {
    EditorFixture fx;
    FormatBar& bar = *fx.editor.formatBar();
    fx.type(QStringLiteral("ab"));
    fx.editor.text()->selectAll();
    bar.fontSizeEdit->selectAll();
    QTest::keyClicks(bar.fontSizeEdit, QStringLiteral("200"));
    // 200 is held to the maximum of 96.
    EXPECT_EQ(bar.fontSizeEdit->text(), QStringLiteral("96"));

    // Left Ctrl + left Alt + wheel: green → yellow → red.
    bar.setColourItem(1);
    pressModifier(Qt::Key_Control, LeftModifiers::kControlLeft);
    pressModifier(Qt::Key_Alt, LeftModifiers::kAltLeft);
    const auto mods = Qt::ControlModifier | Qt::AltModifier;
    // Each notch with left Ctrl and left Alt steps the colour: green, then yellow, then red.
    wheelOver(fx.editor.text()->viewport(), 120, mods);
    EXPECT_EQ(formatAt(fx.editor.text(), 1).foreground().color(), QColor(255, 255, 0));
    wheelOver(fx.editor.text()->viewport(), 120, mods);
    EXPECT_EQ(formatAt(fx.editor.text(), 1).foreground().color(), QColor(255, 0, 0));
    pressModifier(Qt::Key_Alt, LeftModifiers::kAltLeft, false);
    pressModifier(Qt::Key_Control, LeftModifiers::kControlLeft, false);

    fx.editor.findChild<QToolButton*>(QStringLiteral("btn_center"))->click();
    EXPECT_EQ(fx.editor.text()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    // The bullets button toggles: the first click makes a list, the second removes it.
    fx.editor.findChild<QToolButton*>(QStringLiteral("btn_bullets"))->click();
    EXPECT_NE(fx.editor.text()->textCursor().currentList(), nullptr);
    fx.editor.findChild<QToolButton*>(QStringLiteral("btn_bullets"))->click();
    EXPECT_EQ(fx.editor.text()->textCursor().currentList(), nullptr);

    // Saved and read back through our RTF: sizes, colours, alignment.
    ASSERT_TRUE(fx.editor.onSave());
    QTextDocument back;
    ASSERT_TRUE(readRtfFile(fx.path, back));
    QTextCursor c(&back);
    c.setPosition(1);
    // Size and colour survive the write and read back through the project's own RTF code.
    EXPECT_EQ(c.charFormat().fontPointSize(), 96);
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(back.begin().blockFormat().alignment() & Qt::AlignHCenter, Qt::AlignHCenter);

    // Every control is named.
    for (QWidget* w : fx.editor.findChildren<QWidget*>()) {
        // Only controls with these name prefixes are checked.
        if (w->objectName().startsWith(QLatin1String("btn_")) || w->objectName().startsWith(QLatin1String("cbb_")) ||
            w->objectName().startsWith(QLatin1String("edt_"))) {
            EXPECT_FALSE(w->accessibleName().isEmpty() && w->accessibleDescription().isEmpty())
                << w->objectName().toStdString();
        }
    }
}

TEST(DocumentEditor, OpenedTextIsSavedToTheWindowsDocumentAndTxtStaysTxt) {
    EditorFixture fx("plain.txt");
    const QString other = fx.dir.filePath(QStringLiteral("other.rtf"));
    QTextDocument d;
    d.setPlainText(QStringLiteral("别处的文本"));
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(writeRtf(d));
    f.close();
    const QByteArray otherBytes = fileBytes(other);
    // The chooser ignores its argument and returns the other document.
    fx.editor.setFileChooser([&] { return other; });
    fx.editor.onOpen();
    EXPECT_FALSE(fx.editor.modified());
    EXPECT_EQ(fx.editor.text()->textCursor().position(), 0);
    ASSERT_TRUE(fx.editor.onSave());
    // Opening copies the other document's content in, but saving writes to the editor's own path,
    // never to the file it read.
    EXPECT_EQ(fileBytes(other), otherBytes);
    // A ".txt" document is written as rich text under its own name.
    EXPECT_TRUE(fileBytes(fx.path).startsWith("{\\rtf"));
    EXPECT_EQ(documentText(fx.path), QStringLiteral("别处的文本"));

    // 新建 on a modified document says so and clears without saving.
    fx.type(QStringLiteral("x"));
    // With unsaved changes, a new document shows a notice, clears the text and leaves the file as
    // saved.
    fx.editor.onNew();
    EXPECT_EQ(fx.shown, QStringList{QStringLiteral("文件已修改")});
    EXPECT_TRUE(fx.editor.text()->toPlainText().isEmpty());
    EXPECT_EQ(documentText(fx.path), QStringLiteral("别处的文本"));
}

TEST(DocumentEditor, UnreadableDocumentIsNotOpenedForEditing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.rtf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is no rtf");
    f.close();
    DocumentEditor e(ColorThree);
    QString message;
    // Text that is not RTF is refused, and the message names the file.
    EXPECT_FALSE(e.loadDocument(path, 100, &message));
    EXPECT_TRUE(message.contains(path));
}

// Undo walks the whole history back and forth for each kind of window, a subtitle being typed in
// between: no view adds a step while the stack is walking, so every step undone is redone as it was.
TEST(EditorUndo, EveryWindowKindWalksTheWholeHistoryBackAndForth) {
    struct Case {
        const char* button;
        int kind;
    };
    // For each kind, the windows are kind, subtitle, kind: the subtitle is always window 1.
    for (const Case c : {Case{"sbtn_imagetext", PanelImageText}, Case{"sbtn_clock", PanelClock},
                         Case{"sbtn_subtitle", PanelSubtitle}, Case{"sbtn_dial", PanelDial}}) {
        SCOPED_TRACE(c.button);
        Editor ed;
        ASSERT_TRUE(ed.start());
        ed.w().show();
        QUndoStack& stack = ed.w().session().undoStack();
        ed.click("sbtn_program");
        ed.click(c.button);
        ed.click("sbtn_subtitle");
        ed.click(c.button);
        SubtitlePage& page = *ed.w().attributePanel()->subtitlePage();
        // The subtitle's document came with its window, as one step.
        program_struct& p = *ed.pl().programAt(0);
        const panel_struct* subtitle = p.windowAt(1);
        ASSERT_EQ(subtitle->file_count, 1);
        const QString path = subtitle->fileAt(0)->file_name;
        // The program and the three windows make four steps; the subtitle's document came with its
        // window.
        ASSERT_EQ(stack.count(), 4);
        ed.w().tree()->setCurrentItem(ed.w().tree()->itemFor(Node::windowNode(0, 1)));
        ASSERT_EQ(page.documentPath(), path);
        page.editor()->setFocus();
        typeText(page.editor(), QStringLiteral("早"));
        // Leaving the text between the two runs makes them two steps: six in all.
        focusOut(page.editor());
        page.editor()->setFocus();
        typeText(page.editor(), QStringLiteral("安"));
        focusOut(page.editor());
        // Selecting another window moves away from the subtitle before the history is walked.
        ed.w().tree()->setCurrentItem(ed.w().tree()->itemFor(Node::windowNode(0, 2)));
        ASSERT_EQ(documentText(path), QStringLiteral("早安"));
        const int steps = stack.count();
        ASSERT_EQ(steps, 6);

        for (int round = 0; round < 2; ++round) {
            while (stack.canUndo()) {
                stack.undo();
                // An unchanged count after every undo and redo shows no view pushed a step while
                // the stack was walking.
                ASSERT_EQ(stack.count(), steps);
            }
            EXPECT_EQ(ed.pl().program_count, 0);
            // With everything undone, no program is left and the document holds no text.
            EXPECT_EQ(documentText(path), QString());
            while (stack.canRedo()) {
                stack.redo();
                ASSERT_EQ(stack.count(), steps);
            }
            ASSERT_EQ(ed.pl().program_count, 1);
            ASSERT_EQ(ed.pl().programAt(0)->window_count, 3);
            EXPECT_EQ(ed.pl().programAt(0)->windowAt(0)->panel_type, c.kind);
            EXPECT_EQ(ed.pl().programAt(0)->windowAt(1)->fileAt(0)->file_name, path);
            // After a full redo, the windows, their order and the typed text are back; the second
            // round shows the walk can be repeated.
            EXPECT_EQ(documentText(path), QStringLiteral("早安"));
        }
        // Back to the subtitle, the editor shows its text and typing goes on from there.
        ed.w().tree()->setCurrentItem(ed.w().tree()->itemFor(Node::windowNode(0, 1)));
        EXPECT_EQ(page.editor()->toPlainText(), QStringLiteral("早安"));
    }
}
