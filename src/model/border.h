// Building a program's border pattern from its family, style and colour.
#pragma once

#include <QString>

#include <cstdint>

namespace ledsmith {

struct program_struct;

// Thickness lists shown beside the pattern pictures ("1", "1", "2", ...), one entry per picture.
extern const char* const kSingleColourThickness[30];
extern const char* const kDualColourThickness[19];

// Thickness of list entry `style` of a family (2 dual, anything else single); a text that is not a
// number, or an entry past the list, counts as 1.
int borderThickness(int frame_mode, int style);

// Rebuilds `frame_width` and `frame_pattern` of a program from `frame_mode`, `frame_style` and
// `frame_color` under the screen's colour mode. Families 3 and 4 build nothing. Rows at and beyond
// the new width keep their old values.
void buildFramePattern(program_struct& program, int screen_color);

} // namespace ledsmith
