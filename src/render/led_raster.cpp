/*
 * Turns painted work rasters into the controller's packed bit layouts and back. Every packer first
 * brings the raster to kWorkFormat, then uses withRule to pick a compile-time Rule from the
 * content kind and colour mode. reduceLine, or a per-pixel loop, then sets one bit per lit plane.
 * The unpackers read the same layouts through bitAt, so a short buffer reads as dark rather than
 * being read past its end. thresholdImage applies litPlanes pixel by pixel without packing, giving
 * the image that unpacked results are compared against. Sizes come from rowBytes, columnBytes and
 * frameBytes, and every packer refuses anything above kMaxPackedBytes.
 */
#include "render/led_raster.h"

#include <algorithm>
#include <cstring>

namespace ledsmith {

namespace {

// Folds any mode, negative ones too, into 0 .. 2 the same way litPlanes does: -1 gives (-1 + 3) %
// 3 = 2, and 4 gives 1.
int normalMode(int colorMode) {
    return ((colorMode % 3) + 3) % 3;
}

// One reduction rule with kind and mode fixed at compile time, so the row loops inline it.
template <ContentKind K, int M> struct Rule {
    unsigned operator()(QRgb p) const { return litPlanes(K, M, qRed(p), qGreen(p), qBlue(p)); }
};

// Calls f(Rule<kind, mode>{}) for the runtime kind and mode.
template <class F> void withRule(ContentKind kind, int colorMode, F&& f) {
    const int mode = normalMode(colorMode);
    switch (kind) {
    case ContentKind::TextPage:
        if (mode == 0)
            f(Rule<ContentKind::TextPage, 0>{});
        else if (mode == 1)
            f(Rule<ContentKind::TextPage, 1>{});
        else
            f(Rule<ContentKind::TextPage, 2>{});
        return;
    case ContentKind::PicturePage:
        if (mode == 0)
            f(Rule<ContentKind::PicturePage, 0>{});
        else if (mode == 1)
            f(Rule<ContentKind::PicturePage, 1>{});
        else
            f(Rule<ContentKind::PicturePage, 2>{});
        return;
    // litPlanes ignores the mode for border, clock and subtitle content, so only the two page
    // kinds need one instantiation per mode.
    case ContentKind::BorderPattern:
        f(Rule<ContentKind::BorderPattern, 0>{});
        return;
    case ContentKind::ClockDial:
        f(Rule<ContentKind::ClockDial, 0>{});
        return;
    case ContentKind::SubtitleGlyph:
        f(Rule<ContentKind::SubtitleGlyph, 0>{});
        return;
    }
}

// Reduces pixels x0 .. x0 + w - 1 of one scan line (null when the row is outside the raster) into
// LSB-first bytes. Each output byte is assembled in registers and stored once, so every byte of the
// row is written and the bits past column w - 1 are zero.
template <class R>
void reduceLine(const QRgb* line, int rasterW, int x0, int w, int planes, uint8_t* const out[3], R rule) {
    const int bpr = rowBytes(w);
    // With no line, lo = hi = w, so every byte below stays zero. Example: x0 = -3, w = 10, rasterW
    // = 5 gives lo = 3 and hi = 8, so output columns 3 .. 7 read raster columns 0 .. 4 and the
    // rest are dark.
    const int lo = line ? std::clamp(-x0, 0, w) : w;           // first column inside the raster
    const int hi = line ? std::clamp(rasterW - x0, lo, w) : w; // one past the last
    for (int k = 0; k < bpr; ++k) {
        unsigned a0 = 0, a1 = 0, a2 = 0;
        // Byte k covers columns 8k .. 8k + 7. Clamping to lo .. hi leaves off-raster columns
        // clear, and a byte lying wholly outside gets from >= to and is stored as 0.
        const int from = std::max(k * 8, lo);
        const int to = std::min(k * 8 + 8, hi);
        for (int i = from; i < to; ++i) {
            const unsigned m = rule(line[x0 + i]);
            // LSB first: column i sets bit i mod 8 of byte i / 8, so column 10 is bit 2 of byte 1.
            const unsigned bit = 1u << (i & 7);
            a0 |= (m & 1u) ? bit : 0u;
            a1 |= (m & 2u) ? bit : 0u;
            a2 |= (m & 4u) ? bit : 0u;
        }
        // Plane 0 is always stored, the others only when asked for, so out[1] and out[2] may alias
        // out[0] when planes is 1.
        out[0][k] = uint8_t(a0);
        if (planes > 1)
            out[1][k] = uint8_t(a1);
        if (planes > 2)
            out[2][k] = uint8_t(a2);
    }
}

const QRgb* scanLine(const QImage& raster, int y) {
    // A row outside the raster yields null, which reduceLine and packColumnGlyph treat as a dark
    // row.
    if (y < 0 || y >= raster.height())
        return nullptr;
    return reinterpret_cast<const QRgb*>(raster.constScanLine(y));
}

bool bitAt(const uint8_t* bytes, qsizetype size, qsizetype index, unsigned mask) {
    // Bounds-checked read: a negative index, or one past a short buffer, counts as an unlit bit.
    return index >= 0 && index < size && (bytes[index] & mask) != 0;
}

} // namespace

QImage makeWorkImage(int w, int h) {
    if (w <= 0 || h <= 0)
        return {};
    QImage image(w, h, kWorkFormat);
    // Allocation can fail for large sizes; the null image is then returned unfilled.
    if (!image.isNull())
        image.fill(Qt::black);
    return image;
}

QImage toWorkFormat(const QImage& image) {
    if (image.isNull() || image.format() == kWorkFormat)
        return image;
    // Composite over black: transparent parts of a picture are dark LEDs.
    if (image.hasAlphaChannel()) {
        // Premultiplying scales each channel by alpha, so forcing alpha to 0xff afterwards equals
        // drawing over black: half-transparent white 0x80FFFFFF ends near 0xFF808080.
        QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (out.isNull())
            return out;
        const int w = out.width(), h = out.height();
        for (int y = 0; y < h; ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < w; ++x)
                line[x] |= 0xff000000u;
        }
        // The pixel layout is already the same 32-bit word with alpha ignored, so the pixels are
        // relabelled rather than converted a second time.
        out.reinterpretAsFormat(kWorkFormat);
        return out;
    }
    return image.convertToFormat(kWorkFormat);
}

