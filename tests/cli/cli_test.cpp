// ledsmith-cli run as a process on copies of the sample project: exit codes, output and files.
#include "card_package.h"
#include "cli_fixture.h"
#include "editor/commands/program_commands.h"
#include "editor/commands/window_commands.h"
#include "editor/editor_session.h"
#include "editor/scripted_edit.h"
#include "model/reporter.h"
#include "project/project_reader.h"
#include "render/rtf_reader.h"
#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <map>

using namespace ledsmith;
using test::childEnvironment;
using test::CliFixture;
using test::CliRun;

namespace {

// The saved project without its comment line, which carries the time of saving.
QByteArray withoutComment(QByteArray doc) {
    // Only the first "<!--" and the first "-->" after it are used. If either is absent, the bytes
    // come back unchanged.
    const qsizetype a = doc.indexOf("<!--");
    const qsizetype b = doc.indexOf("-->", a);
    if (a >= 0 && b > a)
        doc.remove(a, b + 3 - a);
    return doc;
}

} // namespace

TEST(Cli, EditRefusesBadTargetsAndValuesAndWritesNothing) {
    CliFixture f;
    // Bytes of the untouched sample, compared after every refused run.
    const QByteArray before = test::readAll(f.sample());
    // Named like content, but no picture or document the editor would take either.
    const QString brokenPicture = f.dir.filePath(QStringLiteral("broken.png"));
    const QString fakeDocument = f.dir.filePath(QStringLiteral("fake.RTF"));
    // Both files only look like content by name: one starts with the PNG signature and holds no
    // image, and the other has an upper-case RTF extension with plain text inside.
    ASSERT_TRUE(test::writeAll(brokenPicture, "\x89PNG not really"));
    ASSERT_TRUE(test::writeAll(fakeDocument, "hello, not rtf"));
    // Each list is one command line after "edit <sample>" that must be refused: content that does
    // not load, an unknown window or program, an option the window does not take, bad or
    // out-of-screen geometry, out-of-range or unknown values, a file number past the window's
    // files, bad clock formats, an empty name, and a target with no change or a change with no
    // target.
    const QStringList cases[] = {
        {QStringLiteral("--window"), QStringLiteral("1/1"), QStringLiteral("--remove-file"), QStringLiteral("3"),
         QStringLiteral("--add-file"), brokenPicture},
        {QStringLiteral("--window"), QStringLiteral("1/1"), QStringLiteral("--remove-file"), QStringLiteral("3"),
         QStringLiteral("--add-file"), fakeDocument},
        {QStringLiteral("--window"), QStringLiteral("1/9"), QStringLiteral("--name"), QStringLiteral("x")},
        {QStringLiteral("--program"), QStringLiteral("没有"), QStringLiteral("--name"), QStringLiteral("x")},
        {QStringLiteral("--window"), QStringLiteral("1/1"), QStringLiteral("--text"), QStringLiteral("x")},
        {QStringLiteral("--window"), QStringLiteral("1/4"), QStringLiteral("--add-file"),
         QStringLiteral("/etc/passwd")},
        {QStringLiteral("--program"), QStringLiteral("1"), QStringLiteral("--geometry"), QStringLiteral("0,0,1,1")},
        {QStringLiteral("--window"), QStringLiteral("1/1"), QStringLiteral("--geometry"),
         QStringLiteral("200,0,100,10")},
        {QStringLiteral("--window"), QStringLiteral("1/1"), QStringLiteral("--geometry"), QStringLiteral("1,2,3")},
        {QStringLiteral("--program"), QStringLiteral("1"), QStringLiteral("--play-count"), QStringLiteral("256")},
        {QStringLiteral("--program"), QStringLiteral("1"), QStringLiteral("--play-mode"), QStringLiteral("sometimes")},
        {QStringLiteral("--program"), QStringLiteral("1"), QStringLiteral("--border"), QStringLiteral("maybe")},
        {QStringLiteral("--window"), QStringLiteral("1/1"), QStringLiteral("--remove-file"), QStringLiteral("4")},
        {QStringLiteral("--window"), QStringLiteral("1/2"), QStringLiteral("--clock-format"), QStringLiteral("[C1")},
        {QStringLiteral("--window"), QStringLiteral("1/2"), QStringLiteral("--clock-format"), QStringLiteral("HH:mm")},
        {QStringLiteral("--window"), QStringLiteral("1/1"), QStringLiteral("--name"), QString()},
        {QStringLiteral("--name"), QStringLiteral("x")},
        {QStringLiteral("--program"), QStringLiteral("1")},
        // A good change before a bad one is not kept either.
        {QStringLiteral("--program"), QStringLiteral("1"), QStringLiteral("--name"), QStringLiteral("新名"),
         QStringLiteral("--window"), QStringLiteral("1/1"), QStringLiteral("--geometry"), QStringLiteral("-1,0,5,5")},
    };
    // Each case must exit with 2, say something on stderr and leave the sample byte for byte as it
    // was.
    for (const QStringList& c : cases) {
        SCOPED_TRACE(c.join(QLatin1Char(' ')).toStdString());
        const CliRun r = f.run(QStringList{QStringLiteral("edit"), f.sample()} + QStringList(c));
        EXPECT_EQ(r.status, 2) << r.err.toStdString();
        EXPECT_FALSE(r.err.isEmpty());
        EXPECT_EQ(test::readAll(f.sample()), before);
    }
    // A project that does not exist exits with 1, not the 2 used for a refused edit.
    const CliRun missing =
        f.run({QStringLiteral("edit"), f.dir.filePath(QStringLiteral("none.led")), QStringLiteral("--program"),
               QStringLiteral("1"), QStringLiteral("--name"), QStringLiteral("x")});
    EXPECT_EQ(missing.status, 1);
}

