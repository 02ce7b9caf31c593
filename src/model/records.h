// The display model: one screen, its programs, their windows and the windows' content files.
// Field names are the lower-case forms of the project file's attribute names.
#pragma once

#include "model/circular_list.h"
#include "model/text.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

namespace ledsmith {

class FieldValues;
struct play_list_struct;
struct program_struct;
struct panel_struct;

// Window kinds (`panel_type`).
enum PanelKind : int32_t { PanelImageText = 0, PanelClock = 1, PanelSubtitle = 2, PanelDial = 3 };

// Colour modes (`screen_color`).
enum ColorMode : uint8_t { ColorSingle = 0, ColorDual = 1, ColorThree = 2 };

struct file_struct {
    file_struct* prev_file = nullptr;
    file_struct* next_file = nullptr;
    // Full path of the content. Held whole: a path cut to a fixed buffer would name another file.
    QString file_name;
    int32_t in_action = 0;
    int32_t align = 1;
    int32_t in_speed = 1;
    int32_t rotate = 0;
    int32_t stay = 0;
    int32_t frame_count = 0;
    int32_t current_frame = 0;
    int32_t enter_stay = 0;
    int32_t v_align = 0;
};

using FileList = CircularList<file_struct, &file_struct::prev_file, &file_struct::next_file>;

// The sixteen dial bytes, copied as one block into the dial's data file.
struct dial_bytes {
    uint8_t dial_color[7] = {0, 0, 0, 0, 0, 0, 0};
    uint8_t mark_type[3] = {0, 0, 0};
    uint8_t mark_size[3] = {2, 2, 1};
    uint8_t line_width[3] = {2, 2, 1};
};
static_assert(sizeof(dial_bytes) == 16);

struct panel_struct {
    panel_struct* prev_window = nullptr;
    panel_struct* next_window = nullptr;
    program_struct* program = nullptr;
    WideText<200> panel_name;
    int32_t panel_type = PanelImageText;
    int32_t panel_top = 0;
    int32_t panel_left = 0;
    int32_t panel_width = 0;
    int32_t panel_height = 0;
    int view = -1; // index of the canvas box showing this window, -1 when none
    file_struct* first_file = nullptr;
    file_struct* current_file = nullptr;
    int32_t current_file_index = -1;
    int32_t file_count = 0;
    int32_t total_frames = 0;

    // Clock fields.
    uint8_t font_size = 12;
    uint8_t font_para = 0;
    uint8_t action = 0;
    WideText<32> font_name;
    WideText<1024> custom_com;
    WideText<1024> custom_str;
    uint8_t show_type = 0;
    uint8_t date_show = 0;
    uint8_t week_show = 0;
    uint8_t time_show = 1;
    uint8_t date_color = 0;
    uint8_t week_color = 0;
    uint8_t time_color = 0;
    uint8_t date_style = 0;
    uint8_t week_style = 0;
    uint8_t time_style = 0;

    // Dial fields.
    dial_bytes dial;

    FileList::State files() { return {first_file, current_file, current_file_index, file_count}; }
    file_struct* fileAt(int i) const { return FileList::at(first_file, file_count, i); }
    // Links a new content file in after the current one (it becomes current); no limit is checked.
    file_struct& addFileAfterCurrent(const QString& path) {
        auto* f = new file_struct;
        f->file_name = path;
        FileList::addAfterCurrent(files(), f);
        return *f;
    }

    panel_struct() = default;
    panel_struct(const panel_struct&) = delete;
    panel_struct& operator=(const panel_struct&) = delete;
    ~panel_struct() { FileList::destroyAll(first_file, file_count); }
};

using WindowList = CircularList<panel_struct, &panel_struct::prev_window, &panel_struct::next_window>;

struct program_struct {
    panel_struct* first_window = nullptr;
    panel_struct* current_window = nullptr;
    program_struct* prev_program = nullptr;
    program_struct* next_program = nullptr;
    play_list_struct* play_list = nullptr;
    uint8_t play_mode = 3;
    int32_t play_counts = 1;
    uint8_t frame = 0;
    uint8_t frame_width = 0;
    uint8_t frame_color = 0;
    uint8_t frame_mode = 0;
    uint8_t frame_style = 0;
    std::array<uint8_t, 4> frame_action{1, 1, 1, 1};
    std::array<uint8_t, 4> frame_speed{0, 0, 0, 0};
    uint32_t frame_pattern[8][64] = {};
    NarrowText<200> frame_name;
    NarrowText<200> program_name;
    int32_t current_window_index = -1;
    int32_t window_count = 0;
    int32_t next_image_number = 1;
    int32_t next_clock_number = 1;
    int32_t next_subtitle_number = 1;
    int32_t next_dial_number = 1;

