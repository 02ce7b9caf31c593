/*
 * Exercises the .led project file through an Editor that owns a root screen, a recording reporter
 * and an EditorSession issuing the editor's own commands. buildRichProject fills every window kind
 * and many unusual attribute values. The model is written with saveProject or projectDocument,
 * opened into a fresh Editor and compared through modelToJson. Further tests feed the reader
 * hand-made documents built by media() to check refusals, limits, messages and defaults. The last
 * tests cover autosave names and the save made at shutdown.
 */
#include "app/app_paths.h"
#include "app/settings.h"
#include "editor/editor_session.h"
#include "model/border.h"
#include "model/reporter.h"
#include "project/autosave.h"
#include "project/model_json.h"
#include "project/project_reader.h"
#include "project/project_writer.h"
#include "project/xml_tree.h"
#include "test_support.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ledsmith;
using Node = Selection::Node;

namespace {

// Members are declared root, rep, cmd: the session is built from references to the first two, so
// they are constructed before it and destroyed after it.
struct Editor {
    screen_list_struct root;
    RecordingReporter rep;
    std::unique_ptr<EditorSession> cmd;
    Editor() {
        createRootScreen(root, ControllerDefaults{true, QStringLiteral("ZN-4H8"), 162, QStringLiteral("通用P10单红")});
        cmd = std::make_unique<EditorSession>(root, rep);
        // Selecting the screen node first lets the tests' addProgram calls act on the screen.
        cmd->select(Node::screen());
    }
    play_list_struct& pl() { return *root.playList(); }
    // JSON of the whole model with the screen's prj_file removed, so comparisons ignore which file
    // a model was saved to or read from.
    QJsonObject json() {
        QJsonObject o = modelToJson(root);
        QJsonObject screen = o.value(QStringLiteral("screen")).toObject();
        screen.remove(QStringLiteral("prj_file"));
        o.insert(QStringLiteral("screen"), screen);
        return o;
    }
};

// A project that touches every kind and attribute.
void buildRichProject(Editor& e) {
    play_list_struct& pl = e.pl();
    // Names and paths below carry <, >, &, quotes and CJK text, so both the writer's escaping and
    // the reader's unescaping are exercised.
    pl.screen_name_text = QStringLiteral("东门 <大屏>");
    pl.screen_width = 256;
    pl.screen_height = 64;
    pl.screen_color = 1;
    pl.screen_com = QStringLiteral("ttyUSB0");
    pl.screen_com_b = QStringLiteral("115200");
    pl.screen_b_mode = 1;
    // Bytes 0, 17, 34 … 255: i = 15 gives 255, the top of uint8_t; WriterFormat checks the first
    // four packed into one attribute.
    for (int i = 0; i < 16; ++i)
        pl.screen_b[size_t(i)] = uint8_t(i * 17);
    // The default screen keeps three windows per program (see the window-limit case in
    // OpeningLogsNothingButProblems), and this project adds four, so the limit is raised first.
    e.root.current_screen->screen_w_max = 5;
    e.cmd->addProgram();
    e.cmd->rename(ModelAddress::of(e.cmd->selection()), QStringLiteral("早班 <&\"'> 节目"));
    program_struct& p = *pl.current_program;
    p.frame = 1;
    p.frame_mode = 2;
    p.frame_style = 10;
    p.frame_color = 2;
    p.frame_action.fill(2);
    p.frame_speed.fill(9);
    // The border pattern is derived from the program's border settings and the screen colour; the
    // round trip checks that reading rebuilds the same bytes.
    buildFramePattern(p, pl.screen_color);
    p.play_mode = 2;
    // 65535 must come out unchanged, as WriterFormat expects in Play_Counts.
    p.play_counts = 65535;
    e.cmd->addWindow(PanelImageText);
    // The new image-text window is the selection, so this geometry and the files added next apply
    // to it.
    e.cmd->selectionModel().setWindowGeometry(3, 4, 100, 30);
    e.cmd->editor().addFile(QStringLiteral("/data/图片 1.png"));
    // addFile makes the added file current, so this line edits the file just added.
    e.pl().current_program->current_window->current_file->in_action = 255;
    e.cmd->editor().addFile(QStringLiteral("/data/a&b.rtf"));
    e.pl().current_program->current_window->current_file->stay = 7;
    e.cmd->addWindow(PanelSubtitle);
    e.cmd->editor().addFile(QStringLiteral("/data/sub.rtf"));
    file_struct& sub = *e.pl().current_program->current_window->current_file;
    sub.align = 2;
    sub.v_align = 1;
    sub.rotate = 3;
    sub.in_action = 1;
    sub.in_speed = 15;
    sub.stay = 12;
    sub.enter_stay = 4;
    e.cmd->addWindow(PanelClock);
    panel_struct& clock = *e.pl().current_program->current_window;
    // 0x40 | 0x05 = 0x45, that is 69.
    clock.font_para = 0x40 | 0x05;
    clock.action = 2;
    clock.show_type = 2;
    clock.date_show = clock.week_show = 1;
    clock.date_style = 4;
    clock.week_style = 3;
    clock.time_style = 1;
    clock.date_color = 1;
    clock.week_color = 2;
    // Line feed, CRLF, tab and angle brackets: the writer must emit them as character references
    // (checked in WriterFormat), because XML attribute normalisation turns literal line breaks and
    // tabs into spaces when read.
    clock.custom_str = QStringLiteral("a\nb\r\nc\t<d>");
    e.cmd->addWindow(PanelDial);
    panel_struct& dial = *e.pl().current_program->current_window;
    const uint8_t bytes[16] = {1, 2, 0, 1, 2, 0, 6, 1, 1, 0, 8, 7, 1, 8, 3, 0};
    // The 16 bytes go raw into the dial's byte block; the writer packs them into the C03, C46,
    // MT03, MS03 and LW03 attributes that WriterFormat expects.
    std::memcpy(&dial.dial, bytes, 16);
    // Returning to the screen node before adding gives a second program that keeps the default
    // settings checked for 节目-2.
    e.cmd->select(Node::screen());
    e.cmd->addProgram(); // a plain program without border
}

} // namespace

