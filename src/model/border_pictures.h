// The pictures of the program border patterns: 30 single-colour and 19 dual-colour pictures of
// 64 x 8 pixels. Pixel values are colours 0x00BBGGRR. Drawn by us, as data.
#pragma once

#include <array>
#include <cstdint>

namespace ledsmith {

using BorderPicture = std::array<std::array<uint32_t, 64>, 8>; // [row][column]

constexpr int kSingleColourBorderCount = 30;
constexpr int kDualColourBorderCount = 19;

// Picture `index` of a list (index taken modulo the list's size).
const BorderPicture& singleColourBorderPicture(int index);
const BorderPicture& dualColourBorderPicture(int index);

} // namespace ledsmith
