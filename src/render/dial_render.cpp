/*
 * Works out dial geometry and draws dial faces for the preview and for the card's data. Marks
 * count from the bottom of the face and hand angles from twelve o'clock, both in extended
 * precision. The preview paints marks, then hands, in palette colours. The generator tabulates
 * each hand's 60 tips, packs the marks into two red one-plane layers, and adds the element flags
 * and colour codes.
 */
#include "render/dial_render.h"

#include "model/palette.h"
#include "model/records.h"
#include "render/fonts.h"
#include "render/led_raster.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ledsmith {

namespace {

// The card software computed in the x87's extended precision; long double is that format on
// x86. Truncation of a value just under a whole number depends on it (the right-hand hour mark
// of a 64-wide face is at x 57, not 58).
using Real = long double;

// Negative sizes count as 0 and odd sizes round down, so a 65-wide face centres at 32.
int centreOf(int size) {
    return std::max(0, size) / 2;
}

// Truncates toward zero rather than rounding, so 57.9999 becomes 57.
int truncToInt(Real v) {
    return int(std::trunc(v));
}

QFont numberFont() {
    return ledFont(QStringLiteral("宋体"), 10);
}

// A filled dot inside the rectangle (x - s, y - s)-(x + s, y + s), right and bottom edges
// excluded as a GDI ellipse has them: the pixels whose centres lie within s of the rectangle's
// centre. Rasterised here because a path fill of a disc a few pixels wide comes out lopsided.
void drawDot(QPainter& p, int x, int y, int s, const QColor& colour) {
    if (s <= 0)
        return;
    // Rows j run from -s to s-1 and are sampled at their centres. For s = 2 the row widths come
    // out 2, 4, 4, 2, each row spanning x - half to x + half - 1.
    for (int j = -s; j < s; ++j) {
        const double dy = j + 0.5;
        int half = 0; // pixels on each side of the centre on this row
        // Widens the row while the next pixel's centre is still within radius s, stopping at s so
        // no row leaves the bounding rectangle.
        while (half < s && (half + 0.5) * (half + 0.5) + dy * dy <= double(s) * s)
            ++half;
        if (half > 0)
            p.fillRect(x - half, y + j, 2 * half, 1, colour);
    }
}

// The hour number centred on (x, y), with no background.
void drawNumber(QPainter& p, const QFontMetrics& fm, int x, int y, int number, const QColor& colour) {
    const QString s = QString::number(number);
    // Centred horizontally by advance width and vertically by line height; drawText takes a
    // baseline, so the ascent is added.
    const int left = x - fm.horizontalAdvance(s) / 2;
    const int top = y - fm.height() / 2;
    p.setPen(colour);
    p.setBrush(Qt::NoBrush);
    p.drawText(QPoint(left, top + fm.ascent()), s);
}

void setPixelIn(QImage& img, int x, int y, const QColor& colour) {
    if (x >= 0 && y >= 0 && x < img.width() && y < img.height())
        img.setPixelColor(x, y, colour);
}

// Negative sizes become 0; bpr rounds up to whole bytes, so a 65-wide layer has 9 bytes per row.
DialLayer packLayer(const QImage& img, int width, int height) {
    DialLayer layer;
    layer.width = std::max(0, width);
    layer.height = std::max(0, height);
    layer.bpr = (layer.width + 7) / 8;
    layer.bits = packBitmap(img, QRect(0, 0, layer.width, layer.height), ContentKind::ClockDial);
    return layer;
}

} // namespace

DialPoint dialMarkPosition(int width, int height, int m) {
    const int cx = centreOf(width);
    const int cy = centreOf(height);
    // Six degrees per minute position. With m = 0, sin gives 0 and cos gives 1, so on a 64 x 64
    // face the mark sits at (32, 58), the bottom, since y grows downward.
    const Real phi = Real(6 * m) * 3.1415926L * (1.0L / 180.0L);
    const Real rx = std::max(0, cx - 6);
    const Real ry = std::max(0, cy - 6);
    return {truncToInt(std::sin(phi) * rx + cx), truncToInt(std::cos(phi) * ry + cy)};
}

DialPoint dialHandTip(int width, int height, int degrees, int divisor) {
    const int w = std::max(0, width);
    const int h = std::max(0, height);
    const int cx = w / 2;
    const int cy = h / 2;
    const int k = std::max(1, divisor);
    // Converts degrees to radians and subtracts a quarter turn so that 0 degrees points up. For a
    // 64 x 64 face, divisor 3 and 0 degrees: rx = ry = 32 - 21 = 11, giving the tip (32, 21).
    const Real theta = Real(degrees) * 0.017453292L - 1.5707963L;
    const Real rx = std::max(0, cx - w / k);
    const Real ry = std::max(0, cy - h / k);
    return {truncToInt(std::cos(theta) * rx + cx), truncToInt(std::sin(theta) * ry + cy)};
}

int dialHourNumber(int m) {
    static constexpr int kNumbers[12] = {6, 5, 4, 3, 2, 1, 12, 11, 10, 9, 8, 7};
    // The table starts at the bottom because mark position 0 is there. The double modulo keeps
    // negative m in range, so m = -5 gives index 11 and the number 7.
    return kNumbers[((m / 5) % 12 + 12) % 12];
}

DialAngles dialAngles(const QTime& t) {
    DialAngles a;
    // Integer division drops remainders, so at 10:20:30 the angles are 180, 123 and 310.
    a.second = 6 * t.second();
    a.minute = a.second / 60 + 6 * t.minute();
    a.hour = a.minute / 12 + 30 * (t.hour() % 12);
    return a;
}

