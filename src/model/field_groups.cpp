/*
 * Copies groups of editable settings between small value structs and the model records they
 * mirror. Each group's load and store pass the same table of Mirror member-pointer pairs to
 * loadFields or storeFields. Those expand the tuple with std::apply and copy each pair in table
 * order, one direction or the other. copyField assigns when the types allow it and otherwise
 * copies the bytes of a C array into a same-sized std::array or back. Screen parameters span two
 * records, so they use two tables, and the second is applied only when the screen has a play list.
 */
#include "model/field_groups.h"

#include <tuple>
#include <type_traits>
#include <utility>

namespace ledsmith {

namespace {

// A group's member and the record field it mirrors.
template <class Group, class GroupField, class Record, class RecordField> struct Mirror {
    GroupField Group::*group;
    RecordField Record::*record;
};
// Deduction guide so that Mirror{&Group::m, &Record::f} deduces all four template arguments from
// the two member pointers; every table below depends on it.
template <class G, class GF, class R, class RF> Mirror(GF G::*, RF R::*) -> Mirror<G, GF, R, RF>;

template <class To, class From> void copyField(To& to, const From& from) {
    // Chosen at compile time from the pair's types, so each pair compiles to either an assignment
    // or a byte copy.
    if constexpr (std::is_assignable_v<To&, const From&>) {
        to = from;
    } else { // a record's C array and the group's std::array of the same shape
        // Any pair that is not assignable must match in size and be trivially copyable, or the
        // table fails to compile. For example, frame_pattern pairs a uint32_t[8][64] (2048 bytes)
        // with nested std::arrays that must match it.
        static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                      std::is_trivially_copyable_v<From>);
        std::memcpy(&to, &from, sizeof to);
    }
}

// Takes the group by value, either default-constructed or already partly filled. A comma fold
// assigns each mirrored member from the record in table order, and the group is then returned.
// Group members not named in the table keep whatever the passed group held.
template <class Group, class Record, class Fields> Group loadFields(Group g, const Record& r, const Fields& fields) {
    std::apply([&](const auto&... m) { (copyField(g.*m.group, r.*m.record), ...); }, fields);
    return g;
}

// Writes each group member into its record field. Every record field not named in the table is
// left as it was, for example file_struct's frame_count or the play list's prj_file.
template <class Group, class Record, class Fields> void storeFields(const Group& g, Record& r, const Fields& fields) {
    std::apply([&](const auto&... m) { (copyField(r.*m.record, g.*m.group), ...); }, fields);
}

using W = panel_struct;
using P = program_struct;
using F = file_struct;
using S = screen_struct;
using L = play_list_struct;

// Each table lists each member of its group once. A member added to a group without a row here
// would keep its default on load and never reach the record.
constexpr std::tuple geometryFields{
    Mirror{&WindowGeometry::left, &W::panel_left}, Mirror{&WindowGeometry::top, &W::panel_top},
    Mirror{&WindowGeometry::width, &W::panel_width}, Mirror{&WindowGeometry::height, &W::panel_height}};

constexpr std::tuple playFields{Mirror{&PlaySettings::play_mode, &P::play_mode},
                                Mirror{&PlaySettings::play_counts, &P::play_counts}};

using B = BorderSettings;
constexpr std::tuple borderFields{Mirror{&B::frame, &P::frame},
                                  Mirror{&B::frame_width, &P::frame_width},
                                  Mirror{&B::frame_color, &P::frame_color},
                                  Mirror{&B::frame_mode, &P::frame_mode},
                                  Mirror{&B::frame_style, &P::frame_style},
                                  Mirror{&B::frame_action, &P::frame_action},
                                  Mirror{&B::frame_speed, &P::frame_speed},
                                  Mirror{&B::frame_pattern, &P::frame_pattern},
                                  Mirror{&B::frame_name, &P::frame_name}};

using FS = FileSettings;
constexpr std::tuple fileFields{Mirror{&FS::in_action, &F::in_action},
                                Mirror{&FS::align, &F::align},
                                Mirror{&FS::in_speed, &F::in_speed},
                                Mirror{&FS::rotate, &F::rotate},
                                Mirror{&FS::stay, &F::stay},
                                Mirror{&FS::current_frame, &F::current_frame},
                                Mirror{&FS::enter_stay, &F::enter_stay},
                                Mirror{&FS::v_align, &F::v_align}};

using C = ClockSettings;
// The clock members sit directly on panel_struct under the same names, so ClockSettings
// round-trips all sixteen of them.
constexpr std::tuple clockFields{Mirror{&C::font_size, &W::font_size},   Mirror{&C::font_para, &W::font_para},
                                 Mirror{&C::action, &W::action},         Mirror{&C::font_name, &W::font_name},
                                 Mirror{&C::custom_com, &W::custom_com}, Mirror{&C::custom_str, &W::custom_str},
                                 Mirror{&C::show_type, &W::show_type},   Mirror{&C::date_show, &W::date_show},
                                 Mirror{&C::week_show, &W::week_show},   Mirror{&C::time_show, &W::time_show},
                                 Mirror{&C::date_color, &W::date_color}, Mirror{&C::week_color, &W::week_color},
                                 Mirror{&C::time_color, &W::time_color}, Mirror{&C::date_style, &W::date_style},
                                 Mirror{&C::week_style, &W::week_style}, Mirror{&C::time_style, &W::time_style}};

// The sixteen dial bytes form one struct, so they are copied with a single assignment.
constexpr std::tuple dialFields{Mirror{&DialSettings::dial, &W::dial}};

// The screen parameters live in two records: the window limit on the screen, the rest in its
// play list.
using SP = ScreenParameters;
constexpr std::tuple screenFields{Mirror{&SP::screen_w_max, &S::screen_w_max},
                                  Mirror{&SP::max_programs, &S::max_programs}, Mirror{&SP::max_files, &S::max_files}};
// The capacity tables are int32_t[3][17] on the play list but nested std::arrays in the group, so
// they take copyField's byte-copy branch.
constexpr std::tuple playListFields{Mirror{&SP::screen_name_text, &L::screen_name_text},
                                    Mirror{&SP::controller_id, &L::controller_id},
                                    Mirror{&SP::screen_control, &L::screen_control},
                                    Mirror{&SP::port_number, &L::port_number},
                                    Mirror{&SP::screen_com, &L::screen_com},
                                    Mirror{&SP::screen_com_b, &L::screen_com_b},
                                    Mirror{&SP::screen_type, &L::screen_type},
                                    Mirror{&SP::capacity_width, &L::capacity_width},
                                    Mirror{&SP::capacity_height, &L::capacity_height},
                                    Mirror{&SP::screen_width, &L::screen_width},
                                    Mirror{&SP::screen_height, &L::screen_height},
                                    Mirror{&SP::color_modes, &L::color_modes},
                                    Mirror{&SP::screen_color, &L::screen_color},
                                    Mirror{&SP::screen_da, &L::screen_da},
                                    Mirror{&SP::screen_oe, &L::screen_oe},
                                    Mirror{&SP::screen_b_mode, &L::screen_b_mode},
                                    Mirror{&SP::screen_b, &L::screen_b}};

} // namespace