int framePlaneCount(int colorMode) {
    return normalMode(colorMode) + 1;
}

int planeCount(ContentKind kind, int colorMode) {
    switch (kind) {
    case ContentKind::TextPage:
    case ContentKind::PicturePage:
        return framePlaneCount(colorMode);
    case ContentKind::BorderPattern:
        return 3;
    case ContentKind::ClockDial:
    case ContentKind::SubtitleGlyph:
        return 1;
    }
    return 1;
}

int rowBytes(int w) {
    // Ceiling of w / 8: 20 pixels are 2 full bytes plus a partial one, so 3 bytes.
    return w <= 0 ? 0 : w / 8 + (w % 8 != 0 ? 1 : 0);
}

int columnBytes(int h) {
    // A column of h rows packs exactly like a row of h pixels.
    return rowBytes(h);
}

qsizetype frameBytes(int w, int h, int colorMode) {
    if (w <= 0 || h <= 0)
        return 0;
    // Example: w = 20, h = 16, mode 2 gives 3 planes x 3 bytes x 16 rows = 144 bytes. The product
    // is formed in qsizetype, so it cannot overflow int before the limit check.
    const qsizetype bytes = qsizetype(framePlaneCount(colorMode)) * rowBytes(w) * h;
    return bytes > kMaxPackedBytes ? 0 : bytes;
}

void reduceRow(const QImage& raster, int y, int x0, int w, ContentKind kind, int colorMode, uint8_t* const rowOut[3]) {
    if (w <= 0)
        return;
    Q_ASSERT(raster.isNull() || raster.format() == kWorkFormat);
    // A raster in any other format gives a null line, so the row is written all dark rather than
    // read in the wrong layout.
    const QRgb* line = raster.format() == kWorkFormat ? scanLine(raster, y) : nullptr;
    const int planes = planeCount(kind, colorMode);
    withRule(kind, colorMode, [&](auto rule) { reduceLine(line, raster.width(), x0, w, planes, rowOut, rule); });
}

bool packFrame(const QImage& raster, int w, int h, ContentKind kind, int colorMode, QByteArray& out) {
    // Size 0 covers both non-positive sides and oversize frames. Clearing out keeps a reused
    // buffer from holding the previous frame.
    const qsizetype size = frameBytes(w, h, colorMode);
    if (size == 0) {
        out.clear();
        return false;
    }
    out.resize(size);
    const QImage work = toWorkFormat(raster);
    const int planes = planeCount(kind, colorMode);
    const int bpr = rowBytes(w);
    const qsizetype plane = qsizetype(bpr) * h;
    // Border and single-plane kinds still fill all N planes of a frame; unused planes stay dark.
    std::memset(out.data(), 0, size_t(size));
    uint8_t* base = reinterpret_cast<uint8_t*>(out.data());
    // Planes lie one after another, with plane p starting at p x bpr x h. Pointers for planes the
    // mode lacks are clamped to the last real plane so they stay inside the buffer, and they are
    // never written because at most min(planes, n) planes are passed on. So a border pattern in
    // mode 0 writes only red, and a clock bitmap in mode 2 leaves green and blue zero.
    const int n = framePlaneCount(colorMode);
    withRule(kind, colorMode, [&](auto rule) {
        for (int y = 0; y < h; ++y) {
            uint8_t* rows[3];
            for (int p = 0; p < 3; ++p)
                rows[p] = base + qsizetype(std::min(p, n - 1)) * plane + qsizetype(y) * bpr;
            // Rows past the raster's height and columns past its width reduce to dark.
            reduceLine(scanLine(work, y), work.width(), 0, w, std::min(planes, n), rows, rule);
        }
    });
    return true;
}

