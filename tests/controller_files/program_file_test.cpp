/*
 * Checks the byte-level writers of controller files: the common header and its big-endian
 * integers, checksum patching, and the program file with its per-window data files. Tests write a
 * program with WriteProgramFile into a temporary directory and compare fixed offsets. The name
 * sits at 32, a second header at 96, the play block at 112 and the record count at 161, with one
 * 32-byte record per data file from 176 on. The decoder reads records back where the letters and
 * sizes matter more than exact bytes.
 */
#include "controller_files/decoder.h"
#include "controller_files/file_header.h"
#include "controller_files/program_file.h"
#include "model/reporter.h"
#include "screen_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace ledsmith;
using namespace ledsmith::test;

namespace {

struct ProgramFileTest : ::testing::Test {
    QTemporaryDir dir;
    Screen screen{128, 32, ColorDual};
    HandmadeContent content;
    RecordingReporter reporter;
    // No progress object is given; these tests only look at files and reporter lines.
    GenerationContext ctx() { return {content.sources(), &reporter, nullptr}; }
    QString path(const QString& name) const { return dir.filePath(name); }

    // Two windows, the first at (10, 0).
    program_struct& twoWindows() {
        program_struct& p = screen.addProgram(QStringLiteral("节目1"));
        p.play_mode = 1;
        p.play_counts = 300;
        // The first window lies at x 10, y 0, size 40 x 16; the second at 50, 4, size 30 x 8.
        Screen::addWindow(p, PanelImageText, 10, 0, 40, 16);
        Screen::addWindow(p, PanelImageText, 50, 4, 30, 8);
        return p;
    }
};

TEST(FileHeaderTest, HeaderFieldsAndBigEndianWidths) {
    EXPECT_EQ(fileHeader(kKindData, kLetterClock, 'B').left(16),
              bytes({'g', 'u', 'i', '_', 'k', 'd', 'x', 'w', 0, 0, 0, 3, 'C', 'B', 0, 0}));
    QByteArray b;
    putU16(b, 300);
    putU32(b, 0x12345678);
    // 70000 is 0x11170; only the low 16 bits, 0x1170, are written, as 0x11 0x70.
    putU16(b, 70000); // cut to its low bytes
    EXPECT_EQ(b, bytes({0x01, 0x2C, 0x12, 0x34, 0x56, 0x78, 0x11, 0x70}));
    EXPECT_EQ(getU32(b, 2), 0x12345678u);
    // Reads bytes 7 and 8: 0x70, then zero for the byte past the end, giving 0x7000.
    EXPECT_EQ(getU16(b, 7), 0x7000u); // past the end reads as zero
}

TEST(FileHeaderTest, PatchChecksumMakesXorZeroAndRefusesWhatItCannotPatch) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x.bin"));
    // Larger than one 4096-byte chunk, so the position count must run across chunks.
    ASSERT_TRUE(writeAll(file, randomBytes(10000, 7)));
    RecordingReporter reporter;
    // Adjusts the byte at position 9 so the XOR of the whole file becomes zero, keeping the size
    // at 10000.
    EXPECT_TRUE(PatchChecksum(file, 9, &reporter));
    EXPECT_TRUE(checksumIsZero(file));
    EXPECT_EQ(readAll(file).size(), 10000);

    EXPECT_FALSE(PatchChecksum(dir.filePath(QStringLiteral("missing.bin")), 9, &reporter));
    // Position 10000 is one past the last byte, so patching it would need a new byte.
    EXPECT_FALSE(PatchChecksum(file, 10000, &reporter)); // would grow the file
    EXPECT_EQ(readAll(file).size(), 10000);
    // Each of the two refusals reports the same message once.
    EXPECT_EQ(reporter.messages, QStringList({QStringLiteral("生成文件失败!"), QStringLiteral("生成文件失败!")}));
}

