#include "model/window_area.h"

#include "model/records.h"

#include <algorithm>

namespace ledsmith {

namespace {
// One axis of pullInside.
void pullAxis(int& pos, int& size, int area) {
    pos = std::max(0, pos);
    const int overflow = pos + size - area;
    if (overflow <= 0)
        return;
    const int original = size;
    if (pos < overflow)
        size -= overflow;
    else
        pos -= overflow;
    if (size < 2) {
        // The window lay wholly beyond the new edge and was wider than the area: shrinking it in
        // place would leave nothing, so it moves in, as wide as the area allows.
        size = std::max(1, std::min(original, area));
        pos = std::max(0, area - size);
    }
}

// One axis of holdInside.
void holdAxis(int beforePos, int beforeSize, int& pos, int& size, int area) {
    if (pos == beforePos && size != beforeSize) {
        if (pos >= 0 && pos < area)
            size = std::min(size, area - pos);
    } else if (size == beforeSize && pos != beforePos) {
        if (size <= area)
            pos = std::clamp(pos, 0, area - size);
    }
    pullAxis(pos, size, area);
}
} // namespace

WindowRect holdInside(const WindowRect& before, const WindowRect& after, int areaWidth, int areaHeight) {
    WindowRect r = after;
    holdAxis(before.left, before.width, r.left, r.width, areaWidth);
    holdAxis(before.top, before.height, r.top, r.height, areaHeight);
    return r;
}

WindowRect pullInside(const WindowRect& window, int areaWidth, int areaHeight) {
    WindowRect r = window;
    pullAxis(r.left, r.width, areaWidth);
    pullAxis(r.top, r.height, areaHeight);
    return r;
}

WindowRect programArea(const play_list_struct& pl, const program_struct& program) {
    const int t = program.frame ? program.frame_width : 0;
    return {t, t, pl.screen_width - 2 * t, pl.screen_height - 2 * t};
}

WindowRect heldInside(const WindowRect& window, const play_list_struct& pl, const program_struct& program) {
    const WindowRect area = programArea(pl, program);
    return pullInside(window, area.width, area.height);
}

WindowRect heldInside(const WindowRect& before, const WindowRect& after, const play_list_struct& pl,
                      const program_struct& program) {
    const WindowRect area = programArea(pl, program);
    return holdInside(before, after, area.width, area.height);
}

} // namespace ledsmith
