/*
 * Turns raw controller-file bytes into the Decoded structures, and records every rule the bytes
 * break as a text in a problems list instead of stopping at the first one. decodeControllerFile
 * reads the shared header, then sends program files through decodeProgram and decodeRecords, and
 * data files through decodeDataFile. decodeDataFile picks one body decoder by the header's kind
 * letter. A package's embedded blocks, and the side files that readControllerFile opens, also go
 * through decodeDataFile, and their problems are copied up prefixed with the record index. Field
 * reads use getU8, getU16 and getU32, which give 0 past the end, and block reads use take, so a
 * short file yields zeros or a problem.
 */
#include "controller_files/decoder.h"

#include "controller_files/file_header.h"
#include "controller_files/program_file.h"
#include "controller_files/window_file.h"
#include "model/palette.h"
#include "model/text.h"
#include "render/led_raster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ledsmith {

namespace {

// Gives upper-case hex with a 0x prefix, padded to `width` digits: hex(0xCC) gives "0xCC" and
// hex(5) gives "0x05". Larger values simply use more digits.
QString hex(uint32_t v, int width = 2) {
    return QStringLiteral("0x") + QStringLiteral("%1").arg(v, width, 16, QLatin1Char('0')).toUpper();
}

// magicOk needs both the full kHeaderSize bytes and the magic prefix. The other fields read as 0
// when the file is too short, because getU8 returns 0 past the end.
DecodedHeader readHeader(const QByteArray& b) {
    DecodedHeader h;
    h.magicOk = b.size() >= kHeaderSize && b.startsWith(kMagic);
    h.checksum = uint8_t(getU8(b, kChecksumOffset));
    h.kind = uint8_t(getU8(b, kFileKindOffset));
    h.letter = uint8_t(getU8(b, kKindLetterOffset));
    h.byte13 = uint8_t(getU8(b, 13));
    return h;
}

// Reads up to `units` little-endian UTF-16 code units starting at `at`, and stops at the first
// zero unit. Unlike the big-endian getU16 fields, the low byte comes first here. With 32 units at
// offset 32 it covers bytes 32..95.
QString utf16Name(const QByteArray& b, qsizetype at, int units) {
    QString s;
    for (int i = 0; i < units; ++i) {
        const char16_t u = char16_t(getU8(b, at + 2 * i) | (getU8(b, at + 2 * i + 1) << 8));
        if (u == 0)
            break;
        s.append(QChar(u));
    }
    return s;
}

// Reads `n` bytes at `at` when they are all there.
bool take(const QByteArray& b, qsizetype at, qsizetype n, QByteArray& out) {
    // Testing n > size - at rather than at + n > size keeps the sum from overflowing. at == size
    // with n == 0 passes and yields an empty array. On failure `out` is left unchanged.
    if (at < 0 || n < 0 || at > b.size() || n > b.size() - at)
        return false;
    out = b.mid(at, n);
    return true;
}

// Border files keep a GBK name in bytes 32..95 and have no UTF-16 name, so that name is copied
// into d.name here. A size other than kBorderFileSize is only reported. The plane bytes are still
// taken from 128 and unpacked with the length mid returned, so a short file gives a shorter
// buffer. The XOR of the whole file must be 0.
void decodeBorder(const QByteArray& b, DecodedDataFile& d) {
    DecodedBorder& r = d.border;
    r.name = fromGbk(b.mid(32, 64));
    d.name = r.name;
    r.screen_width = int(getU16(b, 96));
    r.screen_height = int(getU16(b, 98));
    r.frame_width = int(getU8(b, 100));
    for (int i = 0; i < 4; ++i) {
        r.frame_action[size_t(i)] = uint8_t(getU8(b, 101 + i));
        r.frame_speed[size_t(i)] = uint8_t(getU8(b, 105 + i));
    }
    if (b.size() != kBorderFileSize)
        d.problems << QStringLiteral("border file is %1 bytes, not 320").arg(b.size());
    r.planes = b.mid(128, kBorderPlanesBytes);
    unpackBorderPattern(reinterpret_cast<const uint8_t*>(r.planes.constData()), r.planes.size(), r.pattern);
    if (xorBytes(b) != 0)
        d.problems << QStringLiteral("border file check byte does not give XOR 0");
}

// After the 128-byte block, an image-text body is a run of records. 0xCC opens an item with a
// 16-byte head, and each 0xAA after it is one frame of planes × planeSize bytes that belongs to
// the last item. An 0xAA before any item, or any other byte, ends decoding with a problem. With 2
// planes of 256 bytes, each frame record takes 1 + 512 = 513 bytes.
void decodeImageText(const QByteArray& b, DecodedDataFile& d) {
    DecodedImageText& r = d.imageText;
    r.width = int(getU16(b, 96));
    r.height = int(getU16(b, 98));
    r.total_frames = int(getU16(b, 100));
    r.planes = int(getU8(b, 102));
    r.bpr = int(getU16(b, 103));
    r.planeSize = getU32(b, 105);
    // The header fields above read as 0 where bytes are missing, so only the body walk needs to
    // stop here.
    if (b.size() < kWindowBodyOffset) {
        d.problems << QStringLiteral("image-text file shorter than its 128-byte block");
        return;
    }
    if (r.planes < 1 || r.planes > 3)
        d.problems << QStringLiteral("plane count %1 outside 1..3").arg(r.planes);
    if (r.bpr != rowBytes(r.width))
        d.problems << QStringLiteral("bytes per row %1, expected %2").arg(r.bpr).arg(rowBytes(r.width));
    if (r.planeSize != uint32_t(r.bpr) * uint32_t(r.height))
        d.problems << QStringLiteral("plane size %1, expected %2").arg(r.planeSize).arg(qint64(r.bpr) * r.height);
    // frameSize is 0 when planes or planeSize is 0. The first frame is then reported as cut short
    // instead of looping without advancing.
    const qsizetype frameSize = qsizetype(r.planes) * r.planeSize;
    qsizetype p = kWindowBodyOffset;
    while (p < b.size()) {
        const uint8_t tag = uint8_t(b[p]);
        if (tag == 0xCC) {
            if (p + 16 > b.size()) {
                d.problems << QStringLiteral("file record at %1 cut short").arg(p);
                return;
            }
            DecodedImageTextItem item;
            item.in_action = int(getU8(b, p + 1));
            item.in_speed = int(getU8(b, p + 2));
            item.align = int(getU8(b, p + 3));
            item.rotate = int(getU8(b, p + 4));
            item.stay = int(getU16(b, p + 5));
            r.items.push_back(item);
            p += 16;
        } else if (tag == 0xAA && !r.items.empty()) {
            QByteArray frame;
            if (frameSize <= 0 || !take(b, p + 1, frameSize, frame)) {
                d.problems << QStringLiteral("frame at %1 cut short").arg(p);
                return;
            }
            r.items.back().frames.push_back(frame);
            p += 1 + frameSize;
        } else {
            d.problems << QStringLiteral("unexpected byte %1 at %2").arg(hex(tag)).arg(p);
            return;
        }
    }
    // total_frames is a 16-bit field, so only the frame count modulo 65536 is compared: 70000
    // frames stored as 4464 pass.
    if (uint32_t(r.frameCount()) % 65536 != uint32_t(r.total_frames))
        d.problems << QStringLiteral("total_frames %1 but %2 frames").arg(r.total_frames).arg(r.frameCount());
}

// Subtitle bodies use the same 0xCC item and 0xAA record tags. Each glyph record has its own
// 16-byte head and is followed by bpc × width bytes of column data. The glyph code is read low
// byte first, unlike the big-endian fields around it. total_frames is a full 32-bit count and must
// equal the number of glyphs exactly.
void decodeSubtitle(const QByteArray& b, DecodedDataFile& d) {
    DecodedSubtitle& r = d.subtitle;
    r.width = int(getU16(b, 96));
    r.height = int(getU16(b, 98));
    r.total_frames = getU32(b, 100);
    if (b.size() < kWindowBodyOffset) {
        d.problems << QStringLiteral("subtitle file shorter than its 128-byte block");
        return;
    }
    qsizetype p = kWindowBodyOffset;
    while (p < b.size()) {
        const uint8_t tag = uint8_t(b[p]);
        // This check comes before the tag test, so both item heads and glyph heads are known to be
        // whole before their fields are read.
        if (p + 16 > b.size()) {
            d.problems << QStringLiteral("record at %1 cut short").arg(p);
            return;
        }
        if (tag == 0xCC) {
            DecodedSubtitleItem item;
            item.in_action = int(getU8(b, p + 1));
            item.in_speed = int(getU8(b, p + 2));
            item.align = int(getU8(b, p + 3));
            item.rotate = int(getU8(b, p + 4));
            item.stay = int(getU16(b, p + 5));
            item.enter_stay = int(getU16(b, p + 7));
            item.v_align = int(getU8(b, p + 9));
            r.items.push_back(item);
            p += 16;
        } else if (tag == 0xAA && !r.items.empty()) {
            SubtitleGlyph g;
            g.code = uint16_t(getU8(b, p + 1) | (getU8(b, p + 2) << 8));
            g.width = int(getU16(b, p + 3));
            g.height = int(getU16(b, p + 5));
            g.color_code = int(getU8(b, p + 7));
            g.bpc = int(getU16(b, p + 8));
            g.lineWidth = int(getU16(b, p + 10));
            // A bpc mismatch is only reported. The bits are still taken with the stored bpc, so
            // the walk stays in step with the file.
            if (g.bpc != columnBytes(g.height))
                d.problems << QStringLiteral("glyph at %1: bpc %2 for height %3").arg(p).arg(g.bpc).arg(g.height);
            if (!take(b, p + 16, qsizetype(g.bpc) * g.width, g.bits)) {
                d.problems << QStringLiteral("glyph at %1 cut short").arg(p);
                return;
            }
            r.items.back().glyphs.push_back(g);
            p += 16 + qsizetype(g.bpc) * g.width;
        } else {
            d.problems << QStringLiteral("unexpected byte %1 at %2").arg(hex(tag)).arg(p);
            return;
        }
    }
    if (uint32_t(r.glyphCount()) != r.total_frames)
        d.problems << QStringLiteral("total_frames %1 but %2 glyphs").arg(r.total_frames).arg(r.glyphCount());
}

// After the 128-byte block come line heads (0xEE, x, y, code count m; 16 bytes), each followed by
// m 4-byte codes. Then come 16 bytes, the glyph table at e with G entries of 16 bytes, and 16 more
// bytes. Each bitmap follows as a 0x55 byte plus bpr × height bytes, back to back to the end. Two
// lines with 3 and 4 codes give e = 2*16 + 7*4 + 144 = 204. With G = 2, the first bitmap is at
// 2*16 + 204 + 16 = 252.
void decodeClock(const QByteArray& b, DecodedDataFile& d) {
    DecodedClock& r = d.clock;
    r.width = int(getU16(b, 96));
    r.height = int(getU16(b, 98));
    r.glyphCount = int(getU16(b, 100));
    r.lineCount = int(getU8(b, 104));
    r.font_para = int(getU8(b, 105));
    r.glyphTableOffset = getU32(b, 112);
    r.firstBitmapOffset = getU32(b, 116);
    const qsizetype e = r.glyphTableOffset;
    // e must leave room for the 128-byte block and the 16 bytes before the table, and must lie
    // within the file.
    if (b.size() < kWindowBodyOffset || e < 144 || e > b.size()) {
        d.problems << QStringLiteral("clock file: glyph table offset %1 outside the file").arg(e);
        return;
    }
    qsizetype p = kWindowBodyOffset;
    // Lines fill the space up to e - 16. A head without 0xEE, or a head or its codes reaching into
    // those last 16 bytes, stops decoding.
    while (p < e - 16) {
        if (uint8_t(b[p]) != 0xEE || p + 16 > e - 16) {
            d.problems << QStringLiteral("line head expected at %1").arg(p);
            return;
        }
        ClockLineHead line;
        line.x = int(getU16(b, p + 1));
        line.y = int(getU16(b, p + 3));
        const int m = int(getU16(b, p + 5));
        if (p + 16 + qsizetype(m) * 4 > e - 16) {
            d.problems << QStringLiteral("codes of the line at %1 run into the glyph table").arg(p);
            return;
        }
        for (int i = 0; i < m; ++i)
            line.codes.push_back(getU32(b, p + 16 + i * 4));
        r.lines.push_back(line);
        p += 16 + qsizetype(m) * 4;
    }
    // lineCount is stored in one byte, so the number of lines is compared modulo 256.
    if (int(r.lines.size()) % 256 != r.lineCount)
        d.problems << QStringLiteral("line count %1 but %2 lines").arg(r.lineCount).arg(r.lines.size());
    if (e != qsizetype(r.lines.size()) * 16 + qsizetype(r.codeCount()) * 4 + 144)
        d.problems << QStringLiteral("glyph table offset %1 does not follow the lines").arg(e);
    if (r.firstBitmapOffset != uint32_t(r.glyphCount) * 16 + r.glyphTableOffset + 16)
        d.problems << QStringLiteral("first bitmap offset %1, expected %2")
                          .arg(r.firstBitmapOffset)
                          .arg(r.glyphCount * 16 + e + 16);
    // expectedOffset chains the bitmaps: each must start where the previous one ended, counting
    // its 0x55 byte, and the last must end at the file size. It continues from the actual offset,
    // so one misplaced glyph gives one problem. An index, bpr or offset mismatch is only reported,
    // but a missing 0x55 byte or a short bitmap stops decoding.
    qsizetype expectedOffset = r.firstBitmapOffset;
    for (int j = 0; j < r.glyphCount; ++j) {
        const qsizetype t = e + qsizetype(j) * 16;
        if (t + 16 > b.size() || uint8_t(b[t]) != 0xAA) {
            d.problems << QStringLiteral("glyph table entry %1 missing").arg(j);
            return;
        }
        DecodedClockGlyph g;
        g.index = int(getU16(b, t + 1));
        g.width = int(getU16(b, t + 3));
        g.height = int(getU16(b, t + 5));
        g.bpr = int(getU16(b, t + 7));
        g.offset = getU32(b, t + 9);
        if (g.index != j)
            d.problems << QStringLiteral("glyph table entry %1 names glyph %2").arg(j).arg(g.index);
        if (g.bpr != rowBytes(g.width))
            d.problems << QStringLiteral("glyph %1: bpr %2 for width %3").arg(j).arg(g.bpr).arg(g.width);
        if (qsizetype(g.offset) != expectedOffset)
            d.problems << QStringLiteral("glyph %1 at %2, expected %3").arg(j).arg(g.offset).arg(expectedOffset);
        if (getU8(b, g.offset) != 0x55 || !take(b, qsizetype(g.offset) + 1, qsizetype(g.bpr) * g.height, g.bits)) {
            d.problems << QStringLiteral("bitmap of glyph %1 missing").arg(j);
            return;
        }
        expectedOffset = qsizetype(g.offset) + qsizetype(g.bpr) * g.height + 1;
        r.glyphs.push_back(g);
    }
    if (expectedOffset != b.size())
        d.problems << QStringLiteral("clock file is %1 bytes, the glyphs end at %2").arg(b.size()).arg(expectedOffset);
}

// Seven colour codes sit at 113..119 and three line widths at 120..122. Three hand tables (hour,
// minute, second) of 60 entries follow from 128 to 847, each entry two signed big-endian 16-bit
// values, 240 bytes per table. At 848 come 0xAA and the hour-mark layer, then 0xAA and the
// minute-mark layer. The file must therefore be 850 + 2 × layer bytes: 1874 for a 512-byte layer.
void decodeDial(const QByteArray& b, DecodedDataFile& d) {
    DecodedDial& r = d.dial;
    r.width = int(getU16(b, 96));
    r.height = int(getU16(b, 98));
    r.bpr = int(getU16(b, 100));
    r.layerSize = getU32(b, 102);
    r.elementFlags = uint8_t(getU8(b, 112));
    for (int k = 0; k < 7; ++k)
        r.colorCodes[size_t(k)] = uint8_t(getU8(b, 113 + k));
    for (int k = 0; k < 3; ++k)
        r.lineWidths[size_t(k)] = uint8_t(getU8(b, 120 + k));
    DialHandTable* tables[3] = {&r.hourHand, &r.minuteHand, &r.secondHand};
    for (int t = 0; t < 3; ++t)
        for (int j = 0; j < 60; ++j) {
            // Table t = 1, entry j = 2 is read at 128 + 240 + 8 = 376. The int16_t cast keeps
            // negative coordinates.
            const qsizetype at = 128 + t * 240 + j * 4;
            (*tables[t])[size_t(j)] = {int(int16_t(getU16(b, at))), int(int16_t(getU16(b, at + 2)))};
        }
    if (r.bpr != rowBytes(r.width) || r.layerSize != uint32_t(r.bpr) * uint32_t(r.height))
        d.problems << QStringLiteral("dial block: bpr %1, layer %2 for %3 x %4")
                          .arg(r.bpr)
                          .arg(r.layerSize)
                          .arg(r.width)
                          .arg(r.height);
    // The layers use the size computed from bpr and height. The stored layerSize is only checked
    // above.
    const qsizetype layer = qsizetype(r.bpr) * r.height;
    if (getU8(b, 848) != 0xAA || !take(b, 849, layer, r.hourMarks) || getU8(b, 849 + layer) != 0xAA ||
        !take(b, 850 + layer, layer, r.minuteMarks)) {
        d.problems << QStringLiteral("dial layers missing or cut short");
        return;
    }
    if (b.size() != 850 + 2 * layer)
        d.problems << QStringLiteral("dial file is %1 bytes, expected %2").arg(b.size()).arg(850 + 2 * layer);
}

// Records sit back to back after the program head, each kRecordSize bytes, and only those that fit
// whole are read. A declared count beyond that is reported and cut down. A storage byte of 0x02
// means a 4-byte offset at 16 and a 12-byte name at 20. Any other value gives a 16-byte name at
// 16. A missing 0xAA tag is reported, but the record is still read.
void decodeRecords(const QByteArray& b, DecodedProgram& prg, QStringList& problems) {
    // decodeControllerFile has already required kProgramHeadSize bytes, so present is not negative
    // here.
    const int present = int((b.size() - kProgramHeadSize) / kRecordSize);
    if (prg.recordCount > present)
        problems << QStringLiteral("%1 records declared, %2 present").arg(prg.recordCount).arg(present);
    const int n = std::min(prg.recordCount, present);
    for (int j = 0; j < n; ++j) {
        const qsizetype at = kProgramHeadSize + qsizetype(j) * kRecordSize;
        DecodedRecord r;
        if (getU8(b, at) != 0xAA)
            problems << QStringLiteral("record %1 does not start with 0xAA").arg(j);
        r.letter = uint8_t(getU8(b, at + 1));
        r.x = int(getU16(b, at + 2));
        r.y = int(getU16(b, at + 4));
        r.width = int(getU16(b, at + 6));
        r.height = int(getU16(b, at + 8));
        r.size = getU32(b, at + 10);
        r.storage = uint8_t(getU8(b, at + 14));
        if (r.storage == 0x02) {
            r.offset = getU32(b, at + 16);
            r.fileName = fromGbk(b.mid(at + 20, 12));
        } else {
            r.fileName = fromGbk(b.mid(at + 16, 16));
        }
        prg.records.push_back(r);
    }
}

void decodeProgram(const QByteArray& b, DecodedFile& out) {
    DecodedProgram& prg = out.program;
    prg.header = readHeader(b);
    prg.nameBytes = b.mid(32, 64);
    prg.name = fromGbk(prg.nameBytes);
    // The copy at 96 matches the header's first 16 bytes with the check byte set to 0, since the
    // check byte exists only in the header itself.
    QByteArray copy = b.left(16);
    copy[kChecksumOffset] = 0;
    prg.headerCopyOk = b.mid(96, 16) == copy;
    if (!prg.headerCopyOk)
        out.problems << QStringLiteral("header copy at 96 differs from the header");
    prg.screen_width = int(getU16(b, 112));
    prg.screen_height = int(getU16(b, 114));
    prg.screen_color = int(getU8(b, 116));
    prg.play_mode = int(getU8(b, 117));
    prg.play_counts = int(getU16(b, 118));
    prg.thickness = int(getU8(b, 121));
    if (getU8(b, 160) != 0xEE)
        out.problems << QStringLiteral("record list head does not start with 0xEE");
    prg.recordCount = int(getU8(b, kRecordCountOffset));
    prg.listWidth = int(getU16(b, 166));
    prg.listHeight = int(getU16(b, 168));
    decodeRecords(b, prg, out.problems);
    const qsizetype recordsEnd = kProgramHeadSize + qsizetype(prg.records.size()) * kRecordSize;

    // One record with storage 0x02 makes the whole file a package. data is sized to match records
    // so that data[j] belongs to record j. Entries that never get decoded keep kind Empty.
    for (const auto& r : prg.records)
        if (r.storage == 0x02)
            prg.packed = true;
    out.type = prg.packed ? FileType::Package : FileType::Program;
    prg.data.resize(prg.records.size());
    // Without packed data, the file must end exactly after the records.
    if (!prg.packed) {
        if (b.size() != recordsEnd)
            out.problems << QStringLiteral("program file is %1 bytes, expected %2").arg(b.size()).arg(recordsEnd);
        return;
    }
    // The data blocks follow each other from the end of the records.
    qsizetype expected = recordsEnd;
    // Only storage 0x02 records take part. expected moves only after a block has been read, so a
    // block outside the file leaves the chain where it was. With records ending at 500 and sizes
    // 300 and 200, the blocks must sit at 500 and 800, and the package must be 1000 bytes.
    for (size_t j = 0; j < prg.records.size(); ++j) {
        const DecodedRecord& r = prg.records[j];
        if (r.storage != 0x02)
            continue;
        if (qsizetype(r.offset) != expected)
            out.problems << QStringLiteral("record %1: data at %2, expected %3").arg(j).arg(r.offset).arg(expected);
        QByteArray data;
        if (!take(b, r.offset, r.size, data)) {
            out.problems
                << QStringLiteral("record %1: data %2 + %3 outside the package").arg(j).arg(r.offset).arg(r.size);
            continue;
        }
        prg.data[j] = decodeDataFile(data);
        for (const QString& p : prg.data[j].problems)
            out.problems << QStringLiteral("record %1: %2").arg(j).arg(p);
        expected = qsizetype(r.offset) + r.size;
    }
    if (expected != b.size())
        out.problems << QStringLiteral("package is %1 bytes, its data ends at %2").arg(b.size()).arg(expected);
}

} // namespace

