/*
 * Computes the next delivery time from the dirty flag, the last start, a pending retry and the
 * last clock setting.
 */
#include "agent/send_schedule.h"

#include <algorithm>

namespace ledsmith {

std::optional<qint64> SendSchedule::nextAttempt(qint64 now) const {
    if (!m_dirty && !clockDue(now))
        return std::nullopt;
    qint64 at = now;
    // Never sooner than the minimum interval after the last start, nor before a pending retry.
    if (m_lastStart)
        at = std::max(at, *m_lastStart + m_min);
    if (m_retryAt)
        at = std::max(at, *m_retryAt);
    if (!m_dirty && m_clockSetAt)
        at = std::max(at, *m_clockSetAt + DayMs);
    return at;
}

void SendSchedule::started(qint64 now) {
    m_lastStart = now;
    m_dirty = false;
}

void SendSchedule::succeeded(qint64 now, bool clockSet) {
    m_failures = 0;
    m_retryAt.reset();
    if (clockSet)
        m_clockSetAt = now;
}

void SendSchedule::failed(qint64 now) {
    m_dirty = true;
    ++m_failures;
    qint64 wait = std::max<qint64>(m_min, 1000);
    // With a 5000 ms minimum, failures 1 to 4 wait 5, 10, 20 and 40 s, and every failure from the
    // fifth on waits 60 s.
    for (int i = 1; i < m_failures && wait < MaxBackoffMs; ++i)
        wait *= 2;
    m_retryAt = now + std::min(wait, MaxBackoffMs);
}

} // namespace ledsmith
