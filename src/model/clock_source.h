// Where the system reads the time (clock and dial previews, setting a card's clock), so tests can
// fix it, for example at 09:05:07 on Sunday 2012-03-18.
#pragma once

#include <QDateTime>

namespace ledsmith {

class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock : public ClockSource {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class FixedClock : public ClockSource {
public:
    explicit FixedClock(QDateTime t) : m_t(std::move(t)) {}
    QDateTime now() const override { return m_t; }
    void set(const QDateTime& t) { m_t = t; }

private:
    QDateTime m_t;
};

// The clock the application uses unless a test or a command line option sets another.
ClockSource& systemClock();

} // namespace ledsmith