// --remove-file names a file by its number, its path or the end of its path; an end shared by
// several files or matching none is refused with the candidates, and nothing is written.
TEST(Cli, EditRemovesAFileByNumberNameOrTheEndOfItsPath) {
    CliFixture f;
    // A second logo.png in another folder, used to make two of the window's files end in the same
    // name.
    const QString other = f.dir.filePath(QStringLiteral("other/logo.png"));
    QDir().mkpath(QFileInfo(other).path());
    ASSERT_TRUE(QFile::copy(f.dir.filePath(QStringLiteral("sample/pic/logo.png")), other));
    const QByteArray before = test::readAll(f.sample());
    struct Case {
        QStringList options;
        QString removed;     // the end of the removed file's path; empty: refused
        QStringList inError; // what a refusal names
    } cases[] = {
        {{QStringLiteral("2")}, QStringLiteral("pic/logo.png"), {}},
        {{QStringLiteral("logo.png")}, QStringLiteral("pic/logo.png"), {}},
        {{QStringLiteral("pic/arrow.gif")}, QStringLiteral("pic/arrow.gif"), {}},
        {{f.dir.filePath(QStringLiteral("sample/doc/promo.rtf"))}, QStringLiteral("doc/promo.rtf"), {}},
        // Only at a folder boundary: "go.png" is no end of "logo.png".
        {{QStringLiteral("go.png")}, {}, {QStringLiteral("'go.png'"), QStringLiteral("pic/logo.png")}},
        {{QStringLiteral("none.png")}, {}, {QStringLiteral("none.png"), QStringLiteral("pic/arrow.gif")}},
        {{QStringLiteral("9")}, {}, {QStringLiteral("outside 1..3")}},
        // Two files end in logo.png once another takes the first one's place (three at most; a new
        // file goes in after the current one): the longer end tells them apart.
        {{QStringLiteral("1"), QStringLiteral("--add-file"), other, QStringLiteral("--remove-file"),
          QStringLiteral("logo.png")},
         {},
         {QStringLiteral("2 files"), QStringLiteral("1 ") + f.dir.filePath(QStringLiteral("sample/pic/logo.png")),
          QStringLiteral("2 ") + other}},
        {{QStringLiteral("1"), QStringLiteral("--add-file"), other, QStringLiteral("--remove-file"),
          QStringLiteral("other/logo.png")},
         QStringLiteral("other/logo.png"),
         {}},
    };
    // Every case writes to out.led through --out, so the sample itself stays as it was. out.led is
    // deleted first, so after a refusal its absence proves nothing was written.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(QLatin1Char(' ')).toStdString());
        const QStringList options = QStringList{QStringLiteral("--remove-file")} + c.options;
        const QString out = f.dir.filePath(QStringLiteral("sample/out.led"));
        QFile::remove(out);
        // The window is named by program number and window name, and --json makes the changes
        // readable below.
        const CliRun r =
            f.run(QStringList{QStringLiteral("edit"), f.sample(), QStringLiteral("--out"), out,
                              QStringLiteral("--json"), QStringLiteral("--window"), QStringLiteral("1/图文-1")} +
                  options);
        // A refusal exits with 2, names each expected part on stderr and writes no output file.
        if (c.removed.isEmpty()) {
            EXPECT_EQ(r.status, 2);
            for (const QString& part : c.inError)
                EXPECT_TRUE(QString::fromUtf8(r.err).contains(part)) << r.err.toStdString();
            EXPECT_FALSE(QFile::exists(out));
            continue;
        }
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        // The last entry of the report's changes is the removal, and its "before" value is the
        // removed file's full path.
        const QJsonArray changes = QJsonDocument::fromJson(r.out).object()[QStringLiteral("changes")].toArray();
        ASSERT_FALSE(changes.isEmpty());
        const QString removed = changes.last().toObject()[QStringLiteral("before")].toString();
        // The leading '/' makes a boundary match: "pic/logo.png" cannot match
        // ".../other/logo.png".
        EXPECT_TRUE(removed.endsWith(QLatin1Char('/') + c.removed)) << removed.toStdString();
        EXPECT_FALSE(test::readAll(out).contains(c.removed.toUtf8()));
    }
    // Through all the cases, only out.led was ever written.
    EXPECT_EQ(test::readAll(f.sample()), before);
}

