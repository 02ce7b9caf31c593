// The picture loader: decodes a picture file, scales it to a window by nearest pixel, stretches its
// levels for LED display and paints it at (0, 0). Both the full-colour preview and the raster
// reduced for the controller come from here.
#pragma once

#include <QImage>
#include <QImageReader>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>

class QPainter;

namespace ledsmith {

// Returns -1 when no file exists at `path` (nothing painted); 0 when it cannot be decoded, has an
// extension other than .gif .ico .tif .tiff .jpg .jpeg .png .bmp, or width, height or the target
// is empty (nothing painted); otherwise the frame count of a GIF and 0 for every other format.
// `frame_index` selects the GIF frame and is held to 0 .. count - 1. The extension's decoder reads
// the file when it recognises the content; otherwise the content decides among the same six
// formats. Transparent parts of a picture are painted black (dark LEDs).
int DrawPicture(const QString& path, int frame_index, QPainter& target, int width, int height);
int DrawPicture(const QString& path, int frame_index, QImage& target, int width, int height);

// Largest width or height DrawPicture accepts; the card's sizes are 16-bit.
constexpr int kMaxPictureSide = 1 << 20;
// Decoder allocation limit in MiB, and the largest picture file read.
constexpr int kPictureAllocationLimitMiB = 128;
constexpr qint64 kMaxPictureFileBytes = qint64(256) << 20;
// Largest picture in pixels, declared or decoded: the work raster holds 4 bytes a pixel, so this
// keeps a decoded frame within the allocation limit whatever depth the file declares.
constexpr qint64 kMaxPicturePixels = (qint64(kPictureAllocationLimitMiB) << 20) / 4;
// Largest animation: frames x screen pixels of a GIF, every frame being composed on the whole
// screen. About a minute and a half of decoding; a tiny file may declare far more.
constexpr qint64 kMaxAnimationPixels = qint64(1) << 32;

// What loading a picture file found, for callers that must say why nothing was painted.
struct PictureStatus {
    int frames = 0; // as DrawPicture returns: -1 for a missing file, the GIF frame count, else 0
    QString error;  // why an existing file does not decode; empty when it does
};

// Why a picture did not decode, in the interface's language: Qt's reader texts are English only.
QString pictureReadError(QImageReader::ImageReaderError error);

// Loads the file into the shared loader (the DrawPicture calls that follow reuse it) and decodes
// its first frame without painting.
PictureStatus checkPicture(const QString& path);

// The format hint for a path's extension ("gif", "ico", "tiff", "jpeg", "png", "bmp"), checked in
// that order ignoring case; empty for any other extension.
QByteArray pictureFormat(const QString& path);

// Grey level (0-255) of a pixel: (299 R + 587 G + 114 B) / 1000, worked out in 16-bit steps so
// that vector units take eight pixels at once. 299 R + 587 G + 114 B = 256 (R + 2 G) + (43 R +
// 75 G + 114 B): the second part fits 16 bits, so does the sum divided by 8, and x / 125 is
// x x 33555 >> 22 for x below 32768.
constexpr int greyLevel(QRgb p) {
    const uint16_t r = uint16_t(qRed(p)), g = uint16_t(qGreen(p)), b = uint16_t(qBlue(p));
    const uint16_t low = uint16_t(43 * r + 75 * g + 114 * b);
    const uint16_t eighth = uint16_t(32 * (r + 2 * g) + (low >> 3));
    return int(uint16_t((uint32_t(eighth) * 33555u) >> 16) >> 6);
}

// The level stretch for a picture of mean grey `mean`: brightness b = trunc((128 - mean) x 0.25),
// contrast 2.2, entry v = trunc((v - 128) x 2.2 + 128 + b + 0.5) clamped to 0-255.
std::array<uint8_t, 256> levelTable(double mean);

// Nearest-pixel resampling of `source` to width x height (ratios in single precision), of which
// only the `visible` part is materialised; `mean` receives the mean grey level of the whole
// width x height result, computed from how often each source pixel is taken. The result is in
// the work raster format with the level stretch applied, sized visible & (0, 0, width, height).
QImage preparePicture(const QImage& source, int width, int height, const QRect& visible, double* mean = nullptr);

// Forgets the shared loader's decoded picture (the next call decodes again).
void resetPictureLoader();

} // namespace ledsmith
