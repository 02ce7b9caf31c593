// Nothing the operator does loses work: 新建 and 打开 save the project they leave, 另存 gives the
// copy documents of its own, the name given to the screen is the one saved and shown, a close before
// the project has opened keeps it, and the message log shows its time stamps whole.
#include "app/settings.h"
#include "app/translation.h"
#include "editor/commands/file_commands.h"
#include "editor/documents.h"
#include "ui/delivery/delivery_windows.h"
#include "ui/delivery/screen_parameter_window.h"
#include "ui/main_window/message_log.h"
#include "ui/main_window/program_tree.h"
#include "ui/panel/attribute_panel.h"
#include "ui/panel/subtitle_page.h"
#include "ui_fixture.h"

#include <QApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace ledsmith;
using namespace ledsmith::test;
using Node = Selection::Node;

namespace {

QString subtitleDocument(Editor& ed, int program = 0, int window = 0) {
    const panel_struct* w = ed.pl().programAt(program)->windowAt(window);
    return w && w->file_count > 0 ? w->fileAt(0)->file_name : QString();
}

void typeSubtitle(Editor& ed, const QString& text) {
    QTextEdit* edit = ed.w().attributePanel()->subtitlePage()->editor();
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, text);
}

QStringList documentsIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

} // namespace

