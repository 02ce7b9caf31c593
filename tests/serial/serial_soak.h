// Program transfers over a faulty line in virtual time: requests garbled on the way to the card,
// acknowledgements lost, late, split or behind noise, a card that only answers 1, the port vanishing
// mid-transfer or refusing to open. Every transfer must end with the card's slot byte for byte the
// package and success reported, or be reported as failed, within the tries and pauses of its requests.
// The same line carries identification and status queries, whose answers may also come with a
// damaged byte: a query either shows the card's own values or reports that it found nothing.
// With a latency the line is a network port: every answer takes up to that long, answers in pieces
// are the rule, the port's waits carry the allowance, and a vanishing port is a dropped connection
// that the port reports, after which not one more request may be written.
// The test runs a few dozen transfers and queries; tools/serial-soak.sh runs thousands through serial_soak.
#pragma once

#include "card_package.h"
#include "model/reporter.h"
#include "serial/card_emulator.h"
#include "serial/device_list.h"
#include "serial/frames.h"
#include "serial/pause.h"
#include "serial/program_transfer.h"
#include "serial/serial_link.h"
#include "serial/serial_port.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <deque>
#include <random>
#include <vector>

namespace ledsmith::test {

// How often each fault strikes; the rates are per request, per answer or per transfer.
struct SoakFaults {
    double garbleRequest = 0.02; // a byte of the request flipped on the way (the card sees a bad frame)
    double loseAnswer = 0.04;    // the card's answer never arrives
    double lateAnswer = 0.04;    // the answer arrives 0.3 to 1.4 s late
    double noise = 0.04;         // noise bytes (never 1, 2 or 3) before the answer
    double split = 0.04;         // the answer arrives in two pieces, the second 5 to 60 ms later
    double onlyOne = 0.08;       // per transfer: the card answers 1 instead of its acknowledgement
    double ackTwo = 0.3;         // per transfer: the card acknowledges with 2 instead of 3
    double vanish = 0.06;        // per transfer: the port goes away after a random request
    double openFails = 0.02;     // per transfer: the port cannot be opened
    double storm = 0.04;         // per transfer: every request and answer is hit ten times as often
    double damageAnswer = 0;     // a byte of the answer changed on the way (a bad check byte for a reply)
    int latency = 0;             // a network port: its allowance in ms, and the longest an answer travels
};

// The faulty line: a port and the pauses of the link, over a card emulator.
class FaultyLine : public SerialPort, public Pause {
public:
    FaultyLine(CardEmulator& card, std::mt19937& rng) : m_card(card), m_rng(rng) {}

    qint64 now = 0; // virtual milliseconds
    int writes = 0;
    double scale = 1.0;      // multiplies the per-request and per-answer rates
    int vanishAfter = -1;    // writes before the port goes away; -1 never
    bool refuseOpen = false; // the next open fails
    SoakFaults faults;
    std::vector<QByteArray> cardAnswers; // what the card sent, before the line's faults

    QStringList listPorts() const override { return {QStringLiteral("ttySoak")}; }
    bool open(const QString& name) override {
        if (refuseOpen)
            return false;
        m_name = name;
        m_open = true;
        return true;
    }
    void close() override {
        // What arrives at a closed port is lost.
        m_open = false;
        m_arriving.clear();
    }
    bool isOpen() const override { return m_open; }
    QString portName() const override { return m_name; }
    int latencyMs() const override { return faults.latency; }
    // A network connection that drops is known to have dropped; a local line that vanishes is silent.
    bool lost() const override { return faults.latency > 0 && gone(); }
    QString problem() const override { return lost() ? droppedText() : QString(); }
    static QString droppedText() { return QStringLiteral("connection to ttySoak dropped"); }

