// The sign enlarged for a screen or a recording: every LED a square of scale x scale pixels, either
// filled (plain pixels) or a round dot on a dark board. Cells are painted from a small cache of
// ready cells, one per colour, so a 512 x 256 sign costs about a copy of its pixels.
#pragma once

#include <QImage>
#include <QVector>

#include <cstdint>
#include <vector>

namespace ledsmith {

class LedPainter {
public:
    LedPainter(int scale, bool dots);
    int scale() const { return m_scale; }
    bool dots() const { return m_dots; }

    // The sign (one pixel per LED, dark = 0) enlarged; `dim` 0..1 darkens lit LEDs (brightness).
    QImage paint(const QImage& sign, double dim = 1.0) const;

    // The same picture as indices into palette(): each LED's colour counts as its 3-bit LED colour
    // (a channel lit from 128 on), which is all a sign shows. `out` receives width x height bytes.
    void paintIndexed(const QImage& sign, std::vector<uint8_t>& out) const;
    // 256 entries: 0 the board, then for each LED colour 0 (unlit) .. 7, 16 coverage levels.
    static QVector<QRgb> palette(bool dots);
    static QRgb ledColour(int bits); // bit 0 red, 1 green, 2 blue; 0 the unlit LED of plain pixels

private:
    struct Cell {
        QRgb colour;
        std::vector<QRgb> pixels;
    };
    const QRgb* cellFor(QRgb colour) const;

    int m_scale;
    bool m_dots;
    std::vector<uint8_t> m_cover; // scale x scale coverage 0..16 of the dot
    mutable std::vector<Cell> m_cells;
    std::vector<uint8_t> m_indexCells; // 8 cells of scale x scale indices
};

} // namespace ledsmith