// Saves the rich project, opens it into a fresh Editor and compares both models through JSON, then
// checks what JSON leaves out (border pattern and width) and that both models produce the same
// document.
TEST(ProjectFile, WriteReadRoundTrip) {
    QTemporaryDir dir;
    // A CJK file name checks that the path survives saving and reopening.
    const QString path = dir.filePath(QStringLiteral("项目.led"));
    Editor a;
    buildRichProject(a);
    ASSERT_TRUE(saveProject(a.root, path));
    EXPECT_EQ(a.pl().prj_file, path);

    Editor b;
    ASSERT_EQ(b.cmd->open(path), OpenResult::Opened);
    EXPECT_EQ(b.pl().prj_file, path);
    // Comparing the JSON as text makes a failure print both documents, so the differing attribute
    // can be found.
    EXPECT_EQ(QString::fromUtf8(QJsonDocument(b.json()).toJson()).toStdString(),
              QString::fromUtf8(QJsonDocument(a.json()).toJson()).toStdString());
    // Border patterns are rebuilt from family, style and colour.
    EXPECT_EQ(std::memcmp(a.pl().first_program->frame_pattern, b.pl().first_program->frame_pattern,
                          sizeof(a.pl().first_program->frame_pattern)),
              0);
    // The width, like the pattern, is compared field by field here.
    EXPECT_EQ(b.pl().first_program->frame_width, a.pl().first_program->frame_width);
    // After opening, the first program is selected and shown.
    EXPECT_EQ(b.cmd->selection(), Node::programNode(0));
    // All four windows of the first program are visible after opening: image text, subtitle, clock
    // and dial.
    EXPECT_EQ(b.cmd->boxes().visibleCount(), 4);

    // Saving again gives the same document but for the comment's date and time.
    const QString again = dir.filePath(QStringLiteral("again.led"));
    b.pl().prj_file = path;
    // Both documents get the same fixed timestamp, because the writer puts date and time in the
    // comment; with the current time the two could differ.
    const QByteArray first = projectDocument(a.root, QDateTime(QDate(2020, 1, 1), QTime(1, 2, 3)));
    const QByteArray second = projectDocument(b.root, QDateTime(QDate(2020, 1, 1), QTime(1, 2, 3)));
    EXPECT_EQ(first, second);
}

