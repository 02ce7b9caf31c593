/*
 * Exercises the editor's content rules and the commands that change a window's files. Most tests
 * call the rule functions directly: typed font sizes, snapping colours to a palette, effect lists
 * and grid rows, picking the next free numbered document name, and refusing unreadable files with
 * a reason in the interface language. The last test builds a SessionFixture and compares
 * serialized project bytes, written with a fixed timestamp, before and after pushing, undoing and
 * redoing FilePathCommand and FileSettingsCommand.
 */
#include "app/controller_definitions.h"
#include "app/translation.h"
#include "editor/commands/content_commands.h"
#include "editor/commands/document_commands.h"
#include "editor/commands/file_commands.h"
#include "editor/content_rules.h"
#include "model/catalogue.h"
#include "model/editing.h"
#include "model/palette.h"
#include "model/reporter.h"
#include "model/shown_text.h"
#include "project/project_writer.h"
#include "render/picture.h"
#include "render/rtf_writer.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace ledsmith;

// Out-of-range numbers are held to the nearer end ("120" gives 96, "-5" gives 1) and surrounding
// spaces are trimmed. Text that is not a whole number, including one too large for int, gives
// nullopt rather than a clamped size.
TEST(ContentRules, TypedFontSizeIsHeldTo1Through96AndIgnoresNonNumbers) {
    const struct {
        const char* typed;
        std::optional<int> size;
    } cases[] = {{"120", 96},
                 {"96", 96},
                 {"0", 1},
                 {"-5", 1},
                 {"1", 1},
                 {"12", 12},
                 {" 20 ", 20},
                 {"abc", std::nullopt},
                 {"", std::nullopt},
                 {"1.5", std::nullopt},
                 {"99999999999999999999", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(typedFontSize(QString::fromLatin1(c.typed)), c.size) << c.typed;
}

// items is the palette size, and each case gives the index the colour snaps to and the flag in
// ColourSnap's second field. In these cases a colour missing from the palette gives index 0 with
// the flag set (green on one colour, blue on three, black on seven), while sizes 2 and 0 give -1.
TEST(ContentRules, ColoursSnapToWhatTheScreenCanShow) {
    const struct {
        int items;
        uint32_t colour;
        ColourSnap snap;
    } cases[] = {
        {1, kRed, {0, false}},    {1, kGreen, {0, true}},  {3, kRed, {0, false}},    {3, kGreen, {1, false}},
        {3, kYellow, {2, false}}, {3, kBlue, {0, true}},   {3, 0x123456, {0, true}}, {7, kBlue, {2, false}},
        {7, kYellow, {3, false}}, {7, kWhite, {6, false}}, {7, 0x000000, {0, true}}, {2, kBlue, {-1, false}},
        {0, kGreen, {-1, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(snapColour(c.items, c.colour), c.snap) << c.items << " " << std::hex << c.colour;
    // The lists name the palette's colours in its order.
    EXPECT_EQ(colourNames(ColorDual), (QStringList{QStringLiteral("红"), QStringLiteral("绿"), QStringLiteral("黄")}));
    EXPECT_EQ(colourNames(ColorThree).size(), 7);
    EXPECT_EQ(colourNames(ColorSingle).size(), 1);
    // The k-constants are stored in BGR order: kBlue becomes QColor(0, 0, 255), and QColor(255,
    // 255, 0) converts back to kYellow.
    EXPECT_EQ(colourFromBgr(kBlue), QColor(0, 0, 255));
    EXPECT_EQ(bgrFromColour(QColor(255, 255, 0)), kYellow);
}

// Red, green and yellow form a cycle; any other colour, such as blue, restarts it at red.
TEST(ContentRules, WheelColourStepsRedGreenYellow) {
    EXPECT_EQ(nextWheelColour(kRed), kGreen);
    EXPECT_EQ(nextWheelColour(kGreen), kYellow);
    EXPECT_EQ(nextWheelColour(kYellow), kRed);
    EXPECT_EQ(nextWheelColour(kBlue), kRed);
}

// The row holds the 1-based row number (index 0 gives "1"), the path, the effect name ("随机" for
// kRandomEffect), the speed plus one (4 gives "5"), the stay as stored (7), the frame count (9)
// and the current frame plus one (2 gives "3").
TEST(ContentRules, GridRowShowsEffectSpeedAndFramesAsTheListsDo) {
    file_struct f;
    f.file_name = QStringLiteral("/d/a.png");
    f.in_action = kRandomEffect;
    f.in_speed = 4;
    f.stay = 7;
    f.frame_count = 9;
    f.current_frame = 2;
    EXPECT_EQ(fileGridRow(f, 0),
              (QStringList{QStringLiteral("1"), QStringLiteral("/d/a.png"), QStringLiteral("随机"), QStringLiteral("5"),
                           QStringLiteral("7"), QStringLiteral("9"), QStringLiteral("3")}));
    f.in_action = 0;
    EXPECT_EQ(fileGridRow(f, 3)[2], effectName(0));
    EXPECT_FALSE(effectName(0).isEmpty());
    // The effect list: position 0 "随机" ↔ 255, position k ↔ effect k - 1.
    EXPECT_EQ(imageTextEffectList().first(), QStringLiteral("随机"));
    EXPECT_EQ(imageTextEffectFromListPosition(0), kRandomEffect);
    EXPECT_EQ(imageTextListPositionFromEffect(kRandomEffect), 0);
    EXPECT_EQ(imageTextListPositionFromEffect(0), 1);
    EXPECT_EQ(imageTextEffectFromListPosition(1), 0);
    EXPECT_EQ(imageTextEffectList().at(1), effectName(0));

    // A frame count of 0 still gives a maximum of 1, and the minimum is 1.
    EXPECT_EQ(frameRange(0).maximum, 1);
    EXPECT_EQ(frameRange(1).maximum, 1);
    EXPECT_EQ(frameRange(12).maximum, 12);
    EXPECT_EQ(frameRange(12).minimum, 1);
    // Only the final extension counts, compared without case: a folder named d.txt does not make
    // its file editable, and a bare "rtf" has no extension.
    EXPECT_TRUE(isEditableDocument(QStringLiteral("a.rtf")));
    EXPECT_TRUE(isEditableDocument(QStringLiteral("a.txt")));
    EXPECT_TRUE(isEditableDocument(QStringLiteral("a.RTF")));
    EXPECT_TRUE(isEditableDocument(QStringLiteral("/d/a.Txt")));
    EXPECT_FALSE(isEditableDocument(QStringLiteral("/d.txt/a")));
    EXPECT_FALSE(isEditableDocument(QStringLiteral("a.png")));
    EXPECT_FALSE(isEditableDocument(QStringLiteral("rtf")));
}

TEST(ContentRules, NewDocumentsTakeTheNextFreeNameAndAFullFolderWritesNothing) {
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("a/doc")); // parents are made too
    QString message;
    // Each call creates its file, so the next call finds that number taken: program 0's ImageText
    // files come out as 文本_0_0, 文本_0_1 and then 文本_0_2.
    for (int n : {0, 1}) {
        const QString p = createNewDocument(doc, DocumentKind::ImageText, 0, &message);
        EXPECT_TRUE(p.endsWith(QStringLiteral("文本_0_%1.rtf").arg(n))) << p.toStdString();
    }
    const QString third = createNewDocument(doc, DocumentKind::ImageText, 0, &message);
    EXPECT_TRUE(third.endsWith(QStringLiteral("文本_0_2.rtf")));
    QTextDocument read;
    EXPECT_TRUE(readEditableDocument(third, read, &message));
    EXPECT_TRUE(read.isEmpty());

    // Numbers 0 through 200 are taken for Subtitle program 3, 201 names, so no name is free. The
    // call returns an empty path, puts the count in its message and writes no file.
    for (int n = 0; n <= 200; ++n) {
        QFile f(QStringLiteral("%1/字幕_3_%2.rtf").arg(doc).arg(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const int before = int(QDir(doc).entryList(QDir::Files).size());
    message.clear();
    EXPECT_TRUE(createNewDocument(doc, DocumentKind::Subtitle, 3, &message).isEmpty());
    EXPECT_TRUE(message.contains(QStringLiteral("201"))) << message.toStdString();
    EXPECT_EQ(QDir(doc).entryList(QDir::Files).size(), before);
    // Another program still has free names.
    EXPECT_FALSE(createNewDocument(doc, DocumentKind::Subtitle, 4, &message).isEmpty());
}

TEST(ContentRules, UnreadableFilesAreRefusedWithAReason) {
    QTemporaryDir dir;
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::green);
    const QString png = dir.filePath(QStringLiteral("good.png"));
    ASSERT_TRUE(img.save(png));
    QTextDocument d;
    d.setPlainText(QStringLiteral("通知"));
    const QString rtf = write("good.rtf", writeRtf(d));
    const QString txt = write("good.txt", QByteArray("plain"));
    // Upper-case extensions are the same kinds of file.
    const QString upperPng = dir.filePath(QStringLiteral("GOOD.PNG"));
    ASSERT_TRUE(img.save(upperPng, "png"));
    const QString upperRtf = write("upper.RTF", writeRtf(d));
    const QString upperTxt = write("UPPER.Txt", QByteArray("plain"));
    QString message;
    for (const QString& ok : {png, rtf, txt, upperPng, upperRtf, upperTxt})
        EXPECT_TRUE(checkContentFile(ok, &message)) << ok.toStdString() << message.toStdString();

    // Each of these must be refused: a missing file, a PNG signature with nothing valid after it,
    // an extension the editor does not take, .rtf files without RTF content in either case, and an
    // RTF header followed by 100000 opening braces.
    const QString bad[] = {dir.filePath(QStringLiteral("missing.png")),
                           write("broken.png", "\x89PNG not really"),
                           write("notes.doc", "whatever"),
                           write("fake.rtf", "hello, not rtf"),
                           write("FAKE.RTF", "hello, not rtf"),
                           write("deep.rtf", QByteArray("{\\rtf1") + QByteArray(100000, '{'))};
    for (const QString& b : bad) {
        message.clear();
        EXPECT_FALSE(checkContentFile(b, &message)) << b.toStdString();
        EXPECT_TRUE(message.contains(b)) << message.toStdString(); // the whole path, never cut
    }
}

// Why a file cannot be used is said in the interface's language alone: Qt's own English reasons
// ("Unsupported image format", "No such file or directory") never trail a Chinese message.
TEST(ContentRules, ReasonsAreInTheInterfaceLanguageOnly) {
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    ASSERT_TRUE(test::writeAll(broken, "\x89PNG not really"));
    const QString notPicture = dir.filePath(QStringLiteral("words.gif"));
    ASSERT_TRUE(test::writeAll(notPicture, "GIF89a but nothing more"));
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]")), chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    for (const char* lang : {"zh", "en"}) {
        SCOPED_TRACE(lang);
        ASSERT_TRUE(installTranslation(QString::fromLatin1(lang)));
        // The pattern that must not appear: in Chinese any Latin letter, in English any character
        // in the CJK unified ideograph range.
        const QRegularExpression& foreign = QByteArray(lang) == "zh" ? latin : chinese;
        QStringList reasons;
        for (const QString& path : {broken, notPicture}) {
            QString message;
            EXPECT_FALSE(checkContentFile(path, &message));
            // The path is removed first because its own Latin letters would fail the Chinese
            // check. checkPicture's error is tested for the same files.
            reasons << message.remove(path) << checkPicture(path).error;
        }
        QFile missing(dir.filePath(QStringLiteral("gone.txt")));
        EXPECT_FALSE(missing.open(QIODevice::ReadOnly));
        reasons << shownError(missing);
        for (const QString& reason : reasons) {
            EXPECT_FALSE(reason.trimmed().isEmpty());
            EXPECT_FALSE(reason.contains(foreign)) << reason.toStdString();
        }
    }
    // Puts the Chinese translation back, because it stays installed for the tests that run after
    // this one and they expect Chinese text.
    installTranslation(QStringLiteral("zh"));
}

namespace {

// A project with one image-text window holding one picture, as a session edits it.
struct SessionFixture {
    QTemporaryDir dir;
    screen_list_struct root;
    RecordingReporter rep;
    std::unique_ptr<EditorSession> session;
    QString png;

    // Builds the root screen from the test data's controller file and opens a new project with one
    // program. The program is selected so that the window lands in it, and an 8 by 8 red picture
    // is added to that image-text window through AddFileCommand.
    SessionFixture() {
        const ControllerDefinitions defs(test::dataDir() + QStringLiteral("/led.ctl"));
        createRootScreen(root, defs.defaults());
        session = std::make_unique<EditorSession>(root, rep);
        session->newProject();
        EXPECT_TRUE(session->addProgram());
        session->select(Selection::Node::programNode(0));
        EXPECT_TRUE(session->addWindow(PanelImageText));
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::red);
        png = dir.filePath(QStringLiteral("p.png"));
        img.save(png);
        EXPECT_TRUE(session->push(new AddFileCommand(*session, window(), png)));
        // Clearing the stack keeps the setup in place, so an undo in a test reaches only the
        // test's own steps.
        session->undoStack().clear();
    }
    ModelAddress window() const { return ModelAddress::ofWindow(0, 0); }
    // A fixed timestamp makes the bytes depend only on the model, so equal bytes mean an identical
    // project.
    QByteArray bytes() const { return projectDocument(root, QDateTime(QDate(2020, 1, 1), QTime(1, 2, 3))); }
};

} // namespace

TEST(ContentCommands, FilePathAndFileSettingsUndoToTheSameProject) {
    SessionFixture fx;
    const QByteArray start = fx.bytes();
    EditorSession& s = *fx.session;
    file_struct* f = ModelAddress::ofFile(0, 0, 0).fileIn(fx.root);
    ASSERT_NE(f, nullptr);
    // Set directly rather than by a command, so it belongs to the withFrame baseline that each
    // undo must restore.
    f->current_frame = 3;
    const QByteArray withFrame = fx.bytes();

    // Changing the path also resets the current frame to 0. Undo must therefore bring back both
    // the old path and frame 3.
    EXPECT_TRUE(
        s.push(new FilePathCommand(s, ModelAddress::ofFile(0, 0, 0), fx.dir.filePath(QStringLiteral("q.rtf")))));
    EXPECT_EQ(f->file_name, fx.dir.filePath(QStringLiteral("q.rtf")));
    EXPECT_EQ(f->current_frame, 0);
    s.undoStack().undo();
    EXPECT_EQ(fx.bytes(), withFrame);
    s.undoStack().redo();
    EXPECT_EQ(f->current_frame, 0);
    s.undoStack().undo();
    // Window (0, 0) holds no file at index 5, so push refuses the command and adds no step.
    EXPECT_FALSE(s.push(new FilePathCommand(s, ModelAddress::ofFile(0, 0, 5), QStringLiteral("x.rtf"))));

    FileSettings settings = FileSettings::load(*f);
    settings.in_action = kRandomEffect;
    settings.in_speed = 4;
    EXPECT_TRUE(s.push(new FileSettingsCommand(s, ModelAddress::ofFile(0, 0, 0), settings)));
    EXPECT_EQ(f->in_action, kRandomEffect);
    s.undoStack().undo();
    EXPECT_EQ(fx.bytes(), withFrame);
    // With the hand-set frame cleared, the bytes match the start, so neither command left any
    // other change behind.
    f->current_frame = 0;
    EXPECT_EQ(fx.bytes(), start);
}
