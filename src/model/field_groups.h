// The groups of model fields that one kind of change edits together. Each group loads itself from
// its element and stores itself back, so a command keeps the old and the new values whole and undo
// restores exactly what was there. Which record field a member mirrors is written once, in a table
// that loading and storing both walk (field_groups.cpp), so the two directions cannot disagree.
#pragma once

#include "model/records.h"

#include <array>
#include <cstring>

namespace ledsmith {

struct WindowGeometry {
    int32_t left = 0, top = 0, width = 0, height = 0;
    bool operator==(const WindowGeometry&) const = default;
    static WindowGeometry load(const panel_struct& w);
    void store(panel_struct& w) const;
    bool sameSize(const WindowGeometry& o) const { return width == o.width && height == o.height; }
};

// How a program plays: 1 by count, 2 by seconds, 3 continuously (any other value plays by count).
struct PlaySettings {
    uint8_t play_mode = 3;
    int32_t play_counts = 1;
    bool operator==(const PlaySettings&) const = default;
    static PlaySettings load(const program_struct& p);
    void store(program_struct& p) const;
};

struct BorderSettings {
    uint8_t frame = 0;
    uint8_t frame_width = 0;
    uint8_t frame_color = 0;
    uint8_t frame_mode = 0;
    uint8_t frame_style = 0;
    std::array<uint8_t, 4> frame_action{1, 1, 1, 1};
    std::array<uint8_t, 4> frame_speed{0, 0, 0, 0};
    std::array<std::array<uint32_t, 64>, 8> frame_pattern{};
    NarrowText<200> frame_name;
    bool operator==(const BorderSettings&) const = default;
    static BorderSettings load(const program_struct& p);
    void store(program_struct& p) const;
};

// The settings of one content file: entry effect, speed, stay, the current frame, and the
// subtitle's alignment, rotation and per-line stay.
struct FileSettings {
    int32_t in_action = 0;
    int32_t align = 1;
    int32_t in_speed = 1;
    int32_t rotate = 0;
    int32_t stay = 0;
    int32_t current_frame = 0;
    int32_t enter_stay = 0;
    int32_t v_align = 0;
    bool operator==(const FileSettings&) const = default;
    static FileSettings load(const file_struct& f);
    void store(file_struct& f) const;
};

struct ClockSettings {
    uint8_t font_size = 12;
    uint8_t font_para = 0;
    uint8_t action = 0;
    WideText<32> font_name;
    WideText<1024> custom_com;
    WideText<1024> custom_str;
    uint8_t show_type = 0;
    uint8_t date_show = 0, week_show = 0, time_show = 1;
    uint8_t date_color = 0, week_color = 0, time_color = 0;
    uint8_t date_style = 0, week_style = 0, time_style = 0;
    bool operator==(const ClockSettings&) const = default;
    static ClockSettings load(const panel_struct& w);
    void store(panel_struct& w) const;
};

struct DialSettings {
    dial_bytes dial;
    bool operator==(const DialSettings& o) const { return std::memcmp(&dial, &o.dial, sizeof dial) == 0; }
    static DialSettings load(const panel_struct& w);
    void store(panel_struct& w) const;
};

// What the screen-parameter window edits: the controller, the line, size, colours, polarities,
// capacities and the window limit.
struct ScreenParameters {
    QString screen_name_text;
    int32_t controller_id = 161;
    QString screen_control;
    int32_t port_number = 0;
    QString screen_com;
    QString screen_com_b;
    QString screen_type;
    std::array<std::array<int32_t, 17>, 3> capacity_width{};
    std::array<std::array<int32_t, 17>, 3> capacity_height{};
    int32_t screen_width = 512;
    int32_t screen_height = 32;
    uint8_t color_modes = 2;
    uint8_t screen_color = ColorThree;
    uint8_t screen_da = 2;
    uint8_t screen_oe = 2;
    uint8_t screen_b_mode = 0;
    std::array<uint8_t, 16> screen_b{16};
    int32_t screen_w_max = 3;
    int32_t max_programs = 6;
    int32_t max_files = 3;
    bool operator==(const ScreenParameters&) const = default;
    static ScreenParameters load(const screen_struct& s);
    void store(screen_struct& s) const;
};

} // namespace ledsmith