// Checks the writer's text directly: header, comment, root element and version, then exact
// attribute runs of the rich project and the defaults of a new dial.
TEST(ProjectFile, WriterFormat) {
    Editor e;
    QByteArray doc = projectDocument(e.root, QDateTime::currentDateTime());
    // An empty screen: Media with one Screen that has no children.
    EXPECT_TRUE(doc.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE(doc.contains("<!--"));
    EXPECT_TRUE(doc.contains("<Media Version=\"1.0.0\">"));
    // An empty screen is written as a self-closing Screen element.
    EXPECT_TRUE(QString::fromUtf8(doc).contains(QRegularExpression(QStringLiteral("<Screen [^>]*/>"))));
    EXPECT_TRUE(QString::fromUtf8(doc).contains(QStringLiteral("Screen_Name=\"显示屏1\"")));
    buildRichProject(e);
    e.pl().prj_file = QStringLiteral("/p.led");
    doc = projectDocument(e.root, QDateTime::currentDateTime());
    const QString s = QString::fromUtf8(doc);
    EXPECT_TRUE(s.contains(QStringLiteral("Screen_B_1=\"857870592\""))); // bytes 0, 17, 34, 51 little-endian
    // Each of the four window kinds in the rich project appears with its own Panel_Type value.
    EXPECT_TRUE(s.contains(QStringLiteral("Panel_Type=\"66\"")));
    EXPECT_TRUE(s.contains(QStringLiteral("Panel_Type=\"83\"")));
    EXPECT_TRUE(s.contains(QStringLiteral("Panel_Type=\"67\"")));
    EXPECT_TRUE(s.contains(QStringLiteral("Panel_Type=\"68\"")));
    EXPECT_TRUE(s.contains(QStringLiteral("Custom_Str=\"a&#10;b&#13;&#10;c&#9;&lt;d&gt;\"")));
    // Attribute names and their order must match exactly, including the spellings Algin and
    // V_Algin.
    EXPECT_TRUE(s.contains(QStringLiteral(
        "Algin=\"2\" V_Algin=\"1\" Rotate=\"3\" In_Action=\"1\" In_Speed=\"15\" Stay=\"12\" Enter_Stay=\"4\"")));
    EXPECT_TRUE(
        s.contains(QStringLiteral("C03=\"16908289\" C46=\"131078\" MT03=\"65792\" MS03=\"526081\" LW03=\"525056\"")));
    // The plain program has no border attributes but always its play mode and count.
    EXPECT_TRUE(s.contains(QStringLiteral("<Program Program_Name=\"节目-2\" Play_Mode=\"3\" Play_Counts=\"1\"")));
    // Frame_Width="7" is written although buildRichProject never sets frame_width itself.
    EXPECT_TRUE(
        s.contains(QStringLiteral("Frame=\"1\" Frame_Width=\"7\" Frame_Name=\"\" Frame_Mode=\"2\" Frame_Color=\"2\" "
                                  "Frame_Style=\"10\" Frame_Action=\"2\" Frame_Speed=\"9\" Play_Mode=\"2\" "
                                  "Play_Counts=\"65535\"")));
    // A new dial is written with its default mark sizes and hand widths.
    Editor d;
    d.cmd->addWindow(PanelDial);
    // A null timestamp still yields a document; a fresh dial writes zeros for three attributes and
    // non-zero values for MS03 and LW03.
    EXPECT_TRUE(projectDocument(d.root, QDateTime())
                    .contains("C03=\"0\" C46=\"0\" MT03=\"0\" MS03=\"131585\" LW03=\"131585\""));
}

namespace {

// Wraps the given Program elements in an XML header, a Media root of the given version and a 64 ×
// 32 Screen; media("") is an empty screen.
QByteArray media(const char* screenChildren, const char* version = "1.0.0") {
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Media Version=\"") + version +
           "\"><Screen Screen_Width=\"64\" Screen_Height=\"32\">" + screenChildren + "</Screen></Media>";
}

} // namespace

