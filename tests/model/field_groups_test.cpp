// Every field group goes into a fresh record and comes back whole: a member its table leaves out, or
// mirrors onto a field another member uses, comes back different. Every member holds a value of its
// own, none the default.
#include "model/field_groups.h"

#include <gtest/gtest.h>

using namespace ledsmith;

namespace {

// The ASSERT stops a group equal to its default from passing. Defaults load back equal from a
// fresh record even if store writes nothing.
template <class Group, class Record> void expectRoundTrip(const Group& g, Record& fresh) {
    ASSERT_NE(g, Group{});
    g.store(fresh);
    EXPECT_EQ(Group::load(fresh), g);
}

} // namespace

TEST(FieldGroups, EveryGroupComesBackWholeFromAFreshRecord) {
    {
        panel_struct w;
        expectRoundTrip(WindowGeometry{11, 12, 13, 14}, w);
        // The first and fourth values land in panel_left and panel_height, which pins the order of
        // WindowGeometry's members.
        EXPECT_EQ(w.panel_left, 11);
        EXPECT_EQ(w.panel_height, 14);
    }
    {
        program_struct p;
        expectRoundTrip(PlaySettings{1, 7}, p);
    }
    {
        BorderSettings b;
        b.frame = 1;
        b.frame_width = 2;
        b.frame_color = 3;
        b.frame_mode = 4;
        b.frame_style = 5;
        b.frame_action = {6, 7, 8, 9};
        b.frame_speed = {10, 11, 12, 13};
        // Cells [0][0], [3][17] and [7][63] are set far apart, so a copy that stops early or
        // shifts rows shows up.
        b.frame_pattern[0][0] = 14;
        b.frame_pattern[3][17] = 15;
        b.frame_pattern[7][63] = 16;
        b.frame_name = QStringLiteral("边框");
        program_struct p;
        expectRoundTrip(b, p);
        EXPECT_EQ(p.frame_pattern[3][17], 15u);
        EXPECT_EQ(p.frame_pattern[7][63], 16u);
    }
    {
        file_struct f;
        expectRoundTrip(FileSettings{21, 22, 23, 24, 25, 26, 27, 28}, f);
    }
    {
        ClockSettings c;
        c.font_size = 31;
        c.font_para = 32;
        c.action = 33;
        c.font_name = QStringLiteral("宋体");
        c.custom_com = QStringLiteral("com");
        c.custom_str = QStringLiteral("str");
        c.show_type = 34;
        c.date_show = 35;
        c.week_show = 36;
        c.time_show = 37;
        c.date_color = 38;
        c.week_color = 39;
        c.time_color = 40;
        c.date_style = 41;
        c.week_style = 42;
        c.time_style = 43;
        panel_struct w;
        expectRoundTrip(c, w);
    }
    {
        DialSettings d;
        // One element of each dial array is set, away from index 0 for dial_color, so the group
        // differs from its default.
        d.dial.dial_color[6] = 51;
        d.dial.line_width[0] = 52;
        panel_struct w;
        expectRoundTrip(d, w);
    }
    {
        ScreenParameters s;
        s.screen_name_text = QStringLiteral("门头");
        s.controller_id = 61;
        s.screen_control = QStringLiteral("model");
        s.port_number = 62;
        s.screen_com = QStringLiteral("/dev/ttyUSB3");
        s.screen_com_b = QStringLiteral("57600");
        s.screen_type = QStringLiteral("scan");
        s.capacity_width[2][16] = 63;
        s.capacity_height[1][5] = 64;
        s.screen_width = 65;
        s.screen_height = 66;
        s.color_modes = 67;
        s.screen_color = 68;
        s.screen_da = 69;
        s.screen_oe = 70;
        s.screen_b_mode = 71;
        s.screen_b = {72, 73};
        s.screen_w_max = 74;
        s.max_programs = 75;
        s.max_files = 76;
        screen_struct screen;
        // The parameters are split between the screen record and its play list. capacity_width is
        // checked on the play list and max_files on the screen itself.
        screen.play_list = new play_list_struct;
        expectRoundTrip(s, screen);
        EXPECT_EQ(screen.play_list->capacity_width[2][16], 63);
        EXPECT_EQ(screen.max_files, 76);
        // Without a play list only the screen's own fields are stored and loaded.
        screen_struct bare;
        s.store(bare);
        const ScreenParameters back = ScreenParameters::load(bare);
        EXPECT_EQ(back.max_programs, 75);
        // screen_com comes back as the default, which shows it is kept on the play list.
        // max_programs, a field of the screen itself, survives.
        EXPECT_EQ(back.screen_com, ScreenParameters{}.screen_com);
    }
}
