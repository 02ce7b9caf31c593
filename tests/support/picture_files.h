// Picture files made on the spot for tests and benchmarks: a small GIF encoder (Qt reads GIF but
// cannot write it, and many partial frames are easier to describe than to keep as files) and PNGs
// that declare more than they hold.
#pragma once

#include <QByteArray>
#include <QRgb>
#include <QVector>

#include <cstdint>
#include <vector>

namespace ledsmith::test {

struct GifFrame {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> pixels; // width * height indices into the palette
    int disposal = 1;            // 1: keep (the next frame paints over it), 2: restore to background
    int transparent = -1;        // palette index left transparent, -1 for none
    int delayCs = 10;
};

// A GIF89a of `width` x `height` with one global palette (at most 256 colours) and the frames in
// order. The picture data is stored as literal LZW codes: larger than a real encoder's, but valid.
QByteArray writeGif(int width, int height, const QVector<QRgb>& palette, const std::vector<GifFrame>& frames);

// What a terminal recording looks like: a full first frame, then `count` - 1 small frames at
// changing offsets, each a few "characters" in a colour of its own. `transparent` leaves the
// blank around the characters transparent in every frame, as a sticker's background is: the
// decoder then hands out frames with alpha.
QByteArray terminalRecordingGif(int width, int height, int count, bool transparent = false);

// A PNG header declaring width x height at the given bit depth and colour type, with an empty
// picture stream: what a decompression bomb looks like before anything is decoded.
QByteArray declaredPng(quint32 width, quint32 height, int bitDepth, int colourType);

} // namespace ledsmith::test
