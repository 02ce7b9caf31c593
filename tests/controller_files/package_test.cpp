/*
 * Exercises packing a program file and its window data files into one package, and the
 * screen-level generation and preview built on top of that. Each test builds programs in the
 * fixture's Screen and writes them with WriteProgramFile, generateScreen or preparePreview into a
 * temporary directory. It then checks the bytes on disk, the reported lines and progress, and what
 * the decoder reads back. The fixture's ctx() joins the handmade content sources, a dial
 * generator, and the recording reporter and progress. Every call in a test therefore shares one
 * reporter, whose messages the test inspects afterwards.
 */
#include "controller_files/decoder.h"
#include "controller_files/file_header.h"
#include "controller_files/package.h"
#include "controller_files/program_file.h"
#include "controller_files/screen_generation.h"
#include "model/field_values.h"
#include "model/reporter.h"
#include "screen_fixture.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace ledsmith;
using namespace ledsmith::test;

namespace {

// Each test gets a fresh temporary directory and a 128 x 32 dual-colour screen. Content, reporter
// and progress accumulate across every call within one test, so a check on reporter messages sees
// everything earlier calls of that test reported.
struct PackageTest : ::testing::Test {
    QTemporaryDir dir;
    Screen screen{128, 32, ColorDual};
    HandmadeContent content;
    RecordingReporter reporter;
    RecordingProgress progress;
    // Dial data comes from generateDialData while other windows read the handmade frames; reporter
    // and progress go in by pointer and are fixture members, so they outlive every context built
    // here.
    GenerationContext ctx() {
        WindowSources s = content.sources();
        s.dialData = [](const panel_struct& w, int mode) { return generateDialData(w, mode); };
        return {s, &reporter, &progress};
    }

    // A border and two windows whose data files are 1000 bytes (a 24 x 25 dial) and 305 bytes
    // (a 40 x 16 image-text window with one picture).
    program_struct& borderAndTwoWindows(const QString& name) {
        program_struct& p = screen.addProgram(name);
        // With a border on, the program gets an extra record and data file, pnl0.pnl of 320 bytes,
        // ahead of the windows, so the two windows become pnl1 and pnl2.
        p.frame = 1;
        p.frame_width = 1;
        Screen::addWindow(p, PanelDial, 0, 0, 24, 25);
        panel_struct& text = Screen::addWindow(p, PanelImageText, 30, 0, 40, 16);
        Screen::addFile(text, QStringLiteral("a.png"), 1);
        // The picture's single frame is 160 random bytes from seed 9, registered under the file
        // name so the handmade sources return it for a.png.
        content.frames[QStringLiteral("a.png")] = {randomBytes(160, 9)};
        return p;
    }
};

// The package is the 272-byte program file (176 header bytes plus three 32-byte records) followed
// by the data files in record order: 272 + 320 + 1000 + 305 = 1897 bytes.
TEST_F(PackageTest, BorderAndTwoWindows) {
    program_struct& p = borderAndTwoWindows(QStringLiteral("节目"));
    ASSERT_TRUE(WriteProgramFile(p, dir.path(), QStringLiteral("prg1"), ctx()).ok);
    const QString prg = dir.filePath(QStringLiteral("prg1.prg"));
    const PackResult r = PackProgram(prg, &reporter);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.path, dir.filePath(QStringLiteral("prg1.prz")));
    EXPECT_EQ(r.records, 3);