    WindowList::State windows() { return {first_window, current_window, current_window_index, window_count}; }
    panel_struct* windowAt(int i) const { return WindowList::at(first_window, window_count, i); }
    int indexOfWindow(const panel_struct* w) const { return WindowList::indexOf(first_window, window_count, w); }

    program_struct() = default;
    program_struct(const program_struct&) = delete;
    program_struct& operator=(const program_struct&) = delete;
    ~program_struct() { WindowList::destroyAll(first_window, window_count); }
};

using ProgramList = CircularList<program_struct, &program_struct::prev_program, &program_struct::next_program>;

struct play_list_struct {
    program_struct* first_program = nullptr;
    program_struct* current_program = nullptr;
    int32_t current_program_index = -1;
    int32_t program_count = 0;
    int32_t next_program_number = 1;
    QString screen_name_text;
    int32_t controller_id = 161;
    QString screen_control;
    int32_t port_number = 0;
    QString screen_com;
    QString screen_com_b;
    QString prj_file;
    QString screen_type;
    int32_t capacity_width[3][17] = {};
    int32_t capacity_height[3][17] = {};
    int32_t screen_width = 512;
    int32_t screen_height = 32;
    uint8_t color_modes = 2;
    uint8_t screen_color = ColorThree;
    uint8_t screen_da = 2;
    uint8_t screen_oe = 2;
    uint8_t screen_b_mode = 0;
    std::array<uint8_t, 16> screen_b{16};
    // The values of the fields in the texts ({{name}}), not part of the project file: set by who opened
    // the project (the editor from PROJECT.vars, the commands from --var, --vars and PROJECT.vars).
    std::shared_ptr<const FieldValues> field_values;

    ProgramList::State programs() { return {first_program, current_program, current_program_index, program_count}; }
    program_struct* programAt(int i) const { return ProgramList::at(first_program, program_count, i); }
    int indexOfProgram(const program_struct* p) const { return ProgramList::indexOf(first_program, program_count, p); }

    play_list_struct() = default;
    play_list_struct(const play_list_struct&) = delete;
    play_list_struct& operator=(const play_list_struct&) = delete;
    ~play_list_struct() { ProgramList::destroyAll(first_program, program_count); }
};

struct screen_struct {
    NarrowText<200> screen_name{QStringLiteral("显示屏1")};
    int32_t max_programs = 6;
    int32_t screen_w_max = 3;
    int32_t max_files = 3;
    play_list_struct* play_list = nullptr;

    screen_struct() = default;
    screen_struct(const screen_struct&) = delete;
    screen_struct& operator=(const screen_struct&) = delete;
    ~screen_struct() { delete play_list; }
};

struct screen_list_struct {
    uint32_t screen_count = 0;
    screen_struct* first_screen = nullptr;
    screen_struct* current_screen = nullptr;

    screen_list_struct() = default;
    screen_list_struct(const screen_list_struct&) = delete;
    screen_list_struct& operator=(const screen_list_struct&) = delete;
    ~screen_list_struct() { delete first_screen; }

    // Exchanges two whole models (a project read from a file takes the place of the current one).
    friend void swap(screen_list_struct& a, screen_list_struct& b) noexcept {
        std::swap(a.screen_count, b.screen_count);
        std::swap(a.first_screen, b.first_screen);
        std::swap(a.current_screen, b.current_screen);
    }

    play_list_struct* playList() const { return current_screen ? current_screen->play_list : nullptr; }
    program_struct* currentProgram() const {
        auto* pl = playList();
        return pl ? pl->current_program : nullptr;
    }
    panel_struct* currentWindow() const {
        auto* p = currentProgram();
        return p ? p->current_window : nullptr;
    }
};

// The screen's name as the operator sees it: the one a project or the operator gave it, else the
// screen's own ("显示屏1"). The tree, the project file, the card and the command line all use it.
QString screenName(const screen_list_struct& root);

// Letter of a window kind in the project file ('B', 'C', 'S', 'D', or 'U' for any other kind).
char panelKindLetter(int32_t panel_type);
// Default name prefix of a window kind ("图文-", ...), empty for other kinds.
QString panelKindPrefix(int32_t panel_type);

// Width and height of a new window: 70 % of the screen, truncated as the card software always has
// (the constant 0.7 lies just below 0.7, so 40 gives 27 and 80 gives 55).
int32_t seventyPercent(int32_t dimension);

} // namespace ledsmith
