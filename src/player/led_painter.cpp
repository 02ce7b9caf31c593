/*
 * Enlarges a sign image so that each LED becomes a scale x scale cell. The constructor precomputes
 * a coverage mask of the dot's shape. paint builds full-colour cells from that mask on demand,
 * through a per-colour cache. paintIndexed copies ready index cells that point into the 256-entry
 * palette. The palette and m_indexCells share one layout: index 0 is bare board, followed by 16
 * coverage levels for each of the 8 LED colours.
 */
#include "player/led_painter.h"

#include <algorithm>
#include <cstring>

namespace ledsmith {

namespace {

constexpr int kSub = 4; // supersampling of the dot's edge: 16 coverage levels
constexpr int kLevels = kSub * kSub;
const QRgb kBoard = qRgb(16, 16, 16);
const QRgb kUnlitDot = qRgb(48, 48, 48);

QRgb blend(QRgb under, QRgb over, int cover) {
    // Linear mix by cover out of kLevels: cover 0 gives under and 16 gives over; mixing 16 toward
    // 255 at cover 8 gives 16 + 239 * 8 / 16 = 135.
    auto mix = [&](int a, int b) { return a + (b - a) * cover / kLevels; };
    return qRgb(mix(qRed(under), qRed(over)), mix(qGreen(under), qGreen(over)), mix(qBlue(under), qBlue(over)));
}

// Each channel counts as lit from 128 on: qRgb(200, 100, 130) gives bits 1 | 4 = 5.
int ledBits(QRgb c) {
    return (qRed(c) >= 128 ? 1 : 0) | (qGreen(c) >= 128 ? 2 : 0) | (qBlue(c) >= 128 ? 4 : 0);
}

} // namespace

QRgb LedPainter::ledColour(int bits) {
    return qRgb(bits & 1 ? 255 : 0, bits & 2 ? 255 : 0, bits & 4 ? 255 : 0);
}

// Scale is clamped to 1..32; dots need a scale above 1, because a one-pixel cell has no room for
// board.
LedPainter::LedPainter(int scale, bool dots) : m_scale(std::clamp(scale, 1, 32)), m_dots(dots && scale > 1) {
    const int s = m_scale;
    // Without dots, every pixel of the cell starts fully covered and stays so.
    m_cover.assign(size_t(s * s), kLevels);
    if (m_dots && s < 4) {
        // Too small for a round dot: a square LED with a line of board to its right and below,
        // so the grid shows without dimming the colours.
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x)
                m_cover[size_t(y * s + x)] = x < s - 1 && y < s - 1 ? kLevels : 0;
    } else if (m_dots) {
        // A circle inset by a tenth of the cell, as the editor's LED pictures draw it.
        const double inset = std::max(0.5, s * 0.1);
        // Example at scale 10: inset 1, radius 4, centre 5. Scale 4 gives inset 0.5 and radius
        // 1.5.
        const double r = (s - 2 * inset) / 2.0;
        const double c = s / 2.0;
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x) {
                // Each pixel samples a 4 x 4 grid of subpixel centres and counts those inside the
                // circle, giving coverage 0..16.
                int n = 0;
                for (int sy = 0; sy < kSub; ++sy)
                    for (int sx = 0; sx < kSub; ++sx) {
                        const double px = x + (sx + 0.5) / kSub - c;
                        const double py = y + (sy + 0.5) / kSub - c;
                        n += px * px + py * py <= r * r;
                    }
                m_cover[size_t(y * s + x)] = uint8_t(n);
            }
    }
    m_indexCells.resize(size_t(8 * s * s));
    for (int bits = 0; bits < 8; ++bits)
        for (int i = 0; i < s * s; ++i) {
            const int cover = m_cover[size_t(i)];
            // Same layout as palette(): 0 where there is no coverage, otherwise 1 + bits * 16 +
            // cover - 1; colour 7 at full coverage gives 1 + 112 + 15 = 128.
            m_indexCells[size_t(bits * s * s + i)] = uint8_t(cover == 0 ? 0 : 1 + bits * kLevels + cover - 1);
        }
}

