/*
 * Waiting by sleeping, plus a sliced wait that polls a condition.
 */
#include "serial/pause.h"

#include <QThread>

#include <algorithm>

namespace ledsmith {

// done() runs before each slice and once at the end: ms 250, slice 100 pauses 100, 100, 50.
bool Pause::pauseUntil(int ms, int sliceMs, const std::function<bool()>& done) {
    const int slice = std::max(1, sliceMs);
    for (int left = ms;; left -= slice) {
        if (done())
            return true;
        if (left <= 0)
            return false;
        pause(std::min(slice, left));
    }
}

void SleepPause::pause(int ms) {
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

} // namespace ledsmith