    const QByteArray program = readAll(prg);
    const QByteArray pkg = readAll(r.path);
    ASSERT_EQ(program.size(), 272);
    ASSERT_EQ(pkg.size(), 1897);
    EXPECT_EQ(r.size, 1897);
    // The package checksum is patched like the program file's, so all 1897 bytes XOR to zero.
    EXPECT_EQ(xorBytes(pkg), 0);
    // Bytes 10 to 175 of the header carry over unchanged; the first ten bytes are not compared.
    EXPECT_EQ(pkg.mid(10, 166), program.mid(10, 166));
    // Each offset is the previous one plus the previous size: 272, then 272 + 320 = 592, then 592
    // + 1000 = 1592.
    const uint32_t offsets[] = {272, 592, 1592};
    const uint32_t sizes[] = {320, 1000, 305};
    const char* files[] = {"pnl0.pnl", "pnl1.pnl", "pnl2.pnl"};
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        // Records sit at 176, 208 and 240. The first 14 bytes (kind, position, size, data size)
        // match the program file and the storage byte becomes 0x02. The four bytes at +16 now hold
        // the data offset, taking the place of the 'pnlN' part of the name, so only '.pnl' and
        // zeros remain.
        const qsizetype at = 176 + j * 32;
        EXPECT_EQ(pkg.mid(at, 14), program.mid(at, 14));
        EXPECT_EQ(getU32(pkg, at + 10), sizes[j]);
        EXPECT_EQ(uint8_t(pkg[at + 14]), 0x02);
        EXPECT_EQ(getU32(pkg, at + 16), offsets[j]);
        EXPECT_EQ(pkg.mid(at + 20, 12), QByteArray(".pnl") + QByteArray(8, '\0'));
        EXPECT_EQ(pkg.mid(offsets[j], sizes[j]), readAll(dir.filePath(QString::fromLatin1(files[j]))));
    }
    // Decoding the package must give the three data blocks in record order, border first.
    const DecodedFile d = decodeControllerFile(pkg);
    EXPECT_EQ(d.type, FileType::Package);
    EXPECT_TRUE(d.ok()) << d.problems.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(d.program.data.size(), 3u);
    EXPECT_EQ(d.program.data[0].kind, DataKind::Border);
    EXPECT_EQ(d.program.data[1].kind, DataKind::Dial);
    EXPECT_EQ(d.program.data[2].kind, DataKind::ImageText);
}

// Forty windows plus the border make 41 records; windows alternate image-text and dial, with
// widths from 8 to 47.
TEST_F(PackageTest, AnyNumberOfRecords) {
    program_struct& p = screen.addProgram(QStringLiteral("many"));
    p.frame = 1;
    for (int i = 0; i < 40; ++i)
        Screen::addWindow(p, i % 2 ? PanelDial : PanelImageText, i, 0, 8 + i, 8);
    ASSERT_TRUE(WriteProgramFile(p, dir.path(), QStringLiteral("prg1"), ctx()).ok);
    const PackResult r = PackProgram(dir.filePath(QStringLiteral("prg1.prg")), &reporter);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.records, 41);
    const DecodedFile d = readControllerFile(r.path);
    EXPECT_TRUE(d.ok()) << d.problems.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(d.program.data.size(), 41u);
    // data[0] is the border, so data[40] is window i = 39: odd, hence a dial, with width 8 + 39 =
    // 47.
    EXPECT_EQ(d.program.data[40].dial.width, 47);
    // No reporter message means every data file was found while packing.
    EXPECT_TRUE(reporter.messages.isEmpty());
}

// Removing pnl1.pnl makes the result fail but still leaves a complete package. Its record gets
// size 0 and the offset where the next data starts, 592, so the records after it still point at
// the right bytes.
TEST_F(PackageTest, MissingDataFileKeepsTheOffsetsTrue) {
    program_struct& p = borderAndTwoWindows(QStringLiteral("p"));
    ASSERT_TRUE(WriteProgramFile(p, dir.path(), QStringLiteral("prg1"), ctx()).ok);
    const QString missing = dir.filePath(QStringLiteral("pnl1.pnl"));
    ASSERT_TRUE(QFile::remove(missing));
    const PackResult r = PackProgram(dir.filePath(QStringLiteral("prg1.prg")), &reporter);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.missing, QStringList{missing});
    // The missing path is reported once through the reporter's message, together with its full
    // path.
    EXPECT_EQ(reporter.messages, QStringList{QStringLiteral("无法打开 ") + missing});
    const QByteArray pkg = readAll(r.path);
    // 897 bytes: the program file, the 320-byte border and the 305-byte image-text data; the 1000
    // dial bytes are absent.
    EXPECT_EQ(pkg.size(), 272 + 320 + 305);
    EXPECT_EQ(xorBytes(pkg), 0);
    EXPECT_EQ(getU32(pkg, 208 + 10), 0u);   // the missing file's record: size 0
    EXPECT_EQ(getU32(pkg, 208 + 16), 592u); // at the offset where the next data starts
    EXPECT_EQ(getU32(pkg, 240 + 16), 592u);
    const DecodedFile d = decodeControllerFile(pkg);
    EXPECT_TRUE(d.ok()) << d.problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(d.program.data[2].kind, DataKind::ImageText);
}

