// When a sign's agent may next talk to its card: at most one delivery per minimum interval, everything
// that arrived meanwhile folded into it, and a card that did not answer tried again later and later.
// Times are milliseconds on a monotonic clock, given by the caller so the rules can be checked
// without waiting.
#pragma once

#include <QtGlobal>

#include <optional>

namespace ledsmith {

class SendSchedule {
public:
    static constexpr qint64 MaxBackoffMs = 60000;
    static constexpr qint64 DayMs = 24 * 3600 * 1000;

    explicit SendSchedule(qint64 minIntervalMs) : m_min(minIntervalMs < 0 ? 0 : minIntervalMs) {}

    // Something new for the card (a value, the brightness): it goes with the next delivery.
    void markDirty() { m_dirty = true; }
    bool dirty() const { return m_dirty; }
    // The card's clock is due on the first contact and a day after the last time it was set.
    bool clockDue(qint64 now) const { return !m_clockSetAt || now - *m_clockSetAt >= DayMs; }
    int failures() const { return m_failures; }

    // When the next delivery may start; none when there is nothing to deliver.
    std::optional<qint64> nextAttempt(qint64 now) const;

    // A delivery takes what is dirty now; whatever arrives while it runs waits for the next one.
    void started(qint64 now);
    // The card acknowledged everything; clockSet: its clock was set in this delivery.
    void succeeded(qint64 now, bool clockSet);
    // The card was not reached or did not take everything: all of it is dirty again, retried after a
    // back-off that doubles with each failure (from the minimum interval, at most MaxBackoffMs).
    void failed(qint64 now);

private:
    qint64 m_min;
    bool m_dirty = true; // a new agent compares the card with its values once
    std::optional<qint64> m_lastStart;
    std::optional<qint64> m_retryAt;
    std::optional<qint64> m_clockSetAt;
    int m_failures = 0;
};

} // namespace ledsmith
