/*
 * Maps colour modes to their palettes, and palette colours to and from controller codes. Both mode
 * functions reduce the mode the same way, and paletteColor checks the index against paletteSize
 * before reading the table.
 */
#include "model/palette.h"

namespace ledsmith {

namespace {
constexpr uint32_t kSingle[] = {kRed};
constexpr uint32_t kDual[] = {kRed, kGreen, kYellow};
constexpr uint32_t kThree[] = {kRed, kGreen, kBlue, kYellow, kCyan, kMagenta, kWhite};
} // namespace

int paletteSize(int colorMode) {
    // Keeps negative modes in 0..2: -1 gives 2 (seven colours), and 4 gives 1 (three colours).
    switch (((colorMode % 3) + 3) % 3) {
    case 0:
        return 1;
    case 1:
        return 3;
    default:
        return 7;
    }
}

uint32_t paletteColor(int colorMode, int index) {
    if (index < 0 || index >= paletteSize(colorMode))
        return 0;
    switch (((colorMode % 3) + 3) % 3) {
    case 0:
        return kSingle[index];
    case 1:
        return kDual[index];
    default:
        return kThree[index];
    }
}

int color_code(uint32_t bgr) {
    switch (bgr) {
    case kGreen:
        return 2;
    case kYellow:
        return 3;
    case kBlue:
        return 4;
    case kCyan:
        return 5;
    case kMagenta:
        return 6;
    case kWhite:
        return 7;
    default:
        return 1;
    }
}

uint32_t code_color(int code) {
    static constexpr uint32_t table[8] = {kRed, kRed, kGreen, kYellow, kBlue, kCyan, kMagenta, kWhite};
    // Entries 0 and 1 are never read. The seven palette colours round-trip through color_code,
    // with red as code 1.
    return (code >= 2 && code <= 7) ? table[code] : kRed;
}

} // namespace ledsmith
