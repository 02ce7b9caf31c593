// What the attribute panel's controls write, without widgets, and the command kinds it added.
#include "editor/commands/program_commands.h"
#include "editor/commands/window_commands.h"
#include "editor/editor_session.h"
#include "editor/panel_rules.h"
#include "fresh_session.h"
#include "model/border_pictures.h"
#include "model/palette.h"
#include "model/reporter.h"
#include "project/project_writer.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

using namespace ledsmith;
using namespace ledsmith::panel;
using Node = Selection::Node;

namespace {

// Starts from test::FreshSession's session and root, selects the screen and adds one program, so
// program() has a current program to return.
struct Session : test::FreshSession {
    // Declared after the base class, so it is set once the base has made the session; it only
    // borrows the pointer.
    EditorSession* s = session.get();
    Session() {
        s->select(Node::screen());
        s->addProgram();
    }
    // The fixed timestamp keeps the bytes equal whenever the projects are.
    QByteArray bytes() { return projectDocument(root, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))); }
    program_struct& program() { return *root.playList()->current_program; }
};

} // namespace

TEST(PanelRules, ScreenSummaryAndColourNames) {
    EXPECT_EQ(colourModeName(0), QStringLiteral("单色"));
    EXPECT_EQ(colourModeName(1), QStringLiteral("双色"));
    EXPECT_EQ(colourModeName(2), QStringLiteral("三基色"));
    play_list_struct pl;
    pl.screen_width = 512;
    pl.screen_height = 32;
    pl.screen_color = ColorThree;
    pl.screen_control = QStringLiteral("ZN-4H8");
    pl.screen_com = QStringLiteral("ttyUSB0");
    pl.screen_com_b = QStringLiteral("57600");
    pl.prj_file = QStringLiteral("/x.led");
    // The summary has four lines: the controller name, "width*height , colour mode", the port with
    // its baud rate, and the project file.
    EXPECT_EQ(screenSummary(pl), (QStringList{QStringLiteral("ZN-4H8"), QStringLiteral("512*32 , 三基色"),
                                              QStringLiteral("ttyUSB0 , 波特率 57600"), QStringLiteral("/x.led")}));
    EXPECT_EQ(colourNames(0), QStringList{QStringLiteral("红")});
    EXPECT_EQ(colourNames(1), (QStringList{QStringLiteral("红"), QStringLiteral("绿"), QStringLiteral("黄")}));
    ASSERT_EQ(colourNames(2).size(), 7);
    EXPECT_EQ(colourNames(2)[6], QStringLiteral("白"));
    // Each name is its palette entry's colour.
    for (int mode = 0; mode < 3; ++mode)
        EXPECT_EQ(colourNames(mode).size(), paletteSize(mode));
    // There are sixteen speeds, 1 to 16, and only the first and last are annotated, so index 7 is
    // a plain "8".
    const QStringList speeds = speedNames();
    ASSERT_EQ(speeds.size(), 16);
    EXPECT_EQ(speeds.front(), QStringLiteral("1(最快)"));
    EXPECT_EQ(speeds[7], QStringLiteral("8"));
    EXPECT_EQ(speeds.back(), QStringLiteral("16(最慢)"));
}

TEST(PanelRules, ATypedScreenSizeTakesTheNearestAllowedValue) {
    struct Case {
        int typed, maximum, taken;
    };
    // The cases show allowed values 8 apart starting at 8, plus the maximum itself, and a typed
    // value takes the nearest of them. A tie between two steps goes up (132 gives 136), but a tie
    // between a step and the maximum goes to the step (98 of 100 gives 96).
    const Case cases[] = {
        {128, 512, 128},                                  // on a step: as typed
        {130, 512, 128},                                  // nearest step below
        {134, 512, 136},                                  // nearest step above
        {132, 512, 136},                                  // half way: up
        {5, 512, 8},                                      // below the first step
        {0, 512, 8},     {-16, 512, 8}, {9999, 512, 512}, // above the maximum
        {99, 100, 100},                                   // a maximum off the steps is a value too
        {98, 100, 96},                                    // equally near: the step
        {20, 0, 8},                                       // a model that names no size keeps one step
    };
    for (const Case& c : cases)
        EXPECT_EQ(screenSizeTyped(c.typed, c.maximum), c.taken) << c.typed << " of " << c.maximum;
}