// Unknown, and any value outside the listed cases, falls through to "unknown".
const char* dataKindName(DataKind kind) {
    switch (kind) {
    case DataKind::Empty:
        return "empty";
    case DataKind::Border:
        return "border";
    case DataKind::ImageText:
        return "image-text";
    case DataKind::Subtitle:
        return "subtitle";
    case DataKind::Clock:
        return "clock";
    case DataKind::Dial:
        return "dial";
    case DataKind::Unknown:
        break;
    }
    return "unknown";
}

const char* fileTypeName(FileType type) {
    switch (type) {
    case FileType::Program:
        return "program";
    case FileType::Package:
        return "package";
    case FileType::Data:
        return "data";
    case FileType::Unknown:
        break;
    }
    return "unknown";
}

int DecodedImageText::frameCount() const {
    int n = 0;
    for (const auto& i : items)
        n += int(i.frames.size());
    return n;
}

int DecodedSubtitle::glyphCount() const {
    int n = 0;
    for (const auto& i : items)
        n += int(i.glyphs.size());
    return n;
}

int DecodedClock::codeCount() const {
    int n = 0;
    for (const auto& l : lines)
        n += int(l.codes.size());
    return n;
}

// An empty input returns kind Empty with no problems. Failing the magic, data-kind or
// kWindowBeginSize test gives Unknown. Byte 13 must be 'B' for clocks and 'A' for every other
// kind, border included. Borders return before the check-byte test and the UTF-16 name, because
// decodeBorder reads a GBK name and the whole-file XOR.
DecodedDataFile decodeDataFile(const QByteArray& bytes) {
    DecodedDataFile d;
    d.size = bytes.size();
    if (bytes.isEmpty())
        return d; // a window kind the card does not know
    d.header = readHeader(bytes);
    if (!d.header.magicOk || d.header.kind != kKindData || bytes.size() < kWindowBeginSize) {
        d.kind = DataKind::Unknown;
        d.problems << QStringLiteral("not a data file");
        return d;
    }
    const uint8_t expected13 = d.header.letter == kLetterClock ? 'B' : 'A';
    if (d.header.byte13 != expected13)
        d.problems << QStringLiteral("header byte 13 is %1").arg(hex(d.header.byte13));
    switch (d.header.letter) {
    case kLetterBorder:
        d.kind = DataKind::Border;
        decodeBorder(bytes, d);
        return d;
    case kLetterImageText:
        d.kind = DataKind::ImageText;
        break;
    case kLetterSubtitle:
        d.kind = DataKind::Subtitle;
        break;
    case kLetterClock:
        d.kind = DataKind::Clock;
        break;
    case kLetterDial:
        d.kind = DataKind::Dial;
        break;
    default:
        d.kind = DataKind::Unknown;
        d.problems << QStringLiteral("unknown kind letter %1").arg(hex(d.header.letter));
        return d;
    }
    if (d.header.checksum != 0)
        d.problems << QStringLiteral("window data file with check byte %1").arg(hex(d.header.checksum));
    d.name = utf16Name(bytes, 32, 32);
    switch (d.kind) {
    case DataKind::ImageText:
        decodeImageText(bytes, d);
        break;
    case DataKind::Subtitle:
        decodeSubtitle(bytes, d);
        break;
    case DataKind::Clock:
        decodeClock(bytes, d);
        break;
    // Only Dial reaches this case, since every other kind has returned or been handled above.
    default:
        decodeDial(bytes, d);
        break;
    }
    return d;
}

