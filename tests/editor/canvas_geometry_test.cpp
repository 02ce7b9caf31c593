/*
 * Pins the editor's rectangle arithmetic with tables of named cases. They cover snapping a window
 * towards edges or neighbours, maximising it in place, pulling it back into a shrunken area,
 * holding an edit inside, and resizing by handle. Further cases confine moves, lay out the eight
 * handles and paint the animated border preview. Rectangles are {left, top, width, height}. On a
 * failure each table prints the case's name and the rectangle actually returned.
 */
#include "editor/canvas_geometry.h"
#include "model/records.h"

#include <gtest/gtest.h>

#include <string>

using namespace ledsmith;

namespace {

// Formats a rectangle as (left,top widthxheight) for failure messages.
std::string show(const WindowRect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height) + ")";
}

} // namespace

TEST(CanvasGeometry, Snapping) {
    struct Case {
        const char* what;
        SnapDirection dir;
        WindowRect current;
        std::vector<WindowRect> others;
        WindowRect expected;
    };
    const int W = 256, H = 64;
    // Worked example: the window moves left from 100 and covers rows 10 to 19. The neighbour
    // ending at 60 covers some of those rows and is nearer than the one ending at 30, so left
    // becomes 60. A neighbour whose last row is 8 leaves row 9 between them and does not stop the
    // window, while one starting at row 20 still does.
    const std::vector<Case> cases = {
        {"left to the area edge", SnapDirection::Left, {100, 10, 20, 10}, {}, {0, 10, 20, 10}},
        {"left to the nearest vertical neighbour",
         SnapDirection::Left,
         {100, 10, 20, 10},
         {{0, 0, 30, 64}, {10, 12, 50, 5}},
         {60, 10, 20, 10}},
        {"a neighbour touching only at a corner row counts",
         SnapDirection::Left,
         {100, 10, 20, 10},
         {{0, 20, 40, 5}},
         {40, 10, 20, 10}},
        {"a neighbour above the window does not stop it",
         SnapDirection::Left,
         {100, 10, 20, 10},
         {{0, 0, 40, 9}},
         {0, 10, 20, 10}},
        {"an already touching neighbour holds the window",
         SnapDirection::Left,
         {40, 10, 20, 10},
         {{0, 0, 40, 64}},
         {40, 10, 20, 10}},
        {"an overlapping neighbour is not a stop",
         SnapDirection::Left,
         {100, 10, 20, 10},
         {{90, 0, 40, 64}},
         {0, 10, 20, 10}},
        {"right to the area edge", SnapDirection::Right, {10, 10, 20, 10}, {}, {236, 10, 20, 10}},
        {"right to the nearest neighbour",
         SnapDirection::Right,
         {10, 10, 20, 10},
         {{200, 0, 56, 64}, {120, 15, 10, 30}},
         {100, 10, 20, 10}},
        {"up to the area edge", SnapDirection::Up, {10, 30, 20, 10}, {}, {10, 0, 20, 10}},
        {"up to a horizontally touching neighbour",
         SnapDirection::Up,
         {10, 30, 20, 10},
         {{30, 0, 10, 12}},
         {10, 12, 20, 10}},
        {"down to the area edge", SnapDirection::Down, {10, 10, 20, 10}, {}, {10, 54, 20, 10}},
        {"down to the nearest neighbour", SnapDirection::Down, {10, 10, 20, 10}, {{0, 40, 256, 24}}, {10, 30, 20, 10}},
    };
    // gtest evaluates the streamed message only when the expectation fails, so the second call
    // runs only then.
    for (const Case& c : cases)
        EXPECT_EQ(snapWindow(c.dir, c.current, c.others, W, H), c.expected)
            << c.what << ": got " << show(snapWindow(c.dir, c.current, c.others, W, H));
}

