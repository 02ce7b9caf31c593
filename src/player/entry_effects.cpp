/*
 * Builds preview frames of a page entry. entrySteps gives the step count for an effect and window
 * size, composeEntry builds the frame for one step, and effectStepMs says how long each step
 * lasts. Scrolls shift both pages by s pixels. Every other effect chooses, pixel by pixel, between
 * the new and old page through a mask from fillMask that grows with s. A step at or past the
 * count, and any effect whose count is 0, gives the new page unchanged.
 */
#include "player/entry_effects.h"

#include "render/led_raster.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>

namespace ledsmith {

namespace {

constexpr int kBlindWidth = 8;

// A read outside the image gives black, so an old page smaller than the window shows dark where it
// has no pixels.
QRgb pixelAt(const QImage& img, int x, int y) {
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return qRgb(0, 0, 0);
    return reinterpret_cast<const QRgb*>(img.constScanLine(y))[x];
}

// Fill effects: which pixels already show the new page after `s` of `steps` steps.
std::function<bool(int, int)> fillMask(int effect, int w, int h, int s, int steps) {
    // Fraction done, 0..1, used by the box and diamond effects 21..24; a zero step count counts as
    // finished.
    const double p = steps > 0 ? double(s) / steps : 1.0;
    // Distances from the centre, doubled so that they stay integral: 0 .. w - 1 (h - 1).
    auto dx = [w](int x) { return std::abs(2 * x - (w - 1)); };
    auto dy = [h](int y) { return std::abs(2 * y - (h - 1)); };
    switch (effect) {
    case kEffectWipeLeft:
        return [=](int x, int) { return x < s; };
    case kEffectWipeRight:
        return [=](int x, int) { return x >= w - s; };
    case kEffectWipeTop:
        return [=](int, int y) { return y < s; };
    case kEffectWipeBottom:
        return [=](int, int y) { return y >= h - s; };
    case 9:
        // Diagonal fill from the top-left corner: x + y runs 0 .. w + h - 2, which is why
        // entrySteps gives w + h - 1 steps for 9..12.
        return [=](int x, int y) { return x + y < s; };
    case 10:
        return [=](int x, int y) { return x + (h - 1 - y) < s; };
    case 11:
        return [=](int x, int y) { return (w - 1 - x) + y < s; };
    case 12:
        return [=](int x, int y) { return (w - 1 - x) + (h - 1 - y) < s; };
    case 13:
        // Both side columns move inward: with w 5 there are 3 steps, and at s 2 columns 0, 1, 3
        // and 4 show the new page.
        return [=](int x, int) { return std::min(x, w - 1 - x) < s; };
    case 14:
        // Outward from the middle: with w 5, dx is 4,2,0,2,4, so s 1 shows column 2 only and s 2
        // shows columns 1..3.
        return [=](int x, int) { return dx(x) < 2 * s; };
    case 15:
        return [=](int, int y) { return std::min(y, h - 1 - y) < s; };
    case 16:
        return [=](int, int y) { return dy(y) < 2 * s; };
    case 17:
        // Even rows fill from the left and odd rows from the right, so neighbouring rows
        // interlace.
        return [=](int x, int y) { return y % 2 == 0 ? x < s : x >= w - s; };
    case 18:
        return [=](int x, int y) { return x % 2 == 0 ? y < s : y >= h - s; };
    case 19:
        // Blinds: each 8-column band fills from its own left edge at the same time, so the effect
        // takes 8 steps whatever the width.
        return [=](int x, int) { return x % kBlindWidth < s; };
    case 20:
        return [=](int, int y) { return y % kBlindWidth < s; };
    case 21:
        // Box growing from the centre: with w 8, dx is 7,5,3,1,1,3,5,7, and at p 0.5 the limit is
        // 4.5, so columns 2..5 show the new page; rows follow the same rule.
        return [=](int x, int y) { return dx(x) < p * (w + 1) && dy(y) < p * (h + 1); };
    case 22:
        return [=](int x, int y) { return dx(x) >= (1 - p) * (w + 1) || dy(y) >= (1 - p) * (h + 1); };
    case 23:
        return [=](int x, int y) { return double(dx(x)) / w + double(dy(y)) / h < 2 * p; };
    case 24:
        return [=](int x, int y) { return double(dx(x)) / w + double(dy(y)) / h >= 2 * (1 - p); };
    default:
        return [](int, int) { return true; };
    }
}

} // namespace

// Speed 0 gives 5 ms a step and 15 gives 80 ms; a negative speed counts as 0.
int effectStepMs(int speed) {
    return 5 * (std::clamp(speed, 0, 15) + 1);
}

int entrySteps(int effect, int w, int h) {
    if (w <= 0 || h <= 0)
        return 0;
    switch (effect) {
    case kEffectScrollLeft:
    case kEffectScrollRight:
    case kEffectWipeLeft:
    case kEffectWipeRight:
    case 17:
        return w;
    case kEffectScrollUp:
    case kEffectScrollDown:
    case kEffectWipeTop:
    case kEffectWipeBottom:
    case 18:
        return h;
    case 9:
    case 10:
    case 11:
    case 12:
        return w + h - 1;
    case 13:
    case 14:
        return (w + 1) / 2;
    case 15:
    case 16:
        return (h + 1) / 2;
    case 19:
    case 20:
        return kBlindWidth;
    case 21:
    case 22:
    case 23:
    case 24:
        // Box and diamond effects take half the longer side plus one: a 64 x 16 window takes 33
        // steps.
        return std::max(w, h) / 2 + 1;
    default:
        return 0;
    }
}

QImage composeEntry(const QImage& previous, const QImage& next, int effect, int step) {
    const int w = next.width();
    const int h = next.height();
    // An unknown effect or an empty window has 0 steps, so the check below returns next for any
    // step.
    const int steps = entrySteps(effect, w, h);
    if (step >= steps)
        return next;
    // A negative step is drawn as step 0.
    const int s = std::max(step, 0);
    QImage out = makeWorkImage(w, h);
    // If the work image cannot be made, the null image is returned as it is.
    if (out.isNull())
        return out;
    const auto mask = fillMask(effect, w, h, s, steps);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            switch (effect) {
            // Scrolls: the old page moves out as the new one moves in behind it.
            case kEffectScrollLeft:
                // Scroll left at s: column x takes old column x + s until that passes the edge,
                // then new column x + s - w; with w 10 and s 3, columns 7..9 show new columns
                // 0..2.
                row[x] = x + s < w ? pixelAt(previous, x + s, y) : pixelAt(next, x + s - w, y);
                break;
            case kEffectScrollRight:
                row[x] = x < s ? pixelAt(next, w - s + x, y) : pixelAt(previous, x - s, y);
                break;
            case kEffectScrollUp:
                row[x] = y + s < h ? pixelAt(previous, x, y + s) : pixelAt(next, x, y + s - h);
                break;
            case kEffectScrollDown:
                row[x] = y < s ? pixelAt(next, x, h - s + y) : pixelAt(previous, x, y - s);
                break;
            default:
                row[x] = mask(x, y) ? pixelAt(next, x, y) : pixelAt(previous, x, y);
                break;
            }
        }
    }
    return out;
}

int randomEffect(unsigned seed) {
    std::mt19937 gen(seed);
    // The result lies in 0..kEffectLast; the same seed starts the same generator sequence and so
    // gives the same effect.
    return int(gen() % unsigned(kEffectLast + 1));
}

} // namespace ledsmith
