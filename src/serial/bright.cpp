/*
 * Reads and writes the 17 brightness bytes of a play list (one mode byte and 16 bytes shared by
 * the fixed, timed and automatic modes), and sends them to a card. BrightnessSettings holds its
 * own copy: `of` loads it from a play list, the setters change only their own bytes, and `storeTo`
 * writes all 17 back. `sendBrightness` builds the request from the play list itself, so settings
 * must be stored before sending.
 */
#include "serial/bright.h"

#include "model/records.h"
#include "model/reporter.h"

#include <algorithm>

#include <QCoreApplication>

namespace ledsmith {

BrightnessSettings BrightnessSettings::of(const play_list_struct& pl) {
    return {pl.screen_b_mode, pl.screen_b};
}

void BrightnessSettings::storeTo(play_list_struct& pl) const {
    pl.screen_b_mode = mode;
    pl.screen_b = b;
}

// The raw byte is reduced modulo 17 before clamping. For example 20 gives 3, while 17 and 0 both
// give 0 and are then shown as 1.
int BrightnessSettings::fixedLevel() const {
    return shownLevel(b[0] % 17);
}

// Each slot takes four bytes: enabled, hour, minute, level. Slot 2 reads its hour and minute from
// bytes 9 and 10, and an hour of 24 or more shows as 00:00.
QTime BrightnessSettings::slotTime(int slot) const {
    const QTime t(b[size_t(4 * slot + 1)], b[size_t(4 * slot + 2)]);
    return t.isValid() ? t : QTime(0, 0);
}

// An invalid time leaves the stored bytes as they are.
void BrightnessSettings::setSlotTime(int slot, QTime t) {
    if (!t.isValid())
        return;
    b[size_t(4 * slot + 1)] = uint8_t(t.hour());
    b[size_t(4 * slot + 2)] = uint8_t(t.minute());
}

// The level is held to 1..16 and then capped by the current highest. For example, with the highest
// at 10, asking for 14 stores 10.
int BrightnessSettings::setAutoMin(int level) {
    const int v = std::min(shownLevel(level), autoMax());
    b[0] = uint8_t(v);
    return v;
}

int BrightnessSettings::setAutoMax(int level) {
    const int v = std::max(shownLevel(level), autoMin());
    b[1] = uint8_t(v);
    return v;
}

void BrightnessSettings::setAutoRange(int lo, int hi) {
    b[0] = uint8_t(shownLevel(std::min(lo, hi)));
    b[1] = uint8_t(shownLevel(std::max(lo, hi)));
}

// The period is held to 1..65535. For example, 300 seconds is stored as 0x2C, 0x01.
void BrightnessSettings::setSamplePeriod(int seconds) {
    const int v = std::clamp(seconds, 1, 65535);
    b[2] = uint8_t(v & 0xFF);
    b[3] = uint8_t(v >> 8);
}

QByteArray brightnessRequest(const play_list_struct& pl) {
    const auto data = brightnessData(pl);
    return requestFrame(wire::CmdBrightness, 0, 0,
                        QByteArray(reinterpret_cast<const char*>(data.data()), int(data.size())));
}

// The session holds the link for this exchange only; a second caller gets Busy. SendConfirmed
// returns 1 when acknowledged and 2 when busy; any other value counts as not acknowledged.
LinkResult sendBrightness(SerialLink& link, Reporter& rep, const QString& port, const play_list_struct& pl) {
    SerialLink::Session session(link, &rep);
    if (!session)
        return LinkResult::Busy;
    const QByteArray frame = brightnessRequest(pl);
    if (!link.switchPort(port))
        return LinkResult::PortFailed;
    const int r = link.SendConfirmed(reinterpret_cast<const uint8_t*>(frame.constData()), int(frame.size()));
    if (r == 1)
        rep.message(QCoreApplication::translate("Bright", "亮度设置成功!"));
    link.close();
    return r == 1 ? LinkResult::Done : r == 2 ? LinkResult::Busy : LinkResult::NotAcknowledged;
}

} // namespace ledsmith