// Each case writes a document, opens it into an Editor whose prj_file was set first, and checks
// the result, the program count, the message box text, and whether prj_file names the new file or
// is empty.
TEST(ProjectFile, ReaderFailurePathsAndOddities) {
    QTemporaryDir dir;
    // Seven programs where six fit: the seventh is dropped and logged.
    const QByteArray seven = [] {
        QByteArray s;
        for (int i = 0; i < 7; ++i)
            s += "<Program Program_Name=\"P" + QByteArray::number(i) + "\"/>";
        return s;
    }();
    // Only the clock panel is expected to survive: the panel of type 85 is logged as unknown, and
    // the one of type 70 without geometry is not kept either.
    const QByteArray unknown = "<Program Program_Name=\"A\">"
                               "<Panel Panel_Name=\"x\" Panel_Type=\"85\" Panel_Left=\"0\" Panel_Top=\"0\" "
                               "Panel_Width=\"1\" Panel_Height=\"1\"/>"
                               "<Panel Panel_Name=\"f\" Panel_Type=\"70\"/>"
                               "<Panel Panel_Name=\"c\" Panel_Type=\"67\" Panel_Left=\"1\" Panel_Top=\"2\" "
                               "Panel_Width=\"30\" Panel_Height=\"16\"><Attribute/></Panel>"
                               "</Program>";
    // Play_Mode="x" is not a number; the case expects the open to end as damaged, with both
    // programs counted.
    const QByteArray badNumber = "<Program Program_Name=\"A\"/><Program Program_Name=\"B\" Play_Mode=\"x\"/>";
    const QByteArray noName = "<Program Program_Name=\"A\"/><Program/>";
    // Besides malformed input, the cases expect documents that declare entities or nest 5000 deep
    // to be refused as damaged, and a million elements to be refused as too large.
    struct Case {
        const char* name;
        QByteArray xml;
        OpenResult result;
        QString message;
        int programs;
    } cases[] = {
        {"valid", media("<Program Program_Name=\"A\"/>"), OpenResult::Opened, {}, 1},
        {"seven programs", media(seven.constData()), OpenResult::Opened, {}, 6},
        {"wrong version", media("<Program Program_Name=\"A\"/>", "1.0"), OpenResult::BadVersion,
         QStringLiteral("无法识别的版本"), 0},
        {"no version", "<Media><Screen/></Media>", OpenResult::BadVersion, QStringLiteral("无法识别的版本"), 0},
        {"other root", "<Project Version=\"1.0.0\"><Screen/></Project>", OpenResult::NotAProject, {}, 0},
        {"unknown panel", media(unknown.constData()), OpenResult::Opened, {}, 1},
        {"bad number", media(badNumber.constData()), OpenResult::Damaged, QStringLiteral("文件已损坏无法识别的格式"),
         2},
        {"missing name", media(noName.constData()), OpenResult::Damaged, QStringLiteral("文件已损坏无法识别的格式"), 2},
        {"truncated", media("<Program Program_Name=\"A\"/>").left(60), OpenResult::Damaged,
         QStringLiteral("文件已损坏无法识别的格式"), 0},
        {"empty", "", OpenResult::Damaged, QStringLiteral("文件已损坏无法识别的格式"), 0},
        {"binary", QByteArray("\x00\xff\xfe<<\x01", 6), OpenResult::Damaged, QStringLiteral("文件已损坏无法识别的格式"),
         0},
        {"entity expansion",
         "<?xml version=\"1.0\"?><!DOCTYPE Media [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
         "<Media Version=\"1.0.0\"><Screen Screen_Name=\"&b;\"/></Media>",
         OpenResult::Damaged, QStringLiteral("文件已损坏无法识别的格式"), 0},
        {"external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE Media [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<Media Version=\"1.0.0\"><Screen Screen_Name=\"&x;\"/></Media>",
         OpenResult::Damaged, QStringLiteral("文件已损坏无法识别的格式"), 0},
        {"deep nesting", QByteArray("<Media Version=\"1.0.0\">") + QByteArray("<a>").repeated(5000),
         OpenResult::Damaged, QStringLiteral("文件已损坏无法识别的格式"), 0},
        {"a million elements", media(QByteArray("<Program Program_Name=\"A\"/>").repeated(1000000).constData()),
         OpenResult::TooLarge, QStringLiteral("项目文件太大, 无法打开"), 0},
        {"huge number", media("<Program Program_Name=\"A\" Play_Counts=\"99999999999999999999\"/>"),
         OpenResult::Damaged, QStringLiteral("文件已损坏无法识别的格式"), 1},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE names the case in any failure raised inside the loop.
        SCOPED_TRACE(c.name);
        // The case name becomes the file name, e.g. "bad number.led".
        const QString path = dir.filePath(QString::fromUtf8(c.name) + QStringLiteral(".led"));
        ASSERT_TRUE(test::writeAll(path, c.xml));
        Editor e;
        // Setting a path before opening shows whether the open replaces it (success) or leaves it
        // empty (failure).
        e.pl().prj_file = QStringLiteral("/before.led");
        EXPECT_EQ(e.cmd->open(path), c.result);
        EXPECT_EQ(e.pl().program_count, c.programs);
        // Only failures and limit problems put up a message box; the seven-program case expects
        // none and only a red log line.
        EXPECT_EQ(e.rep.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        if (c.result == OpenResult::Opened) {
            EXPECT_EQ(e.pl().prj_file, path);
        } else {
            EXPECT_TRUE(e.pl().prj_file.isEmpty()); // 新建 emptied it and a failed open keeps it so
        }
        if (QByteArray(c.name) == "seven programs") {
            EXPECT_TRUE(e.rep.logged(LogColor::Red, QStringLiteral("节目数量已满!")));
        }
        if (QByteArray(c.name) == "unknown panel") {
            EXPECT_TRUE(e.rep.logged(LogColor::Blue, QStringLiteral("unknow")));
            ASSERT_EQ(e.pl().first_program->window_count, 1);
            EXPECT_EQ(e.pl().first_program->first_window->panel_type, PanelClock);
            EXPECT_EQ(e.pl().first_program->first_window->panel_width, 30);
        }
    }
    // A file beyond the byte limit is refused by its size, before it is read.
    const QString big = dir.filePath(QStringLiteral("big.led"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.write(media("")) > 0);
        ASSERT_TRUE(f.resize(XmlLimits{}.maxBytes + 1)); // sparse: costs no disk
    }
    Editor e;
    QString detail;
    // The optional detail receives a technical reason, which here mentions bytes.
    EXPECT_EQ(e.cmd->open(big, &detail), OpenResult::TooLarge);
    EXPECT_EQ(e.rep.messages, QStringList{QStringLiteral("项目文件太大, 无法打开")});
    EXPECT_TRUE(detail.contains(QStringLiteral("bytes")));
}

// Absent attributes take reader defaults. Program A shows that Frame="0" wins over the other
// border attributes; program B shows that Frame="1" alone fills in mode, style, speeds, actions
// and width.
TEST(ProjectFile, ReaderDefaultsForAbsentAttributes) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.led"));
    ASSERT_TRUE(test::writeAll(
        path,
        media("<Program Program_Name=\"A\" Frame=\"0\" Frame_Mode=\"1\" Frame_Style=\"5\">"
              "<Panel Panel_Name=\"s\" Panel_Type=\"83\" Panel_Left=\"0\" Panel_Top=\"0\" Panel_Width=\"64\" "
              "Panel_Height=\"16\">"
              "<File In_Action=\"1\" In_Speed=\"2\" Stay=\"3\" Algin=\"0\" Rotate=\"1\" Name=\"rel/sub.rtf\"/></Panel>"
              "<Panel Panel_Name=\"d\" Panel_Type=\"68\" Panel_Left=\"0\" Panel_Top=\"0\" Panel_Width=\"32\" "
              "Panel_Height=\"32\">"
              "<Attribute C03=\"0\"/></Panel></Program>"
              "<Program Program_Name=\"B\" Frame=\"1\"/>")));
    Editor e;
    ASSERT_EQ(e.cmd->open(path), OpenResult::Opened);
    program_struct& a = *e.pl().first_program;
    EXPECT_EQ(a.frame, 0); // Frame="0": no border, whatever else is there
    EXPECT_EQ(a.play_mode, 1);
    // Neither play attribute is present, and the reader fills 1 for each.
    EXPECT_EQ(a.play_counts, 1);
    const file_struct& sub = *a.first_window->first_file;
    EXPECT_EQ(sub.enter_stay, 0);
    EXPECT_EQ(sub.v_align, 0);
    EXPECT_EQ(sub.rotate, 1);
    EXPECT_EQ(sub.file_name, dir.filePath(QStringLiteral("rel/sub.rtf"))); // relative to the project
    // next_window is the dial, the second panel of program A.
    const dial_bytes& d = a.first_window->next_window->dial;
    EXPECT_EQ(d.mark_size[0] + d.mark_size[1] + d.mark_size[2], 0); // absent MS03 counts as 0
    EXPECT_EQ(d.line_width[0], 0);
    program_struct& b = *a.next_program;
    EXPECT_EQ(b.frame, 1);
    EXPECT_EQ(b.frame_mode, 1);
    EXPECT_EQ(b.frame_style, 1);
    // Sampled entries of frame_speed and frame_action get their defaults when absent.
    EXPECT_EQ(b.frame_speed[2], 7);
    EXPECT_EQ(b.frame_action[1], 1);
    EXPECT_EQ(b.frame_width, 1);
}