// xorAll is taken over every byte before any check. Program files need kProgramHeadSize bytes and
// are XOR-checked at the end. Data files return early, with only borders marked checksummed, and
// their XOR test happens inside decodeBorder. An empty input is a Data file whose data has kind
// Empty.
DecodedFile decodeControllerFile(const QByteArray& bytes) {
    DecodedFile out;
    out.size = bytes.size();
    out.xorAll = xorBytes(bytes);
    const DecodedHeader h = readHeader(bytes);
    if (bytes.isEmpty()) {
        out.type = FileType::Data; // an 'U' window's data file
        return out;
    }
    if (!h.magicOk) {
        out.problems << QStringLiteral("no \"gui_kdxw\" header");
        return out;
    }
    if (h.kind == kKindProgram) {
        if (bytes.size() < kProgramHeadSize) {
            out.problems << QStringLiteral("program file shorter than 176 bytes");
            return out;
        }
        out.checksummed = true;
        decodeProgram(bytes, out);
    } else if (h.kind == kKindData) {
        out.type = FileType::Data;
        out.data = decodeDataFile(bytes);
        out.checksummed = out.data.kind == DataKind::Border;
        out.problems << out.data.problems;
        return out; // the border checks its own XOR
    } else {
        out.problems << QStringLiteral("unknown file kind %1").arg(hex(h.kind));
        return out;
    }
    if (out.checksummed && out.xorAll != 0)
        out.problems << QStringLiteral("XOR of all bytes is %1, not 0").arg(hex(out.xorAll));
    return out;
}