TEST(Cli, EditThroughTheCommandLineEqualsTheSameEditThroughTheCommands) {
    CliFixture f;
    const QString copy = f.dir.filePath(QStringLiteral("sample/by-cli.led"));
    // Five changes: play mode, play count, border, geometry and name, which the report must list
    // one for each.
    const CliRun r = f.run({QStringLiteral("edit"), f.sample(), QStringLiteral("--out"), copy, QStringLiteral("--json"),
                            QStringLiteral("--program"), QStringLiteral("通知"), QStringLiteral("--play-mode"),
                            QStringLiteral("time"), QStringLiteral("--play-count"), QStringLiteral("600"),
                            QStringLiteral("--border"), QStringLiteral("off"), QStringLiteral("--window"),
                            QStringLiteral("欢迎光临/时间-1"), QStringLiteral("--geometry"),
                            QStringLiteral("130,2,70,14"), QStringLiteral("--name"), QStringLiteral("钟")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(r.out).object();
    // Five entries, one for each change on the command line.
    EXPECT_EQ(json[QStringLiteral("changes")].toArray().size(), 5);

    // The same through the session, in the test's own process.
    screen_list_struct root;
    // A root screen set up as the editor creates one, with the shipped default model; the reporter
    // collects what the session reports.
    createRootScreen(root, ControllerDefaults{true, QStringLiteral("ZN-4H8"), 162, QString()});
    RecordingReporter reporter;
    EditorSession session(root, reporter);
    ASSERT_EQ(session.open(f.sample()), OpenResult::Opened);
    // The session counts programs from zero, so the program named on the command line is program 1
    // here and the window's program is 0. The pair {2, 600} is what "--play-mode time --play-count
    // 600" must come to.
    session.push(new PlaySettingsCommand(session, 1, {2, 600}));
    BorderSettings b = BorderSettings::load(*root.playList()->programAt(1));
    // frame = 0 stands for "--border off", with the program's other border settings kept.
    b.frame = 0;
    session.push(new BorderCommand(session, 1, b));
    session.setGeometry(ModelAddress::ofWindow(0, 1), {130, 2, 70, 14});
    session.rename(ModelAddress::ofWindow(0, 1), QStringLiteral("钟"));
    const QString byCommands = f.dir.filePath(QStringLiteral("sample/by-commands.led"));
    ASSERT_TRUE(session.save(byCommands));
    // The two files differ only in their own path and the time they were written.
    QByteArray a = withoutComment(test::readAll(copy)), c = withoutComment(test::readAll(byCommands));
    a.replace(copy.toUtf8(), "PATH");
    c.replace(byCommands.toUtf8(), "PATH");
    EXPECT_EQ(a, c);
}

TEST(Cli, EditWritesASubtitleThatCompilesAndShows) {
    CliFixture f;
    const CliRun edit =
        f.run({QStringLiteral("edit"), f.sample(), QStringLiteral("--window"), QStringLiteral("1/字幕-1"),
               QStringLiteral("--text"), QStringLiteral("今日特价 鸡蛋 3.99 元")});
    ASSERT_EQ(edit.status, 0) << edit.err.toStdString();
    // The new text keeps the document's own font (宋体 12 pt, red), not the face the sign draws it in.
    QTextDocument written;
    ASSERT_TRUE(readRtf(test::readAll(f.dir.filePath(QStringLiteral("sample/doc/subtitle.rtf"))), written));
    EXPECT_EQ(written.toPlainText(), QStringLiteral("今日特价 鸡蛋 3.99 元"));
    // Selecting the first character gives its character format.
    QTextCursor first(&written);
    first.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    EXPECT_EQ(first.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("宋体"));
    EXPECT_EQ(first.charFormat().fontPointSize(), 12.0);
    EXPECT_EQ(first.charFormat().foreground().color(), QColor(255, 0, 0));
    // The edited project must still open, then compile.
    const CliRun show = f.run({QStringLiteral("show"), QStringLiteral("--json"), f.sample()});
    ASSERT_EQ(show.status, 0) << show.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(show.out).object()[QStringLiteral("result")].toString(),
              QStringLiteral("opened"));
    const CliRun compile =
        f.run({QStringLiteral("compile"), QStringLiteral("--quiet"), QStringLiteral("--json"), f.sample()});
    ASSERT_EQ(compile.status, 0) << compile.err.toStdString();
    // The compile puts each program's package under tmp/ in the application folder.
    const QString prz = f.dir.filePath(QStringLiteral("tmp/prg1/prg1.prz"));
    ASSERT_TRUE(QFile::exists(prz));
    // The report for scripts: every program with its package and size.
    const QJsonObject report = QJsonDocument::fromJson(compile.out).object();
    EXPECT_TRUE(report[QStringLiteral("ok")].toBool());
    const QJsonArray programs = report[QStringLiteral("programs")].toArray();
    // The sample has two programs, in file order.
    ASSERT_EQ(programs.size(), 2);
    const QJsonObject welcome = programs[0].toObject();
    EXPECT_EQ(welcome[QStringLiteral("name")].toString(), QStringLiteral("欢迎光临"));
    EXPECT_TRUE(welcome[QStringLiteral("ok")].toBool());
    EXPECT_TRUE(welcome[QStringLiteral("fits_serial")].toBool());
    // Canonical paths compare equal however the report spells the path.
    EXPECT_EQ(QFileInfo(welcome[QStringLiteral("package")].toString()).canonicalFilePath(),
              QFileInfo(prz).canonicalFilePath());
    // The reported size must be the real size of the package file.
    EXPECT_EQ(welcome[QStringLiteral("bytes")].toInteger(), QFileInfo(prz).size());
    // inspect must read the fresh package and print valid JSON.
    const CliRun inspect = f.run({QStringLiteral("inspect"), QStringLiteral("--json"), prz});
    EXPECT_EQ(inspect.status, 0) << inspect.err.toStdString();
    EXPECT_FALSE(QJsonDocument::fromJson(inspect.out).isNull());
}

// Files on disk and machine output never depend on the interface language: the same edit, compile,
// show and inspect in English and in Chinese give the same bytes.
TEST(Cli, FilesAndJsonAreTheSameInEveryLanguage) {
    struct Output {
        QByteArray project, show, inspect;
        std::map<QString, QByteArray> files;
    };
    // Each language gets a fresh fixture, so the second run cannot see the first run's files.
    auto runIn = [](const QString& language) {
        CliFixture f;
        Output o;
        const CliRun edit = f.run({QStringLiteral("edit"), f.sample(), QStringLiteral("--program"), QStringLiteral("1"),
                                   QStringLiteral("--name"), QStringLiteral("早班")},
                                  language);
        EXPECT_EQ(edit.status, 0) << edit.err.toStdString();
        // Each run has a folder of its own; its path is the one difference allowed.
        const QByteArray dir = f.dir.path().toUtf8();
        // The fixture's folder path is the one difference allowed, so it is replaced by DIR in the
        // project and the show output.
        o.project = withoutComment(test::readAll(f.sample())).replace(dir, "DIR");
        o.show =
            f.run({QStringLiteral("show"), QStringLiteral("--json"), f.sample()}, language).out.replace(dir, "DIR");
        const CliRun compile = f.run({QStringLiteral("compile"), QStringLiteral("--quiet"), f.sample()}, language);
        EXPECT_EQ(compile.status, 0) << compile.err.toStdString();
        const QString tmp = f.dir.filePath(QStringLiteral("tmp"));
        // Every file under tmp/, keyed by its path relative to tmp/.
        QDirIterator it(tmp, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            o.files[QDir(tmp).relativeFilePath(path)] = test::readAll(path);
        }
        o.inspect = f.run({QStringLiteral("inspect"), QStringLiteral("--json"), tmp + QStringLiteral("/prg1/prg1.prz")},
                          language)
                        .out;
        return o;
    };
    const Output en = runIn(QStringLiteral("en"));
    const Output zh = runIn(QStringLiteral("zh"));
    // Proves the edit really happened before the two languages are compared.
    EXPECT_TRUE(en.project.contains("早班"));
    EXPECT_EQ(en.project, zh.project);
    EXPECT_FALSE(en.show.isEmpty());
    EXPECT_EQ(en.show, zh.show);
    EXPECT_FALSE(en.inspect.isEmpty());
    EXPECT_EQ(en.inspect, zh.inspect);
    EXPECT_GT(en.files.size(), 2u);
    EXPECT_TRUE(en.files == zh.files);
}

TEST(Cli, HelpListsEveryCommandAndEachCommandHasItsOwn) {
    CliFixture f;
    // Every command the help must list, each as a whole word.
    const QStringList names{"brightness", "compile", "edit", "fleet",    "inspect", "params",        "record", "render",
                            "scan",       "search",  "send", "set-time", "show",    "simulate-card", "status", "usb"};
    for (const char* spelling : {"help", "--help", "-h"}) {
        const CliRun help = f.run({QString::fromLatin1(spelling)});
        EXPECT_EQ(help.status, 0) << spelling;
        EXPECT_TRUE(help.err.isEmpty()) << spelling;
        for (const QString& name : names)
            EXPECT_TRUE(help.out.contains(("\n  " + name + ' ').toUtf8())) << spelling << ": " << name.toStdString();
    }
    for (const QString& name : names) {
        // Help wins over everything else on the line: compile --help used to open a file named --help.
        for (const QStringList& extra : {QStringList{}, QStringList{f.sample()}}) {
            // --help comes last, both alone and after a project path, and must still print that
            // command's usage with exit 0.
            const CliRun r = f.run(QStringList{name} + extra + QStringList{QStringLiteral("--help")});
            EXPECT_EQ(r.status, 0) << name.toStdString();
            EXPECT_TRUE(r.out.startsWith("usage: ledsmith-cli " + name.toUtf8())) << r.out.toStdString();
            EXPECT_TRUE(r.err.isEmpty()) << name.toStdString() << ": " << r.err.toStdString();
        }
    }
    EXPECT_TRUE(f.run({QStringLiteral("edit"), QStringLiteral("--help")}).out.contains("--window P/W"));
    EXPECT_TRUE(f.run({QStringLiteral("help"), QStringLiteral("usb")}).out.contains("--list-drives"));

    const CliRun version = f.run({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    // The version line is exact, with the build's version string.
    EXPECT_EQ(version.out, QByteArray("ledsmith-cli " LEDSMITH_VERSION "\n"));

    // No arguments at all is a usage error: exit 2 with the usage on stderr.
    const CliRun none = f.run({});
    EXPECT_EQ(none.status, 2);
    EXPECT_TRUE(none.err.contains("usage:"));
    EXPECT_EQ(f.run({QStringLiteral("no-such-command")}).status, 2);
}

// "B.TXT" is the same document as "b.txt" everywhere: the sample with its content files renamed to
// upper-case extensions compiles, renders and goes to a USB folder exactly as the original.
TEST(Cli, UpperCaseExtensionsAreTheSameFilesEverywhere) {
    CliFixture f;
    const QString sampleDir = f.dir.filePath(QStringLiteral("sample"));
    // The project's bytes, in which the quoted content paths are rewritten below.
    QByteArray project = test::readAll(f.sample());
    const struct {
        const char* lower;
        const char* upper;
    } renamed[] = {{"doc/promo.rtf", "doc/PROMO.RTF"},           {"doc/欢迎.txt", "doc/欢迎.TXT"},
                   {"doc/notice_gbk.txt", "doc/notice_gbk.Txt"}, {"pic/logo.png", "pic/LOGO.PNG"},
                   {"pic/arrow.gif", "pic/arrow.GIF"},           {"pic/photo.jpg", "pic/photo.JPG"}};
    for (const auto& r : renamed) {
        const QByteArray lower(r.lower), upper(r.upper);
        // Each lower-case path must appear quoted in the project, so that the replacement really
        // changes something.
        ASSERT_TRUE(project.contains("\"" + lower + "\"")) << r.lower;
        project.replace("\"" + lower + "\"", "\"" + upper + "\"");
        // The originals stay in place; the project copy now points at the upper-case copies.
        ASSERT_TRUE(QFile::copy(sampleDir + QLatin1Char('/') + QString::fromUtf8(r.lower),
                                sampleDir + QLatin1Char('/') + QString::fromUtf8(r.upper)));
    }
    const QString upperProject = sampleDir + QStringLiteral("/upper.led");
    ASSERT_TRUE(test::writeAll(upperProject, project));

    // Package bytes of every program, compiled from one project.
    const auto packages = [&](const QString& led) {
        const CliRun r = f.run({QStringLiteral("compile"), QStringLiteral("--quiet"), QStringLiteral("--json"), led});
        EXPECT_EQ(r.status, 0) << led.toStdString() << r.err.toStdString();
        std::map<QString, QByteArray> out;
        for (const QJsonValue& p : QJsonDocument::fromJson(r.out).object()[QStringLiteral("programs")].toArray()) {
            EXPECT_TRUE(p.toObject()[QStringLiteral("ok")].toBool()) << led.toStdString();
            out[p.toObject()[QStringLiteral("name")].toString()] =
                test::readAll(p.toObject()[QStringLiteral("package")].toString());
        }
        return out;
    };
    const auto lower = packages(f.sample());
    const auto upper = packages(upperProject);
    ASSERT_EQ(lower.size(), 2u);
    // Same program names and the same package bytes from both projects.
    EXPECT_EQ(upper, lower);

    const CliRun render = f.run(
        {QStringLiteral("render"), upperProject, QStringLiteral("--out"), f.dir.filePath(QStringLiteral("render"))});
    EXPECT_EQ(render.status, 0) << render.err.toStdString();
    const QString stick = f.dir.filePath(QStringLiteral("stick"));
    ASSERT_TRUE(QDir().mkpath(stick));
    const CliRun usb = f.run({QStringLiteral("usb"), upperProject, QStringLiteral("--target"), stick});
    ASSERT_EQ(usb.status, 0) << usb.err.toStdString();
    // The usb command prints the folder it wrote on the stick.
    const QString folder = QString::fromUtf8(usb.out.trimmed());
    ASSERT_TRUE(lower.count(QStringLiteral("欢迎光临")));
    // The stick's first package must equal the one compiled from the lower-case project's first
    // program.
    EXPECT_EQ(test::readAll(QDir(folder).filePath(QStringLiteral("prg1.prz"))), lower.at(QStringLiteral("欢迎光临")))
        << folder.toStdString();
}

// "X.LED" is a project wherever a project is named: the card commands load it (and then try the
// port) instead of calling it an argument they do not know.
TEST(Cli, AnUpperCaseProjectExtensionIsAProjectForTheCardCommands) {
    CliFixture f;
    const QString upper = f.dir.filePath(QStringLiteral("sample/LOBBY.LED"));
    ASSERT_TRUE(QFile::copy(f.sample(), upper));
    // A port path that does not exist: each command must get as far as trying it, fail with 1 and
    // name the port.
    const QString port = f.dir.filePath(QStringLiteral("no-such-port"));
    for (const char* command : {"send", "set-time", "params", "brightness"}) {
        SCOPED_TRACE(command);
        QStringList args{QString::fromLatin1(command), upper, QStringLiteral("--port"), port};
        // brightness also needs a --fixed level to get as far as the port.
        if (QByteArray(command) == "brightness")
            args << QStringLiteral("--fixed") << QStringLiteral("8");
        const CliRun r = f.run(args);
        EXPECT_EQ(r.status, 1) << r.err.toStdString();
        // "unexpected" would mean the .LED path was taken as an unknown argument.
        EXPECT_FALSE(r.err.contains("unexpected")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(port.toUtf8())) << r.err.toStdString();
    }
}

// usb says which window goes onto the stick without its content, naming the file, and exports.
TEST(Cli, UsbNamesAWindowWhoseFileIsGone) {
    CliFixture f;
    const QString gone = f.dir.filePath(QStringLiteral("sample/doc/subtitle.rtf"));
    // The first program's subtitle document is removed before exporting.
    ASSERT_TRUE(QFile::remove(gone));
    const QString stick = f.dir.filePath(QStringLiteral("stick"));
    ASSERT_TRUE(QDir().mkpath(stick));
    const CliRun all = f.run({QStringLiteral("usb"), f.sample(), QStringLiteral("--target"), stick});
    ASSERT_EQ(all.status, 0) << all.err.toStdString();
    const QString err = QString::fromUtf8(all.err);
    // The warning names the program and window, then the missing file's full path. The export
    // still exits with 0.
    EXPECT_TRUE(err.contains(QStringLiteral("欢迎光临 / 字幕-1: ") + gone)) << all.err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("内容文件已不存在"))) << all.err.toStdString();
    // Program 2 has every file: nothing to say.
    const CliRun second = f.run({QStringLiteral("usb"), f.sample(), QStringLiteral("--target"), stick,
                                 QStringLiteral("--programs"), QStringLiteral("2")});
    ASSERT_EQ(second.status, 0) << second.err.toStdString();
    EXPECT_FALSE(QString::fromUtf8(second.err).contains(QStringLiteral("内容文件已不存在")))
        << second.err.toStdString();
}

TEST(Cli, EditToAnotherFileLeavesTheOriginalAndItsDocumentsWhole) {
    CliFixture f;
    const QString subtitle = f.dir.filePath(QStringLiteral("sample/doc/subtitle.rtf"));
    // Both files are read before the edit so that it can be shown that neither changes.
    const QByteArray project = test::readAll(f.sample()), document = test::readAll(subtitle);
    QDir().mkpath(f.dir.filePath(QStringLiteral("out")));
    const QString out = f.dir.filePath(QStringLiteral("out/today.led"));
    const CliRun r =
        f.run({QStringLiteral("edit"), f.sample(), QStringLiteral("--out"), out, QStringLiteral("--window"),
               QStringLiteral("1/字幕-1"), QStringLiteral("--text"), QStringLiteral("今日特价")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(test::readAll(f.sample()), project);
    EXPECT_EQ(test::readAll(subtitle), document);
    const QByteArray saved = test::readAll(out);
    // The saved project no longer refers to the original document; the new text went into a new
    // document under out/doc.
    EXPECT_FALSE(saved.contains("subtitle.rtf"));
    const QStringList made = QDir(f.dir.filePath(QStringLiteral("out/doc"))).entryList(QDir::Files);
    // Exactly one document was made, and the saved project names it.
    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(saved.contains(made.front().toUtf8()));

    // A failing script leaves no new document behind.
    const CliRun bad = f.run(
        {QStringLiteral("edit"), f.sample(), QStringLiteral("--out"), f.dir.filePath(QStringLiteral("out/bad.led")),
         QStringLiteral("--window"), QStringLiteral("1/字幕-1"), QStringLiteral("--text"), QStringLiteral("x"),
         QStringLiteral("--window"), QStringLiteral("1/9"), QStringLiteral("--name"), QStringLiteral("y")});
    EXPECT_EQ(bad.status, 2);
    // Still only the first run's document; the failed run left no new one.
    EXPECT_EQ(QDir(f.dir.filePath(QStringLiteral("out/doc"))).entryList(QDir::Files).size(), 1);
    EXPECT_FALSE(QFile::exists(f.dir.filePath(QStringLiteral("out/bad.led"))));
}

TEST(Cli, AnEmptyOptionValueIsAnErrorNeverADefault) {
    CliFixture f;
    const QString target = f.dir.filePath(QStringLiteral("stick"));
    QDir().mkpath(target);
    // An option followed by an empty value, "--programs= " with only a space after '=', and an
    // option at the end of the line with nothing after it are all refused.
    const QStringList cases[] = {
        {"usb", f.sample(), "--target", target, "--programs", ""},
        {"usb", f.sample(), "--target", target, "--programs= "},
        {"usb", f.sample(), "--target", ""},
        {"usb", f.sample(), "--target", target, "--programs"}, // no value at all
        {"render", f.sample(), "--out", ""},
        {"compile", "--mode", "", "--preview", f.sample()},
        {"inspect", "--png", "", f.sample()},
        {"send", f.sample(), "--port", ""},
        {"params", "--port", "/dev/null", "--name", "", f.sample()},
        {"brightness", "--port", "/dev/null", "--slot", "", f.sample()},
        {"simulate-card", "--store", ""},
    };
    for (const QStringList& c : cases) {
        SCOPED_TRACE(c.join(QLatin1Char(' ')).toStdString());
        const CliRun r = f.run(c);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains("needs a value")) << r.err.toStdString();
    }
    // The first cases are usb runs at this target, and none of them may export anything.
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/led"))) << "nothing was exported";
}

TEST(Cli, CompileSaysWhichFaceStoodInForAMissingOne) {
    CliFixture f;
    // The sample's subtitle document in a face no machine has.
    const QString doc = f.dir.filePath(QStringLiteral("sample/doc/subtitle.rtf"));
    QByteArray rtf = test::readAll(doc);
    // The face must really be in the document, or the replacement below would change nothing.
    ASSERT_TRUE(rtf.contains("Arial"));
    rtf.replace("Arial", "Nowhere Sans");
    QFile out(doc);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(rtf);
    out.close();
    for (const char* command : {"compile", "render"}) {
        QStringList args{QString::fromLatin1(command), f.sample()};
        if (QByteArray(command) == "render")
            args << QStringLiteral("--out") << f.dir.filePath(QStringLiteral("render"));
        const CliRun r = f.run(args);
        EXPECT_EQ(r.status, 0) << command << ": " << r.err.toStdString();
        // Both commands still succeed; stderr names the missing face and the face used in its
        // place.
        EXPECT_TRUE(r.err.contains("Nowhere Sans") && r.err.contains("DejaVu Sans"))
            << command << ": " << r.err.toStdString();
    }
}

TEST(Cli, ASubtitleDocumentThatCannotBeWrittenIsAnErrorAndNothingIsSaved) {
    CliFixture f;
    // A folder where the document should be: neither readable nor writable as a file, even for root.
    const QString subtitle = f.dir.filePath(QStringLiteral("sample/doc/subtitle.rtf"));
    ASSERT_TRUE(QFile::remove(subtitle));
    // A directory now sits at the document's path.
    ASSERT_TRUE(QDir().mkpath(subtitle));
    const QByteArray project = test::readAll(f.sample());
    const CliRun r = f.run({QStringLiteral("edit"), f.sample(), QStringLiteral("--window"), QStringLiteral("1/字幕-1"),
                            QStringLiteral("--text"), QStringLiteral("今日特价")});
    // The edit cannot write the new text, so it exits with 2 and the project stays unchanged.
    EXPECT_EQ(r.status, 2) << r.err.toStdString();
    EXPECT_EQ(test::readAll(f.sample()), project);
}

TEST(Cli, SendReportsEachProgramAsJson) {
    CliFixture f;
    // The emulated card on a pseudo-terminal, as an operator would start it.
    QProcess card;
    card.setProcessEnvironment(childEnvironment());
    card.setProgram(test::dataDir() + QStringLiteral("/ledsmith-cli"));
    card.setArguments({QStringLiteral("simulate-card")});
    card.start();
    ASSERT_TRUE(card.waitForStarted(10000));
    QByteArray line;
    // The card prints its port on its first line; reading stops at the first newline or when
    // nothing arrives within ten seconds.
    while (!line.contains('\n') && card.waitForReadyRead(10000))
        line += card.readAllStandardOutput();
    const QString port = QString::fromUtf8(line.trimmed());
    ASSERT_TRUE(port.startsWith(QStringLiteral("/dev/"))) << line.toStdString();

    const CliRun send =
        f.run({QStringLiteral("send"), f.sample(), QStringLiteral("--port"), port, QStringLiteral("--fast"),
               QStringLiteral("--programs"), QStringLiteral("2"), QStringLiteral("--json")});
    // The card is stopped before the assertions, so a failing check does not leave it running.
    card.terminate();
    card.waitForFinished(10000);
    ASSERT_EQ(send.status, 0) << send.err.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(send.out).object();
    EXPECT_EQ(report[QStringLiteral("port")].toString(), port);
    EXPECT_TRUE(report[QStringLiteral("ok")].toBool());
    EXPECT_EQ(report[QStringLiteral("sent")].toInt(), 1);
    EXPECT_EQ(report[QStringLiteral("not_sent")].toInt(), 0);
    const QJsonArray programs = report[QStringLiteral("programs")].toArray();
    ASSERT_EQ(programs.size(), 1); // only the chosen program is offered
    EXPECT_EQ(programs[0].toObject()[QStringLiteral("program")].toInt(), 2);
    EXPECT_TRUE(programs[0].toObject()[QStringLiteral("sent")].toBool());
}

namespace {

// `ledsmith-cli simulate-card` as an operator starts it, keeping what it holds in `store`.
struct CliCard {
    // The card's process, started by the constructor and terminated by the destructor.
    QProcess process;
    QString port;
    explicit CliCard(const QString& store) {
        process.setProcessEnvironment(childEnvironment());
        process.setProgram(test::dataDir() + QStringLiteral("/ledsmith-cli"));
        process.setArguments({QStringLiteral("simulate-card"), QStringLiteral("--store"), store});
        process.start();
        QByteArray line;
        // If the process never starts or prints nothing, port stays empty and callers' checks for
        // the /dev/ prefix fail.
        while (process.waitForStarted(10000) && !line.contains('\n') && process.waitForReadyRead(10000))
            line += process.readAllStandardOutput();
        port = QString::fromUtf8(line.trimmed());
    }
    ~CliCard() {
        process.terminate();
        process.waitForFinished(10000);
    }
};

// tmp-like folder with prgK/prgK.prz of the given sizes.
QString packageFolder(const QString& root, const char* name, std::initializer_list<int> sizes) {
    // Packages are numbered from 1: with sizes {700}, the folder holds prg1/prg1.prz, made by
    // test::cardPackage from 700 bytes of 'b' ('a' + 1).
    const QString dir = QDir(root).filePath(QString::fromLatin1(name));
    int k = 1;
    for (int size : sizes) {
        const QString folder = dir + QStringLiteral("/prg%1").arg(k);
        QDir().mkpath(folder);
        test::writeAll(folder + QStringLiteral("/prg%1.prz").arg(k),
                       test::cardPackage(QByteArray(size, char('a' + k))));
        ++k;
    }
    return dir;
}

} // namespace

// What was offered and not sent is counted as not sent, and a program the card cannot take is
// refused before the card is cleared or sent anything.
TEST(Cli, SendCountsWhatWasNotSentAndRefusesBeforeClearing) {
    CliFixture f;
    const QString store = f.dir.filePath(QStringLiteral("card"));
    QDir().mkpath(store);
    CliCard card(store);
    ASSERT_TRUE(card.port.startsWith(QStringLiteral("/dev/"))) << card.port.toStdString();
    const QString before = packageFolder(f.dir.path(), "before", {700});
    const QString huge = packageFolder(f.dir.path(), "huge", {416051, 300}); // an 11,000-character subtitle
    const QString fine = packageFolder(f.dir.path(), "fine", {300, 400});
    const QString nowhere = f.dir.filePath(QStringLiteral("no-such-dir/ttyUSB9"));
    // A first send fills slot 0, so the later checks can prove the card kept it.
    const CliRun first = f.run({QStringLiteral("send"), QStringLiteral("--port"), card.port, QStringLiteral("--fast"),
                                QStringLiteral("--dir"), before});
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    const QByteArray held = test::readAll(store + QStringLiteral("/slot0.prz"));
    ASSERT_EQ(held, test::readAll(before + QStringLiteral("/prg1/prg1.prz")));

    struct Case {
        const char* what;
        QString port, dir;
        QString said; // on stderr
    } cases[] = {
        {"too large, clearing", card.port, huge, QStringLiteral("超出节目最大空间(131072字节)")},
        {"port that cannot be opened", nowhere, fine, QStringLiteral("无法打开") + nowhere},
    };
    for (const Case& c : cases) {
        // Each case runs with plain output and with --json.
        for (const bool json : {false, true}) {
            QStringList args{QStringLiteral("send"),    QStringLiteral("--port"), c.port, QStringLiteral("--fast"),
                             QStringLiteral("--clear"), QStringLiteral("--dir"),  c.dir};
            if (json)
                args << QStringLiteral("--json");
            const CliRun r = f.run(args);
            EXPECT_EQ(r.status, 1) << c.what;
            EXPECT_TRUE(QString::fromUtf8(r.err).contains(c.said)) << c.what << ": " << r.err.toStdString();
            if (json) {
                const QJsonObject report = QJsonDocument::fromJson(r.out).object();
                EXPECT_FALSE(report[QStringLiteral("ok")].toBool()) << c.what;
                EXPECT_EQ(report[QStringLiteral("sent")].toInt(), 0) << c.what;
                // Both offered programs count as not sent.
                EXPECT_EQ(report[QStringLiteral("not_sent")].toInt(), 2) << c.what << r.out.toStdString();
                const QJsonArray programs = report[QStringLiteral("programs")].toArray();
                ASSERT_EQ(programs.size(), 2) << c.what;
                for (const auto& p : programs)
                    EXPECT_FALSE(p.toObject()[QStringLiteral("sent")].toBool()) << c.what;
            } else {
                // The plain output gives only the counts.
                EXPECT_EQ(r.out, "0 sent, 2 not sent\n") << c.what;
            }
            // The card was neither cleared nor sent anything.
            EXPECT_EQ(test::readAll(store + QStringLiteral("/slot0.prz")), held) << c.what;
            EXPECT_FALSE(QFile::exists(store + QStringLiteral("/slot1.prz"))) << c.what;
        }
    }
}

TEST(Cli, AWindowOutsideTheScreenIsTakenInsideAndNamedInYellow) {
    CliFixture f;
    const QString project = f.dir.filePath(QStringLiteral("sample/outside.led"));
    QFile file(project);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A screen 128 wide with a window that starts at 100 and is 500 wide.
    file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<Media Version="1.0.0">
  <Screen Screen_Width="128" Screen_Height="32" Screen_Control="ZN-4H8" Screen_Color="2" Screen_W_Max="4">
    <Program Program_Name="节目1">
      <Panel Panel_Name="宽窗" Panel_Left="100" Panel_Top="0" Panel_Width="500" Panel_Height="16" Panel_Type="83">
        <File Algin="1" V_Algin="0" Rotate="0" In_Action="0" In_Speed="2" Stay="16" Enter_Stay="0" Name="doc/subtitle.rtf"/>
      </Panel>
    </Program>
  </Screen>
</Media>
)");
    file.close();
    // Compiled as the editor holds it, the warning said even where the progress is quiet.
    for (const QStringList& args : {QStringList{QStringLiteral("compile"), project},
                                    QStringList{QStringLiteral("compile"), QStringLiteral("--quiet"), project}}) {
        const CliRun r = f.run(args);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(QStringLiteral("节目 [ 节目1 ] 窗口 [ 宽窗 ] 超出显示区域")))
            << r.err.toStdString();
    }
    const CliRun shown = f.run({QStringLiteral("show"), QStringLiteral("--json"), project});
    ASSERT_EQ(shown.status, 0) << shown.err.toStdString();
    const QJsonObject w = QJsonDocument::fromJson(shown.out)
                              .object()
                              .value(QStringLiteral("programs"))
                              .toArray()
                              .at(0)
                              .toObject()
                              .value(QStringLiteral("windows"))
                              .toArray()
                              .at(0)
                              .toObject();
    EXPECT_EQ(w.value(QStringLiteral("panel_left")).toInt(), 100);
    // The window is taken inside the screen: 128 - 100 leaves a width of 28, with its left edge
    // kept.
    EXPECT_EQ(w.value(QStringLiteral("panel_width")).toInt(), 28);
    // The file itself is not rewritten behind the operator's back.
    EXPECT_TRUE(test::readAll(project).contains("Panel_Width=\"500\""));
}

