// The wire format: request frames, reply frames, check bytes and the data blocks they carry.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace ledsmith {

struct play_list_struct;

namespace wire {
constexpr int BufferSize = 1024; // shared transmit and receive buffers
constexpr int HeaderSize = 8;    // request header before the data
constexpr int MaxBlock = 512;    // data bytes of one program or scan block
constexpr int ParameterBlockSize = 128;
constexpr int ClockDataSize = 10;
constexpr int BrightnessDataSize = 17;
constexpr int ScanFileSize = 1536;
constexpr int MaxPackageSize = 131072;
// Payload bytes a reply must carry to hold every field its query reads. A shorter frame whose check
// byte happens to match (a damaged length byte can make one) would show zeros as the card's values.
constexpr int IdentityFieldsSize = 119;
constexpr int StatusFieldsSize = 12;

constexpr uint8_t CmdParameter = 0x90;
constexpr uint8_t SubParameter = 0x09;
constexpr uint8_t CmdData = 0xA0;
constexpr uint8_t CmdSlot = 0xA1;
constexpr uint8_t CmdApply = 0xA2;
constexpr uint8_t CmdBrightness = 0xA3;
constexpr uint8_t SlotAll = 0xFF;

constexpr uint16_t AddrIdentify = 0x0000;
constexpr uint16_t AddrStatus = 0x0002;
constexpr uint16_t AddrScan = 0x0100; // + block 0..2
constexpr uint16_t AddrParameters = 0x0110;
constexpr uint16_t AddrClock = 0x0400;

constexpr uint8_t SlotClear = 0x00; // with SlotAll: clear all; with a slot: begin it
constexpr uint8_t SlotEnd = 0x03;
} // namespace wire

// XOR of the bytes, starting from 0.
uint8_t checkByte(const uint8_t* data, int length);

// Writes a request frame into out (room for length + 9 bytes) and returns its length.
// The data may already sit at out + 8 (data == out + 8): it is then left in place.
int buildRequest(uint8_t* out, uint8_t command, uint8_t sub, uint16_t address, const uint8_t* data, int length);
QByteArray requestFrame(uint8_t command, uint8_t sub, uint16_t address, const QByteArray& data);

// A reply frame found in what was read: where its payload starts and how long it is.
struct ReplyLocation {
    bool found = false;   // a frame start with the whole frame inside the bytes read
    bool valid = false;   // and its check byte matches
    int payload = 0;      // offset of the payload in the bytes read
    int length = 0;       // payload length L
    uint8_t received = 0; // check byte in the frame
    uint8_t computed = 0; // XOR of the payload
};
ReplyLocation locateReply(const uint8_t* data, int count);
QByteArray replyFrame(const QByteArray& payload);

// The 128-byte screen parameter block, block check byte at offset 9.
struct CardParameters {
    QString name;
    int width = 0;
    int height = 0;
    int color = 0;
    int oe = 0;
    int da = 0;
};
std::array<uint8_t, wire::ParameterBlockSize> parameterBlock(const CardParameters& p);
CardParameters parametersOfPlayList(const play_list_struct& pl, const QString& screenName);
// Reads a block back (the emulator and the identification payload use the same offsets from 32 on).
CardParameters readParameterBlock(const uint8_t* block);

// Clock data from a local time: year (big-endian), month, day, weekday (0 Sunday), h, m, s, 0, 0.
std::array<uint8_t, wire::ClockDataSize> clockData(const QDateTime& t);
// Brightness data: `screen_b_mode` then `screen_b`, as stored.
std::array<uint8_t, wire::BrightnessDataSize> brightnessData(const play_list_struct& pl);

} // namespace ledsmith
