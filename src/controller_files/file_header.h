// The pieces every controller file shares: the 32-byte "gui_kdxw" header, big-endian fields and the
// XOR check byte.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace ledsmith {

class Reporter;

constexpr int kHeaderSize = 32;
constexpr int kChecksumOffset = 9;
constexpr int kFileKindOffset = 11;
constexpr int kKindLetterOffset = 12;
constexpr char kMagic[] = "gui_kdxw";

// File kinds (byte 11).
constexpr uint8_t kKindProgram = 0x02;
constexpr uint8_t kKindData = 0x03;

// Kind letters of data files and records (byte 12 of a data file, byte 1 of a record).
constexpr uint8_t kLetterImageText = 'B';
constexpr uint8_t kLetterClock = 'C';
constexpr uint8_t kLetterSubtitle = 'S';
constexpr uint8_t kLetterDial = 'D';
constexpr uint8_t kLetterBorder = 'F';
constexpr uint8_t kLetterOther = 'U';

// Record letter of a window kind: 'B', 'C', 'S', 'D', or 'U' for any other kind.
uint8_t recordLetter(int32_t panel_type);

// The common header: magic, file kind at 11, letter at 12, byte 13 ('A', or 'B' for clock files).
QByteArray fileHeader(uint8_t kind, uint8_t letter, uint8_t byte13 = 'A');

// Big-endian fields; values wider than the field keep their low bytes.
void putU8(QByteArray& out, uint32_t v);
void putU16(QByteArray& out, uint32_t v);
void putU32(QByteArray& out, uint32_t v);
void setU16(QByteArray& out, qsizetype at, uint32_t v);
void setU32(QByteArray& out, qsizetype at, uint32_t v);
// Reads; bytes past the end read as 0, so a short buffer never reads out of bounds.
uint32_t getU8(const QByteArray& in, qsizetype at);
uint32_t getU16(const QByteArray& in, qsizetype at);
uint32_t getU32(const QByteArray& in, qsizetype at);

// XOR of every byte of `bytes` except the one at `skip` (-1: none).
uint8_t xorBytes(const QByteArray& bytes, qsizetype skip = -1);

// Sets the byte at `offset` of the file to the XOR of all its other bytes, so the XOR of the
// whole file is 0. On failure shows "生成文件失败!" (when a reporter is given) and returns false.
bool PatchChecksum(const QString& path, qint64 offset, Reporter* reporter = nullptr);

// True when the XOR of all bytes of the file is 0 (false for a missing or empty file).
bool checksumIsZero(const QString& path);

} // namespace ledsmith