TEST(ProjectLifecycle, NewAndOpenSaveTheProjectTheyLeave) {
    struct Case {
        const char* name;
        bool fromSample;   // the project left is a copy of the sample (named), else a new one
        const char* press; // sbtn_new or sbtn_open
    };
    const Case cases[] = {
        {"rename, then 新建", true, "sbtn_new"},
        {"rename, then 打开", true, "sbtn_open"},
        {"new project with a program, then 新建", false, "sbtn_new"},
        {"new project with a program, then 打开", false, "sbtn_open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor ed;
        const QString other = ed.sample();
        QString left = ed.dir.filePath(QStringLiteral("prj/led_0.led"));
        if (c.fromSample) {
            left = ed.dir.filePath(QStringLiteral("sample/shop.led")); // beside the sample's content
            ASSERT_TRUE(QFile::copy(other, left));
            ASSERT_TRUE(ed.start(left));
            ed.w().session().rename(ModelAddress::ofProgram(0), QStringLiteral("今日特价"));
        } else {
            ASSERT_TRUE(ed.start());
            ed.click("sbtn_program");
        }
        EXPECT_TRUE(ed.w().isWindowModified());
        ed.chosenFile = other;
        ed.click(c.press);

        const QString saved = QString::fromUtf8(test::readAll(left));
        EXPECT_TRUE(saved.contains(c.fromSample ? QStringLiteral("Program_Name=\"今日特价\"")
                                                : QStringLiteral("Program_Name=\"节目-1\"")))
            << saved.toStdString();
        // What the operator sees now is the project just begun, or the one opened, with nothing unsaved.
        EXPECT_FALSE(ed.w().isWindowModified());
        const int programs = QByteArray(c.press) == "sbtn_new" ? 0 : 2;
        EXPECT_EQ(ed.w().tree()->screenItem()->childCount(), programs);
        EXPECT_TRUE(ed.shown.isEmpty()) << ed.shown.join(u'|').toStdString();
    }
}

TEST(ProjectLifecycle, LeavingSavesNothingThatNeedsNoSaveAndKeepsWhatCannotBeSaved) {
    {
        SCOPED_TRACE("an untouched new project is not written, 新建 twice included");
        Editor ed;
        ASSERT_TRUE(ed.start());
        ed.click("sbtn_new");
        ed.click("sbtn_new");
        EXPECT_FALSE(QFileInfo::exists(ed.dir.filePath(QStringLiteral("prj/led_0.led"))));
        EXPECT_FALSE(ed.w().isWindowModified());
    }
    {
        SCOPED_TRACE("打开 cancelled leaves the project as it is");
        Editor ed;
        const QString shop = ed.sample();
        ASSERT_TRUE(ed.start(shop));
        const QByteArray before = test::readAll(shop);
        ed.w().session().rename(ModelAddress::ofProgram(0), QStringLiteral("今日特价"));
        ed.chosenFile.clear();
        ed.click("sbtn_open");
        EXPECT_EQ(test::readAll(shop), before);
        EXPECT_TRUE(ed.w().isWindowModified());
        EXPECT_EQ(ed.pl().programAt(0)->program_name.text(), QStringLiteral("今日特价"));
    }
    for (const char* press : {"sbtn_new", "sbtn_open"}) {
        SCOPED_TRACE(std::string("a project that cannot be saved stays open: ") + press);
        Editor ed;
        ed.chosenFile = ed.sample();
        ASSERT_TRUE(ed.start(ed.chosenFile));
        ed.w().session().rename(ModelAddress::ofProgram(0), QStringLiteral("今日特价"));
        ed.pl().prj_file = ed.dir.filePath(QStringLiteral("gone/shop.led"));
        ed.click(press);
        ASSERT_EQ(ed.shown.size(), 1);
        EXPECT_TRUE(ed.shown[0].startsWith(QStringLiteral("无法保存"))) << ed.shown[0].toStdString();
        EXPECT_EQ(ed.pl().program_count, 2);
        EXPECT_EQ(ed.pl().programAt(0)->program_name.text(), QStringLiteral("今日特价"));
        EXPECT_TRUE(ed.w().isWindowModified());
    }
}

// shop.led holds a subtitle (its document made by the editor) and an image-text window with a
// document made by the editor and the operator's own picture.
struct ShopFixture {
    Editor ed;
    QString shop, subtitleDoc, textDoc, picture;

    ShopFixture() {
        EXPECT_TRUE(ed.start());
        ed.click("sbtn_subtitle"); // the page makes the subtitle's document as it shows it
        subtitleDoc = subtitleDocument(ed);
        typeSubtitle(ed, QStringLiteral("shop"));
        ed.click("sbtn_imagetext");
        textDoc = newDocumentPath(ed.w().paths().docDir(), DocumentKind::ImageText, 0);
        EXPECT_TRUE(createEmptyDocument(textDoc));
        picture = ed.dir.filePath(QStringLiteral("photo.png"));
        QImage(8, 8, QImage::Format_RGB32).save(picture);
        EditorSession& s = ed.w().session();
        EXPECT_TRUE(s.push(new AddFileCommand(s, ModelAddress::ofWindow(0, 1), textDoc)));
        EXPECT_TRUE(s.push(new AddFileCommand(s, ModelAddress::ofWindow(0, 1), picture)));
        ed.w().selectionModel().select(Node::windowNode(0, 0));
        shop = ed.dir.filePath(QStringLiteral("shop.led"));
        ed.chosenFile = shop;
        ed.click("sbtn_saveas");
    }
    QStringList files(int window) {
        QStringList out;
        const panel_struct* w = ed.pl().programAt(0)->windowAt(window);
        for (int i = 0; i < w->file_count; ++i)
            out << w->fileAt(i)->file_name;
        return out;
    }
};

TEST(ProjectLifecycle, SaveAsGivesTheCopyItsOwnDocumentsAndLeavesTheOriginalAlone) {
    ShopFixture f;
    Editor& ed = f.ed;
    // Naming a new project is no copy: it keeps the documents made for it.
    ASSERT_TRUE(f.subtitleDoc.endsWith(QStringLiteral("/字幕_0_0.rtf")));
    EXPECT_EQ(subtitleDocument(ed), f.subtitleDoc);
    EXPECT_TRUE(test::readAll(f.subtitleDoc).contains("shop"));
    const QByteArray shopFile = test::readAll(f.shop);
    const QByteArray shopText = test::readAll(f.textDoc);

    // Subtitle text is written to its document as it is typed: typed while shop.led is open, it is
    // shop's, and the copy starts from it.
    typeSubtitle(ed, QStringLiteral(" outside"));
    const QByteArray shopSubtitle = test::readAll(f.subtitleDoc);
    EXPECT_TRUE(shopSubtitle.contains("shop outside"));
    const QString outside = ed.dir.filePath(QStringLiteral("outside.led"));
    ed.chosenFile = outside;
    ed.click("sbtn_saveas");
    EXPECT_TRUE(ed.shown.isEmpty()) << ed.shown.join(u'|').toStdString();

    const QString copy = subtitleDocument(ed);
    EXPECT_NE(copy, f.subtitleDoc);
    EXPECT_TRUE(QFileInfo(copy).fileName().startsWith(QStringLiteral("字幕_0_"))) << copy.toStdString();
    EXPECT_TRUE(test::readAll(copy).contains("shop outside"));
    const QStringList imageText = f.files(1);
    ASSERT_EQ(imageText.size(), 2);
    EXPECT_NE(imageText[0], f.textDoc);
    EXPECT_EQ(test::readAll(imageText[0]), shopText);
    EXPECT_EQ(imageText[1], f.picture); // the operator's own file stays shared
    const QString saved = QString::fromUtf8(test::readAll(outside));
    EXPECT_TRUE(saved.contains(copy) && saved.contains(imageText[0]) && saved.contains(f.picture));
    EXPECT_FALSE(saved.contains(f.subtitleDoc) || saved.contains(f.textDoc));
    EXPECT_FALSE(ed.w().isWindowModified());
    EXPECT_TRUE(ed.w().windowTitle().contains(QStringLiteral("outside.led")));

    // The original: its file and its documents exactly as they were.
    EXPECT_EQ(test::readAll(f.shop), shopFile);
    EXPECT_EQ(test::readAll(f.subtitleDoc), shopSubtitle);
    EXPECT_EQ(test::readAll(f.textDoc), shopText);

    // Typing on and undoing the whole history works on the copy's documents only.
    typeSubtitle(ed, QStringLiteral(" more"));
    ed.w().selectionModel().select(Node::windowNode(0, 1));
    EXPECT_TRUE(test::readAll(copy).contains("shop outside more"));
    // Back to before the first text was typed (the window and its document stay), and forward again.
    QUndoStack& stack = ed.w().session().undoStack();
    while (stack.canUndo() && test::readAll(copy).contains("shop"))
        stack.undo();
    EXPECT_FALSE(test::readAll(copy).contains("shop"));
    EXPECT_EQ(ed.pl().programAt(0)->window_count, 1);
    while (stack.canRedo())
        stack.redo();
    EXPECT_EQ(subtitleDocument(ed), copy);
    EXPECT_EQ(f.files(1), imageText);
    EXPECT_TRUE(test::readAll(copy).contains("shop outside more"));
    EXPECT_EQ(test::readAll(f.subtitleDoc), shopSubtitle);
    EXPECT_EQ(test::readAll(f.textDoc), shopText);
    EXPECT_EQ(test::readAll(f.shop), shopFile);

    // Opening the original again shows it unchanged.
    ed.chosenFile = f.shop;
    ed.click("sbtn_open");
    EXPECT_EQ(subtitleDocument(ed), f.subtitleDoc);
    ed.w().selectionModel().select(Node::windowNode(0, 0));
    EXPECT_EQ(ed.w().attributePanel()->subtitlePage()->editor()->toPlainText(), QStringLiteral("shop outside"));
}

TEST(ProjectLifecycle, AFailedSaveAsLeavesNoCopyAndTheProjectAsItWas) {
    ShopFixture f;
    Editor& ed = f.ed;
    const QStringList docsBefore = documentsIn(ed.w().paths().docDir());
    typeSubtitle(ed, QStringLiteral(" typed"));
    ed.chosenFile = ed.dir.filePath(QStringLiteral("gone/outside.led"));
    ed.click("sbtn_saveas");
    ASSERT_EQ(ed.shown.size(), 1);
    EXPECT_TRUE(ed.shown[0].startsWith(QStringLiteral("无法保存")));
    EXPECT_EQ(documentsIn(ed.w().paths().docDir()), docsBefore);
    EXPECT_EQ(subtitleDocument(ed), f.subtitleDoc);
    EXPECT_EQ(f.files(1), (QStringList{f.textDoc, f.picture}));
    EXPECT_EQ(ed.pl().prj_file, f.shop);
    EXPECT_TRUE(ed.w().windowTitle().contains(QStringLiteral("shop.led")));
    // The typed text is kept: in the editor and in the project's own document.
    EXPECT_TRUE(ed.w().attributePanel()->subtitlePage()->editor()->toPlainText().endsWith(QStringLiteral("typed")));
    EXPECT_TRUE(test::readAll(f.subtitleDoc).contains("typed"));
}

TEST(ProjectLifecycle, TheNameGivenToTheScreenIsSavedShownAndUndoable) {
    {
        SCOPED_TRACE("the screen's own name, left as it is, is no name given");
        Editor ed;
        ASSERT_TRUE(ed.start());
        ScreenParameterWindow& params = *ed.w().delivery()->parameterWindow();
        params.load();
        EXPECT_EQ(params.findChild<QLineEdit*>(QStringLiteral("edt_name"))->text(), QStringLiteral("显示屏1"));
        ed.answers = {pressOk()};
        params.saveAndClose();
        EXPECT_TRUE(ed.pl().screen_name_text.isEmpty());
        EXPECT_EQ(ed.w().tree()->screenItem()->text(0), QStringLiteral("显示屏1"));
    }
    Editor ed;
    ASSERT_TRUE(ed.start(ed.sample()));
    ProgramTree& tree = *ed.w().tree();
    EXPECT_EQ(tree.screenItem()->text(0), QStringLiteral("样例屏"));
    ed.click("sbtn_new");
    ScreenParameterWindow& params = *ed.w().delivery()->parameterWindow();
    auto* name = params.findChild<QLineEdit*>(QStringLiteral("edt_name"));
    ASSERT_NE(name, nullptr);

    // 新建 keeps the screen's settings, its name among them.
    EXPECT_EQ(tree.screenItem()->text(0), QStringLiteral("样例屏"));
    params.load();
    EXPECT_EQ(name->text(), QStringLiteral("样例屏"));
    name->setText(QStringLiteral("门店B"));
    ed.answers = {pressOk()};
    params.saveAndClose();
    EXPECT_EQ(tree.screenItem()->text(0), QStringLiteral("门店B"));
    ed.w().selectionModel().select(Node::screen());
    EXPECT_EQ(ed.w().attributePanel()->findChild<QLineEdit*>(QStringLiteral("edt_win_name"))->text(),
              QStringLiteral("门店B"));
    EXPECT_TRUE(ed.w().isWindowModified());
    QUndoStack& stack = ed.w().session().undoStack();
    stack.undo();
    EXPECT_EQ(tree.screenItem()->text(0), QStringLiteral("样例屏"));
    stack.redo();
    EXPECT_EQ(tree.screenItem()->text(0), QStringLiteral("门店B"));

    ed.window->close();
    const QString saved = ed.dir.filePath(QStringLiteral("prj/led_0.led"));
    EXPECT_TRUE(QString::fromUtf8(test::readAll(saved)).contains(QStringLiteral("Screen_Name=\"门店B\"")));
    ed.makeWindow();
    ASSERT_TRUE(ed.start());
    EXPECT_EQ(ed.w().tree()->screenItem()->text(0), QStringLiteral("门店B"));
    ScreenParameterWindow& again = *ed.w().delivery()->parameterWindow();
    again.load();
    EXPECT_EQ(again.findChild<QLineEdit*>(QStringLiteral("edt_name"))->text(), QStringLiteral("门店B"));
}

TEST(ProjectLifecycle, ClosingBeforeTheProjectHasOpenedKeepsIt) {
    // The window shows first and the project opens in the event loop's first turn; a close (a
    // terminate signal, the desktop session ending) may come before that turn.
    Editor ed;
    const QString shop = ed.sample();
    ASSERT_TRUE(ed.w().startUp(shop));
    ed.w().close();
    QApplication::processEvents();
    EXPECT_EQ(ed.pl().program_count, 2);
    const QString last = Settings(ed.w().paths().config()).readStartup().lastProject;
    EXPECT_EQ(QFileInfo(last).canonicalFilePath().toStdString(), QFileInfo(shop).canonicalFilePath().toStdString());
    EXPECT_TRUE(documentsIn(ed.dir.filePath(QStringLiteral("prj"))).isEmpty()); // no empty project saved
}

TEST(MessageLog, TimeStampsShowWholeInASmallEditorInEitherLanguage) {
    const QByteArray saved = qgetenv("LEDSMITH_LANG");
    for (const char* lang : {"zh", "en"}) {
        SCOPED_TRACE(lang);
        qputenv("LEDSMITH_LANG", lang);
        setUpLanguage({});
        Editor ed;
        ASSERT_TRUE(ed.start());
        ed.w().showNormal();
        ed.w().resize(951, 695);
        ed.w().logDock()->show();
        ed.click("sbtn_program");
        ed.click("sbtn_subtitle");
        ed.w().reporter().log(LogColor::Red,
                              QStringLiteral("无法读取字幕文档 /a/rather/long/path/字幕_0_0.rtf: 没有那个文件"));
        QApplication::processEvents();
        const MessageLog& log = *ed.w().messageLog();
        ASSERT_GE(log.lineCount(), 3);
        QTextEdit* text = log.textArea();
        const QFontMetrics fm(text->font());
        const int room = text->viewport()->width() - int(2 * text->document()->documentMargin());
        for (QTextBlock b = text->document()->begin(); b.isValid(); b = b.next()) {
            const qsizetype stampLength = b.text().indexOf(QStringLiteral("  "));
            ASSERT_GT(stampLength, 0) << b.text().toStdString();
            EXPECT_GE(room, fm.horizontalAdvance(b.text().left(stampLength))) << b.text().toStdString();
            // The stamp is on the entry's first line; a long text goes on below it, not out of view.
            ASSERT_GT(b.layout()->lineCount(), 0);
            EXPECT_GE(b.layout()->lineAt(0).textLength(), stampLength);
            EXPECT_LE(b.layout()->boundingRect().width(), room + 1);
        }
    }
    qputenv("LEDSMITH_LANG", saved);
    installTranslation(QStringLiteral("zh"));
}