// Two identical programs are generated into tmp/prg1 and tmp/prg2. Each gets a 1897-byte package,
// is marked checked, and has zeroed checksums on both its prg and prz files.
TEST_F(PackageTest, ScreenGenerationPacksEveryProgramInListOrder) {
    borderAndTwoWindows(QStringLiteral("欢迎"));
    borderAndTwoWindows(QStringLiteral("通知"));
    const QString tmp = dir.filePath(QStringLiteral("tmp"));
    const ScreenGenerationResult r = generateScreen(screen.pl, tmp, ctx());
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.programs.size(), 2u);
    // Each summary line is the program name, three spaces and the package size in parentheses, in
    // the order of the play list.
    EXPECT_EQ(r.lines(), QStringList({QStringLiteral("欢迎   ( 1897 字节 )"), QStringLiteral("通知   ( 1897 字节 )")}));
    for (int k = 1; k <= 2; ++k) {
        const ProgramPackage& pkg = r.programs[size_t(k - 1)];
        EXPECT_TRUE(pkg.checked);
        EXPECT_EQ(pkg.przPath, tmp + QStringLiteral("/prg%1/prg%1.prz").arg(k));
        EXPECT_TRUE(checksumIsZero(pkg.przPath));
        EXPECT_TRUE(checksumIsZero(pkg.prgPath));
    }
    EXPECT_EQ(progress.captions, QStringList({QStringLiteral("欢迎"), QStringLiteral("通知")}));
    EXPECT_EQ(progress.overall, (std::vector<std::pair<int, int>>{{1, 3}, {1, 3}, {2, 3}}));
    EXPECT_EQ(progress.items.front(), std::make_pair(1, 2));
}

// Two kinds of leftover sit in tmp: a .prg1.partial work folder from an interrupted run, and a
// stale pnl9.pnl in prg1 from an earlier, larger program. Both must be gone afterwards, because
// the program folder is replaced as a whole rather than written into.
TEST_F(PackageTest, ScreenGenerationReplacesEachProgramFolderWhole) {
    borderAndTwoWindows(QStringLiteral("a"));
    const QString tmp = dir.filePath(QStringLiteral("tmp"));
    // What a killed compile and an earlier, larger program leave behind.
    ASSERT_TRUE(QDir().mkpath(tmp + QStringLiteral("/.prg1.partial")));
    ASSERT_TRUE(writeAll(tmp + QStringLiteral("/.prg1.partial/prg1.prg"), QByteArray()));
    ASSERT_TRUE(QDir().mkpath(tmp + QStringLiteral("/prg1")));
    ASSERT_TRUE(writeAll(tmp + QStringLiteral("/prg1/pnl9.pnl"), "stale"));
    const ScreenGenerationResult r = generateScreen(screen.pl, tmp, ctx());
    ASSERT_TRUE(r.ok);
    // Hidden entries are listed too, so a remaining .prg1.partial would fail this check.
    EXPECT_EQ(QDir(tmp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("prg1")});
    EXPECT_FALSE(QFile::exists(tmp + QStringLiteral("/prg1/pnl9.pnl")));
    EXPECT_EQ(r.programs[0].przPath, tmp + QStringLiteral("/prg1/prg1.prz"));
    EXPECT_TRUE(checksumIsZero(r.programs[0].przPath));
    EXPECT_TRUE(checksumIsZero(r.programs[0].prgPath));
}