QByteArray packFrame(const QImage& raster, int w, int h, ContentKind kind, int colorMode) {
    QByteArray out;
    packFrame(raster, w, h, kind, colorMode, out);
    return out;
}

QByteArray packBitmap(const QImage& raster, const QRect& area, ContentKind kind) {
    const int w = area.width(), h = area.height();
    if (w <= 0 || h <= 0)
        return {};
    const int bpr = rowBytes(w);
    // Checked in qsizetype before anything is allocated.
    if (qsizetype(bpr) * h > kMaxPackedBytes)
        return {};
    QByteArray out(qsizetype(bpr) * h, '\0');
    const QImage work = toWorkFormat(raster);
    uint8_t* base = reinterpret_cast<uint8_t*>(out.data());
    // Mode 0 suffices because single-plane kinds ignore it. One plane is passed, so only bit 0 of
    // the rule's result is kept, and all three pointers name the same row.
    withRule(kind, 0, [&](auto rule) {
        for (int y = 0; y < h; ++y) {
            uint8_t* row = base + qsizetype(y) * bpr;
            uint8_t* rows[3] = {row, row, row};
            reduceLine(scanLine(work, area.top() + y), work.width(), area.left(), w, 1, rows, rule);
        }
    });
    return out;
}

QByteArray packColumnGlyph(const QImage& raster, const QRect& area, ContentKind kind) {
    const int w = area.width(), h = area.height();
    if (w <= 0 || h <= 0)
        return {};
    const int bpc = columnBytes(h);
    if (qsizetype(bpc) * w > kMaxPackedBytes)
        return {};
    QByteArray out(qsizetype(bpc) * w, '\0');
    const QImage work = toWorkFormat(raster);
    uint8_t* base = reinterpret_cast<uint8_t*>(out.data());
    // Columns whose source lies outside the raster are excluded once here instead of on every row;
    // rows outside are skipped inside the loop.
    const int lo = std::clamp(-area.left(), 0, w);
    const int hi = std::clamp(work.width() - area.left(), lo, w);
    withRule(kind, 0, [&](auto rule) {
        for (int y = 0; y < h; ++y) {
            const QRgb* line = scanLine(work, area.top() + y);
            if (!line)
                continue;
            // MSB first within a column: with h = 12 (2 bytes a column), pixel x = 3, y = 9 lands
            // in byte 3 x 2 + 1 = 7 under mask 0x80 >> 1 = 0x40.
            const uint8_t mask = uint8_t(0x80u >> (y & 7));
            uint8_t* cell = base + y / 8;
            for (int x = lo; x < hi; ++x)
                if (rule(line[area.left() + x]) & 1u)
                    cell[qsizetype(x) * bpc] |= mask;
        }
    });
    return out;
}

QByteArray packBorderPattern(const uint32_t (&pattern)[kBorderRows][kBorderColumns]) {
    // A row of 64 columns is 8 bytes and a plane is 64 bytes, so plane p starts at byte 64p of the
    // 192.
    constexpr int bpr = kBorderColumns / 8;
    constexpr int plane = kBorderRows * bpr;
    QByteArray out(kBorderPlanesBytes, '\0');
    uint8_t* base = reinterpret_cast<uint8_t*>(out.data());
    for (int r = 0; r < kBorderRows; ++r) {
        for (int c = 0; c < kBorderColumns; ++c) {
            const uint32_t v = pattern[r][c];
            // Pattern colours are 0x00BBGGRR, so red is the low byte and blue sits in bits 16 ..
            // 23.
            const unsigned m =
                litPlanes(ContentKind::BorderPattern, 0, int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
            const uint8_t bit = uint8_t(1u << (c & 7));
            const int index = r * bpr + c / 8;
            for (int p = 0; p < 3; ++p)
                if (m & (1u << p))
                    base[p * plane + index] |= bit;
        }
    }
    return out;
}

QImage unpackFrame(const uint8_t* bytes, qsizetype size, int w, int h, int colorMode) {
    // frameBytes doubles as the check for non-positive sides and the size limit. The bytes
    // themselves are read through bitAt against size.
    if (frameBytes(w, h, colorMode) == 0)
        return {};
    QImage image = makeWorkImage(w, h);
    if (image.isNull())
        return image;
    const int n = framePlaneCount(colorMode);
    const int bpr = rowBytes(w);
    const qsizetype plane = qsizetype(bpr) * h;
    // QRgb is 0xAARRGGBB, so plane 0 lights red, plane 1 green and plane 2 blue; a pixel lit in
    // all three shows white.
    static constexpr QRgb kPlaneColour[3] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu};
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            QRgb v = 0xff000000u;
            const qsizetype index = qsizetype(y) * bpr + x / 8;
            const unsigned mask = 1u << (x & 7);
            for (int p = 0; p < n; ++p)
                if (bitAt(bytes, size, p * plane + index, mask))
                    v |= kPlaneColour[p];
            line[x] = v;
        }
    }
    return image;
}