TEST(ProjectFile, SampleProjectOpens) {
    Editor e;
    ASSERT_EQ(e.cmd->open(test::dataDir() + QStringLiteral("/sample/sample.led")), OpenResult::Opened);
    EXPECT_EQ(e.pl().program_count, 2);
    int kinds = 0;
    // Each window sets bit 1 << panel_type; kinds 0 to 3 give 1 | 2 | 4 | 8 = 15, and a missing
    // kind leaves its bit clear.
    for (int i = 0; i < e.pl().program_count; ++i)
        for (int j = 0; j < e.pl().programAt(i)->window_count; ++j)
            kinds |= 1 << e.pl().programAt(i)->windowAt(j)->panel_type;
    EXPECT_EQ(kinds, 0b1111); // every window kind
}

TEST(ProjectFile, OpeningLogsNothingButProblems) {
    {
        SCOPED_TRACE("the sample: two programs, every window kind");
        Editor e;
        ASSERT_EQ(e.cmd->open(test::dataDir() + QStringLiteral("/sample/sample.led")), OpenResult::Opened);
        EXPECT_TRUE(e.rep.lines.empty()) << e.rep.logTexts().join(u'|').toStdString();
        EXPECT_TRUE(e.rep.messages.isEmpty());
        // After the load the operator's own commands say what they did again.
        e.cmd->select(Node::programNode(0));
        e.cmd->addProgram();
        EXPECT_TRUE(e.rep.logged(LogColor::Blue, QStringLiteral("在当前节目后添加新节目!")));
    }
    {
        SCOPED_TRACE("a program and a window too many");
        QTemporaryDir dir;
        // Six further programs after W make seven, one more than fits.
        QByteArray programs;
        for (int i = 0; i < 6; ++i)
            programs += "<Program Program_Name=\"P" + QByteArray::number(i) + "\"/>";
        QByteArray windows;
        // Four clock windows where the default screen keeps three.
        for (int i = 0; i < 4; ++i)
            windows += "<Panel Panel_Name=\"c" + QByteArray::number(i) +
                       "\" Panel_Type=\"67\" Panel_Left=\"0\" Panel_Top=\"0\" Panel_Width=\"30\" "
                       "Panel_Height=\"16\"><Attribute/></Panel>";
        const QString path = dir.filePath(QStringLiteral("full.led"));
        const QByteArray body = "<Program Program_Name=\"W\">" + windows + "</Program>" + programs;
        ASSERT_TRUE(test::writeAll(path, media(body.constData())));
        Editor e;
        ASSERT_EQ(e.cmd->open(path), OpenResult::Opened);
        EXPECT_EQ(e.pl().programAt(0)->window_count, 3);
        // The window limit is logged before the program limit, in document order; only the window
        // limit also raises a message box.
        EXPECT_EQ(e.rep.logTexts(), (QStringList{QStringLiteral("窗口数量已满!"), QStringLiteral("节目数量已满!")}));
        EXPECT_TRUE(e.rep.logged(LogColor::Red, QStringLiteral("窗口数量已满!")));
        EXPECT_EQ(e.rep.messages, QStringList{QStringLiteral("窗口数量已满!")});
    }
    {
        // Screen_W_Max of 20 still stops at 16 windows per program, as the 17 clock windows below
        // show.
        SCOPED_TRACE("a screen that allows more windows than a program holds");
        QTemporaryDir dir;
        QByteArray windows;
        for (int i = 0; i < 17; ++i)
            windows += "<Panel Panel_Name=\"c" + QByteArray::number(i) +
                       "\" Panel_Type=\"67\" Panel_Left=\"0\" Panel_Top=\"0\" Panel_Width=\"30\" "
                       "Panel_Height=\"16\"><Attribute/></Panel>";
        const QString path = dir.filePath(QStringLiteral("many.led"));
        ASSERT_TRUE(test::writeAll(path, "<?xml version=\"1.0\"?><Media Version=\"1.0.0\"><Screen Screen_W_Max=\"20\">"
                                         "<Program Program_Name=\"W\">" +
                                             windows + "</Program></Screen></Media>"));
        Editor e;
        ASSERT_EQ(e.cmd->open(path), OpenResult::Opened);
        EXPECT_EQ(e.pl().programAt(0)->window_count, 16);
        // Every kept window gets a visible box.
        EXPECT_EQ(e.cmd->boxes().visibleCount(), 16);
        EXPECT_EQ(e.rep.logTexts(), QStringList{QStringLiteral("窗口数量已满!")});
        EXPECT_EQ(e.rep.messages, QStringList{QStringLiteral("窗口数量已满!")});
    }
}