TEST(Cli, ShowPrintsTheTreeAndOnlyProblemsOnStderr) {
    CliFixture f;
    const CliRun show = f.run({QStringLiteral("show"), f.sample()});
    ASSERT_EQ(show.status, 0) << show.err.toStdString();
    EXPECT_TRUE(show.out.contains("样例屏")) << show.out.toStdString();
    EXPECT_TRUE(show.out.contains("欢迎光临"));
    EXPECT_TRUE(show.err.isEmpty()) << show.err.toStdString();

    // A window beyond what the screen holds is a problem worth a line.
    QByteArray full = test::readAll(f.sample());
    // Lowering the screen's window limit to 1 leaves the sample with more windows than the screen
    // holds.
    full.replace("Screen_W_Max=\"4\"", "Screen_W_Max=\"1\"");
    const QString path = f.dir.filePath(QStringLiteral("sample/full.led"));
    ASSERT_TRUE(test::writeAll(path, full));
    const CliRun refused = f.run({QStringLiteral("show"), path});
    EXPECT_TRUE(QString::fromUtf8(refused.err).contains(QStringLiteral("窗口数量已满!"))) << refused.err.toStdString();
    // Only the window message is printed, not the other message checked here.
    EXPECT_FALSE(refused.err.contains("在当前节目后添加新节目!"));
}

