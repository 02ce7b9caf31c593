/*
 * Plays what an emulated card holds. update() takes a CardSnapshot, rebuilds the PlayerShow only
 * when the program map differs, and lists the slots whose package does not play. signAt, statusAt
 * and dimAt then draw from that show, and from the card's brightness bytes read against the card's
 * offset clock. refresh() pulls a fresh snapshot through the poll function.
 */
#include "player/virtual_sign.h"

#include "render/led_raster.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>

namespace ledsmith {

namespace {

constexpr int kLevels = 16;

// Gives the level in sixteenths, clamped to 1..16: 0 and 1 both give 1/16, and 20 gives 1.0.
double level(int v) {
    return std::clamp(v, 1, kLevels) / double(kLevels);
}

} // namespace

// Fewer than 17 bytes, empty included, means full brightness. Byte 0 picks the mode. In timed
// mode, four 4-byte slots start at byte 1: enabled flag, hour, minute, level.
double brightnessAt(const QByteArray& bytes, const QTime& time) {
    if (bytes.size() < 17)
        return 1.0;
    const auto b = [&](int i) { return int(uint8_t(bytes[i])); };
    switch (b(0)) {
    case 0:
        return level(b(1));
    case 1: {
        const int now = time.hour() * 60 + time.minute();
        // best is the latest enabled slot already begun today, and latest is the latest enabled
        // slot overall. With slots at 06:00 and 22:00 and the time 03:00, none has begun, so the
        // 22:00 slot is used.
        int best = -1, bestStart = -1, latest = -1, latestStart = -1;
        for (int s = 0; s < 4; ++s) {
            const int at = 1 + 4 * s;
            if (!b(at))
                continue;
            const int start = b(at + 1) * 60 + b(at + 2);
            if (start <= now && start > bestStart) {
                best = s;
                bestStart = start;
            }
            if (start > latestStart) {
                latest = s;
                latestStart = start;
            }
        }
        if (best < 0)
            best = latest; // before the day's first slot: the one that began yesterday
        // No enabled slot at all gives full brightness.
        return best < 0 ? 1.0 : level(b(1 + 4 * best + 3));
    }
    case 2:
        return (level(b(1)) + level(b(2))) / 2;
    default:
        return 1.0;
    }
}

VirtualSign::VirtualSign(std::function<CardSnapshot()> poll) : m_poll(std::move(poll)) {}

bool VirtualSign::update(const CardSnapshot& card) {
    // After the first take, an unchanged revision means nothing is read and false is returned.
    if (m_seen && card.revision == m_card.revision)
        return false;
    const bool programsChanged = !m_seen || card.programs != m_card.programs;
    m_seen = true;
    m_card = card;
    m_clock.offset_s = card.clock_offset_s;
    // The show and the problem list are rebuilt only when the packages change; a brightness or
    // clock change leaves them alone.
    if (programsChanged) {
        m_problems.clear();
        std::vector<DecodedProgram> programs;
        QStringList labels;
        for (const auto& [slot, bytes] : card.programs) {
            const DecodedFile f = decodeControllerFile(bytes);
            // A slot that is not a package, or that decodes with problems, is skipped and named in
            // problems().
            if (f.type != FileType::Package || !f.problems.isEmpty()) {
                m_problems << QStringLiteral("slot %1: %2").arg(slot).arg(f.problems.join(QStringLiteral("; ")));
                continue;
            }
            programs.push_back(f.program);
            labels << QStringLiteral("[%1] %2").arg(slot).arg(f.program.name);
        }
        // With no playable slot the show is cleared, so signAt returns just the blank work image.
        if (programs.empty())
            m_show.clear();
        else if (!m_show.setPrograms(programs, labels))
            m_problems << m_show.error();
    }
    return true;
}

QSize VirtualSign::signSize() const {
    if (m_card.width > 0 && m_card.height > 0)
        return {m_card.width, m_card.height};
    // The card's applied size comes first, then the show's screen, then 64x32.
    return m_show.screenSize().isEmpty() ? QSize(64, 32) : m_show.screenSize();
}

QImage VirtualSign::signAt(int64_t ms) const {
    const QSize size = signSize();
    QImage out = makeWorkImage(size.width(), size.height());
    if (m_show.programCount() == 0 || out.isNull())
        return out;
    // The card draws each program from its top left; what lies outside its screen is not shown.
    QPainter p(&out);
    p.drawImage(0, 0, m_show.frameAt(ms));
    return out;
}

QString VirtualSign::statusAt(int64_t ms) const {
    // The level is rounded to the nearest sixteenth: a dim of 0.5 shows 8/16.
    const QString bright =
        QCoreApplication::translate("VirtualSign", " · 亮度 %1/16").arg(int(dimAt(ms) * kLevels + 0.5));
    if (m_show.programCount() == 0)
        return QCoreApplication::translate("VirtualSign", "等待节目") + bright;
    return m_show.statusAt(ms) + bright;
}

// The play time is ignored; brightness follows the card clock's current time of day.
double VirtualSign::dimAt(int64_t) const {
    return brightnessAt(m_card.brightness, m_clock.now().time());
}

bool VirtualSign::refresh() {
    // Returns false when there is no poll function; otherwise it returns whether the polled state
    // changed.
    return m_poll && update(m_poll());
}

} // namespace ledsmith