QImage unpackFrame(const QByteArray& bytes, int w, int h, int colorMode) {
    return unpackFrame(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size(), w, h, colorMode);
}

QImage unpackBitmap(const uint8_t* bytes, qsizetype size, int w, int h, QRgb on) {
    if (frameBytes(w, h, 0) == 0)
        return {};
    QImage image = makeWorkImage(w, h);
    if (image.isNull())
        return image;
    const int bpr = rowBytes(w);
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            if (bitAt(bytes, size, qsizetype(y) * bpr + x / 8, 1u << (x & 7)))
                line[x] = on | 0xff000000u;
    }
    return image;
}

QImage unpackColumnGlyph(const uint8_t* bytes, qsizetype size, int w, int h, QRgb on) {
    // The arguments are swapped on purpose: rowBytes(h) x w equals columnBytes(h) x w, the size of
    // a packed glyph.
    if (frameBytes(h, w, 0) == 0)
        return {};
    QImage image = makeWorkImage(w, h);
    if (image.isNull())
        return image;
    const int bpc = columnBytes(h);
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            if (bitAt(bytes, size, qsizetype(x) * bpc + y / 8, 0x80u >> (y & 7)))
                line[x] = on | 0xff000000u;
    }
    return image;
}

void unpackBorderPattern(const uint8_t* bytes, qsizetype size, uint32_t (&pattern)[kBorderRows][kBorderColumns]) {
    constexpr int bpr = kBorderColumns / 8;
    constexpr int plane = kBorderRows * bpr;
    for (int r = 0; r < kBorderRows; ++r) {
        for (int c = 0; c < kBorderColumns; ++c) {
            uint32_t v = 0;
            for (int p = 0; p < 3; ++p)
                if (bitAt(bytes, size, p * plane + r * bpr + c / 8, 1u << (c & 7)))
                    v |= 0xFFu << (8 * p);
            pattern[r][c] = v;
        }
    }
}

QImage unpackBorderImage(const uint8_t* bytes, qsizetype size) {
    uint32_t pattern[kBorderRows][kBorderColumns];
    unpackBorderPattern(bytes, size, pattern);
    QImage image = makeWorkImage(kBorderColumns, kBorderRows);
    for (int r = 0; r < kBorderRows; ++r) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(r));
        // Converts each 0x00BBGGRR colour to an opaque QRgb so the image shows the pattern's own
        // colours.
        for (int c = 0; c < kBorderColumns; ++c)
            line[c] = bgrToRgb(pattern[r][c]);
    }
    return image;
}

QImage thresholdImage(const QImage& raster, const QRect& area, ContentKind kind, int colorMode, QRgb on) {
    QImage image = makeWorkImage(area.width(), area.height());
    if (image.isNull())
        return image;
    const QImage work = toWorkFormat(raster);
    const bool single = kind == ContentKind::ClockDial || kind == ContentKind::SubtitleGlyph;
    // Keeps only the planes the kind produces: 7 for a border pattern, 1 for a clock dial, 3 for a
    // text page in mode 1.
    const unsigned planes = (1u << planeCount(kind, colorMode)) - 1u;
    for (int y = 0; y < area.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < area.width(); ++x) {
            const QPoint p(area.left() + x, area.top() + y);
            // Pixels outside the raster keep the black from makeWorkImage.
            if (!work.rect().contains(p))
                continue;
            const QRgb c = work.pixel(p);
            // Example: a text page in mode 1 with pixel (200, 60, 0) lights red (r >= 131) and
            // also green (g >= 51 with r >= 131), so it shows as yellow.
            const unsigned m = litPlanes(kind, colorMode, qRed(c), qGreen(c), qBlue(c)) & planes;
            if (single)
                line[x] = m ? (on | 0xff000000u) : 0xff000000u;
            else
                line[x] = qRgb(m & kRedPlane ? 255 : 0, m & kGreenPlane ? 255 : 0, m & kBluePlane ? 255 : 0);
        }
    }
    return image;
}

} // namespace ledsmith