// A display that is set but gone (a closed ssh forwarding) does not stop a command that opens no
// window.
TEST(Cli, ADisplayThatIsGoneDoesNotStopACommandWithoutWindows) {
    CliFixture f;
    QProcessEnvironment env = test::childEnvironment();
    // Without these variables, Qt would try the X display named below, which does not exist.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral("unix:/nonexistent/ledsmith-gone:0"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProgram(test::dataDir() + QStringLiteral("/ledsmith-cli"));
    p.setArguments({QStringLiteral("--app-dir"), f.dir.path(), QStringLiteral("show"), f.sample()});
    p.start();
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(p.readAllStandardOutput().contains("样例屏"));
}

namespace {

// ASSERT_TRUE in a void helper returns only from the helper; the calling test carries on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Every file the compile wrote, by its path under tmp/.
std::map<QString, QByteArray> compiledFiles(const QString& tmp) {
    // Keyed by path relative to tmp/, so two compiles in different folders compare directly.
    std::map<QString, QByteArray> out;
    for (QDirIterator it(tmp, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        out[QDir(tmp).relativeFilePath(path)] = test::readAll(path);
    }
    return out;
}

// The sample's subtitle and welcome page with fields in them; the subtitle's field split over runs
// of other formats, as an RTF writer may leave it.
void putFields(CliFixture& f) {
    // The subtitle's {{price}} is split over three runs (plain, bold in another colour, then plain
    // again), and {{unit}} sits in its own colour group. RTF escapes each brace as \{ or \}.
    writeFile(f.dir.filePath(QStringLiteral("sample/doc/subtitle.rtf")),
              "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
              "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green255\\blue0;}\\pard\\cf1\\f0\\fs24 Egg \\{\\{pr"
              "{\\cf2\\b ice\\}}\\} {{\\cf2 \\{\\{unit\\}\\}}}\\par}");
    // The welcome page holds a single {{name}} field.
    writeFile(f.dir.filePath(QStringLiteral("sample/doc/欢迎.txt")), "欢迎 {{name}}!");
}

// The same texts with the values already in them.
void putValues(CliFixture& f, const QByteArray& price, const QByteArray& name) {
    // The same RTF as putFields with the values in place of the fields.
    writeFile(f.dir.filePath(QStringLiteral("sample/doc/subtitle.rtf")),
              "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
              "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green255\\blue0;}\\pard\\cf1\\f0\\fs24 Egg " +
                  price + " {\\cf2 kg}\\par}");
    writeFile(f.dir.filePath(QStringLiteral("sample/doc/欢迎.txt")), "欢迎 " + name + "!");
}

} // namespace

// Values from --var, --vars and PROJECT.vars, name by name in that order, give the very bytes of a
// project whose texts already hold them.
TEST(Cli, CompileWithFieldValuesEqualsCompileOfTheTextsWithTheValues) {
    // The reference: texts that already hold the values, compiled with no values given.
    CliFixture literal;
    putValues(literal, "9.99", "张三");
    const CliRun plain = literal.run({QStringLiteral("compile"), QStringLiteral("--quiet"), literal.sample()});
    ASSERT_EQ(plain.status, 0) << plain.err.toStdString();
    const auto expected = compiledFiles(literal.dir.filePath(QStringLiteral("tmp")));
    // At least four files, so an empty or partial compile cannot pass the comparison.
    ASSERT_GE(expected.size(), 4u);

    CliFixture fields;
    putFields(fields);
    // price is given three times: 1 in sample.vars, 2 in more.vars and 9.99 by --var. --var comes
    // first, so 9.99 is used; name and unit come from sample.vars alone.
    writeFile(fields.dir.filePath(QStringLiteral("sample/sample.vars")), "price=1\nname=张三\nunit=kg\n");
    writeFile(fields.dir.filePath(QStringLiteral("more.vars")), "price=2\n");
    const CliRun compiled = fields.run({QStringLiteral("compile"), QStringLiteral("--quiet"), QStringLiteral("--vars"),
                                        fields.dir.filePath(QStringLiteral("more.vars")), QStringLiteral("--var"),
                                        QStringLiteral("price=9.99"), fields.sample()});
    ASSERT_EQ(compiled.status, 0) << compiled.err.toStdString();
    EXPECT_EQ(compiledFiles(fields.dir.filePath(QStringLiteral("tmp"))), expected);

    // render and record take the same values.
    const CliRun render = fields.run({QStringLiteral("render"), fields.sample(), QStringLiteral("--out"),
                                      fields.dir.filePath(QStringLiteral("r")), QStringLiteral("--var=price=9.99")});
    EXPECT_EQ(render.status, 0) << render.err.toStdString();
    const CliRun rendered = literal.run({QStringLiteral("render"), literal.sample(), QStringLiteral("--out"),
                                         literal.dir.filePath(QStringLiteral("r"))});
    // The rendered glyphs of the first program's fourth window, file 1, must match byte for byte.
    EXPECT_EQ(test::readAll(fields.dir.filePath(QStringLiteral("r/p1_w4_f1_glyphs.png"))),
              test::readAll(literal.dir.filePath(QStringLiteral("r/p1_w4_f1_glyphs.png"))));
}

TEST(Cli, AFieldWithoutValueOrABadValueIsRefusedAndNothingIsWritten) {
    CliFixture f;
    putFields(f);
    const QString out = f.dir.filePath(QStringLiteral("out"));
    const QString vars = f.dir.filePath(QStringLiteral("bad.vars"));
    // A byte that is never valid in UTF-8, refused when the values file is read.
    writeFile(vars, "price=\xFF\n");
    const QString complete = QStringLiteral("--var=unit=kg");
    struct Case {
        QStringList args;
        const char* says;
    };
    // Each case must exit with 2 and name what is wrong: a field still without a value (with its
    // program and window), a --var without '=', with a space in the name, with a newline in the
    // value or with a 1001-character value, the same name given twice, a values file that is not
    // UTF-8 or is missing, and values given for input that is already packages.
    const Case cases[] = {
        {{QStringLiteral("compile"), f.sample(), QStringLiteral("--var"), QStringLiteral("price=1")}, "{{unit}}"},
        {{QStringLiteral("compile"), f.sample(), QStringLiteral("--var"), QStringLiteral("price=1"), complete},
         "{{name}} (2/图文-1)"},
        {{QStringLiteral("render"), f.sample(), QStringLiteral("--out"), out}, "{{price}} (1/字幕-1)"},
        {{QStringLiteral("record"), f.sample(), QStringLiteral("--out"), out + QStringLiteral(".gif")}, "{{price}}"},
        {{QStringLiteral("send"), f.sample(), QStringLiteral("--port"), QStringLiteral("/dev/null")}, "{{price}}"},
        {{QStringLiteral("usb"), f.sample(), QStringLiteral("--target"), f.dir.path()}, "{{price}}"},
        {{QStringLiteral("compile"), f.sample(), QStringLiteral("--var"), QStringLiteral("price")}, "NAME=VALUE"},
        {{QStringLiteral("compile"), f.sample(), QStringLiteral("--var"), QStringLiteral("pr ice=1")}, "pr ice"},
        {{QStringLiteral("compile"), f.sample(), QStringLiteral("--var"), QStringLiteral("price=1\n2")}, "price"},
        {{QStringLiteral("compile"), f.sample(), QStringLiteral("--var"),
          QStringLiteral("price=") + QString(1001, QLatin1Char('x'))},
         "1001"},
        {{QStringLiteral("compile"), f.sample(), QStringLiteral("--var"), QStringLiteral("price=1"),
          QStringLiteral("--var"), QStringLiteral("price=2")},
         "twice"},
        {{QStringLiteral("compile"), f.sample(), QStringLiteral("--vars"), vars}, "UTF-8"},
        {{QStringLiteral("compile"), f.sample(), QStringLiteral("--vars"), f.dir.filePath(QStringLiteral("none.vars"))},
         "none.vars"},
        // Packages have no texts left to fill.
        {{QStringLiteral("send"), QStringLiteral("--port"), QStringLiteral("/dev/null"), QStringLiteral("--dir"),
          f.dir.filePath(QStringLiteral("tmp")), QStringLiteral("--var"), QStringLiteral("price=1")},
         "not packages"},
        {{QStringLiteral("record"), f.dir.filePath(QStringLiteral("p.prz")), QStringLiteral("--out"),
          out + QStringLiteral(".gif"), QStringLiteral("--var"), QStringLiteral("price=1")},
         "not packages"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).left(80).toStdString());
        const CliRun r = f.run(c.args);
        EXPECT_EQ(r.status, 2) << r.err.toStdString();
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(QString::fromUtf8(c.says))) << r.err.toStdString();
        // After any refusal, nothing is written: no tmp/, no render folder, no GIF, and no led
        // folder from usb, whose target is the fixture folder.
        EXPECT_FALSE(QFileInfo::exists(f.dir.filePath(QStringLiteral("tmp"))));
        EXPECT_FALSE(QFileInfo::exists(out));
        EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral(".gif")));
        EXPECT_FALSE(QFileInfo::exists(f.dir.filePath(QStringLiteral("led"))));
    }
    // A bad PROJECT.vars is named too.
    writeFile(f.dir.filePath(QStringLiteral("sample/sample.vars")), "price 1\n");
    const CliRun bad = f.run({QStringLiteral("compile"), f.sample()});
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.err.contains("sample.vars")) << bad.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(f.dir.filePath(QStringLiteral("tmp"))));
}