// A regular file named .prg2.partial keeps program 2's work folder from being made. Program 1
// still succeeds, program 2 is failed and unchecked with a failure summary line and a red log
// line, and the screen result is a failure.
TEST_F(PackageTest, ScreenGenerationFailuresAreNotShipped) {
    borderAndTwoWindows(QStringLiteral("a"));
    borderAndTwoWindows(QStringLiteral("b"));
    const QString tmp = dir.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(tmp));
    // Program 2's files cannot be generated: a file stands where its work folder goes.
    ASSERT_TRUE(writeAll(tmp + QStringLiteral("/.prg2.partial"), "x"));
    const ScreenGenerationResult r = generateScreen(screen.pl, tmp, ctx());
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.programs.size(), 2u);
    EXPECT_TRUE(r.programs[0].ok);
    EXPECT_FALSE(r.programs[1].ok);
    EXPECT_FALSE(r.programs[1].checked);
    EXPECT_EQ(r.programs[1].line, QStringLiteral("b   ( 生成失败 )"));
    EXPECT_TRUE(reporter.logged(LogColor::Red, QStringLiteral("节目 b 生成失败")));

    // A generated-file folder that cannot be made: nothing at all.
    const QString blocked = dir.filePath(QStringLiteral("file"));
    ASSERT_TRUE(writeAll(blocked, "x"));
    const ScreenGenerationResult none = generateScreen(screen.pl, blocked + QStringLiteral("/tmp"), ctx());
    EXPECT_FALSE(none.ok);
    EXPECT_TRUE(none.programs.empty());
}

TEST_F(PackageTest, AFailedProgramLeavesItsPreviousSet) {
    program_struct& p = borderAndTwoWindows(QStringLiteral("a"));
    const QString tmp = dir.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(generateScreen(screen.pl, tmp, ctx()).ok);
    const QString prz = tmp + QStringLiteral("/prg1/prg1.prz");
    const QByteArray before = readAll(prz);
    ASSERT_FALSE(before.isEmpty());
    // Now a picture of the window is refused halfway through its files (as a full disk or a
    // decompression bomb would be): the window file is written, but the program has failed.
    Screen::addFile(*p.windowAt(1), QStringLiteral("refused.png"), 1);
    GenerationContext failing = ctx();
    const auto frames = failing.sources.imageTextFrames;
    // The wrapper fails only refused.png, returning -1 with the failure text filled in; every
    // other file goes to the original source.
    failing.sources.imageTextFrames = [frames](const panel_struct& w, const file_struct& f, int mode,
                                               const FrameSink& sink, Progress* progress, QString* failure) {
        if (f.file_name == QStringLiteral("refused.png")) {
            *failure = QStringLiteral("无法读取图片 refused.png");
            return -1;
        }
        return frames(w, f, mode, sink, progress, failure);
    };
    const ScreenGenerationResult r = generateScreen(screen.pl, tmp, failing);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.programs.size(), 1u);
    EXPECT_FALSE(r.programs[0].checked);
    // A failed program reports no package path, so there is nothing to pick up for it.
    EXPECT_TRUE(r.programs[0].przPath.isEmpty());
    EXPECT_TRUE(reporter.logged(LogColor::Red, QStringLiteral("无法读取图片 refused.png")));
    EXPECT_EQ(readAll(prz), before);
    EXPECT_TRUE(checksumIsZero(tmp + QStringLiteral("/prg1/prg1.prg")));
    EXPECT_EQ(QDir(tmp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("prg1")});
}

