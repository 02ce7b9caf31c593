/*
 * Copies groups of related model fields between the model records and value-type settings groups:
 * border settings to and from a program, clock settings to and from a window, screen parameters to
 * and from a screen and its play list. Each group has a load that reads a record and a store that
 * writes the same fields back.
 */
#include "editor/field_groups.h"

namespace ledsmith {

BorderSettings BorderSettings::load(const program_struct& p) {
    BorderSettings b;
    b.frame = p.frame;
    b.frame_width = p.frame_width;
    b.frame_color = p.frame_color;
    b.frame_mode = p.frame_mode;
    b.frame_style = p.frame_style;
    b.frame_action = p.frame_action;
    b.frame_speed = p.frame_speed;
    // Each of the 8 pattern rows is copied from the record's plain array into the group's
    // std::array; the length comes from the record's row, so the group's row must be at least that
    // long.
    for (int i = 0; i < 8; ++i)
        std::copy(std::begin(p.frame_pattern[i]), std::end(p.frame_pattern[i]), b.frame_pattern[size_t(i)].begin());
    b.frame_name = p.frame_name;
    return b;
}

void BorderSettings::store(program_struct& p) const {
    p.frame = frame;
    p.frame_width = frame_width;
    p.frame_color = frame_color;
    p.frame_mode = frame_mode;
    p.frame_style = frame_style;
    p.frame_action = frame_action;
    p.frame_speed = frame_speed;
    // The reverse copy takes its length from the group's row, so the record's row must be at least
    // that long.
    for (int i = 0; i < 8; ++i)
        std::copy(frame_pattern[size_t(i)].begin(), frame_pattern[size_t(i)].end(), p.frame_pattern[i]);
    p.frame_name = frame_name;
}

// The generated layout (custom_com) and the glyph table (custom_str) are part of the group, so
// storing a loaded group writes them back along with the choices that produced them.
ClockSettings ClockSettings::load(const panel_struct& w) {
    ClockSettings c;
    c.font_size = w.font_size;
    c.font_para = w.font_para;
    c.action = w.action;
    c.font_name = w.font_name;
    c.custom_com = w.custom_com;
    c.custom_str = w.custom_str;
    c.show_type = w.show_type;
    c.date_show = w.date_show;
    c.week_show = w.week_show;
    c.time_show = w.time_show;
    c.date_color = w.date_color;
    c.week_color = w.week_color;
    c.time_color = w.time_color;
    c.date_style = w.date_style;
    c.week_style = w.week_style;
    c.time_style = w.time_style;
    return c;
}

void ClockSettings::store(panel_struct& w) const {
    w.font_size = font_size;
    w.font_para = font_para;
    w.action = action;
    w.font_name = font_name;
    w.custom_com = custom_com;
    w.custom_str = custom_str;
    w.show_type = show_type;
    w.date_show = date_show;
    w.week_show = week_show;
    w.time_show = time_show;
    w.date_color = date_color;
    w.week_color = week_color;
    w.time_color = time_color;
    w.date_style = date_style;
    w.week_style = week_style;
    w.time_style = time_style;
}

// The three screen-level limits are always read. The rest sits on the play list, so without one
// those fields keep their default values in the returned group.
ScreenParameters ScreenParameters::load(const screen_struct& s) {
    ScreenParameters r;
    r.screen_w_max = s.screen_w_max;
    r.max_programs = s.max_programs;
    r.max_files = s.max_files;
    const play_list_struct* pl = s.play_list;
    if (!pl)
        return r;
    r.screen_name_text = pl->screen_name_text;
    r.controller_id = pl->controller_id;
    r.screen_control = pl->screen_control;
    r.port_number = pl->port_number;
    r.screen_com = pl->screen_com;
    r.screen_com_b = pl->screen_com_b;
    r.screen_type = pl->screen_type;
    // The capacity tables are 3 by 17 and are copied element by element between the record's
    // arrays and the group's nested std::arrays.
    for (int m = 0; m < 3; ++m)
        for (int k = 0; k < 17; ++k) {
            r.capacity_width[size_t(m)][size_t(k)] = pl->capacity_width[m][k];
            r.capacity_height[size_t(m)][size_t(k)] = pl->capacity_height[m][k];
        }
    r.screen_width = pl->screen_width;
    r.screen_height = pl->screen_height;
    r.color_modes = pl->color_modes;
    r.screen_color = pl->screen_color;
    r.screen_da = pl->screen_da;
    r.screen_oe = pl->screen_oe;
    r.screen_b_mode = pl->screen_b_mode;
    r.screen_b = pl->screen_b;
    return r;
}

// The mirror of load: without a play list, only the three screen fields are written and every
// play-list field of the group is not stored.
void ScreenParameters::store(screen_struct& s) const {
    s.screen_w_max = screen_w_max;
    s.max_programs = max_programs;
    s.max_files = max_files;
    play_list_struct* pl = s.play_list;
    if (!pl)
        return;
    pl->screen_name_text = screen_name_text;
    pl->controller_id = controller_id;
    pl->screen_control = screen_control;
    pl->port_number = port_number;
    pl->screen_com = screen_com;
    pl->screen_com_b = screen_com_b;
    pl->screen_type = screen_type;
    for (int m = 0; m < 3; ++m)
        for (int k = 0; k < 17; ++k) {
            pl->capacity_width[m][k] = capacity_width[size_t(m)][size_t(k)];
            pl->capacity_height[m][k] = capacity_height[size_t(m)][size_t(k)];
        }
    pl->screen_width = screen_width;
    pl->screen_height = screen_height;
    pl->color_modes = color_modes;
    pl->screen_color = screen_color;
    pl->screen_da = screen_da;
    pl->screen_oe = screen_oe;
    pl->screen_b_mode = screen_b_mode;
    pl->screen_b = screen_b;
}

} // namespace ledsmith