    void write(const uint8_t* data, int length) override {
        ++writes;
        if (!m_open || gone())
            return;
        QByteArray bytes(reinterpret_cast<const char*>(data), length);
        if (chance(faults.garbleRequest) && !bytes.isEmpty()) {
            const int at = pick(0, int(bytes.size()) - 1);
            bytes[at] = char(uint8_t(bytes[at]) ^ uint8_t(pick(1, 255)));
        }
        QByteArray answer = m_card.receive(bytes);
        if (!answer.isEmpty())
            cardAnswers.push_back(answer);
        if (answer.isEmpty() || chance(faults.loseAnswer))
            return;
        // Only drawn when asked for, so the transfer soak's seeds meet the faults they always met.
        if (faults.damageAnswer > 0 && chance(faults.damageAnswer)) {
            const int at = pick(0, int(answer.size()) - 1);
            answer[at] = char(uint8_t(answer[at]) ^ uint8_t(pick(1, 255)));
        }
        // Over a network every answer takes a while; the same draws as before on a local line.
        qint64 at = now + (faults.latency > 0 ? pick(1, faults.latency) : pick(1, 40));
        if (chance(faults.lateAnswer))
            at = now + pick(300, 1400);
        if (chance(faults.noise)) {
            static const char junk[] = {'\x00', '\x13', '\x55', '\x7E', '\xAA', '\xFF', '\x80'};
            QByteArray n;
            for (int i = pick(1, 6); i > 0; --i)
                n.append(junk[pick(0, int(sizeof junk) - 1)]);
            answer.prepend(n);
        }
        if (answer.size() > 1 && (chance(faults.split) || (faults.latency > 0 && chance(0.5)))) {
            const int cut = pick(1, int(answer.size()) - 1);
            arrive(at, answer.left(cut));
            arrive(at + pick(5, 60), answer.mid(cut));
        } else {
            arrive(at, answer);
        }
    }
    int read(uint8_t* data, int maxLength) override {
        if (!m_open || gone())
            return 0;
        std::stable_sort(m_arriving.begin(), m_arriving.end(),
                         [](const Pending& a, const Pending& b) { return a.at < b.at; });
        int n = 0;
        while (!m_arriving.empty() && m_arriving.front().at <= now && n < maxLength) {
            QByteArray& b = m_arriving.front().bytes;
            const int take = std::min<int>(int(b.size()), maxLength - n);
            std::memcpy(data + n, b.constData(), size_t(take));
            n += take;
            b.remove(0, take);
            if (b.isEmpty())
                m_arriving.pop_front();
        }
        return n;
    }
    void pause(int ms) override { now += std::max(ms, 0); }

private:
    struct Pending {
        qint64 at;
        QByteArray bytes;
    };
    CardEmulator& m_card;
    std::mt19937& m_rng;
    std::deque<Pending> m_arriving;
    QString m_name;
    bool m_open = false;

    bool gone() const { return vanishAfter >= 0 && writes > vanishAfter; }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_rng) < p * scale; }
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    void arrive(qint64 at, const QByteArray& bytes) { m_arriving.push_back({at, bytes}); }
};

struct SoakStats {
    int transfers = 0;
    int programs = 0;         // checked programs offered
    int reportedSent = 0;     // programs reported as sent
    int reportedFailed = 0;   // transfers that reported a failure
    int wrongSlots = 0;       // programs reported as sent whose slot differs from the package: must stay 0
    int inconsistent = 0;     // sent + not sent differs from the checked programs, or a failure without its message
    int overTime = 0;         // transfers that took longer than their requests' tries and pauses allow
    int writesAfterDrop = 0;  // requests written after the port said its connection dropped: must stay 0
    qint64 virtualMs = 0;     // line time of all transfers
    qint64 longestMs = 0;     // longest transfer
    int faultedTransfers = 0; // transfers that met a fault (vanish, refusal, 1-only, storm)
    QStringList problems;     // the first few violations, described
};

// A package the card accepts, of random content.
inline QByteArray randomPackage(std::mt19937& rng, int size) {
    QByteArray p(size, '\0');
    for (char& c : p)
        c = char(rng() & 0xFF);
    return cardPackage(p);
}