TEST(PanelRules, PlayModes) {
    // Loading: by time shows the seconds; continuous shows the count; anything else plays by count.
    const PlayView time = playView({2, 600}, 4, 9);
    EXPECT_EQ(time.choice, PlayChoice::ByTime);
    EXPECT_EQ(time.seconds, 600);
    EXPECT_EQ(time.count, 4);
    EXPECT_TRUE(time.timeEnabled);
    EXPECT_FALSE(time.countEnabled);
    const PlayView always = playView({3, 7}, 4, 9);
    EXPECT_EQ(always.choice, PlayChoice::Always);
    EXPECT_EQ(always.count, 7);
    EXPECT_FALSE(always.countEnabled || always.timeEnabled);
    const PlayView other = playView({9, 1000}, 4, 9);
    EXPECT_EQ(other.choice, PlayChoice::ByCount);
    EXPECT_EQ(other.count, 255); // held to the field's range
    EXPECT_TRUE(other.countEnabled);

    // Saving maps ByCount, ByTime and Always to modes 1, 2 and 3. By-time stores the seconds, held
    // to 65535, and the other two store the count.
    EXPECT_EQ(playSettings(PlayChoice::ByCount, 5, 90), (PlaySettings{1, 5}));
    EXPECT_EQ(playSettings(PlayChoice::ByTime, 5, 90), (PlaySettings{2, 90}));
    EXPECT_EQ(playSettings(PlayChoice::Always, 5, 90), (PlaySettings{3, 5}));
    EXPECT_EQ(playSettings(PlayChoice::ByTime, 5, 70000), (PlaySettings{2, 65535}));
}

TEST(PanelRules, BorderPatternsWidthsAndColours) {
    BorderSettings b;
    // Switching on sets frame and frame_mode to 1 and takes the style; style 17 gives width 7.
    // Switching off clears only frame and keeps the pattern.
    const BorderSettings on = borderSwitched(b, true, 17, ColorThree);
    EXPECT_EQ(on.frame, 1);
    EXPECT_EQ(on.frame_mode, 1);
    EXPECT_EQ(on.frame_style, 17);
    EXPECT_EQ(on.frame_width, 7);
    EXPECT_EQ(borderSwitched(on, false, 17, ColorThree).frame, 0);
    EXPECT_EQ(borderSwitched(on, false, 17, ColorThree).frame_pattern, on.frame_pattern);

    // Widths from the item texts, at most 8; rows past the width keep their old values.
    const std::pair<int, int> widths[] = {{0, 1}, {2, 2}, {15, 5}, {16, 6}, {29, 8}};
    for (const auto& [style, width] : widths)
        EXPECT_EQ(borderWithPattern(b, style, ColorThree).frame_width, width) << style;
    BorderSettings old;
    old.frame_pattern[7].fill(0x123456);
    // Width 1 rewrites only row 0, so row 7 keeps its old colour.
    EXPECT_EQ(borderWithPattern(old, 0, ColorThree).frame_pattern[7][0], 0x123456u);

    // Colour code → pattern bytes: red fills the red byte, white all three, yellow red and green.
    const BorderPicture& pic = singleColourBorderPicture(2);
    const std::pair<int, uint32_t> colours[] = {{0, 0x0000FF}, {6, 0xFFFFFF}, {3, 0x00FFFF}, {2, 0xFF0000}};
    for (const auto& [index, mask] : colours) {
        const BorderSettings c = borderWithColour(b, index, 2, ColorThree);
        EXPECT_EQ(c.frame_color, index);
        for (int r = 0; r < c.frame_width; ++r)
            for (int col = 0; col < 64; ++col) {
                // Each cell's low byte is copied into all three bytes, and the mask then keeps the
                // colour's own bytes. For example, a cell of 0xFF gives 0x00FFFF with yellow's
                // mask and 0xFF0000 with index 2's mask.
                const uint32_t v = pic[size_t(r)][size_t(col)] & 0xFF;
                const uint32_t expected = (v | v << 8 | v << 16) & mask;
                EXPECT_EQ(c.frame_pattern[size_t(r)][size_t(col)], expected) << index << " " << r << " " << col;
            }
    }
    // The action and the speed are each copied into all four entries of their arrays.
    const BorderMotion m = borderWithSpeed(borderWithAction({}, 2), 15);
    EXPECT_EQ(m.frame_action, (std::array<uint8_t, 4>{2, 2, 2, 2}));
    EXPECT_EQ(m.frame_speed, (std::array<uint8_t, 4>{15, 15, 15, 15}));
}

