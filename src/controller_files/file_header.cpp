/*
 * Builds and reads the byte-level pieces the controller files share. A header of kHeaderSize bytes
 * holds the magic, the file kind, the kind letter and byte 13. Big-endian helpers append,
 * overwrite and read 8-, 16- and 32-bit fields. A XOR check byte is computed over bytes in memory
 * or patched into a written file, so that the XOR of the whole file becomes 0.
 */
#include "controller_files/file_header.h"

#include "model/reporter.h"

#include <QCoreApplication>
#include <QFile>

namespace ledsmith {

// Panel types 0..3 map to the image-text, clock, subtitle and dial letters; any other value,
// negative included, gives kLetterOther.
uint8_t recordLetter(int32_t panel_type) {
    switch (panel_type) {
    case 0:
        return kLetterImageText;
    case 1:
        return kLetterClock;
    case 2:
        return kLetterSubtitle;
    case 3:
        return kLetterDial;
    default:
        return kLetterOther;
    }
}

// Every byte other than the magic, kind, letter and byte 13 stays zero, the check byte included.
QByteArray fileHeader(uint8_t kind, uint8_t letter, uint8_t byte13) {
    QByteArray h(kHeaderSize, '\0');
    std::copy(kMagic, kMagic + 8, h.begin());
    h[kFileKindOffset] = char(kind);
    h[kKindLetterOffset] = char(letter);
    h[13] = char(byte13);
    return h;
}

void putU8(QByteArray& out, uint32_t v) {
    out.append(char(v & 0xFF));
}

// putU16(out, 0x1234) appends 0x12 then 0x34. Bits above 16 are dropped, which putU32 relies on
// when it passes the full value for the low half.
void putU16(QByteArray& out, uint32_t v) {
    out.append(char((v >> 8) & 0xFF));
    out.append(char(v & 0xFF));
}

void putU32(QByteArray& out, uint32_t v) {
    putU16(out, v >> 16);
    putU16(out, v);
}

void setU16(QByteArray& out, qsizetype at, uint32_t v) {
    out[at] = char((v >> 8) & 0xFF);
    out[at + 1] = char(v & 0xFF);
}

void setU32(QByteArray& out, qsizetype at, uint32_t v) {
    setU16(out, at, v >> 16);
    setU16(out, at + 2, v);
}

// Out-of-range positions read as 0, so getU16 at the last byte gives that byte shifted up over a
// low byte of 0.
uint32_t getU8(const QByteArray& in, qsizetype at) {
    return at >= 0 && at < in.size() ? uint8_t(in[at]) : 0u;
}

uint32_t getU16(const QByteArray& in, qsizetype at) {
    return (getU8(in, at) << 8) | getU8(in, at + 1);
}

uint32_t getU32(const QByteArray& in, qsizetype at) {
    return (getU16(in, at) << 16) | getU16(in, at + 2);
}

// The byte at `skip` is left out; a position outside the array leaves nothing out.
uint8_t xorBytes(const QByteArray& bytes, qsizetype skip) {
    uint8_t acc = 0;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (i != skip)
            acc ^= p[i];
    return acc;
}

// Writes at `offset` the XOR of every other byte, so the whole file XORs to 0. For bytes 0x12 and
// 0x34 with the check byte at offset 2, 0x26 is written. It returns false, and reports through
// reporter if one is given, when opening, the offset test, a read, the write or the flush fails.
bool PatchChecksum(const QString& path, qint64 offset, Reporter* reporter) {
    QFile f(path);
    // An offset past the end would grow the file instead of patching it.
    bool ok = f.open(QIODevice::ReadWrite) && offset >= 0 && offset < f.size();
    uint8_t acc = 0;
    if (ok) {
        char chunk[4096];
        qint64 pos = 0;
        for (;;) {
            const qint64 n = f.read(chunk, sizeof chunk);
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0)
                break;
            for (qint64 i = 0; i < n; ++i, ++pos)
                if (pos != offset)
                    acc ^= uint8_t(chunk[i]);
        }
    }
    if (ok) {
        const char c = char(acc);
        ok = f.seek(offset) && f.write(&c, 1) == 1 && f.flush();
    }
    f.close();
    if (!ok && reporter)
        reporter->message(QCoreApplication::translate("FileHeader", "生成文件失败!"));
    return ok;
}

// An empty or unopenable file counts as not zero.
bool checksumIsZero(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() == 0)
        return false;
    return xorBytes(f.readAll()) == 0;
}

} // namespace ledsmith
