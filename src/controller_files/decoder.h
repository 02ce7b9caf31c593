// Reading controller files back: program files (.prg), packages (.prz) and window and border data
// files (.pnl) into their headers, blocks, records, frames and glyphs. It checks what the card
// relies on (check bytes, sizes, offsets, counts) and never reads outside the bytes it is given.
// The tests' oracle and the preview player's loader.
#pragma once

#include "render/clock_render.h"
#include "render/dial_render.h"
#include "render/text_render.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace ledsmith {

struct DecodedHeader {
    bool magicOk = false;
    uint8_t checksum = 0; // byte 9
    uint8_t kind = 0;     // byte 11
    uint8_t letter = 0;   // byte 12
    uint8_t byte13 = 0;
};

enum class DataKind { Empty, Border, ImageText, Subtitle, Clock, Dial, Unknown };
const char* dataKindName(DataKind kind);

struct DecodedRecord {
    uint8_t letter = 0; // 'F' border, 'B', 'C', 'S', 'D', 'U'
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    uint32_t size = 0;
    uint8_t storage = 0; // 1: in the named file, 2: inside the package at `offset`
    QString fileName;    // the name field (after packing: what is left of it)
    uint32_t offset = 0; // storage 2
};

struct DecodedBorder {
    QString name;
    int screen_width = 0;
    int screen_height = 0;
    int frame_width = 0;
    std::array<uint8_t, 4> frame_action{};
    std::array<uint8_t, 4> frame_speed{};
    QByteArray planes; // 192 bytes, layout D
    uint32_t pattern[8][64] = {};
};

struct DecodedImageTextItem {
    int in_action = 0;
    int in_speed = 0;
    int align = 0;
    int rotate = 0;
    int stay = 0;
    std::vector<QByteArray> frames; // N x P bytes each, layout A
};

struct DecodedImageText {
    int width = 0;
    int height = 0;
    int total_frames = 0;
    int planes = 0;
    int bpr = 0;
    uint32_t planeSize = 0;
    std::vector<DecodedImageTextItem> items;
    int frameCount() const;
};

struct DecodedSubtitleItem {
    int in_action = 0;
    int in_speed = 0;
    int align = 0;
    int rotate = 0;
    int stay = 0;
    int enter_stay = 0;
    int v_align = 0;
    std::vector<SubtitleGlyph> glyphs;
};

struct DecodedSubtitle {
    int width = 0;
    int height = 0;
    uint32_t total_frames = 0;
    std::vector<DecodedSubtitleItem> items;
    int glyphCount() const;
};

struct DecodedClockGlyph {
    int index = 0;
    int width = 0;
    int height = 0;
    int bpr = 0;
    uint32_t offset = 0; // of its 'U' byte
    QByteArray bits;     // height rows of bpr bytes, layout B
};

struct DecodedClock {
    int width = 0;
    int height = 0;
    int glyphCount = 0; // G
    int lineCount = 0;  // Lc, low 8 bits as stored
    int font_para = 0;
    uint32_t glyphTableOffset = 0;  // e
    uint32_t firstBitmapOffset = 0; // f
    std::vector<ClockLineHead> lines;
    std::vector<DecodedClockGlyph> glyphs;
    int codeCount() const;
};

struct DecodedDial {
    int width = 0;
    int height = 0;
    int bpr = 0;
    uint32_t layerSize = 0;
    uint8_t elementFlags = 0;
    std::array<uint8_t, 7> colorCodes{};
    std::array<uint8_t, 3> lineWidths{};
    DialHandTable hourHand{};
    DialHandTable minuteHand{};
    DialHandTable secondHand{};
    QByteArray hourMarks;   // layout B
    QByteArray minuteMarks; // layout B
};

struct DecodedDataFile {
    DataKind kind = DataKind::Empty;
    DecodedHeader header;
    qsizetype size = 0;
    QString name; // window name (UTF-16) or border name (GBK)
    DecodedBorder border;
    DecodedImageText imageText;
    DecodedSubtitle subtitle;
    DecodedClock clock;
    DecodedDial dial;
    QStringList problems;
};

struct DecodedProgram {
    DecodedHeader header;
    QByteArray nameBytes; // the 64-byte field
    QString name;
    bool headerCopyOk = false;
    int screen_width = 0;
    int screen_height = 0;
    int screen_color = 0;
    int play_mode = 0;
    int play_counts = 0;
    int thickness = 0;
    int recordCount = 0; // byte 161
    int listWidth = 0;
    int listHeight = 0;
    std::vector<DecodedRecord> records;
    bool packed = false;
    // Data of each record, same index: from inside a package, or from the files beside a
    // program file when it was read with its folder. Kind Empty when not available.
    std::vector<DecodedDataFile> data;
};

enum class FileType { Program, Package, Data, Unknown };
const char* fileTypeName(FileType type);

struct DecodedFile {
    FileType type = FileType::Unknown;
    qsizetype size = 0;
    uint8_t xorAll = 0;       // XOR of every byte; 0 for a patched file
    bool checksummed = false; // program, package and border files carry a check byte
    DecodedProgram program;   // Program, Package
    DecodedDataFile data;     // Data
    QStringList problems;     // everything that does not hold, data of records included
    bool ok() const { return problems.isEmpty() && type != FileType::Unknown; }
};

// Decodes bytes of any controller file.
DecodedFile decodeControllerFile(const QByteArray& bytes);
// Decodes one data file (window or border), whose kind comes from its header.
DecodedDataFile decodeDataFile(const QByteArray& bytes);
// Reads and decodes a file; a program file's data files are read from its folder.
DecodedFile readControllerFile(const QString& path);

// Pictures of decoded content (lit planes as full channels, glyphs in their colour code's colour).
QImage frameImage(const DecodedImageText& file, const QByteArray& frame);
QImage subtitleGlyphImage(const SubtitleGlyph& glyph);
QImage clockGlyphImage(const DecodedClockGlyph& glyph);
QImage dialLayerImage(const DecodedDial& dial, const QByteArray& layer);

} // namespace ledsmith
