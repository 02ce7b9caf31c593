// A virtual sign: what an emulated controller card has received (program slots, screen size,
// brightness, clock), played as the card would show it. Headless; the command line puts it in a
// player window.
#pragma once

#include "player/player_engine.h"

#include <QByteArray>
#include <QTime>

#include <cstdint>
#include <functional>
#include <map>

namespace ledsmith {

struct CardSnapshot {
    std::map<int, QByteArray> programs; // slot -> package, played in slot order
    QByteArray brightness;              // the 17 bytes last received; empty: full brightness
    int width = 0;                      // the card's screen, from its applied parameters
    int height = 0;
    int64_t clock_offset_s = 0; // card time = local time + offset
    uint64_t revision = 0;      // changes whenever any of the above does
};

// The brightness 0..1 the card shows at a time of day, from the 17 brightness bytes: fixed mode
// its level of 16; timed mode the level of the enabled slot that began last (yesterday's last one
// before the first); automatic mode, with no light sensor, the middle of its range.
double brightnessAt(const QByteArray& bytes, const QTime& time);

// The local time moved by a card's clock offset.
class OffsetClock : public ClockSource {
public:
    QDateTime now() const override { return QDateTime::currentDateTime().addSecs(offset_s); }
    int64_t offset_s = 0;
};

class VirtualSign : public SignSource {
public:
    // `poll` reads the card (under its lock); it is called by refresh().
    explicit VirtualSign(std::function<CardSnapshot()> poll);

    // Takes the card's state; true when it differs from the last one taken.
    bool update(const CardSnapshot& card);
    const PlayerShow& show() const { return m_show; }
    // Slots whose package could not be played, with the reason.
    const QStringList& problems() const { return m_problems; }

    QSize signSize() const override;
    QImage signAt(int64_t ms) const override;
    QString statusAt(int64_t ms) const override;
    double dimAt(int64_t ms) const override;
    bool refresh() override;

private:
    std::function<CardSnapshot()> m_poll;
    OffsetClock m_clock;
    PlayerShow m_show{m_clock};
    CardSnapshot m_card;
    bool m_seen = false;
    QStringList m_problems;
};

} // namespace ledsmith