QVector<QRgb> LedPainter::palette(bool dots) {
    QVector<QRgb> p(256, qRgb(0, 0, 0));
    // Entries above 128 stay black, and no cell refers to them.
    p[0] = dots ? kBoard : qRgb(0, 0, 0);
    for (int bits = 0; bits < 8; ++bits) {
        // LED colour 0 is an unlit LED: grey on dots, black for plain pixels.
        const QRgb colour = bits == 0 ? (dots ? kUnlitDot : qRgb(0, 0, 0)) : ledColour(bits);
        for (int cover = 1; cover <= kLevels; ++cover)
            p[1 + bits * kLevels + cover - 1] = blend(p[0], colour, cover);
    }
    return p;
}

const QRgb* LedPainter::cellFor(QRgb colour) const {
    // Linear search; the cache never holds more than 65 cells.
    for (const Cell& c : m_cells)
        if (c.colour == colour)
            return c.pixels.data();
    const int n = m_scale * m_scale;
    Cell cell{colour, std::vector<QRgb>(size_t(n))};
    const QRgb board = m_dots ? kBoard : qRgb(0, 0, 0);
    // Alpha is ignored here: any colour whose RGB is 0 draws as an unlit LED.
    const QRgb led = (colour & 0xFFFFFF) == 0 ? (m_dots ? kUnlitDot : qRgb(0, 0, 0)) : colour;
    for (int i = 0; i < n; ++i)
        cell.pixels[size_t(i)] = blend(board, led, m_cover[size_t(i)]);
    // Dimmed colours come and go with the brightness; keep the cache small.
    if (m_cells.size() > 64)
        m_cells.clear();
    m_cells.push_back(std::move(cell));
    return m_cells.back().pixels.data();
}

QImage LedPainter::paint(const QImage& sign, double dim) const {
    const QImage src = sign.format() == QImage::Format_RGB32 ? sign : sign.convertToFormat(QImage::Format_RGB32);
    const int s = m_scale;
    QImage out(src.width() * s, src.height() * s, QImage::Format_RGB32);
    if (out.isNull())
        return out;
    dim = std::clamp(dim, 0.0, 1.0);
    // dim maps to 0..256. At 256 colours pass unchanged; at 0.5 a channel of 255 becomes 255 * 128
    // / 256 = 127.
    const int level = int(dim * 256 + 0.5);
    // Opaque white equals this start value, so the null-cell check below forces the first lookup.
    QRgb lastIn = 0xFFFFFFFF;
    const QRgb* cell = nullptr;
    for (int y = 0; y < src.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            // Alpha is forced to opaque, so pixels that differ only in alpha share a cell.
            const QRgb in = line[x] | 0xFF000000u;
            // A run of equal colours reuses the previous cell without searching the cache.
            if (in != lastIn || !cell) {
                lastIn = in;
                QRgb c = in;
                if (level < 256)
                    c = qRgb(qRed(c) * level / 256, qGreen(c) * level / 256, qBlue(c) * level / 256);
                cell = cellFor(c);
            }
            // Each cell row is one memcpy of s pixels into its place in the output.
            for (int cy = 0; cy < s; ++cy)
                std::memcpy(reinterpret_cast<QRgb*>(out.scanLine(y * s + cy)) + x * s, cell + cy * s,
                            size_t(s) * sizeof(QRgb));
        }
    }
    return out;
}

void LedPainter::paintIndexed(const QImage& sign, std::vector<uint8_t>& out) const {
    const QImage src = sign.format() == QImage::Format_RGB32 ? sign : sign.convertToFormat(QImage::Format_RGB32);
    const int s = m_scale;
    const int width = src.width() * s;
    // One byte per output pixel in rows of width bytes; the loops write every byte, so earlier
    // contents are overwritten.
    out.resize(size_t(width) * size_t(src.height() * s));
    for (int y = 0; y < src.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            // No dimming and no cache here: the 3-bit colour picks one of the 8 precomputed index
            // cells.
            const uint8_t* cell = m_indexCells.data() + size_t(ledBits(line[x]) * s * s);
            for (int cy = 0; cy < s; ++cy)
                std::memcpy(out.data() + size_t(y * s + cy) * size_t(width) + size_t(x * s), cell + cy * s, size_t(s));
        }
    }
}

} // namespace ledsmith