bool paintDialPreview(const panel_struct& window, int colorMode, QImage& box, const ClockSource& clock) {
    if (box.isNull())
        return true;
    const dial_bytes& d = window.dial;
    const int W = box.width();
    const int H = box.height();
    // Indices used below: 1 for hour marks, 2 for minute marks, and 3 to 5 for the hour, minute
    // and second hands.
    auto colour = [&](int k) { return bgrColor(paletteColor(colorMode, d.dial_color[k])); };

    QPainter p(&box);
    setLedRenderHints(p);
    const QFont font = numberFont();
    const QFontMetrics fm(font);
    p.setFont(font);
    for (int m = 0; m < 60; ++m) {
        const DialPoint pt = dialMarkPosition(W, H, m);
        if (m % 5 != 0) {
            if (d.mark_size[2] == 1) {
                p.setPen(colour(2));
                p.drawPoint(pt.x, pt.y);
            }
        } else if (d.mark_type[1] == 0) {
            drawDot(p, pt.x, pt.y, d.mark_size[1], colour(1));
        } else if (d.mark_type[1] == 1) {
            drawNumber(p, fm, pt.x, pt.y, dialHourNumber(m), colour(1));
        }
    }

    const DialAngles a = dialAngles(clock.now().time());
    struct Hand {
        int angle, divisor, width, colourIndex;
    };
    // The hour hand is drawn last, so it lies on top of the minute and second hands.
    const Hand hands[3] = {
        {a.second, kSecondHandDivisor, d.line_width[2], 5},
        {a.minute, kMinuteHandDivisor, d.line_width[1], 4},
        {a.hour, kHourHandDivisor, d.line_width[0], 3},
    };
    const QPoint centre(W / 2, H / 2);
    for (const Hand& h : hands) {
        // A width of 0 hides the hand; a QPen of width 0 would otherwise draw a one-pixel cosmetic
        // line.
        if (h.width == 0)
            continue;
        const DialPoint tip = dialHandTip(W, H, h.angle, h.divisor);
        p.setPen(QPen(colour(h.colourIndex), h.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(centre, QPoint(tip.x, tip.y));
    }
    return true;
}

QImage dialPreviewImage(const panel_struct& window, int colorMode, const ClockSource& clock) {
    QImage img = ledImage(window.panel_width, window.panel_height);
    paintDialPreview(window, colorMode, img, clock);
    return img;
}

DialHandTable dialHandTable(int width, int height, int divisor) {
    DialHandTable t;
    // Entry j is the tip at 6 * j degrees, that is minute position j counted from twelve o'clock.
    for (int j = 0; j < 60; ++j)
        t[size_t(j)] = dialHandTip(width, height, 6 * j, divisor);
    return t;
}

DialLayer dialHourMarkLayer(int width, int height, const dial_bytes& dial) {
    QImage img = ledImage(width, height);
    // A zero-sized face gives a null image; drawing is skipped, but an empty layer is still
    // packed.
    if (!img.isNull()) {
        QPainter p(&img);
        setLedRenderHints(p);
        const QFont font = numberFont();
        const QFontMetrics fm(font);
        p.setFont(font);
        // Drawn in red whatever dial_color says, because the packed layer keeps only whether each
        // pixel is lit; colours go separately in colorCodes.
        const QColor red = bgrColor(kRed);
        for (int m = 0; m < 60; m += 5) {
            const DialPoint pt = dialMarkPosition(width, height, m);
            if (dial.mark_type[1] == 0)
                drawDot(p, pt.x, pt.y, dial.mark_size[1], red);
            else if (dial.mark_type[1] == 1)
                drawNumber(p, fm, pt.x, pt.y, dialHourNumber(m), red);
        }
    }
    return packLayer(img, width, height);
}

DialLayer dialMinuteMarkLayer(int width, int height, const dial_bytes& dial) {
    QImage img = ledImage(width, height);
    // Follows the preview's rule: minute marks enter the layer only when their size is exactly 1.
    if (dial.mark_size[2] == 1) {
        for (int m = 0; m < 60; ++m) {
            if (m % 5 == 0)
                continue;
            const DialPoint pt = dialMarkPosition(width, height, m);
            setPixelIn(img, pt.x, pt.y, bgrColor(kRed));
        }
    }
    return packLayer(img, width, height);
}

uint8_t dialElementFlags(const dial_bytes& dial) {
    uint8_t f = 0;
    if (dial.mark_size[1] > 0)
        f |= 0x20;
    if (dial.mark_size[2] > 0)
        f |= 0x10;
    if (dial.line_width[0] > 0)
        f |= 0x08;
    if (dial.line_width[1] > 0)
        f |= 0x04;
    if (dial.line_width[2] > 0)
        f |= 0x02;
    return f;
}

DialData generateDialData(const panel_struct& window, int colorMode) {
    const int W = window.panel_width;
    const int H = window.panel_height;
    DialData data;
    data.hourHand = dialHandTable(W, H, kHourHandDivisor);
    data.minuteHand = dialHandTable(W, H, kMinuteHandDivisor);
    data.secondHand = dialHandTable(W, H, kSecondHandDivisor);
    data.hourMarks = dialHourMarkLayer(W, H, window.dial);
    data.minuteMarks = dialMinuteMarkLayer(W, H, window.dial);
    data.elementFlags = dialElementFlags(window.dial);
    // Each of the seven dial_color indices is looked up in the colorMode palette and turned into a
    // colour code.
    for (int k = 0; k < 7; ++k)
        data.colorCodes[size_t(k)] = uint8_t(color_code(paletteColor(colorMode, window.dial.dial_color[k])));
    return data;
}

} // namespace ledsmith
