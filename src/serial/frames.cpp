/*
 * Builds and parses the bytes on the line. Requests are 0x55 0xAA, a command, a sub-code, a
 * big-endian address and length, the data, then the XOR of the data. Replies have the same start
 * but carry their length at bytes 4..5 and their payload from byte 6. The parameter, clock and
 * brightness blocks carried in requests are also laid out here, along with reading a parameter
 * block back.
 */
#include "serial/frames.h"

#include "model/records.h"
#include "model/text.h"

#include <algorithm>
#include <cstring>

namespace ledsmith {

uint8_t checkByte(const uint8_t* data, int length) {
    // Starting from 0 means an empty range gives 0.
    uint8_t x = 0;
    for (int i = 0; i < length; ++i)
        x ^= data[i];
    return x;
}

int buildRequest(uint8_t* out, uint8_t command, uint8_t sub, uint16_t address, const uint8_t* data, int length) {
    out[0] = 0x55;
    out[1] = 0xAA;
    out[2] = command;
    out[3] = sub;
    out[4] = uint8_t(address >> 8);
    out[5] = uint8_t(address);
    out[6] = uint8_t(length >> 8);
    out[7] = uint8_t(length);
    // memmove rather than memcpy, because data may overlap the output. When data already sits at
    // out + 8 the copy is skipped.
    if (length > 0 && data != out + wire::HeaderSize)
        std::memmove(out + wire::HeaderSize, data, size_t(length));
    // Only the data bytes are covered by the check byte; the header is not.
    out[wire::HeaderSize + length] = checkByte(out + wire::HeaderSize, length);
    return length + 9;
}

QByteArray requestFrame(uint8_t command, uint8_t sub, uint16_t address, const QByteArray& data) {
    QByteArray f(data.size() + 9, '\0');
    buildRequest(reinterpret_cast<uint8_t*>(f.data()), command, sub, address,
                 reinterpret_cast<const uint8_t*>(data.constData()), int(data.size()));
    return f;
}

ReplyLocation locateReply(const uint8_t* data, int count) {
    ReplyLocation r;
    // Checking i + 6 <= count ensures the two length bytes can be read. A start whose whole frame
    // doesn't fit is skipped and the scan goes on.
    for (int i = 0; i + 6 <= count; ++i) {
        if (data[i] != 0x55 || data[i + 1] != 0xAA)
            continue;
        const int len = data[i + 4] * 256 + data[i + 5];
        // The frame is 6 header bytes, L payload bytes and 1 check byte. With count 10 and L 3, a
        // start at 0 just fits.
        if (i + len + 7 > count)
            continue;
        r.found = true;
        r.payload = i + 6;
        r.length = len;
        r.computed = checkByte(data + i + 6, len);
        r.received = data[i + 6 + len];
        r.valid = r.computed == r.received;
        // The first frame that fits is returned even when its check byte is wrong; later frames
        // are not examined.
        return r;
    }
    return r;
}

QByteArray replyFrame(const QByteArray& payload) {
    const int len = int(payload.size());
    QByteArray f;
    f.reserve(len + 7);
    // Bytes 2 and 3 are zero, so the length sits at the offsets locateReply reads.
    f.append(char(0x55)).append(char(0xAA)).append(char(0)).append(char(0));
    f.append(char(len >> 8)).append(char(len & 0xFF));
    f.append(payload);
    f.append(char(checkByte(reinterpret_cast<const uint8_t*>(payload.constData()), len)));
    return f;
}

std::array<uint8_t, wire::ParameterBlockSize> parameterBlock(const CardParameters& p) {
    std::array<uint8_t, wire::ParameterBlockSize> b{};
    std::memcpy(b.data(), "LED_GUI", 7);
    b[13] = 0x41;
    // 80 bytes hold the name with its terminator; a longer name from outside the name box is cut.
    const QByteArray name = toGbk(truncateGbk(p.name, 79));
    std::memcpy(b.data() + 32, name.constData(), size_t(name.size()));
    // Values are clamped to 16 bits before splitting, so a width of 70000 is sent as 65535 and a
    // negative one as 0.
    const int w = std::clamp(p.width, 0, 0xFFFF), h = std::clamp(p.height, 0, 0xFFFF);
    b[112] = uint8_t(w >> 8);
    b[113] = uint8_t(w);
    b[114] = uint8_t(h >> 8);
    b[115] = uint8_t(h);
    b[116] = uint8_t(p.color);
    b[117] = uint8_t(p.oe);
    b[118] = uint8_t(p.da);
    // The check is computed while byte 9 is still 0, so the XOR of the whole finished block is 0.
    b[9] = checkByte(b.data(), int(b.size()));
    return b;
}

CardParameters parametersOfPlayList(const play_list_struct& pl, const QString& screenName) {
    CardParameters p;
    p.name = screenName;
    p.width = pl.screen_width;
    p.height = pl.screen_height;
    p.color = pl.screen_color;
    p.oe = pl.screen_oe;
    p.da = pl.screen_da;
    return p;
}

CardParameters readParameterBlock(const uint8_t* block) {
    CardParameters p;
    // The full 80-byte field is passed on, zeros after the name included.
    p.name = fromGbk(QByteArray(reinterpret_cast<const char*>(block + 32), 80));
    p.width = block[112] * 256 + block[113];
    p.height = block[114] * 256 + block[115];
    p.color = block[116];
    p.oe = block[117];
    p.da = block[118];
    return p;
}

std::array<uint8_t, wire::ClockDataSize> clockData(const QDateTime& t) {
    const QDate d = t.date();
    const QTime tm = t.time();
    std::array<uint8_t, wire::ClockDataSize> c{};
    c[0] = uint8_t(d.year() >> 8);
    c[1] = uint8_t(d.year());
    c[2] = uint8_t(d.month());
    c[3] = uint8_t(d.day());
    // Qt counts Sunday as 7, and 7 % 7 maps it to 0; Monday through Saturday keep 1..6.
    c[4] = uint8_t(d.dayOfWeek() % 7); // Qt counts Monday 1 .. Sunday 7
    c[5] = uint8_t(tm.hour());
    c[6] = uint8_t(tm.minute());
    c[7] = uint8_t(tm.second());
    return c;
}

std::array<uint8_t, wire::BrightnessDataSize> brightnessData(const play_list_struct& pl) {
    std::array<uint8_t, wire::BrightnessDataSize> b{};
    b[0] = pl.screen_b_mode;
    // 16 bytes are copied from screen_b, filling bytes 1..16 after the mode byte.
    std::memcpy(b.data() + 1, pl.screen_b.data(), 16);
    return b;
}

} // namespace ledsmith
