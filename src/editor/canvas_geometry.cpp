/*
 * Stateless geometry for the editor canvas: snapping a window against its neighbours and the area
 * edges, growing it into free space, resizing by eight handles, keeping a dragged box inside the
 * area, and painting the program's animated border pattern into a 32-bit pixel buffer. Callers
 * pass the current rectangle, the other windows and the area size each time.
 */
#include "editor/canvas_geometry.h"

#include "model/records.h"

#include <algorithm>
#include <climits>

namespace ledsmith {

namespace {

// The touching versions count shared edges, e.g. one bottom at 40 against another top at 40; the
// strict ones need real overlap.
bool overlapsVerticallyOrTouches(const WindowRect& n, const WindowRect& c) {
    return n.bottom() >= c.top && n.top <= c.bottom();
}
bool overlapsHorizontallyOrTouches(const WindowRect& n, const WindowRect& c) {
    return n.right() >= c.left && n.left <= c.right();
}
bool overlapsVertically(const WindowRect& n, const WindowRect& c) {
    return n.bottom() > c.top && n.top < c.bottom();
}
bool overlapsHorizontally(const WindowRect& n, const WindowRect& c) {
    return n.right() > c.left && n.left < c.right();
}

// Always 0–63, also for negatives: -3 gives 61.
int mod64(int v) {
    return ((v % 64) + 64) % 64;
}

// Puts the low byte into red and the third into blue with full alpha: 0x00FF0000 becomes
// 0xFF0000FF.
uint32_t patternPixel(uint32_t v) {
    const uint32_t r = v & 0xFF, g = (v >> 8) & 0xFF, b = (v >> 16) & 0xFF;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

} // namespace

WindowRect snapWindow(SnapDirection direction, const WindowRect& c, const std::vector<WindowRect>& others,
                      int areaWidth, int areaHeight) {
    WindowRect r = c;
    // A neighbour already touching counts as the stop, so repeated snaps never jump over it.
    switch (direction) {
    // Only the position changes. Example: left 50, neighbours in the same rows ending at 30 and
    // 45, gives left 45; with none, 0.
    case SnapDirection::Left: {
        int x = 0;
        for (const WindowRect& n : others)
            if (overlapsVerticallyOrTouches(n, c) && n.right() <= c.left)
                x = std::max(x, n.right());
        r.left = x;
        break;
    }
    case SnapDirection::Right: {
        // Neighbours starting at or beyond areaWidth are ignored; the left edge never goes below
        // 0.
        int edge = areaWidth;
        for (const WindowRect& n : others)
            if (overlapsVerticallyOrTouches(n, c) && c.right() <= n.left && n.left < areaWidth)
                edge = std::min(edge, n.left);
        r.left = std::max(0, edge - c.width);
        break;
    }
    case SnapDirection::Up: {
        int y = 0;
        for (const WindowRect& n : others)
            if (overlapsHorizontallyOrTouches(n, c) && n.bottom() <= c.top)
                y = std::max(y, n.bottom());
        r.top = y;
        break;
    }
    case SnapDirection::Down: {
        int edge = areaHeight;
        for (const WindowRect& n : others)
            if (overlapsHorizontallyOrTouches(n, c) && c.bottom() <= n.top && n.top < areaHeight)
                edge = std::min(edge, n.top);
        r.top = std::max(0, edge - c.height);
        break;
    }
    }
    return r;
}

WindowRect maximiseInPlace(const WindowRect& current, const std::vector<WindowRect>& others, int areaWidth,
                           int areaHeight) {
    WindowRect c = current;
    // Left.
    int a = 0;
    for (const WindowRect& n : others)
        if (overlapsVertically(n, c) && n.right() < c.right())
            a = std::max(a, n.right());
    // When the nearest edge a is at or left of the window it grows to it; otherwise a neighbour
    // overlaps inside, and the window shrinks past it only if more than 10 pixels remain. Example:
    // left 40, width 100, neighbour ending at 60: left 60, width 80.
    if (c.left >= a) {
        c.width += c.left - a;
        c.left = a;
    } else if (c.width - (a - c.left) > 10) {
        c.width -= a - c.left;
        c.left = a;
    }
    // Right.
    int b = areaWidth;
    // Uses c as already changed by the left step, as each later step does.
    for (const WindowRect& n : others)
        if (overlapsVertically(n, c) && c.right() <= n.right())
            b = std::min(b, n.left);
    // Grows to the stop, or shrinks to it only when more than 10 pixels remain; otherwise the
    // width stays.
    if (b >= c.right() || b - c.left > 10)
        c.width = b - c.left;
    // Top.
    int e = 0;
    for (const WindowRect& n : others)
        if (overlapsHorizontally(n, c) && n.bottom() < c.bottom())
            e = std::max(e, n.bottom());
    if (c.top >= e) {
        c.height += c.top - e;
        c.top = e;
    } else if (c.height - (e - c.top) > 10) {
        c.height -= e - c.top;
        c.top = e;
    }
    // Bottom.
    int d = areaHeight;
    for (const WindowRect& n : others)
        if (overlapsHorizontally(n, c) && c.bottom() < n.bottom())
            d = std::min(d, n.top);
    if (d >= c.bottom() || d - c.top > 10)
        c.height = d - c.top;
    // Whatever the steps produced, the size ends between 1 and kMaxWindowWidth / kMaxWindowHeight.
    c.width = std::clamp(c.width, 1, kMaxWindowWidth);
    c.height = std::clamp(c.height, 1, kMaxWindowHeight);
    return c;
}

// Handles run clockwise from the top-left: 0, 2, 4, 6 are corners moving two edges, 1, 3, 5, 7 the
// top, right, bottom and left edges.
bool handleMovesLeft(int handle) {
    return handle == 0 || handle == 6 || handle == 7;
}
bool handleMovesTop(int handle) {
    return handle == 0 || handle == 1 || handle == 2;
}
bool handleMovesRight(int handle) {
    return handle == 2 || handle == 3 || handle == 4;
}
bool handleMovesBottom(int handle) {
    return handle == 4 || handle == 5 || handle == 6;
}

WindowRect dragHandle(int handle, const WindowRect& start, int dx, int dy, int areaWidth, int areaHeight) {
    WindowRect r = start;
    // The right edge stays put and at least 2 pixels remain: left 10, width 50, dx 55 gives left
    // 58, width 2; dragging past 0 stops at 0.
    if (handleMovesLeft(handle)) {
        int left = start.left + dx;
        left = left > 0 ? std::min(left, start.right() - 2) : 0;
        r.left = left;
        r.width = start.right() - left;
    }
    if (handleMovesTop(handle)) {
        int top = start.top + dy;
        top = top > 0 ? std::min(top, start.bottom() - 2) : 0;
        r.top = top;
        r.height = start.bottom() - top;
    }
    if (handleMovesRight(handle)) {
        // Width never below 2, and the right edge never beyond areaWidth.
        int width = std::max(2, start.width + dx);
        if (start.left + width > areaWidth)
            width = areaWidth - start.left;
        r.width = width;
    }
    if (handleMovesBottom(handle)) {
        int height = std::max(2, start.height + dy);
        if (start.top + height > areaHeight)
            height = areaHeight - start.top;
        r.height = height;
    }
    return r;
}

WindowRect confineMove(const WindowRect& box, int areaWidth, int areaHeight) {
    WindowRect r = box;
    // Top and left are fixed last, so a box larger than the area ends at 0: height 300 in 200
    // gives top -100, then 0.
    if (r.bottom() > areaHeight)
        r.top = areaHeight - r.height;
    if (r.right() > areaWidth)
        r.left = areaWidth - r.width;
    if (r.top < 0)
        r.top = 0;
    if (r.left < 0)
        r.left = 0;
    return r;
}

std::array<WindowRect, 8> handleRects(const WindowRect& box, int s, int th) {
    // s is the corner square, th the edge strip's thickness; strips run between corners, in
    // handle-number order.
    const int L = box.left, T = box.top, R = box.right(), B = box.bottom();
    return {{
        {L, T, s, s},
        {L + s, T, R - L - 2 * s, th},
        {R - s, T, s, s},
        {R - th, T + s, th, B - T - 2 * s},
        {R - s, B - s, s, s},
        {L + s, B - th, R - L - 2 * s, th},
        {L, B - s, s, s},
        {L, T + s, th, B - T - 2 * s},
    }};
}

int nextBorderPhase(int phase) {
    // Counts 63 down to 0 and wraps back to 63.
    return phase < 1 ? 63 : phase - 1;
}

bool paintBorderPreview(const program_struct& program, uint32_t* pixels, int W, int H, int stride, int phase) {
    if (!program.frame || program.frame_width == 0 || W <= 0 || H <= 0)
        return false;
    // The pattern has eight rows; a band can be no wider than that or than the canvas.
    const int t = std::min({int(program.frame_width), 8, W, H});
    const auto& P = program.frame_pattern;
    auto put = [&](int x, int y, uint32_t v) { pixels[size_t(y) * size_t(stride) + size_t(x)] = patternPixel(v); };

    // Pattern row 0 always lies on the outer edge: the top and left bands count r from outside,
    // the right band reverses rows with t-1-k, and the bottom band counts up from H-1.
    for (int r = 0; r < t; ++r)
        for (int x = 0; x < W; ++x)
            put(x, r, P[r][mod64(x + phase)]);
    // Example: phase 0, W 100, t 4 gives s = mod64(158) = 30.
    int s = mod64(phase + W + 64 - t - t / 2);
    // The right band overwrites the top band's right corner, the bottom band the right band's
    // lower corner; the left band stops t rows from the top, so the top band keeps that corner.
    for (int x = W - t; x < W; ++x) {
        const int k = x - (W - t);
        for (int y = 0; y < H; ++y)
            put(x, y, P[t - 1 - k][mod64(s + y)]);
    }
    s = mod64(phase + H + 64 - t - t / 2);
    // The bottom and left bands run right-to-left and bottom-to-top, so the pattern travels one
    // way around the border.
    for (int r = 0; r < t; ++r)
        for (int k = 0; k < W; ++k)
            put(W - 1 - k, H - 1 - r, P[r][mod64(s + k)]);
    s = mod64(phase + W + 64 - t - t / 2);
    for (int r = 0; r < t; ++r)
        for (int k = 0; k < H - t; ++k)
            put(r, H - 1 - k, P[r][mod64(s + k)]);
    return true;
}

} // namespace ledsmith
