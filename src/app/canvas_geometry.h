// The display canvas's geometry, kept headless so every rule can be tested without widgets: window
// snapping, maximising into a gap, pulling windows back into a shrunken window area, handle drags,
// confined moves, the handle layout and the border preview. All values are LED pixels relative to
// the window area (inside the border), except the handle layout, which is in the caller's units.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace ledsmith {

struct program_struct;
struct play_list_struct;

struct WindowRect {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }  // one past the last column
    int bottom() const { return top + height; } // one past the last row
    bool operator==(const WindowRect&) const = default;
};

enum class SnapDirection { Left, Right, Up, Down };

// The attribute panel's size ranges, which bound every geometry written through it.
inline constexpr int kMaxWindowWidth = 3072;
inline constexpr int kMaxWindowHeight = 256;

// SnapLeft/SnapRight/SnapUp/SnapDown: the current window moved until it touches the nearest
// neighbour that overlaps it across the direction of travel (touching counts), or the area's edge.
WindowRect snapWindow(SnapDirection direction, const WindowRect& current, const std::vector<WindowRect>& others,
                      int areaWidth, int areaHeight);

// MaximiseInPlace: the current window grows into the free space around it, side by side; a side
// where it overlaps a neighbour so much that fewer than 11 pixels would remain stays unchanged.
WindowRect maximiseInPlace(const WindowRect& current, const std::vector<WindowRect>& others, int areaWidth,
                           int areaHeight);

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

// Handles 0..7: top-left, top, top-right, right, bottom-right, bottom, bottom-left, left.
bool handleMovesLeft(int handle);
bool handleMovesTop(int handle);
bool handleMovesRight(int handle);
bool handleMovesBottom(int handle);

// A handle dragged by (dx, dy) from where it was pressed, the box being `start` then: never smaller
// than 2 x 2, never past an edge of the area.
WindowRect dragHandle(int handle, const WindowRect& start, int dx, int dy, int areaWidth, int areaHeight);

// A moved box kept inside its area; a box larger than the area keeps its top-left corner inside.
WindowRect confineMove(const WindowRect& box, int areaWidth, int areaHeight);

// The eight handle rectangles of a box (same order as above), inside the box, on its edges;
// `size` is the side of the corner handles and `thickness` that of the edge handles.
std::array<WindowRect, 8> handleRects(const WindowRect& box, int size, int thickness = 2);

// The border preview's phase step: below 1 it wraps to 63, else it goes down by one.
int nextBorderPhase(int phase);

// Paints the program's border pattern into a canvas background of width x height pixels in
// 0xffRRGGBB words (`stride` words per row) at the given phase. Returns false, painting nothing,
// when the program has no border.
bool paintBorderPreview(const program_struct& program, uint32_t* pixels, int width, int height, int stride, int phase);

} // namespace ledsmith
