/*
 * Tests the model layer: fixed-size text fields that cut on character boundaries, the colour
 * palette and its codes, the effect and speed catalogue, creation of the root screen,
 * ModelEditor's adding and deleting of programs, windows and files, and the building of border
 * patterns. Programs, windows and files are circular doubly linked lists with a head, a current
 * element and its index, and expectConsistent walks them both ways after edits. The editor reports
 * refusals through a RecordingReporter, whose log lines and messages the tests read back.
 */
#include "model/border.h"
#include "model/catalogue.h"
#include "model/editing.h"
#include "model/palette.h"
#include "model/records.h"
#include "model/reporter.h"

#include <gtest/gtest.h>

using namespace ledsmith;

namespace {

// A root screen with a controller definition present, as after a normal start-up.
struct Fixture {
    // The editor is declared after root and rep, and members are built in declaration order, so
    // both exist when it is constructed. The root screen itself is created afterwards, in the
    // constructor body.
    screen_list_struct root;
    RecordingReporter rep;
    ModelEditor ed{root, rep};
    Fixture() {
        ControllerDefaults d;
        d.present = true;
        d.model = QStringLiteral("ZN-4H8");
        d.id = 162;
        d.module = QStringLiteral("通用P10单红");
        createRootScreen(root, d);
    }
    // Dereferences the play list without a check; createRootScreen in the constructor gives the
    // screen one.
    play_list_struct& pl() { return *root.playList(); }
};

QStringList programNames(const play_list_struct& pl) {
    QStringList out;
    for (int i = 0; i < pl.program_count; ++i)
        out << pl.programAt(i)->program_name.text();
    return out;
}

// Walking a list forward and backward must visit each element once and return to the head.
template <typename L, typename T> void expectConsistent(T* first, int count) {
    if (count == 0) {
        EXPECT_EQ(first, nullptr);
        return;
    }
    T* p = first;
    for (int i = 0; i < count; ++i)
        p = L::next(p);
    EXPECT_EQ(p, first);
    for (int i = 0; i < count; ++i)
        p = L::prev(p);
    EXPECT_EQ(p, first);
    p = first;
    for (int i = 0; i < count; ++i, p = L::next(p))
        EXPECT_EQ(L::prev(L::next(p)), p);
}

} // namespace

TEST(Text, NarrowTextNeverSplitsADoubleByteCharacter) {
    NarrowText<200> t;
    // Of the 200 bytes, at most 199 are used. 150 double-byte characters would need 300 bytes, so
    // 99 are kept in 198, because a 100th would reach 200. With 'a' in front the total is 1 + 99 ×
    // 2 = 199, and 300 single bytes are cut at 199.
    t = QString(150, QChar(0x4E2D)); // 中: two bytes each in GBK
    EXPECT_EQ(t.text().size(), 99);
    EXPECT_EQ(t.bytes().size(), 198);
    t = QStringLiteral("a") + QString(150, QChar(0x4E2D));
    EXPECT_EQ(t.bytes().size(), 199);
    t = QString(300, QLatin1Char('x'));
    EXPECT_EQ(t.bytes().size(), 199);
    EXPECT_EQ(NarrowText<200>(QStringLiteral("边框1")).bytes(), QByteArray("\xB1\xDF\xBF\xF2\x31"));
}

