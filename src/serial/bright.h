// Brightness: the 17 bytes of the play list go to the card unchanged.
#pragma once

#include "serial/link_result.h"
#include "serial/serial_link.h"

#include <QByteArray>
#include <QTime>

#include <array>
#include <cstdint>

namespace ledsmith {

struct play_list_struct;

// The brightness settings as the window and the command line read and write them: one mode byte and
// 16 bytes that the three modes share. A setter writes only its own bytes; the others keep what
// another mode left there, and all 17 go to the card.
struct BrightnessSettings {
    static constexpr int Slots = 4;
    static constexpr int MinLevel = 1;
    static constexpr int MaxLevel = 16;
    enum Mode { Fixed = 0, Timed = 1, Automatic = 2 };

    uint8_t mode = 0;
    std::array<uint8_t, 16> b{16};

    static BrightnessSettings of(const play_list_struct& pl);
    void storeTo(play_list_struct& pl) const;
    bool operator==(const BrightnessSettings&) const = default;

    // What the window shows: the mode modulo 3, levels held to 1..16 (the fixed level modulo 17
    // first), slot times as stored (an hour or minute outside a day shows as 00:00).
    Mode shownMode() const { return Mode(mode % 3); }
    int fixedLevel() const;
    bool slotEnabled(int slot) const { return b[size_t(4 * slot)] != 0; }
    QTime slotTime(int slot) const;
    int slotLevel(int slot) const { return shownLevel(b[size_t(4 * slot + 3)]); }
    int autoMin() const { return shownLevel(b[0]); }
    int autoMax() const { return shownLevel(b[1]); }
    int samplePeriod() const { return b[2] | b[3] << 8; }

    void setMode(Mode m) { mode = uint8_t(m); }
    void setFixedLevel(int level) { b[0] = uint8_t(shownLevel(level)); }
    void setSlotEnabled(int slot, bool on) { b[size_t(4 * slot)] = on ? 1 : 0; }
    void setSlotTime(int slot, QTime t);
    void setSlotLevel(int slot, int level) { b[size_t(4 * slot + 3)] = uint8_t(shownLevel(level)); }
    // The lowest level never rises above the highest, nor the highest below the lowest; the value
    // actually stored is returned.
    int setAutoMin(int level);
    int setAutoMax(int level);
    // Both ends at once (the command line): the lower one becomes the lowest level.
    void setAutoRange(int lo, int hi);
    // 1..65535 seconds, little-endian as the card reads it.
    void setSamplePeriod(int seconds);

    static int shownLevel(int level) { return level < MinLevel ? MinLevel : level > MaxLevel ? MaxLevel : level; }
};

// The 26-byte request: command 0xA3, the 17 brightness bytes, check byte.
QByteArray brightnessRequest(const play_list_struct& pl);
// Port switch to port, send; "亮度设置成功!" when acknowledged.
LinkResult sendBrightness(SerialLink& link, Reporter& rep, const QString& port, const play_list_struct& pl);

} // namespace ledsmith
