// Dial windows (表盘): the geometry of marks and hands, the preview, and the hand tables and
// mark layers that the dial data file carries.
//
// The card keeps the time itself: it receives, for each hand, the tip positions of the 60
// minute positions, and two one-plane layers with the hour and minute marks.
#pragma once

#include "model/clock_source.h"

#include <QByteArray>
#include <QImage>
#include <QTime>

#include <array>
#include <cstdint>

namespace ledsmith {

struct panel_struct;
struct dial_bytes;

struct DialPoint {
    int x = 0;
    int y = 0;
    bool operator==(const DialPoint&) const = default;
};

// Divisors of the hands: the tip lies (W/2 - W div k) from the centre horizontally.
constexpr int kHourHandDivisor = 3;
constexpr int kMinuteHandDivisor = 4;
constexpr int kSecondHandDivisor = 6;

// Mark at minute position m (0 at the bottom, 15 right, 30 top, 45 left) of a W x H face.
// The radius cx - 6 (cy - 6) is clamped at 0, so faces under 12 pixels collapse onto the centre.
DialPoint dialMarkPosition(int width, int height, int m);

// Tip of a hand of divisor k at `degrees` clockwise from twelve o'clock.
DialPoint dialHandTip(int width, int height, int degrees, int divisor);

// The number drawn at hour position m (a multiple of 5): 12 at the top, 3 at the right.
int dialHourNumber(int m);

// Hand angles in degrees for a time: the minute hand moves a degree every ten seconds, the hour
// hand a degree every two minutes.
struct DialAngles {
    int second = 0;
    int minute = 0;
    int hour = 0;
};
DialAngles dialAngles(const QTime& t);

// ---- Preview ----------------------------------------------------------------------------------

// Paints the dial at the time of `clock` onto `box` (already black) at the box's size, colours
// from the palette of the screen's colour mode. Always returns true.
bool paintDialPreview(const panel_struct& window, int colorMode, QImage& box, const ClockSource& clock);
QImage dialPreviewImage(const panel_struct& window, int colorMode, const ClockSource& clock);

// ---- Generator inputs for the dial data file --------------------------------------------------

using DialHandTable = std::array<DialPoint, 60>;

struct DialLayer {
    int width = 0;
    int height = 0;
    int bpr = 0;     // (width + 7) div 8
    QByteArray bits; // height rows of bpr bytes, layout B, lit where red >= 101
};

struct DialData {
    DialHandTable hourHand;
    DialHandTable minuteHand;
    DialHandTable secondHand;
    DialLayer hourMarks;
    DialLayer minuteMarks;
    uint8_t elementFlags = 0;            // which marks and hands the card shows
    std::array<uint8_t, 7> colorCodes{}; // colour code of each `dial_color` entry
};

// Tips of one hand for minute positions 0..59.
DialHandTable dialHandTable(int width, int height, int divisor);

// The two mark layers, drawn in red whatever the chosen colours.
DialLayer dialHourMarkLayer(int width, int height, const dial_bytes& dial);
DialLayer dialMinuteMarkLayer(int width, int height, const dial_bytes& dial);

// 0x20 hour marks, 0x10 minute marks, 0x08 hour hand, 0x04 minute hand, 0x02 second hand.
uint8_t dialElementFlags(const dial_bytes& dial);

DialData generateDialData(const panel_struct& window, int colorMode);

} // namespace ledsmith
