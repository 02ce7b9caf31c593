// The display canvas's geometry, kept headless so every rule can be tested without widgets: window
// snapping, maximising into a gap, pulling windows back into a shrunken window area, handle drags,
// confined moves, the handle layout and the border preview. All values are LED pixels relative to
// the window area (inside the border), except the handle layout, which is in the caller's units.
#pragma once

#include "model/window_area.h"

#include <array>
#include <cstdint>
#include <vector>

namespace ledsmith {

struct program_struct;

enum class SnapDirection { Left, Right, Up, Down };

// SnapLeft/SnapRight/SnapUp/SnapDown: the current window moved until it touches the nearest
// neighbour that overlaps it across the direction of travel (touching counts), or the area's edge.
WindowRect snapWindow(SnapDirection direction, const WindowRect& current, const std::vector<WindowRect>& others,
                      int areaWidth, int areaHeight);

// MaximiseInPlace: the current window grows into the free space around it, side by side; a side
// where it overlaps a neighbour so much that fewer than 11 pixels would remain stays unchanged.
WindowRect maximiseInPlace(const WindowRect& current, const std::vector<WindowRect>& others, int areaWidth,
                           int areaHeight);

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
