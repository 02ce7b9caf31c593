// Entry effects of image-text pages as the preview plays them: how a new page replaces the one
// before it, step by step. Effect numbers are those of the effect catalogue.
#pragma once

#include <QImage>

namespace ledsmith {

constexpr int kEffectImmediate = 0;
constexpr int kEffectScrollLeft = 1;
constexpr int kEffectScrollRight = 2;
constexpr int kEffectScrollUp = 3;
constexpr int kEffectScrollDown = 4;
constexpr int kEffectWipeLeft = 5;   // 左填充: fills from the left edge
constexpr int kEffectWipeRight = 6;  // 右填充
constexpr int kEffectWipeTop = 7;    // 上填充
constexpr int kEffectWipeBottom = 8; // 下填充
constexpr int kEffectLast = 24;      // 四角向中间填充
constexpr int kEffectRandom = 255;

// Milliseconds one step (one column, row or ring) takes at a speed 0 (fastest) .. 15 (slowest);
// values outside that range are clamped.
int effectStepMs(int speed);

// Number of steps an effect takes on a w x h window; 0 for an immediate entry. Effect numbers
// the player does not know count as immediate.
int entrySteps(int effect, int w, int h);

// The window after `step` of `entrySteps` steps of `effect`: `previous` leaving, `next` entering.
// Both are w x h in the work format; step at or beyond the last gives `next`.
QImage composeEntry(const QImage& previous, const QImage& next, int effect, int step);

// One of the effects 0..24 for a random entry, the same for the same seed.
int randomEffect(unsigned seed);

} // namespace ledsmith
