// Pictures for people: LED rasters enlarged into round dots on a dark board, and strips of glyphs.
#pragma once

#include <QImage>

#include <vector>

namespace ledsmith {

// Each pixel becomes a scale x scale cell; with dots, lit pixels are round LEDs and dark ones dim
// grey dots, as a sign looks from the street. scale 1 returns the image unchanged.
QImage enlargeLeds(const QImage& image, int scale, bool dots);

// Images side by side, top-aligned, separated by `gap` dark-blue columns (so empty glyphs show).
QImage stripOf(const std::vector<QImage>& images, int gap = 1);

} // namespace ledsmith