// Only for plain program files (not packages), each storage 0x01 record's file is opened by name
// in the same folder. A missing file or a size differing from the record is reported, but a file
// that opens is still decoded into data[j].
DecodedFile readControllerFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        DecodedFile out;
        out.problems << QStringLiteral("cannot open %1").arg(path);
        return out;
    }
    DecodedFile out = decodeControllerFile(f.readAll());
    if (out.type != FileType::Program)
        return out;
    const QDir folder = QFileInfo(path).dir();
    for (size_t j = 0; j < out.program.records.size(); ++j) {
        const DecodedRecord& r = out.program.records[j];
        if (r.storage != 0x01)
            continue;
        QFile data(folder.filePath(r.fileName));
        if (!data.open(QIODevice::ReadOnly)) {
            out.problems << QStringLiteral("record %1: %2 missing").arg(j).arg(r.fileName);
            continue;
        }
        const QByteArray bytes = data.readAll();
        if (uint32_t(bytes.size()) != r.size)
            out.problems << QStringLiteral("record %1: %2 is %3 bytes, the record says %4")
                                .arg(j)
                                .arg(r.fileName)
                                .arg(bytes.size())
                                .arg(r.size);
        out.program.data[j] = decodeDataFile(bytes);
        for (const QString& p : out.program.data[j].problems)
            out.problems << QStringLiteral("record %1: %2").arg(j).arg(p);
    }
    return out;
}

QImage frameImage(const DecodedImageText& file, const QByteArray& frame) {
    // planes is clamped to 1..3 and passed as 0..2, so an out-of-range plane count still gives an
    // index from 0 to 2.
    return unpackFrame(frame, file.width, file.height, std::clamp(file.planes, 1, 3) - 1);
}

QImage subtitleGlyphImage(const SubtitleGlyph& glyph) {
    // The colour code becomes a colour through code_color and then bgrToRgb before unpacking.
    return unpackColumnGlyph(reinterpret_cast<const uint8_t*>(glyph.bits.constData()), glyph.bits.size(), glyph.width,
                             glyph.height, bgrToRgb(code_color(glyph.color_code)));
}

QImage clockGlyphImage(const DecodedClockGlyph& glyph) {
    return unpackBitmap(reinterpret_cast<const uint8_t*>(glyph.bits.constData()), glyph.bits.size(), glyph.width,
                        glyph.height);
}

QImage dialLayerImage(const DecodedDial& dial, const QByteArray& layer) {
    return unpackBitmap(reinterpret_cast<const uint8_t*>(layer.constData()), layer.size(), dial.width, dial.height);
}

} // namespace ledsmith
