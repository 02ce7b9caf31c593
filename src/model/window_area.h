// Where a window may lie: its program's window area (the screen inset by the border) and the rules
// that hold a window inside it. A model rule: every geometry the model takes, from the editor or from
// a project file, goes through them.
#pragma once

namespace ledsmith {

struct program_struct;
struct play_list_struct;

struct WindowRect {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }  // one past the last column
    int bottom() const { return top + height; } // one past the last row
    bool operator==(const WindowRect&) const = default;
};

// The attribute panel's size ranges, which bound every geometry written through it.
inline constexpr int kMaxWindowWidth = 3072;
inline constexpr int kMaxWindowHeight = 256;

// A window sticking out of a shrunken window area, pulled back inside; a negative position is
// taken as 0 first.
WindowRect pullInside(const WindowRect& window, int areaWidth, int areaHeight);

// A program's window area: the screen inset by the program's border on every side (window
// positions count from its top-left corner).
WindowRect programArea(const play_list_struct& pl, const program_struct& program);
// A window changed from `before` to `after`, held inside the area as the canvas holds a drag, axis
// by axis: a move (same size) stops at the edges, a resize (same position) stops growing at the far
// edge; anything else is pulled inside. A run of typed digits so never moves a window it only
// widens on the way.
WindowRect holdInside(const WindowRect& before, const WindowRect& after, int areaWidth, int areaHeight);

// The rules above in a program's window area. Every geometry the model takes goes through them:
// typed values, drags and scripted edits (with `before`), a thicker border, a smaller screen and a
// loaded file (without).
WindowRect heldInside(const WindowRect& window, const play_list_struct& pl, const program_struct& program);
WindowRect heldInside(const WindowRect& before, const WindowRect& after, const play_list_struct& pl,
                      const program_struct& program);

} // namespace ledsmith