TEST(Text, WideTextKeepsSurrogatePairsWhole) {
    WideText<32> t;
    t = QString(40, QLatin1Char('a'));
    // At most 31 of the 32 units are kept. 30 'a' plus a surrogate pair would need 32, so the
    // whole pair is dropped rather than half of it.
    EXPECT_EQ(t.text().size(), 31);
    QString s = QString(30, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F600");
    t = s; // the pair would need units 31 and 32
    EXPECT_EQ(t.text().size(), 30);
}

TEST(Text, Utf8OrGbkDetection) {
    // Valid UTF-8 is decoded as UTF-8 and other bytes as GBK; a leading UTF-8 BOM is dropped.
    EXPECT_EQ(decodeUtf8OrGbk(QByteArray("\xE8\xBE\xB9\xE6\xA1\x86")), QStringLiteral("边框"));
    EXPECT_EQ(decodeUtf8OrGbk(QByteArray("\xB1\xDF\xBF\xF2")), QStringLiteral("边框"));
    EXPECT_EQ(decodeUtf8OrGbk(QByteArray("\xEF\xBB\xBFok")), QStringLiteral("ok"));
}

TEST(Palette, EntriesAndCodes) {
    // Modes 0, 1 and 2 have 1, 3 and 7 entries; mode 5 gives 5 % 3 = 2 and so 7.
    EXPECT_EQ(paletteSize(0), 1);
    EXPECT_EQ(paletteSize(1), 3);
    EXPECT_EQ(paletteSize(2), 7);
    EXPECT_EQ(paletteSize(5), 7); // mode taken modulo 3
    // Entry 1 of mode 0 is black (0), yet its code is 1, red's code. Any colour outside the seven,
    // such as 0x123456, also maps to 1. Codes 0 and 8, outside 1 to 7, map back to red.
    EXPECT_EQ(paletteColor(0, 1), 0u);
    EXPECT_EQ(color_code(paletteColor(0, 1)), 1);
    EXPECT_EQ(paletteColor(1, 2), kYellow);
    EXPECT_EQ(paletteColor(2, 6), kWhite);
    struct Case {
        uint32_t colour;
        int code;
    } cases[] = {{kRed, 1},  {kGreen, 2},   {kYellow, 3}, {kBlue, 4},
                 {kCyan, 5}, {kMagenta, 6}, {kWhite, 7},  {0x123456, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(color_code(c.colour), c.code) << std::hex << c.colour;
        EXPECT_EQ(code_color(c.code), c.colour == 0x123456 ? kRed : c.colour);
    }
    EXPECT_EQ(code_color(0), kRed);
    EXPECT_EQ(code_color(8), kRed);
}

TEST(Catalogue, EffectsAndLists) {
    const tj_name_struct& c = effectCatalogue();
    // There are four categories, the last beginning at effect 23. Effect 25 is empty, so the
    // effects are 0 to 24. The image-text list puts the random entry, effect 255, at position 0
    // and effect n at position n + 1, which makes 26 entries.
    EXPECT_EQ(c.category_count, 4);
    EXPECT_EQ(c.category_first[3], 23);
    EXPECT_EQ(c.effect_name[24], QStringLiteral("四角向中间填充"));
    EXPECT_EQ(c.category_effects[2][0], QStringLiteral("中间向两边填充"));
    EXPECT_TRUE(c.effect_name[25].isEmpty());
    EXPECT_EQ(effectName(255), QStringLiteral("随机"));
    const QStringList list = imageTextEffectList();
    ASSERT_EQ(list.size(), 26);
    EXPECT_EQ(list[0], QStringLiteral("随机"));
    EXPECT_EQ(imageTextEffectFromListPosition(0), 255);
    EXPECT_EQ(imageTextEffectFromListPosition(25), 24);
    EXPECT_EQ(list[25], QStringLiteral("四角向中间填充"));
    EXPECT_EQ(imageTextListPositionFromEffect(255), 0);
    EXPECT_EQ(subtitleEffectList(), (QStringList{QStringLiteral("左移"), QStringLiteral("右移")}));
    EXPECT_EQ(speedList().first(), QStringLiteral("1(最快)"));
    EXPECT_EQ(speedList().last(), QStringLiteral("16(最慢)"));
    const QStringList glyphs = defaultClockGlyphs().split(QLatin1Char('\n'));
    // The clock glyphs are 30 lines joined by '\n'; entry 13 is a single space.
    ASSERT_EQ(glyphs.size(), 30);
    EXPECT_EQ(glyphs[13], QStringLiteral(" "));
    EXPECT_EQ(glyphs[20], QStringLiteral("星期日"));
    EXPECT_EQ(glyphs[29], QStringLiteral("下午"));
}

TEST(RootScreen, DefaultsWithAndWithoutControllerFile) {
    screen_list_struct withFile;
    ControllerDefaults d{true, QStringLiteral("ZN-4H8"), 162, QStringLiteral("通用P10单红")};
    createRootScreen(withFile, d);
    const play_list_struct& pl = *withFile.playList();
    EXPECT_EQ(withFile.screen_count, 1u);
    EXPECT_EQ(withFile.current_screen, withFile.first_screen);
    EXPECT_EQ(withFile.current_screen->screen_name.text(), QStringLiteral("显示屏1"));
    // With present set, model, id and module come from the defaults. Without a controller file,
    // the play list gets the built-in model and id 161 checked below.
    EXPECT_EQ(pl.screen_control, QStringLiteral("ZN-4H8"));
    EXPECT_EQ(pl.controller_id, 162);
    EXPECT_EQ(pl.screen_type, QStringLiteral("通用P10单红"));
    EXPECT_EQ(pl.screen_width, 512);
    EXPECT_EQ(pl.screen_height, 32);
    EXPECT_EQ(pl.screen_color, 2);
    EXPECT_EQ(pl.color_modes, 2);
    EXPECT_EQ(pl.screen_b[0], 16);
    EXPECT_EQ(pl.screen_b[1], 0);
    EXPECT_EQ(pl.current_program_index, -1);
    EXPECT_EQ(pl.next_program_number, 1);

    screen_list_struct without;
    createRootScreen(without, ControllerDefaults{});
    EXPECT_EQ(without.playList()->screen_control, QStringLiteral("RK-V7"));
    EXPECT_EQ(without.playList()->controller_id, 161);
}

TEST(WindowGeometry, SeventyPercentTruncatesBelow) {
    struct Case {
        int in, out;
    } cases[] = {{40, 27}, {80, 55}, {512, 358}, {32, 22}, {16, 11}, {10, 6}, {20, 13}, {0, 0}, {1, 0}, {2048, 1433}};
    for (const Case& c : cases)
        EXPECT_EQ(seventyPercent(c.in), c.out) << c.in;
}

TEST(Editing, ProgramsLimitNamesAndNumbering) {
    Fixture f;
    // Six programs fit. The seventh is refused with a red log line, and the list stays at six.
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(f.ed.addProgram());
    EXPECT_FALSE(f.ed.addProgram());
    EXPECT_TRUE(f.rep.logged(LogColor::Red, QStringLiteral("节目数量已满!")));
    EXPECT_EQ(programNames(f.pl()), (QStringList{"节目-1", "节目-2", "节目-3", "节目-4", "节目-5", "节目-6"}));
    // Additions are silent here: where a program went is said by the editor's 节目, not by a file
    // being read.
    EXPECT_EQ(f.rep.logTexts().count(QStringLiteral("在当前节目后添加新节目!")), 0);
    // Deleting the third program (index 2) makes its successor 节目-4 current at the same index. The
    // new program is then inserted after it and numbered 7, because numbers come from
    // next_program_number and are not reused.
    f.pl().current_program = f.pl().programAt(2);
    f.pl().current_program_index = 2;
    EXPECT_TRUE(f.ed.deleteProgram());
    EXPECT_EQ(f.pl().current_program->program_name.text(), QStringLiteral("节目-4"));
    EXPECT_EQ(f.pl().current_program_index, 2);
    EXPECT_TRUE(f.ed.addProgram());
    EXPECT_EQ(programNames(f.pl()), (QStringList{"节目-1", "节目-2", "节目-4", "节目-7", "节目-5", "节目-6"}));
    expectConsistent<ProgramList>(f.pl().first_program, f.pl().program_count);
    const program_struct& p = *f.pl().current_program;
    EXPECT_EQ(p.play_mode, 3);
    EXPECT_EQ(p.play_counts, 1);
    EXPECT_EQ(p.frame_action[3], 1);
    EXPECT_EQ(p.play_list, &f.pl());
}

TEST(Editing, DeletingProgramsMovesCurrentAndHead) {
    Fixture f;
    // Each add makes the new program current, so after three adds the last one is current.
    for (int i = 0; i < 3; ++i)
        f.ed.addProgram();
    // Deleting the last makes the new last current.
    EXPECT_TRUE(f.ed.deleteProgram());
    EXPECT_EQ(f.pl().current_program->program_name.text(), QStringLiteral("节目-2"));
    EXPECT_EQ(f.pl().current_program_index, 1);
    // Deleting the head moves the head to its successor.
    f.pl().current_program = f.pl().first_program;
    f.pl().current_program_index = 0;
    EXPECT_TRUE(f.ed.deleteProgram());
    EXPECT_EQ(f.pl().first_program->program_name.text(), QStringLiteral("节目-2"));
    EXPECT_EQ(f.pl().current_program, f.pl().first_program);
    EXPECT_EQ(f.pl().current_program_index, 0);
    // One element points at itself both ways; deleting it empties the list.
    program_struct* only = f.pl().first_program;
    EXPECT_EQ(only->next_program, only);
    EXPECT_EQ(only->prev_program, only);
    EXPECT_TRUE(f.ed.deleteProgram());
    EXPECT_EQ(f.pl().first_program, nullptr);
    EXPECT_EQ(f.pl().current_program, nullptr);
    EXPECT_EQ(f.pl().current_program_index, -1);
    EXPECT_EQ(f.pl().program_count, 0);
    EXPECT_FALSE(f.ed.deleteProgram());
    EXPECT_TRUE(f.rep.logged(LogColor::Red, QStringLiteral("无节目可删!")));
    // next_program_number is not reset by deletion.
    f.ed.addProgram();
    // Numbers 1 to 3 were used, so the next program is 节目-4 even though the list had become empty.
    EXPECT_EQ(f.pl().current_program->program_name.text(), QStringLiteral("节目-4"));
}

TEST(Editing, WindowsLimitGeometryAndCounters) {
    Fixture f;
    EXPECT_FALSE(f.ed.addWindow(PanelImageText));
    EXPECT_TRUE(f.rep.logged(LogColor::Red, QStringLiteral("请先创建节目!")));
    f.ed.addProgram();
    ASSERT_TRUE(f.ed.addWindow(PanelImageText));
    const panel_struct& w = *f.root.currentWindow();
    EXPECT_EQ(w.panel_name.text(), QStringLiteral("图文-1"));
    // On the 512 by 32 screen a new window takes seventyPercent of each side, 358 by 22. Its left
    // edge is 512 − 358 = 154 and its top 0.
    EXPECT_EQ(w.panel_width, 358);
    EXPECT_EQ(w.panel_height, 22);
    EXPECT_EQ(w.panel_left, 154);
    EXPECT_EQ(w.panel_top, 0);
    EXPECT_EQ(w.current_file_index, -1);
    EXPECT_TRUE(f.ed.addWindow(PanelClock));
    EXPECT_TRUE(f.ed.addWindow(PanelImageText));
    // Names are counted per kind. The clock added in between does not advance the image-text
    // number, so this one is 图文-2.
    EXPECT_EQ(f.root.currentWindow()->panel_name.text(), QStringLiteral("图文-2"));
    // A fourth window is refused. Besides the red log line it raises exactly one message, the only
    // entry in messages.
    EXPECT_FALSE(f.ed.addWindow(PanelDial));
    EXPECT_TRUE(f.rep.logged(LogColor::Red, QStringLiteral("窗口数量已满!")));
    EXPECT_EQ(f.rep.messages, QStringList{QStringLiteral("窗口数量已满!")});
    expectConsistent<WindowList>(f.pl().current_program->first_window, 3);
    while (f.pl().current_program->window_count)
        EXPECT_TRUE(f.ed.deleteWindow());
    EXPECT_FALSE(f.ed.deleteWindow());
    EXPECT_TRUE(f.rep.logged(LogColor::Red, QStringLiteral("无窗口可删!")));
    f.ed.addWindow(PanelImageText);
    // Unlike program numbers, the window number starts again at 1 once every window is gone.
    EXPECT_EQ(f.root.currentWindow()->panel_name.text(), QStringLiteral("图文-1"));
}

TEST(Editing, WindowKindDefaultsAndBorderInset) {
    Fixture f;
    f.pl().screen_width = 40;
    f.pl().screen_height = 16;
    f.ed.addProgram();
    program_struct& p = *f.pl().current_program;
    // screen_w_max is raised to 8 before four windows are added here; in the previous test, with
    // the fixture's values, a fourth was refused.
    f.root.current_screen->screen_w_max = 8;
    f.ed.addWindow(PanelClock);
    const panel_struct& c = *f.root.currentWindow();
    // The 40 by 16 screen gives 27 by 11 through seventyPercent.
    EXPECT_EQ(c.panel_width, 27);
    EXPECT_EQ(c.panel_height, 11);
    EXPECT_EQ(c.font_name.text(), QStringLiteral("宋体"));
    EXPECT_EQ(c.font_size, 12);
    EXPECT_EQ(c.time_show, 1);
    EXPECT_EQ(c.date_show, 0);
    EXPECT_EQ(c.custom_com.text(), defaultClockLayout());
    EXPECT_EQ(c.custom_str.text(), defaultClockGlyphs());
    f.ed.addWindow(PanelDial);
    const dial_bytes& d = f.root.currentWindow()->dial;
    EXPECT_EQ(d.mark_size[0], 2);
    EXPECT_EQ(d.mark_size[2], 1);
    EXPECT_EQ(d.line_width[1], 2);
    EXPECT_EQ(d.line_width[2], 1);
    f.ed.addWindow(PanelSubtitle);
    EXPECT_EQ(f.root.currentWindow()->panel_name.text(), QStringLiteral("字幕-1"));
    p.frame = 1;
    p.frame_width = 2;
    f.pl().screen_width = 512;
    f.pl().screen_height = 32;
    f.ed.addWindow(PanelImageText);
    // With a frame of width 2 on the 512-wide screen, the left edge is 150 instead of the 154 of
    // the borderless case.
    EXPECT_EQ(f.root.currentWindow()->panel_left, 150);
}

TEST(Editing, FilesLimitAndDeletion) {
    Fixture f;
    EXPECT_FALSE(f.ed.addFile(QStringLiteral("/a.txt")));
    f.ed.addProgram();
    // With a program but no window, the file is refused with a red log line.
    EXPECT_FALSE(f.ed.addFile(QStringLiteral("/a.txt")));
    EXPECT_TRUE(f.rep.logged(LogColor::Red, QStringLiteral("请先创建窗口!")));
    f.ed.addWindow(PanelImageText);
    EXPECT_FALSE(f.ed.deleteFile());
    EXPECT_TRUE(f.rep.logged(LogColor::Red, QStringLiteral("无文件可删!")));
    EXPECT_TRUE(f.ed.addFile(QStringLiteral("/a.txt")));
    EXPECT_TRUE(f.ed.addFile(QStringLiteral("/b.txt")));
    panel_struct& w = *f.root.currentWindow();
    const file_struct& b = *w.current_file;
    EXPECT_EQ(b.align, 1);
    EXPECT_EQ(b.in_speed, 1);
    EXPECT_EQ(b.in_action, 0);
    // Delete the first: the remaining file is head and current at index 0 and links to itself.
    w.current_file = w.first_file;
    w.current_file_index = 0;
    EXPECT_TRUE(f.ed.deleteFile());
    ASSERT_EQ(w.file_count, 1);
    EXPECT_EQ(w.first_file->file_name, QStringLiteral("/b.txt"));
    EXPECT_EQ(w.current_file, w.first_file);
    EXPECT_EQ(w.current_file_index, 0);
    EXPECT_EQ(w.first_file->next_file, w.first_file);
    EXPECT_EQ(w.first_file->prev_file, w.first_file);
    f.ed.addFile(QStringLiteral("/c.txt"));
    f.ed.addFile(QStringLiteral("/d.txt"));
    // After b, c and d the window holds three files, and e is refused with a red log line.
    EXPECT_FALSE(f.ed.addFile(QStringLiteral("/e.txt")));
    EXPECT_TRUE(f.rep.logged(LogColor::Red, QStringLiteral("文件数已满!")));
    expectConsistent<FileList>(w.first_file, 3);
}

TEST(Editing, RefusalsWithoutAScreen) {
    screen_list_struct empty;
    RecordingReporter rep;
    ModelEditor ed(empty, rep);
    EXPECT_FALSE(ed.addProgram());
    EXPECT_FALSE(ed.deleteProgram());
    EXPECT_FALSE(ed.addWindow(0));
    EXPECT_FALSE(ed.deleteWindow());
    EXPECT_FALSE(ed.addFile(QStringLiteral("x")));
    EXPECT_FALSE(ed.deleteFile());
    // Each of the six edits is refused, and each call logs the same line once.
    EXPECT_EQ(rep.logTexts(), QStringList(6, QStringLiteral("请先创建显示屏!")));
}

TEST(Border, PatternFollowsColourCodeAndThickness) {
    Fixture f;
    f.ed.addProgram();
    program_struct& p = *f.pl().current_program;
    p.frame_mode = 1;
    p.frame_style = 17; // thickness "7"
    p.frame_color = 0;  // red: only the red byte
    // Every cell starts as 0xDEADBEEF, so cells the build leaves alone can be told from cells it
    // writes or clears.
    for (auto& row : p.frame_pattern)
        for (auto& v : row)
            v = 0xDEADBEEF;
    buildFramePattern(p, ColorThree);
    EXPECT_EQ(p.frame_width, 7);
    bool anyLit = false;
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 64; ++c) {
            const uint32_t v = p.frame_pattern[r][c];
            // With colour code 0, only the low byte may be set in each of the 7 rows.
            EXPECT_EQ(v & ~0xFFu, 0u);
            anyLit |= v != 0;
        }
    EXPECT_TRUE(anyLit);
    EXPECT_EQ(p.frame_pattern[7][0], 0xDEADBEEFu); // rows past the width keep their values
    p.frame_color = 6;                             // white: the red byte in all three
    buildFramePattern(p, ColorThree);
    for (int c = 0; c < 64; ++c) {
        const uint32_t v = p.frame_pattern[0][c];
        // Each cell must be its low byte repeated in the three lower bytes; 0xFF, for example,
        // becomes 0xFFFFFF.
        EXPECT_EQ(v, (v & 0xFF) * 0x010101u);
    }
    struct Case {
        int mode, style, width;
    } cases[] = {{1, 0, 1}, {1, 2, 2}, {1, 29, 8}, {2, 18, 8}, {2, 10, 7}, {1, 40, 1}};
    for (const Case& c : cases) {
        p.frame_mode = uint8_t(c.mode);
        p.frame_style = uint8_t(c.style);
        buildFramePattern(p, ColorThree);
        EXPECT_EQ(p.frame_width, c.width) << c.mode << "/" << c.style;
    }
    p.frame_mode = 3; // a custom picture family: nothing is built
    p.frame_width = 5;
    buildFramePattern(p, ColorThree);
    EXPECT_EQ(p.frame_width, 5);
}