// The longest a transfer of these lines may take: every request with all its tries, each try its
// pause and the two polls of WaitAck with the pause after a 2, and the settling before the end.
inline qint64 transferBound(const std::vector<int>& sizes, const std::vector<bool>& checked, bool autoClear,
                            int latency = 0) {
    const qint64 polls = 2 * (SerialLink::AckPollMs + SerialLink::AckTwoExtraMs);
    const qint64 slot = SerialLink::Tries * (SerialLink::SlotPauseMs + latency + polls);
    const qint64 block = SerialLink::Tries * (SerialLink::ConfirmPauseMs + latency + polls);
    qint64 bound = autoClear ? slot : 0;
    for (size_t i = 0; i < sizes.size(); ++i)
        if (checked[i])
            bound += (autoClear ? 0 : slot) + (sizes[i] / wire::MaxBlock + 1) * block + SerialLink::SettleMaxMs + slot;
    return bound;
}

// The card, the faulty line over it and the link, drawing every fault from one seeded generator.
struct SoakRig {
    std::mt19937 rng;
    CardEmulator card;
    FaultyLine line{card, rng};
    RecordingReporter log;
    SerialLink link{line, line, log};
    SoakRig(uint32_t seed, const SoakFaults& faults) : rng(seed) { line.faults = faults; }
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }
};

// Runs the transfers; packages are written under dir. maxSize bounds the package size.
inline SoakStats runSerialSoak(int transfers, uint32_t seed, int maxSize, const QString& dir,
                               const SoakFaults& faults = {}) {
    SoakRig rig(seed, faults);
    auto& [rng, card, line, log, link] = rig;
    auto pick = [&](int lo, int hi) { return rig.pick(lo, hi); };
    auto chance = [&](double p) { return rig.chance(p); };
    SoakStats stats;
    QDir().mkpath(dir);
    auto problem = [&](const QString& text) {
        if (stats.problems.size() < 10)
            stats.problems << text;
    };

    for (int t = 0; t < transfers; ++t) {
        ++stats.transfers;
        log.clear();
        // What this transfer meets.
        card.faults = {};
        card.faults.only_one = chance(faults.onlyOne);
        card.faults.ack_code = chance(faults.ackTwo) ? 2 : 3;
        line.scale = chance(faults.storm) ? 10.0 : 1.0;
        line.refuseOpen = chance(faults.openFails);
        line.writes = 0;
        line.vanishAfter = chance(faults.vanish) ? pick(0, 40) : -1;
        if (card.faults.only_one || line.scale > 1 || line.refuseOpen || line.vanishAfter >= 0)
            ++stats.faultedTransfers;
        link.setFast(chance(0.5));
        const bool autoClear = chance(0.5);

        const int count = pick(1, 4);
        std::vector<TransferLine> lines;
        std::vector<QByteArray> packages;
        std::vector<int> sizes;
        std::vector<bool> checked;
        for (int i = 0; i < count; ++i) {
            int size = pick(32, maxSize);
            if (chance(0.15)) // a whole number of blocks: the last request is an empty block
                size = std::max(1, size / wire::MaxBlock) * wire::MaxBlock;
            if (chance(0.03))
                size = wire::MaxPackageSize;
            size = std::min(size, wire::MaxPackageSize);
            packages.push_back(randomPackage(rng, size));
            sizes.push_back(size);
            const QString path = QStringLiteral("%1/t%2_%3.prz").arg(dir).arg(t).arg(i);
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(packages.back()) != size) {
                problem(QStringLiteral("cannot write %1").arg(path));
                return stats;
            }
            f.close();
            checked.push_back(!chance(0.15));
            lines.push_back({QStringLiteral("节目%1   ( %2 字节 )").arg(i + 1).arg(size), path, checked.back()});
            if (checked.back())
                ++stats.programs;
        }

        std::vector<bool> sent(size_t(count), false);
        TransferView view;
        view.sent = [&](int i) { sent[size_t(i)] = true; };
        const qint64 start = line.now;
        const TransferOutcome out = sendPrograms(link, log, QStringLiteral("ttySoak"), lines, autoClear, view);
        const qint64 took = line.now - start;
        // The write that met the dropped connection is the last one.
        if (faults.latency > 0 && line.vanishAfter >= 0 && line.writes > line.vanishAfter + 1) {
            ++stats.writesAfterDrop;
            problem(QStringLiteral("transfer %1: %2 requests written after the connection dropped")
                        .arg(t)
                        .arg(line.writes - line.vanishAfter - 1));
        }
        stats.virtualMs += took;
        stats.longestMs = std::max(stats.longestMs, took);
        if (took > transferBound(sizes, checked, autoClear, faults.latency)) {
            ++stats.overTime;
            problem(QStringLiteral("transfer %1 took %2 ms").arg(t).arg(took));
        }

        int reported = 0;
        for (int i = 0; i < count; ++i) {
            if (!sent[size_t(i)])
                continue;
            ++reported;
            const auto held = card.programs.find(i);
            if (!checked[size_t(i)] || held == card.programs.end() || held->second != packages[size_t(i)]) {
                ++stats.wrongSlots;
                problem(QStringLiteral("transfer %1 (seed %2): slot %3 reported sent but holds %4 bytes, package %5")
                            .arg(t)
                            .arg(seed)
                            .arg(i)
                            .arg(held == card.programs.end() ? -1 : held->second.size())
                            .arg(packages[size_t(i)].size()));
            }
        }
        stats.reportedSent += reported;
        const int offered = int(std::count(checked.begin(), checked.end(), true));
        const bool failed = out.result != LinkResult::Done;
        if (failed)
            ++stats.reportedFailed;
        const bool messageShown =
            out.result == LinkResult::PortFailed ? log.messages.contains(msg::cannotOpen(QStringLiteral("ttySoak")))
            : out.result == LinkResult::NotAcknowledged
                ? log.messages.count(line.lost() ? FaultyLine::droppedText() : msg::commError()) == 1 &&
                      log.messages.size() == 1
                : true;
        // Every program offered is counted, sent or not, a port that cannot be opened included.
        const bool counted = out.sent == reported && out.sent + out.skipped == offered &&
                             (out.result != LinkResult::PortFailed || out.sent == 0);
        if (!messageShown || !counted || (!failed && reported != offered) ||
            (failed && out.result != LinkResult::PortFailed && out.result != LinkResult::NotAcknowledged)) {
            ++stats.inconsistent;
            problem(QStringLiteral("transfer %1: result %2, sent %3 (%4 seen), skipped %5 of %6, messages %7")
                        .arg(t)
                        .arg(int(out.result))
                        .arg(out.sent)
                        .arg(reported)
                        .arg(out.skipped)
                        .arg(offered)
                        .arg(log.messages.join(u'|')));
        }
        for (const TransferLine& l : lines)
            QFile::remove(l.path);
    }
    return stats;
}

