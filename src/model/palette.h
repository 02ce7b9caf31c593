// Colour palettes of the three colour modes and the 3-bit colour codes of the controller files.
// Colours are written 0x00BBGGRR throughout, as the card software always has.
#pragma once

#include <cstdint>

namespace ledsmith {

constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kCyan = 0xFFFF00;
constexpr uint32_t kMagenta = 0xFF00FF;
constexpr uint32_t kWhite = 0xFFFFFF;

// Number of palette entries of a colour mode (mode taken modulo 3): 1, 3 or 7.
int paletteSize(int colorMode);
// Entry `index` of the palette of a colour mode; 0x000000 beyond the palette's entries.
uint32_t paletteColor(int colorMode, int index);

// Colour to 3-bit code: green 2, yellow 3, blue 4, cyan 5, magenta 6, white 7, anything else 1.
int color_code(uint32_t bgr);
// Code to colour; any code outside 2..7 gives red.
uint32_t code_color(int code);

} // namespace ledsmith