// Preview writes just the current program's prg file into its numbered folder (index 1 is prg2),
// without packing it. The other programs' folders are created but left empty.
TEST_F(PackageTest, PreviewWritesOnlyTheCurrentProgram) {
    for (const char* name : {"一", "二", "三"})
        borderAndTwoWindows(QString::fromUtf8(name));
    screen.pl.current_program = screen.pl.programAt(1);
    screen.pl.current_program_index = 1;
    const QString tmp = dir.filePath(QStringLiteral("tmp"));
    const PreviewLaunch launch = preparePreview(screen.pl, tmp, QStringLiteral("/opt/led"), 2, ctx());
    ASSERT_TRUE(launch.ok);
    EXPECT_EQ(launch.prgPath, tmp + QStringLiteral("/prg2/prg2.prg"));
    EXPECT_EQ(launch.program, QStringLiteral("/opt/led/ledsmith-player"));
    // The number passed to preparePreview becomes the last argument; in the command line the path
    // and that number are quoted, StayOnTop is not.
    EXPECT_EQ(launch.arguments, QStringList({launch.prgPath, QStringLiteral("StayOnTop"), QStringLiteral("2")}));
    EXPECT_EQ(launch.commandLine(),
              QStringLiteral("/opt/led/ledsmith-player \"%1\" StayOnTop \"2\"").arg(launch.prgPath));
    EXPECT_TRUE(QFile::exists(launch.prgPath));
    EXPECT_FALSE(QFile::exists(tmp + QStringLiteral("/prg2/prg2.prz")));
    for (const char* other : {"/prg1", "/prg3"}) {
        const QDir folder(tmp + QString::fromLatin1(other));
        EXPECT_TRUE(folder.exists());
        EXPECT_TRUE(folder.isEmpty());
    }

    // No current program: nothing to start.
    screen.pl.current_program_index = -1;
    // With index -1 there is no current program, and preparePreview returns an empty path without
    // writing.
    EXPECT_TRUE(preparePreview(screen.pl, tmp, QStringLiteral("/opt/led"), 0, ctx()).prgPath.isEmpty());
}

// A field without a value would reach the sign as "{{name}}": the whole screen is refused before any
// folder is made, and the preview when the field is in the current program.
TEST_F(PackageTest, AFieldWithoutValueIsRefusedBeforeAnythingIsWritten) {
    for (const char* name : {"一", "二"})
        borderAndTwoWindows(QString::fromUtf8(name));
    // The document gives the second program's second window a {{price}} field that has no value in
    // the play list.
    const QString doc = dir.filePath(QStringLiteral("offer.txt"));
    QFile f(doc);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{{price}} 元");
    f.close();
    Screen::addFile(*screen.pl.programAt(1)->windowAt(1), doc, 1);
    content.frames[doc] = {randomBytes(160, 3)};
    const QString tmp = dir.filePath(QStringLiteral("tmp"));

    const ScreenGenerationResult refused = generateScreen(screen.pl, tmp, ctx());
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.programs.empty());
    // The field check runs before any folder is made, so tmp does not even exist after the
    // refusal.
    EXPECT_FALSE(QFileInfo::exists(tmp));
    ASSERT_FALSE(reporter.lines.empty());
    EXPECT_EQ(reporter.lines.back().color, LogColor::Red);
    // The last red line must name the unfilled field together with the program number and window
    // it sits in.
    EXPECT_TRUE(reporter.lines.back().text.contains(QStringLiteral("{{price}} (2/窗口)")))
        << reporter.lines.back().text.toStdString();

    screen.pl.current_program = screen.pl.programAt(1);
    screen.pl.current_program_index = 1;
    EXPECT_TRUE(preparePreview(screen.pl, tmp, QStringLiteral("/opt/led"), 0, ctx()).prgPath.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(tmp));
    // Program 1 has no field: its preview goes ahead.
    screen.pl.current_program = screen.pl.programAt(0);
    screen.pl.current_program_index = 0;
    // Program 1 has no field, so its preview is written and tmp is created here.
    EXPECT_TRUE(preparePreview(screen.pl, tmp, QStringLiteral("/opt/led"), 0, ctx()).ok);

    // Once price has a value in the play list's field values, the whole screen generates.
    auto values = std::make_shared<FieldValues>();
    ASSERT_TRUE(values->set(QStringLiteral("price"), QStringLiteral("9.99")));
    screen.pl.field_values = values;
    EXPECT_TRUE(generateScreen(screen.pl, tmp, ctx()).ok);
}

} // namespace