TEST_F(ProgramFileTest, TwoWindowsWithoutBorder) {
    program_struct& p = twoWindows();
    const ProgramFileResult r = WriteProgramFile(p, dir.path(), QStringLiteral("prg1"), ctx());
    ASSERT_TRUE(r.ok);
    const QByteArray f = readAll(path(QStringLiteral("prg1.prg")));
    // 240 = 176 bytes before the records plus two 32-byte records.
    ASSERT_EQ(f.size(), 240);
    EXPECT_EQ(r.size, 240);
    EXPECT_EQ(xorBytes(f), 0);
    EXPECT_EQ(f.left(8), QByteArray("gui_kdxw"));
    EXPECT_EQ(f.mid(10, 6), bytes({0, 2, 0, 0x41, 0, 0}));
    // Name: GBK, NUL-terminated, the rest zero.
    EXPECT_EQ(f.mid(32, 6), toGbk(QStringLiteral("节目1")) + QByteArray(1, '\0'));
    EXPECT_EQ(f.mid(96, 16), bytes({0x67, 0x75, 0x69, 0x5F, 0x6B, 0x64, 0x78, 0x77, 0, 0, 0, 2, 0, 0x41, 0, 0}));
    // Play block: 128 x 32, dual colour, by count, 300 times, no border.
    EXPECT_EQ(f.mid(112, 18),
              bytes({0x00, 0x80, 0x00, 0x20, 0x01, 0x01, 0x01, 0x2C, 0x01, 0x00, 0, 2, 0, 0x41, 0, 0, 0x01, 0}));
    EXPECT_EQ(f.mid(130, 30), QByteArray(30, '\0'));
    EXPECT_EQ(f.mid(160, 16), bytes({0xEE, 2, 0, 0, 0, 0, 0x00, 0x80, 0x00, 0x20, 0, 2, 0, 0x41, 0, 0}));
    // Records: kind, position, size, data size, storage, name.
    EXPECT_EQ(f.mid(176, 16), bytes({0xAA, 'B', 0, 10, 0, 0, 0, 40, 0, 16, 0, 0, 0, 128, 1, 0}));
    // In the first record, bytes 10 to 13 (0x80) give 128 bytes of data and byte 14 is storage 1;
    // the 16-byte name follows the 16-byte record head.
    EXPECT_EQ(f.mid(192, 16), QByteArray("pnl1.pnl") + QByteArray(8, '\0'));
    EXPECT_EQ(f.mid(208, 10), bytes({0xAA, 'B', 0, 50, 0, 4, 0, 30, 0, 8}));
    EXPECT_EQ(f.mid(224, 16), QByteArray("pnl2.pnl") + QByteArray(8, '\0'));
    // Without a border no pnl0.pnl is written, and numbering starts at pnl1.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("pnl0.pnl"))));
}

TEST_F(ProgramFileTest, BorderAddsItsRecordFileAndInsetsTheWindows) {
    program_struct& p = twoWindows();
    p.frame = 1;
    p.frame_width = 2;
    p.frame_action = {1, 2, 3, 4};
    p.frame_speed = {5, 6, 7, 8};
    p.frame_pattern[0][0] = 0x00FF0000;  // blue only
    p.frame_pattern[1][9] = 0x00646464;  // every channel 100: nothing
    p.frame_pattern[7][63] = 0x0000FF65; // red 101, green 255
    ASSERT_TRUE(WriteProgramFile(p, dir.path(), QStringLiteral("prg1"), ctx()).ok);

    const QByteArray f = readAll(path(QStringLiteral("prg1.prg")));
    ASSERT_EQ(f.size(), 272);
    EXPECT_EQ(xorBytes(f), 0);
    EXPECT_EQ(uint8_t(f[121]), 2); // thickness
    EXPECT_EQ(uint8_t(f[161]), 3); // records
    EXPECT_EQ(f.mid(170, 6), bytes({6, 7, 8, 0x41, 0, 0}));
    // The border record covers the whole 128 x 32 screen with 0x0140 = 320 bytes of data.
    EXPECT_EQ(f.mid(176, 16), bytes({0xAA, 'F', 0, 0, 0, 0, 0, 128, 0, 32, 0, 0, 0x01, 0x40, 1, 0}));
    EXPECT_EQ(f.mid(192, 16), QByteArray("pnl0.pnl") + QByteArray(8, '\0'));
    // The first window moves in by the thickness: x 10 + 2 = 12, y 0 + 2 = 2.
    EXPECT_EQ(f.mid(208, 6), bytes({0xAA, 'B', 0, 12, 0, 2}));

    const QByteArray border = readAll(path(QStringLiteral("pnl0.pnl")));
    ASSERT_EQ(border.size(), 320);
    EXPECT_EQ(xorBytes(border), 0);
    EXPECT_EQ(border.mid(11, 3), bytes({3, 'F', 'A'}));
    EXPECT_EQ(border.mid(32, 5), bytes({0xB1, 0xDF, 0xBF, 0xF2, 0x31}));
    EXPECT_EQ(border.mid(37, 59), QByteArray(59, '\0'));
    EXPECT_EQ(border.mid(96, 17), bytes({0, 128, 0, 32, 2, 1, 2, 3, 4, 5, 6, 7, 8, 0x41, 0, 0, 1}));
    // Three 64-byte planes follow. Pattern row r, column c maps to byte r * 8 + c / 8 and bit 1 <<
    // (c % 8), so [7][63] is byte 63, bit 0x80, and [0][0] is byte 0, bit 0x01.
    const QByteArray red = border.mid(128, 64), green = border.mid(192, 64), blue = border.mid(256, 64);
    EXPECT_EQ(uint8_t(blue[0]), 0x01);
    EXPECT_EQ(uint8_t(red[0]) | uint8_t(green[0]), 0);
    // A channel at 100 lights nothing while red at 101 lights its bit, so only values above 100
    // count.
    EXPECT_EQ(uint8_t(red[8 + 1]) | uint8_t(green[8 + 1]) | uint8_t(blue[8 + 1]), 0);
    EXPECT_EQ(uint8_t(red[63]), 0x80);
    EXPECT_EQ(uint8_t(green[63]), 0x80);
    EXPECT_EQ(uint8_t(blue[63]), 0x00);
}

