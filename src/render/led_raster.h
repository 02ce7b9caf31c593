// LED raster and colour model: the painted work raster is reduced to on/off bits per colour plane
// and packed into the controller's four bit layouts (A window frame, B monochrome bitmap rows,
// C column glyph, D border pattern planes). The unpackers turn the bits back into images for the
// decoder, the preview player and the tests.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>

#include <cstdint>

namespace ledsmith {

// What was painted decides which reduction rule applies.
enum class ContentKind { TextPage, PicturePage, BorderPattern, ClockDial, SubtitleGlyph };

// The work raster format. Every pixel is one 32-bit word 0xffRRGGBB, so in memory (little-endian)
// its bytes run blue, green, red, pad: the 24-bit BGR raster of the card software with one pad byte,
// read one scan line at a time. Rasters in other formats are converted once per pack call.
constexpr QImage::Format kWorkFormat = QImage::Format_RGB32;

// A black work raster of w x h (null when either side is not positive).
QImage makeWorkImage(int w, int h);
// `image` itself when already in the work format, else one converted copy.
QImage toWorkFormat(const QImage& image);

// Plane bits of a reduction result.
constexpr unsigned kRedPlane = 1u;
constexpr unsigned kGreenPlane = 2u;
constexpr unsigned kBluePlane = 4u;

// Planes of a window frame in a colour mode: 1, 2 or 3 (mode taken modulo 3, as palettes do).
int framePlaneCount(int colorMode);
// Planes a content kind produces: text and picture pages follow the colour mode, border patterns
// always have three, clock/dial bitmaps and subtitle glyphs one.
int planeCount(ContentKind kind, int colorMode);

// The reduction table: the planes lit by a pixel (R, G, B) of painted content. Single-plane kinds
// (clock/dial, subtitle) report their one plane as kRedPlane.
constexpr unsigned litPlanes(ContentKind kind, int colorMode, int r, int g, int b) {
    const int mode = ((colorMode % 3) + 3) % 3;
    switch (kind) {
    case ContentKind::TextPage:
        if (mode == 0)
            return r >= 101 ? kRedPlane : 0u;
        if (mode == 1)
            return ((r >= 131 || (r >= 51 && g >= 131)) ? kRedPlane : 0u) |
                   ((g >= 131 || (g >= 51 && r >= 131)) ? kGreenPlane : 0u);
        return (r >= 101 ? kRedPlane : 0u) | (g >= 101 ? kGreenPlane : 0u) | (b >= 101 ? kBluePlane : 0u);
    case ContentKind::PicturePage:
        if (mode == 0)
            return r >= 101 ? kRedPlane : 0u;
        if (mode == 1)
            return (r >= 101 ? kRedPlane : 0u) | (g >= 101 ? kGreenPlane : 0u);
        return (r >= 51 ? kRedPlane : 0u) | (g >= 51 ? kGreenPlane : 0u) | (b >= 51 ? kBluePlane : 0u);
    case ContentKind::BorderPattern:
        return (r >= 101 ? kRedPlane : 0u) | (g >= 101 ? kGreenPlane : 0u) | (b >= 101 ? kBluePlane : 0u);
    case ContentKind::ClockDial:
        return r >= 101 ? kRedPlane : 0u;
    case ContentKind::SubtitleGlyph:
        return b >= 80 ? kRedPlane : 0u;
    }
    return 0u;
}

// Bytes per packed row of w pixels: w div 8, plus one for a partial byte (0 for w <= 0).
int rowBytes(int w);
// Bytes per glyph column of h rows (layout C).
int columnBytes(int h);
// Bytes of one layout A frame: N x bpr x H; 0 when a side is not positive or the frame would
// exceed kMaxPackedBytes.
qsizetype frameBytes(int w, int h, int colorMode);

// Upper bound of any packed buffer; larger requests are refused rather than allocated.
constexpr qsizetype kMaxPackedBytes = qsizetype(256) << 20;

// Reduces one scan line into LSB-first row bytes: pixels x0 .. x0 + w - 1 of row y of `raster`
// (which must be in kWorkFormat) go to rowOut[p][0 .. rowBytes(w) - 1] for each plane p of the
// kind. Pixels outside the raster count as black; bits beyond the last column are written as zero.
void reduceRow(const QImage& raster, int y, int x0, int w, ContentKind kind, int colorMode, uint8_t* const rowOut[3]);

// Layout A: rows 0 .. h - 1, columns 0 .. w - 1 of `raster`, N planes (red, green, blue) of
// bpr x h bytes each. `out` is resized to exactly frameBytes(w, h, colorMode) and reused across
// frames; returns false (out emptied) when the frame is empty or too large.
bool packFrame(const QImage& raster, int w, int h, ContentKind kind, int colorMode, QByteArray& out);
QByteArray packFrame(const QImage& raster, int w, int h, ContentKind kind, int colorMode);

// Layout B: one plane of the `area` of `raster`, rows of rowBytes(area.width()) bytes, LSB first.
// The clock/dial rule applies unless another single-plane kind is given.
QByteArray packBitmap(const QImage& raster, const QRect& area, ContentKind kind = ContentKind::ClockDial);

// Layout C: one plane of the `area` of `raster` stored column by column, columnBytes(area.height())
// bytes per column, row y of a column in bit 7 - (y mod 8) (MSB first).
QByteArray packColumnGlyph(const QImage& raster, const QRect& area, ContentKind kind = ContentKind::SubtitleGlyph);

// Layout D: the 8 x 64 border pattern (colours 0x00BBGGRR, row r column c) as three planes of
// 8 rows x 8 bytes, red then green then blue; 192 bytes.
constexpr int kBorderRows = 8;
constexpr int kBorderColumns = 64;
constexpr qsizetype kBorderPlanesBytes = 3 * kBorderRows * (kBorderColumns / 8);
QByteArray packBorderPattern(const uint32_t (&pattern)[kBorderRows][kBorderColumns]);

// Unpackers. Lit bits of plane 0, 1, 2 become channel value 255 in red, green, blue; with a
// single plane, `on` (a QRgb) is the colour of a lit pixel. Dark pixels are black. Missing bytes
// (a short buffer) read as dark. The result is in kWorkFormat.
QImage unpackFrame(const uint8_t* bytes, qsizetype size, int w, int h, int colorMode);
QImage unpackFrame(const QByteArray& bytes, int w, int h, int colorMode);
QImage unpackBitmap(const uint8_t* bytes, qsizetype size, int w, int h, QRgb on = qRgb(255, 0, 0));
QImage unpackColumnGlyph(const uint8_t* bytes, qsizetype size, int w, int h, QRgb on = qRgb(255, 255, 255));
// Layout D back to a 64 x 8 image and to pattern colours (lit channels 0xFF, 0x00BBGGRR).
QImage unpackBorderImage(const uint8_t* bytes, qsizetype size);
void unpackBorderPattern(const uint8_t* bytes, qsizetype size, uint32_t (&pattern)[kBorderRows][kBorderColumns]);

// The reference for every packer: the `area` of `raster` reduced pixel by pixel, each lit plane
// as channel 255 (single-plane kinds as `on`), in kWorkFormat.
QImage thresholdImage(const QImage& raster, const QRect& area, ContentKind kind, int colorMode,
                      QRgb on = qRgb(255, 0, 0));

// A model colour 0x00BBGGRR as a QRgb, for passing `code_color` results to the unpackers.
constexpr QRgb bgrToRgb(uint32_t bgr) {
    return 0xff000000u | ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}

} // namespace ledsmith
