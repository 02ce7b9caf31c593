/*
 * Builds picture files in memory for tests. writeGif lays out a GIF89a with a full 256-entry
 * global palette, a looping application block and, for each frame, a graphic control block, an
 * image descriptor and the LZW data from lzwLiterals, which writes every pixel as a 9-bit literal
 * code. terminalRecordingGif works out a palette and a list of frames from its arguments and
 * passes them to writeGif. declaredPng joins the signature with IHDR, IDAT and IEND chunks, each
 * carrying a CRC-32 computed here, so the header can claim any size whatever the picture data
 * holds.
 */
#include "picture_files.h"

#include <algorithm>

namespace ledsmith::test {

namespace {

// Little-endian, as every 16-bit field in a GIF is; only the low 16 bits of v are kept.
void putU16(QByteArray& out, int v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

// Literal codes of 9 bits with a clear code well before the table would grow to 10 bits.
QByteArray lzwLiterals(const std::vector<uint8_t>& pixels) {
    // With a minimum code size of 8, clear and end take the two codes right after the 256
    // literals. Each code after a clear adds one entry to a decoder's table, which starts at 258.
    // After 250 literals it holds 258 + 249 = 507 entries, still under the 512 where the code
    // width would grow, so 9 bits stay valid throughout.
    constexpr int kClear = 256, kEnd = 257, kBits = 9, kRun = 250;
    QByteArray data;
    uint32_t acc = 0;
    int bits = 0;
    // Codes are packed low bit first: put(256) on an empty accumulator leaves acc = 256, emits
    // byte 0x00 and keeps 1 pending bit.
    auto put = [&](int code) {
        acc |= uint32_t(code) << bits;
        bits += kBits;
        while (bits >= 8) {
            data.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    };
    int run = 0;
    put(kClear);
    for (uint8_t p : pixels) {
        // The clear goes in before the pixel that would be literal number 251, so the table is
        // reset while it is still small.
        if (run == kRun) {
            put(kClear);
            run = 0;
        }
        put(p);
        ++run;
    }
    put(kEnd);
    // The last partial byte is flushed, padded with zero bits above the end code.
    if (bits > 0)
        data.append(char(acc & 0xFF));
    QByteArray out;
    out.append(char(8)); // minimum code size
    // The stream is cut into sub-blocks of at most 255 bytes, each led by its length, and a
    // zero-length block ends the data.
    for (qsizetype i = 0; i < data.size(); i += 255) {
        const qsizetype n = std::min<qsizetype>(255, data.size() - i);
        out.append(char(n));
        out.append(data.mid(i, n));
    }
    out.append(char(0));
    return out;
}

} // namespace

// Palette entries past index 255 are ignored, and missing ones are filled with black. Frame
// offsets and sizes are written as given and are not checked against the screen size.
QByteArray writeGif(int width, int height, const QVector<QRgb>& palette, const std::vector<GifFrame>& frames) {
    QByteArray out("GIF89a");
    putU16(out, width);
    putU16(out, height);
    out.append(char(0xF7)); // global table of 256 entries, 8 bits
    out.append(char(0));    // background index
    out.append(char(0));
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < palette.size() ? palette[i] : qRgb(0, 0, 0);
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    // Loop forever (NETSCAPE2.0), as recordings do.
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (const GifFrame& f : frames) {
        out.append("\x21\xF9\x04", 3);
        // The packed field of the graphic control block holds the disposal method in bits 2 to 4
        // and sets the transparency flag only when the frame names a transparent index.
        out.append(char((f.disposal << 2) | (f.transparent >= 0 ? 1 : 0)));
        putU16(out, f.delayCs);
        // Without transparency the index byte is still written, as 0, so the block keeps its fixed
        // size.
        out.append(char(f.transparent >= 0 ? f.transparent : 0));
        out.append(char(0));
        out.append(char(0x2C));
        putU16(out, f.left);
        putU16(out, f.top);
        putU16(out, f.width);
        putU16(out, f.height);
        out.append(char(0)); // no local table, not interlaced
        out.append(lzwLiterals(f.pixels));
    }
    out.append(char(0x3B));
    return out;
}

// Every frame's pixels stay on indices 1 to 255 or 0, and index 0 is forced to black, so the blank
// is black unless it is transparent.
QByteArray terminalRecordingGif(int width, int height, int count, bool transparent) {
    QVector<QRgb> palette;
    for (int i = 0; i < 256; ++i)
        palette << qRgb((i * 37) & 0xFF, (i * 91) & 0xFF, (i * 53) & 0xFF);
    palette[0] = qRgb(0, 0, 0);
    std::vector<GifFrame> frames;
    GifFrame first;
    first.width = width;
    first.height = height;
    // The first frame covers the whole picture with index 0, the blank.
    first.pixels.assign(size_t(width) * size_t(height), 0);
    first.transparent = transparent ? 0 : -1;
    frames.push_back(first);
    // One character cell is 8 x 16 pixels, shrunk to the picture when it is smaller.
    const int cw = std::min(8, width), ch = std::min(16, height);
    for (int k = 1; k < count; ++k) {
        GifFrame f;
        // Widths cycle through one to six cells: with width 64, frame 1 is 16 wide.
        f.width = std::min(width, cw * (1 + k % 6));
        f.height = ch;
        // This is the number of left offsets at which the frame still fits. Width 64 and frame
        // width 16 give (64 - 16) / 8 + 1 = 7 columns, so frame 1 sits at left 8, and left + width
        // never passes the picture's width. Rows work the same way with the cell height.
        const int columns = std::max(1, (width - f.width) / cw + 1);
        const int rows = std::max(1, (height - ch) / ch + 1);
        f.left = (k % columns) * cw;
        f.top = ((k / columns) % rows) * ch;
        f.pixels.resize(size_t(f.width) * size_t(f.height));
        f.transparent = first.transparent;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                f.pixels[size_t(y * f.width + x)] = uint8_t((x % cw) < cw - 2 && (y % ch) > 2 ? 1 + k % 255 : 0);
        frames.push_back(std::move(f));
    }
    return writeGif(width, height, palette, frames);
}

// Bit depth and colour type are written as given, unchecked, so invalid combinations can be
// declared too.
QByteArray declaredPng(quint32 width, quint32 height, int bitDepth, int colourType) {
    // This is the bitwise CRC-32 that PNG puts after each chunk, computed over the chunk type and
    // its data.
    auto crc = [](const QByteArray& bytes) {
        quint32 c = 0xFFFFFFFFu;
        for (char ch : bytes) {
            c ^= uchar(ch);
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        }
        return c ^ 0xFFFFFFFFu;
    };
    // Big-endian, as PNG's length and size fields are.
    auto u32 = [](quint32 v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = char(v >> (24 - 8 * i));
        return b;
    };
    auto chunk = [&](const char* type, const QByteArray& data) {
        const QByteArray body = QByteArray(type) + data;
        // Each chunk is laid out as data length, then type and data, then the CRC of type and
        // data.
        return u32(quint32(data.size())) + body + u32(crc(body));
    };
    QByteArray ihdr = u32(width) + u32(height);
    ihdr.append(char(bitDepth));
    ihdr.append(char(colourType));
    // Compression, filter and interlace methods are all 0, making up the 13-byte IHDR.
    ihdr.append(QByteArray(3, '\0'));
    // One empty zlib stream.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) +
           chunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + chunk("IEND", {});
}

} // namespace ledsmith::test