// A project opened from the installed data folder is not written back there: shutdownSave writes
// the user's first autosave name and points prj_file at it.
TEST(Autosave, AProjectOpenedFromTheInstalledDataIsSavedAsTheUsersOwn) {
    QTemporaryDir data, user;
    AppPaths paths;
    paths.dataDir = data.path();
    paths.userDir = user.path();
    Editor e;
    e.cmd->addProgram();
    const QString installed = data.filePath(QStringLiteral("sample/sample.led"));
    e.pl().prj_file = installed;
    ASSERT_TRUE(shutdownSave(e.root, paths));
    EXPECT_FALSE(QFile::exists(installed));
    EXPECT_EQ(e.pl().prj_file, paths.prjDir() + QStringLiteral("/led_0.led"));
    EXPECT_TRUE(QFile::exists(e.pl().prj_file));
}

TEST(Autosave, NamesAndShutdown) {
    QTemporaryDir dir;
    const AppPaths paths = AppPaths::single(dir.path());
    Editor e;
    e.cmd->addProgram();
    ASSERT_TRUE(shutdownSave(e.root, paths));
    const QString first = paths.prjDir() + QStringLiteral("/led_0.led");
    EXPECT_EQ(e.pl().prj_file, first);
    // The saved path is recorded as lastProject in the settings file, so the next start can reopen
    // it.
    EXPECT_EQ(Settings(paths.config()).readStartup().lastProject, first);
    // A second close saves to the same file again.
    ASSERT_TRUE(shutdownSave(e.root, paths));
    EXPECT_FALSE(QFile::exists(paths.prjDir() + QStringLiteral("/led_1.led")));
    // A fresh start opens it.
    Editor again;
    EXPECT_EQ(again.cmd->open(Settings(paths.config()).readStartup().lastProject), OpenResult::Opened);
    // One program, from the addProgram before the first save.
    EXPECT_EQ(again.pl().program_count, 1);
    // With all 101 names taken, led_100.led is overwritten.
    for (int i = 0; i <= 100; ++i)
        test::writeAll(paths.prjDir() + QStringLiteral("/led_%1.led").arg(i), "x");
    EXPECT_EQ(autosaveName(paths.prjDir()), paths.prjDir() + QStringLiteral("/led_100.led"));
    // A save that cannot be written is reported, and the old file stays whole.
    Editor f;
    QString error;
    // The target folder does not exist, so the save fails and error says why.
    EXPECT_FALSE(saveProject(f.root, dir.filePath(QStringLiteral("no/such/dir/x.led")), &error));
    EXPECT_FALSE(error.isEmpty());
}