TEST_F(ProgramFileTest, KindLettersAndTheEmptyFileOfAnUnknownKind) {
    program_struct& p = screen.addProgram(QStringLiteral("p"));
    // Kinds 7 and -1 are not known kinds and are expected to get the letter 'U'.
    const struct {
        int kind;
        char letter;
    } cases[] = {{PanelImageText, 'B'}, {PanelClock, 'C'}, {PanelSubtitle, 'S'}, {PanelDial, 'D'}, {7, 'U'}, {-1, 'U'}};
    for (const auto& c : cases)
        Screen::addWindow(p, c.kind, 0, 0, 16, 16);
    ASSERT_TRUE(WriteProgramFile(p, dir.path(), QStringLiteral("prg1"), ctx()).ok);
    const DecodedFile d = readControllerFile(path(QStringLiteral("prg1.prg")));
    EXPECT_TRUE(d.ok()) << d.problems.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(d.program.records.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].kind);
        EXPECT_EQ(d.program.records[i].letter, uint8_t(cases[i].letter));
        const bool unknown = cases[i].letter == 'U';
        EXPECT_EQ(d.program.records[i].size == 0, unknown);
        // Window i's data file is pnl(i+1); an unknown kind gets an empty file and a zero size in
        // its record.
        EXPECT_EQ(readAll(path(QStringLiteral("pnl%1.pnl").arg(i + 1))).isEmpty(), unknown);
    }
}

TEST_F(ProgramFileTest, NamesAreCutToTheirFieldsWithoutSplittingCharacters) {
    // 40 two-byte characters: 80 bytes of GBK, cut to 32 whole characters (64 bytes, no terminator).
    program_struct& p = screen.addProgram(QString(40, QChar(0x8282)));
    // The 40-character window name is stored later as its first 32 UTF-16 units.
    Screen::addWindow(p, PanelImageText, 0, 0, 8, 8, QString(40, QLatin1Char('W')));
    ASSERT_TRUE(WriteProgramFile(p, dir.path(), QStringLiteral("prg1"), ctx()).ok);
    const QByteArray f = readAll(path(QStringLiteral("prg1.prg")));
    EXPECT_EQ(f.mid(32, 64), toGbk(QString(32, QChar(0x8282))));
    // 63 bytes: a two-byte character that would overhang is left out, the terminator fits.
    p.program_name = QStringLiteral("a") + QString(40, QChar(0x8282));
    ASSERT_TRUE(WriteProgramFile(p, dir.path(), QStringLiteral("prg1"), ctx()).ok);
    EXPECT_EQ(readAll(path(QStringLiteral("prg1.prg"))).mid(32, 64),
              "a" + toGbk(QString(31, QChar(0x8282))) + QByteArray(1, '\0'));
    // Window names: the first 32 UTF-16 units, little-endian.
    const QByteArray data = readAll(path(QStringLiteral("pnl1.pnl")));
    QByteArray units;
    for (int i = 0; i < 32; ++i)
        units.append(bytes({'W', 0}));
    EXPECT_EQ(data.mid(32, 64), units);
}

TEST_F(ProgramFileTest, FailuresAreReportedNotShipped) {
    program_struct& p = twoWindows();
    // The folder does not exist: nothing written, and the caller hears of it.
    const ProgramFileResult missing =
        WriteProgramFile(p, path(QStringLiteral("no/such")), QStringLiteral("prg1"), ctx());
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.size, 0);
    EXPECT_FALSE(reporter.lines.empty());

    // A data file on a full disk: the program file is written, but the result is a failure.
    reporter.clear();
    // A link to /dev/full makes writing the second window's data fail with a full disk, while
    // every other file is written.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), path(QStringLiteral("pnl2.pnl"))));
    const ProgramFileResult full = WriteProgramFile(p, dir.path(), QStringLiteral("prg1"), ctx());
    EXPECT_FALSE(full.ok);
    ASSERT_EQ(full.windows.size(), 2u);
    EXPECT_TRUE(full.windows[0].ok);
    EXPECT_FALSE(full.windows[1].ok);
    // The program file itself is still written in full, 240 bytes, even though the result fails.
    EXPECT_EQ(full.size, 240);
    EXPECT_FALSE(reporter.lines.empty());
    EXPECT_EQ(reporter.lines.front().color, LogColor::Red);
}

} // namespace