TEST(Cli, VarsListsTheFieldsOfEachWindowAndTheirValues) {
    CliFixture f;
    putFields(f);
    writeFile(f.dir.filePath(QStringLiteral("sample/sample.vars")), "price=1\nname=张三\n");
    const CliRun r = f.run({QStringLiteral("vars"), QStringLiteral("--json"), f.sample(), QStringLiteral("--var"),
                            QStringLiteral("price=9.99")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    // The project's own values file is reported by its path.
    EXPECT_EQ(QFileInfo(o[QStringLiteral("values_file")].toString()).fileName(), QStringLiteral("sample.vars"));
    std::map<QString, QStringList> windows;
    for (const QJsonValue& w : o[QStringLiteral("windows")].toArray()) {
        QStringList names;
        for (const QJsonValue& n : w[QStringLiteral("fields")].toArray())
            names << n.toString();
        // Keyed as "program/window kind", so the map compares every window at once.
        windows[QStringLiteral("%1/%2 %3")
                    .arg(w[QStringLiteral("program")].toInt())
                    .arg(w[QStringLiteral("window")].toString(), w[QStringLiteral("kind")].toString())] = names;
    }
    // A window without fields is still listed, with an empty list.
    const std::map<QString, QStringList> expected{
        {QStringLiteral("1/图文-1 image-text"), {}},
        {QStringLiteral("1/字幕-1 subtitle"), {QStringLiteral("price"), QStringLiteral("unit")}},
        {QStringLiteral("2/图文-1 image-text"), {QStringLiteral("name")}},
    };
    EXPECT_EQ(windows, expected);
    const QJsonArray fields = o[QStringLiteral("fields")].toArray();
    // One entry for each distinct field: price, unit and name.
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(fields[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("price"));
    // --var wins over sample.vars's price=1, and unit has no value, so it is JSON null.
    EXPECT_EQ(fields[0].toObject()[QStringLiteral("value")].toString(), QStringLiteral("9.99"));
    EXPECT_TRUE(fields[1].toObject()[QStringLiteral("value")].isNull()); // unit
    EXPECT_EQ(fields[2].toObject()[QStringLiteral("value")].toString(), QStringLiteral("张三"));

    // Without --json, each window's fields are listed on one line, and a field with no value is
    // marked as such.
    const CliRun text = f.run({QStringLiteral("vars"), f.sample()});
    ASSERT_EQ(text.status, 0);
    EXPECT_TRUE(text.out.contains("1/字幕-1: price, unit")) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains("{{unit}} (no value)")) << text.out.toStdString();
}
