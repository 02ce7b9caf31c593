#include "serial/pause.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace ledsmith {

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

void EventLoopPause::pause(int ms) {
    if (ms <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void EventLoopPause::processEvents() {
    QCoreApplication::processEvents();
}

} // namespace ledsmith