TEST(CanvasGeometry, MaximiseInPlace) {
    struct Case {
        const char* what;
        WindowRect current;
        std::vector<WindowRect> others;
        WindowRect expected;
    };
    const int W = 256, H = 64;
    // Between a neighbour ending at 60 and one starting at 200, the window fills 140 columns. When
    // only 10 of its columns lie outside the left neighbour, it keeps its own left of 50 and
    // stretches to 256.
    const std::vector<Case> cases = {
        {"alone: the whole area", {50, 10, 20, 10}, {}, {0, 0, 256, 64}},
        {"between two neighbours: fills the gap",
         {100, 0, 20, 64},
         {{0, 0, 60, 64}, {200, 0, 56, 64}},
         {60, 0, 140, 64}},
        {"overlapping the left neighbour by a little: pulled out of it",
         {50, 0, 40, 64},
         {{0, 0, 60, 64}},
         {60, 0, 196, 64}},
        {"overlapping the left neighbour so much that 10 would remain: left side kept",
         {50, 0, 20, 64},
         {{0, 0, 60, 64}},
         {50, 0, 206, 64}},
        {"neighbours only above and below bound the height",
         {100, 20, 20, 10},
         {{90, 0, 50, 15}, {0, 50, 256, 14}},
         {0, 15, 256, 35}},
        {"a neighbour just below stops the growth downwards", {100, 20, 20, 10}, {{0, 30, 100, 10}}, {0, 0, 256, 30}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(maximiseInPlace(c.current, c.others, W, H), c.expected)
            << c.what << ": got " << show(maximiseInPlace(c.current, c.others, W, H));
    // The panel's ranges bound the result.
    EXPECT_EQ(maximiseInPlace({0, 0, 10, 10}, {}, 4000, 300), (WindowRect{0, 0, 3072, 256}));
}

TEST(CanvasGeometry, PullInsideShrunkenArea) {
    struct Case {
        WindowRect window;
        int areaW, areaH;
        WindowRect expected;
    };
    // Overflow is the right edge minus the area's width. {100, 300} overflows by 144, which is
    // more than its left of 100, so it shrinks to 156. {200, 100} overflows by 44 and moves left
    // to 156.
    const std::vector<Case> cases = {
        {{100, 0, 300, 10}, 256, 64, {100, 0, 156, 10}}, // overflow 144 > x: shrinks
        {{200, 0, 100, 10}, 256, 64, {156, 0, 100, 10}}, // overflow 44 <= x: moves
        {{0, 50, 10, 20}, 256, 64, {0, 44, 10, 20}},     // vertical alike
        {{10, 10, 20, 20}, 256, 64, {10, 10, 20, 20}},   // inside: untouched
        {{150, 0, 120, 10}, 100, 64, {0, 0, 100, 10}},   // wholly beyond and wider than the area
        {{-5, -3, 20, 10}, 256, 64, {0, 0, 20, 10}},     // a negative position starts at the edge
        {{-50, 0, 300, 10}, 256, 64, {0, 0, 256, 10}},   // and then shrinks like any other
    };
    for (const Case& c : cases)
        EXPECT_EQ(pullInside(c.window, c.areaW, c.areaH), c.expected) << show(c.window);
}

TEST(CanvasGeometry, AChangeIsHeldInsideAsADragIs) {
    // A 128 x 32 area.
    struct Case {
        const char* what;
        WindowRect before, after, expected;
    };
    // When the left edge stays put, only the size is clipped (100 + 28 = 128). When the window
    // moved, it is pulled in as pullInside does. {200, 100} overflows by 172, not more than 200,
    // so it moves to 28. {5, 300} overflows by 177 > 5, so it shrinks to 123.
    const Case cases[] = {
        {"inside: as asked", {0, 0, 20, 10}, {5, 6, 30, 12}, {5, 6, 30, 12}},
        {"widened past the edge: stops there", {100, 0, 20, 10}, {100, 0, 500, 10}, {100, 0, 28, 10}},
        {"a typed digit on the way does not move it", {100, 0, 5, 10}, {100, 0, 50, 10}, {100, 0, 28, 10}},
        {"made taller than the area", {0, 10, 20, 10}, {0, 10, 20, 40}, {0, 10, 20, 22}},
        {"moved past the edge: stops there", {0, 0, 20, 10}, {120, 0, 20, 10}, {108, 0, 20, 10}},
        {"moved before the edge", {10, 5, 20, 10}, {-5, -1, 20, 10}, {0, 0, 20, 10}},
        {"moved and resized at once: pulled in", {0, 0, 20, 10}, {200, 0, 100, 10}, {28, 0, 100, 10}},
        {"moved while wider than the area: pulled in", {0, 0, 300, 10}, {5, 0, 300, 10}, {5, 0, 123, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(holdInside(c.before, c.after, 128, 32), c.expected)
            << c.what << ": got " << show(holdInside(c.before, c.after, 128, 32));
}

TEST(CanvasGeometry, HandleDragStaysInsideAndAtLeastTwoPixels) {
    struct Case {
        const char* what;
        int handle, dx, dy;
        WindowRect expected;
    };
    // Handles are numbered clockwise from the top-left: 0 top-left, 1 top, 2 top-right, 3 right, 4
    // bottom-right, 5 bottom, 6 bottom-left, 7 left.
    const WindowRect start{50, 10, 40, 20}; // right 90, bottom 30
    const int W = 128, H = 32;
    // The top-right case hits both limits. Width 40 - 39 = 1 is raised to 2. Top 10 - 20 = -10
    // stops at 0 while the bottom stays at 30, giving height 30.
    const std::vector<Case> cases = {
        {"right edge grows", 3, 10, 0, {50, 10, 50, 20}},
        {"right edge stops at the area's edge", 3, 500, 0, {50, 10, 78, 20}},
        {"right edge never below 2", 3, -100, 0, {50, 10, 2, 20}},
        {"left edge past the right edge leaves 2", 7, 500, 0, {88, 10, 2, 20}},
        {"left edge past the area's left stops at 0", 7, -500, 0, {0, 10, 90, 20}},
        {"top edge up to 0", 1, 0, -50, {50, 0, 40, 30}},
        {"bottom edge stops at the area's bottom", 5, 0, 50, {50, 10, 40, 22}},
        {"top-left corner moves both", 0, -5, 3, {45, 13, 45, 17}},
        {"bottom-right corner", 4, 3, -18, {50, 10, 43, 2}},
        {"top-right corner", 2, -39, -20, {50, 0, 2, 30}},
        {"bottom-left corner", 6, 60, 60, {88, 10, 2, 22}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dragHandle(c.handle, start, c.dx, c.dy, W, H), c.expected)
            << c.what << ": got " << show(dragHandle(c.handle, start, c.dx, c.dy, W, H));
}

TEST(CanvasGeometry, MovesAreConfinedToTheArea) {
    EXPECT_EQ(confineMove({-5, -3, 10, 10}, 100, 50), (WindowRect{0, 0, 10, 10}));
    // A window past the far edge moves back by its overflow: 95 + 10 - 100 = 5 on each axis.
    EXPECT_EQ(confineMove({95, 45, 10, 10}, 100, 50), (WindowRect{90, 40, 10, 10}));
    EXPECT_EQ(confineMove({20, 20, 10, 10}, 100, 50), (WindowRect{20, 20, 10, 10}));
    // Larger than the area: the top-left corner stays inside.
    EXPECT_EQ(confineMove({30, 30, 150, 80}, 100, 50), (WindowRect{0, 0, 150, 80}));
}

TEST(CanvasGeometry, HandlesLieOnTheBoxEdges) {
    // With size 5, the corner handles are 5 x 5 squares. The edge handles are 2 pixels thick along
    // the inside of the edge and span the 20 or 30 pixels between the corners.
    const auto h = handleRects({10, 20, 30, 40}, 5);
    EXPECT_EQ(h[0], (WindowRect{10, 20, 5, 5}));
    EXPECT_EQ(h[1], (WindowRect{15, 20, 20, 2}));
    EXPECT_EQ(h[2], (WindowRect{35, 20, 5, 5}));
    EXPECT_EQ(h[3], (WindowRect{38, 25, 2, 30}));
    EXPECT_EQ(h[4], (WindowRect{35, 55, 5, 5}));
    EXPECT_EQ(h[5], (WindowRect{15, 58, 20, 2}));
    EXPECT_EQ(h[6], (WindowRect{10, 55, 5, 5}));
    EXPECT_EQ(h[7], (WindowRect{10, 25, 2, 30}));
}

TEST(CanvasGeometry, BorderPreviewBandsAndPhase) {
    // A border 2 pixels wide samples pattern rows 0 and 1 only.
    program_struct p;
    p.frame = 1;
    p.frame_width = 2;
    // Row r, column c: a value that names both, in 0x00BBGGRR.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 64; ++c)
            p.frame_pattern[r][c] = uint32_t(c + 1) | uint32_t(r + 1) << 16;
    const int W = 20, H = 10;
    // Turns a 0x00BBGGRR pattern value into an opaque 0xAARRGGBB pixel by swapping the red and
    // blue bytes.
    auto pixelOf = [](uint32_t v) { return 0xFF000000u | (v & 0xFF) << 16 | ((v >> 8) & 0xFF) << 8 | (v >> 16); };

    std::vector<uint32_t> img(size_t(W * H), 0);
    ASSERT_TRUE(paintBorderPreview(p, img.data(), W, H, W, 5));
    // Only rows 0..1, H-2..H-1 and columns 0..1, W-2..W-1 are painted.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool band = y < 2 || y >= H - 2 || x < 2 || x >= W - 2;
            EXPECT_EQ(img[size_t(y * W + x)] != 0, band) << x << "," << y;
        }
    // Top band: pattern row r at column (x + phase) mod 64.
    EXPECT_EQ(img[3], pixelOf(p.frame_pattern[0][8]));
    EXPECT_EQ(img[size_t(W + 3)], pixelOf(p.frame_pattern[1][8]));
    // Right band: the outermost column uses pattern row 0.
    const int s = (5 + W + 64 - 2 - 1) % 64;
    EXPECT_EQ(img[size_t(4 * W + W - 1)], pixelOf(p.frame_pattern[0][(s + 4) % 64]));
    EXPECT_EQ(img[size_t(4 * W + W - 2)], pixelOf(p.frame_pattern[1][(s + 4) % 64]));

    // The next tick shifts the top band one pixel to the right.
    std::vector<uint32_t> next(size_t(W * H), 0);
    // nextBorderPhase decrements and wraps 0 to 63. A phase one lower reads one column earlier,
    // which shows as the top band moving one pixel right.
    const int phase2 = nextBorderPhase(5);
    EXPECT_EQ(phase2, 4);
    paintBorderPreview(p, next.data(), W, H, W, phase2);
    for (int x = 0; x + 1 < W - 2; ++x)
        EXPECT_EQ(next[size_t(x + 1)], img[size_t(x)]);
    EXPECT_EQ(nextBorderPhase(0), 63);

    // With no border, or a border of width 0, nothing is painted and the call returns false.
    p.frame = 0;
    EXPECT_FALSE(paintBorderPreview(p, next.data(), W, H, W, 1));
    p.frame = 1;
    p.frame_width = 0;
    EXPECT_FALSE(paintBorderPreview(p, next.data(), W, H, W, 1));
}
