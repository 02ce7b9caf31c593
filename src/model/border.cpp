/*
 * Reads border thicknesses from the two families' lists and fills a program's frame pattern from
 * the matching picture, tinted by the frame colour.
 */
#include "model/border.h"

#include "model/border_pictures.h"
#include "model/palette.h"
#include "model/records.h"

#include <algorithm>

namespace ledsmith {

const char* const kSingleColourThickness[30] = {"1", "1", "2", "3", "3", "3", "3", "3", "3", "3",
                                                "4", "4", "4", "4", "4", "5", "6", "7", "7", "7",
                                                "7", "7", "7", "7", "7", "7", "8", "8", "8", "8"};
const char* const kDualColourThickness[19] = {"1", "1", "2", "3", "3", "3", "4", "4", "4", "4",
                                              "7", "7", "7", "7", "7", "7", "7", "7", "8"};

int borderThickness(int frame_mode, int style) {
    // Only family 2 uses the dual list. Every other value, 3 and 4 included, reads the single
    // list.
    const bool dual = frame_mode == 2;
    const int n = dual ? kDualColourBorderCount : kSingleColourBorderCount;
    // A style outside the family's list gives thickness 1.
    if (style < 0 || style >= n)
        return 1;
    bool ok = false;
    int t = QString::fromLatin1(dual ? kDualColourThickness[style] : kSingleColourThickness[style]).toInt(&ok);
    return ok ? t : 1;
}

void buildFramePattern(program_struct& program, int screen_color) {
    // Families 3 and 4 leave frame_width and frame_pattern as they were.
    if (program.frame_mode == 3 || program.frame_mode == 4)
        return;
    const bool dual = program.frame_mode == 2;
    // Both families pick their picture modulo the single-colour list's size, as stored projects expect.
    const int picture = program.frame_style % kSingleColourBorderCount;
    const BorderPicture& pic = dual ? dualColourBorderPicture(picture) : singleColourBorderPicture(picture);
    // Clamped to 0..8 rows, the height of a picture.
    const int t = std::clamp(borderThickness(program.frame_mode, program.frame_style), 0, 8);
    program.frame_width = uint8_t(t);
    const int code = color_code(paletteColor(screen_color, program.frame_color));
    for (int r = 0; r < t; ++r) {
        for (int c = 0; c < 64; ++c) {
            // Code bit 0 copies the red byte into the low byte, bit 1 into the second and bit 2
            // into the third. For example, code 3 with v = 0xFF gives 0x00FFFF.
            const uint32_t v = pic[r][c] & 0xFF; // the red byte
            uint32_t value = 0;
            if (code & 1)
                value |= v;
            if (code & 2)
                value |= v << 8;
            if (code & 4)
                value |= v << 16;
            program.frame_pattern[r][c] = value;
        }
    }
}

} // namespace ledsmith