TEST(PanelRules, ClockFormatsAndWeekdays) {
    ClockSettings s;
    s.custom_com = QStringLiteral("[C1][S0]");
    ClockChoices c;
    c.date = c.week = c.time = true;
    c.dateStyle = 3;
    c.weekColour = 1;
    // With type 0 the parts run on one line. Each part opens with a colour code one above its
    // colour index, so the week's colour 1 writes [C2] while the other parts write [C1].
    const ClockSettings single = generateClock(s, c, ColorThree);
    EXPECT_EQ(single.custom_com.text(),
              QStringLiteral("[C1][D0_0_0][D0_1_0][D0_2_0][D0_3_0][S10][D0_4_0][D0_5_0][S10][D0_6_0][D0_7_0][S13][S13]"
                             "[C2][D1_0_14][S13][S13][C1][D1_2_0][D1_3_0][S11][D1_4_0][D1_5_0][S11][D1_6_0][D1_7_0]"));
    c.type = 1;
    c.dateStyle = 4;
    c.timeStyle = 1;
    // Type 1 puts the date, week and time on separate lines joined by "\r\n". The new date and
    // time styles change the separators and the order of the date fields.
    EXPECT_EQ(generateClock(s, c, ColorThree).custom_com.text(),
              QStringLiteral("[C1][D0_4_0][D0_5_0][S21][D0_6_0][D0_7_0][S21][D0_0_0][D0_1_0][D0_2_0][D0_3_0]\r\n"
                             "[C2][D1_0_14]\r\n"
                             "[C1][D1_2_0][D1_3_0][S25][D1_4_0][D1_5_0][S26][D1_6_0][D1_7_0][S27]"));
    // Custom: the type only; layout, shows and colours stay.
    c.type = 2;
    const ClockSettings custom = generateClock(s, c, ColorThree);
    EXPECT_EQ(custom.show_type, 2);
    EXPECT_EQ(custom.custom_com, s.custom_com);
    EXPECT_EQ(custom.date_show, s.date_show);
    // A style list stores its field even for the custom type.
    EXPECT_EQ(clockWithDateStyle(s, c, 4, ColorThree).date_style, 4);
    EXPECT_EQ(clockWithDateStyle(s, c, 4, ColorThree).custom_com, s.custom_com);
    // On a single-colour screen every colour is red.
    c.type = 0;
    c.timeStyle = 0;
    c.timeColour = 5;
    // A timeColour of 5 would otherwise write [C6], but on a single-colour screen the time part
    // still opens with [C1].
    EXPECT_TRUE(generateClock(s, c, ColorSingle)
                    .custom_com.text()
                    .endsWith(QStringLiteral("[C1][D1_2_0][D1_3_0][S11][D1_4_0][D1_5_0][S11][D1_6_0][D1_7_0]")));

    QStringList table;
    for (int i = 0; i < 30; ++i)
        table << QString::number(i);
    s.custom_str = table.join(QStringLiteral("\r\n"));
    const QStringList english = clockWithWeekStyle(s, 3).custom_str.text().split(QStringLiteral("\r\n"));
    EXPECT_EQ(english[14], QStringLiteral(" Monday  "));
    EXPECT_EQ(english[20], QStringLiteral(" Sunday  "));
    EXPECT_EQ(english[21], QStringLiteral("21"));
    for (int i = 14; i <= 20; ++i)
        EXPECT_EQ(english[i].size(), 9);
    s.custom_str = table.mid(0, 20).join(QStringLiteral("\r\n"));
    // With only 20 lines the table is too short and stays unchanged, but the style is still
    // stored.
    EXPECT_EQ(clockWithWeekStyle(s, 3).custom_str, s.custom_str);
    EXPECT_EQ(clockWithWeekStyle(s, 3).week_style, 3);

    EXPECT_EQ(clockAlignment(0xE0), Alignment::Left);
    EXPECT_EQ(clockAlignment(0x60), Alignment::Centre);
    EXPECT_EQ(clockAlignment(0x2F), Alignment::Right);
    EXPECT_EQ(clockAlignment(0x0F), Alignment::None);
    // Only the high bits change: 0xEA with Centre keeps its low four bits and gives 0x4A.
    EXPECT_EQ(withAlignment(0xEA, Alignment::Centre), 0x4A);
}