// clang-format off
WindowGeometry WindowGeometry::load(const panel_struct& w) { return loadFields(WindowGeometry{}, w, geometryFields); }
void WindowGeometry::store(panel_struct& w) const { storeFields(*this, w, geometryFields); }
PlaySettings PlaySettings::load(const program_struct& p) { return loadFields(PlaySettings{}, p, playFields); }
void PlaySettings::store(program_struct& p) const { storeFields(*this, p, playFields); }
BorderSettings BorderSettings::load(const program_struct& p) { return loadFields(BorderSettings{}, p, borderFields); }
void BorderSettings::store(program_struct& p) const { storeFields(*this, p, borderFields); }
FileSettings FileSettings::load(const file_struct& f) { return loadFields(FileSettings{}, f, fileFields); }
void FileSettings::store(file_struct& f) const { storeFields(*this, f, fileFields); }
ClockSettings ClockSettings::load(const panel_struct& w) { return loadFields(ClockSettings{}, w, clockFields); }
void ClockSettings::store(panel_struct& w) const { storeFields(*this, w, clockFields); }
DialSettings DialSettings::load(const panel_struct& w) { return loadFields(DialSettings{}, w, dialFields); }
void DialSettings::store(panel_struct& w) const { storeFields(*this, w, dialFields); }
// clang-format on

ScreenParameters ScreenParameters::load(const screen_struct& s) {
    ScreenParameters r = loadFields(ScreenParameters{}, s, screenFields);
    // Without a play list, only the three limits are loaded, and the other members keep
    // ScreenParameters' defaults (controller 161, 512 by 32 and so on).
    return s.play_list ? loadFields(std::move(r), *s.play_list, playListFields) : r;
}

void ScreenParameters::store(screen_struct& s) const {
    storeFields(*this, s, screenFields);
    // With no play list, only the screen record's three limits are written, and the remaining
    // members are not stored anywhere.
    if (s.play_list)
        storeFields(*this, *s.play_list, playListFields);
}

} // namespace ledsmith