struct QuerySoakStats {
    int queries = 0;
    int searches = 0;
    int statusReads = 0;
    int answered = 0;    // queries that showed the card's values
    int nothing = 0;     // queries that reported nothing found or a failure
    int wrongValues = 0; // queries that showed values the card never sent: must stay 0
    int overTime = 0;    // queries longer than their two tries and pauses
    qint64 longestMs = 0;
    QStringList problems;
};

// The longest a query may take: two tries, each its pause (and the pause's last slice).
inline qint64 queryBound(int latency = 0) {
    return 2 * (SerialLink::QueryPauseMs + latency + SerialLink::FastSliceMs);
}

// Identification (search) and status queries to a card whose identity and state change between
// queries, over the faulty line with damaged answers on top.
inline QuerySoakStats runQuerySoak(int queries, uint32_t seed, SoakFaults faults = {}) {
    if (faults.damageAnswer <= 0)
        faults.damageAnswer = 0.08;
    SoakRig rig(seed, faults);
    auto& [rng, card, line, log, link] = rig;
    auto pick = [&](int lo, int hi) { return rig.pick(lo, hi); };
    auto chance = [&](double p) { return rig.chance(p); };
    QuerySoakStats stats;
    const QString port = QStringLiteral("ttySoak");
    auto problem = [&](const QString& text) {
        if (stats.problems.size() < 10)
            stats.problems << text;
    };
    static const QStringList names = {QStringLiteral("显示屏1"), QStringLiteral("东门"), QStringLiteral("Gate B"),
                                      QStringLiteral("收费站出口显示屏第二块长名字")};
    static const QStringList scans = {QStringLiteral("通用P10单红"), QStringLiteral("P16 1/4"), QString()};
    // The answers the card sent, as frames the locator reads.
    auto payloadsSent = [&](int minimum) {
        std::vector<QByteArray> out;
        for (const QByteArray& a : line.cardAnswers) {
            const ReplyLocation r = locateReply(reinterpret_cast<const uint8_t*>(a.constData()), int(a.size()));
            if (r.valid && r.length >= minimum)
                out.push_back(a.mid(r.payload, r.length));
        }
        return out;
    };

    for (int q = 0; q < queries; ++q) {
        ++stats.queries;
        log.clear();
        line.cardAnswers.clear();
        card.identity.name = names[pick(0, int(names.size()) - 1)];
        card.identity.model_code = uint8_t(pick(0, 255));
        card.identity.width = uint16_t(pick(8, 4096));
        card.identity.height = uint16_t(pick(8, 1024));
        card.identity.color = uint8_t(pick(0, 2));
        card.identity.oe = uint8_t(pick(0, 2));
        card.identity.da = uint8_t(pick(0, 2));
        card.identity.scan = scans[pick(0, int(scans.size()) - 1)];
        card.run.clock_offset_s = pick(-100000000, 100000000);
        card.run.max_programs = uint8_t(pick(1, 255));
        card.run.playing = uint8_t(pick(0, 15));
        card.run.fps = uint8_t(pick(1, 60));
        card.run.load = uint8_t(pick(0, 100));
        card.faults = {};
        line.scale = chance(faults.storm) ? 10.0 : 1.0;
        line.refuseOpen = chance(faults.openFails);
        line.writes = 0;
        line.vanishAfter = chance(faults.vanish) ? pick(0, 1) : -1;
        link.setFast(chance(0.5));

        const bool search = chance(0.5);
        const qint64 start = line.now;
        bool shown = false, wrong = false;
        QString what;
        if (search) {
            ++stats.searches;
            std::vector<DeviceItem> items;
            SearchCards(link, log, items);
            shown = !items.empty();
            if (items.size() > 1)
                wrong = true;
            for (const DeviceItem& item : items) {
                bool matches = false;
                for (const QByteArray& p : payloadsSent(128)) {
                    const DeviceItem sent =
                        deviceItemFromIdentity(reinterpret_cast<const uint8_t*>(p.constData()), int(p.size()), port);
                    matches = matches || (sent.caption == item.caption && sent.sub == item.sub);
                }
                if (!matches) {
                    wrong = true;
                    what = item.caption + u'|' + item.sub.join(u'|');
                }
            }
        } else {
            ++stats.statusReads;
            QStringList lines;
            const LinkResult r = ReadStatus(link, log, port, lines);
            shown = r == LinkResult::Done;
            if (shown != !lines.isEmpty())
                wrong = true;
            if (shown) {
                bool matches = false;
                for (const QByteArray& p : payloadsSent(32))
                    matches =
                        matches || statusLines(reinterpret_cast<const uint8_t*>(p.constData()), int(p.size())) == lines;
                if (!matches) {
                    wrong = true;
                    what = lines.join(u'|');
                }
            }
        }
        const qint64 took = line.now - start;
        stats.longestMs = std::max(stats.longestMs, took);
        if (took > queryBound(faults.latency)) {
            ++stats.overTime;
            problem(QStringLiteral("query %1 took %2 ms").arg(q).arg(took));
        }
        if (wrong) {
            ++stats.wrongValues;
            problem(QStringLiteral("query %1 (seed %2, %3) showed values the card never sent: %4")
                        .arg(q)
                        .arg(seed)
                        .arg(search ? QStringLiteral("search") : QStringLiteral("status"))
                        .arg(what));
        }
        ++(shown ? stats.answered : stats.nothing);
    }
    return stats;
}

} // namespace ledsmith::test