TEST(PanelRules, DialMarkClasses) {
    DialSettings d;
    // An hour control writes classes 0 and 1, and a minute control writes class 2. So the hour
    // mark type leaves class 2 at 0, and the minute size leaves class 0 at its default of 2.
    d = dialWith(d, DialControl::HourMarkType, 1);
    EXPECT_EQ(d.dial.mark_type[0], 1);
    EXPECT_EQ(d.dial.mark_type[1], 1);
    EXPECT_EQ(d.dial.mark_type[2], 0);
    d = dialWith(d, DialControl::MinuteMarkSize, 0);
    EXPECT_EQ(d.dial.mark_size[2], 0);
    EXPECT_EQ(d.dial.mark_size[0], 2);
    d = dialWith(d, DialControl::MinuteHandColour, 4);
    EXPECT_EQ(d.dial.dial_color[4], 4);
    // Every control reads back what it wrote, and hour marks read class 1.
    for (int c = 0; c < 12; ++c) {
        const DialSettings e = dialWith({}, DialControl(c), 1);
        EXPECT_EQ(dialValue(e, DialControl(c)), 1) << c;
    }
    d.dial.mark_size[0] = 7;
    // The hour size is read from class 1, so changing class 0 alone still reads 2.
    EXPECT_EQ(dialValue(d, DialControl::HourMarkSize), 2);
    // Item counts follow the colour mode: two hour mark types on a three-colour screen, and three
    // hand colours on a dual-colour one.
    EXPECT_EQ(dialItemCount(DialControl::HourMarkType, ColorThree), 2);
    EXPECT_EQ(dialItemCount(DialControl::SecondHandColour, ColorDual), 3);
}

TEST(PanelCommands, BorderMotionIsOneStepWithoutRefresh) {
    Session f;
    const QByteArray before = f.bytes();
    // Turning the border on first gives a state for the motion command to change. The spy starts
    // after this, so it counts only the motion command's reports.
    f.s->push(new BorderCommand(*f.s, 0, borderSwitched(BorderSettings::load(f.program()), true, 3, ColorThree)));
    const QByteArray bordered = f.bytes();
    QSignalSpy changes(f.s, &EditorSession::changed);
    auto motion = BorderMotion::load(f.program());
    ASSERT_TRUE(f.s->push(new BorderMotionCommand(*f.s, 0, borderWithSpeed(borderWithAction(motion, 2), 9))));
    // One report, of its own kind: the canvas neither insets again nor shows the program anew.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].value<ModelAddress>(), ModelAddress::ofProgram(0));
    EXPECT_EQ(changes[0][1].value<EditorSession::Change>(), EditorSession::Change::BorderMotion);
    EXPECT_EQ(f.program().frame_speed[3], 9);
    const QByteArray moved = f.bytes();
    EXPECT_NE(moved, bordered);
    // The same motion again changes nothing and makes no step.
    EXPECT_FALSE(f.s->push(new BorderMotionCommand(*f.s, 0, BorderMotion::load(f.program()))));
    f.s->undoStack().undo();
    EXPECT_EQ(f.bytes(), bordered);
    f.s->undoStack().undo();
    EXPECT_EQ(f.bytes(), before);
    f.s->undoStack().redo();
    f.s->undoStack().redo();
    EXPECT_EQ(f.bytes(), moved);
}

TEST(PanelCommands, EachGeometryStepReportsOnceAndARunMergesIntoOneStep) {
    Session f;
    f.s->addWindow(PanelImageText);
    QSignalSpy changes(f.s, &EditorSession::changed);
    const ModelAddress a = ModelAddress::ofWindow(0, 0);
    const int widthBefore = a.windowIn(f.root)->panel_width;
    // These three changes to one window merge into a single undo step, as the count below shows.
    for (int width : {3, 30, 300})
        ASSERT_TRUE(f.s->setGeometry(a, {0, 0, width, 10}, true));
    // One report per typed value, each of the window and its geometry; the canvas decides when the
    // new size is rendered.
    ASSERT_EQ(changes.count(), 3);
    for (const QList<QVariant>& c : changes) {
        EXPECT_EQ(c[0].value<ModelAddress>(), a);
        EXPECT_EQ(c[1].value<EditorSession::Change>(), EditorSession::Change::Geometry);
    }
    EXPECT_EQ(f.s->undoStack().count(), 3); // program, window, then one geometry step
    changes.clear();
    f.s->undoStack().undo();
    // One undo takes back the whole run, from 300 to the width the window had before 3 was typed,
    // and sends one Geometry report.
    EXPECT_EQ(a.windowIn(f.root)->panel_width, widthBefore);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][1].value<EditorSession::Change>(), EditorSession::Change::Geometry);
    f.s->undoStack().redo();
    // Redo sends one more report and restores the last width of the run.
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(a.windowIn(f.root)->panel_width, 300);
}
