#include "serial/serial_link.h"

#include "model/reporter.h"

#include <algorithm>
#include <cstring>

namespace ledsmith {

SerialLink::Session::Session(SerialLink& link, Reporter* reporter) : m_link(link) {
    if (link.m_session) {
        (reporter ? *reporter : link.out()).message(msg::busy());
        return;
    }
    link.m_session = true;
    link.m_reporter_override = reporter;
    m_owner = true;
}

SerialLink::Session::~Session() {
    if (m_owner) {
        m_link.m_session = false;
        m_link.m_reporter_override = nullptr;
    }
}

void SerialLink::close() {
    m_port.close();
    m_early_count = 0;
}

bool SerialLink::switchPort(const QString& name) {
    if (m_port.isOpen() && (m_port.portName() != name || m_port.lost()))
        close();
    if (!m_port.isOpen() && !m_port.open(name)) {
        out().message(msg::cannotOpen(name, m_port.problem()));
        return false;
    }
    return true;
}

QString SerialLink::failureText() const {
    return m_port.lost() && !m_port.problem().isEmpty() ? m_port.problem() : msg::commError();
}

int SerialLink::readReply() {
    std::memcpy(rx, m_early, size_t(m_early_count));
    rx_count = m_early_count;
    m_early_count = 0;
    if (rx_count < wire::BufferSize)
        rx_count += m_port.read(rx + rx_count, wire::BufferSize - rx_count);
    return rx_count;
}

bool SerialLink::answerIsIn(Expect what) {
    // A full buffer is what the next read returns anyway; later bytes could not change it.
    if (m_early_count >= wire::BufferSize)
        return false;
    m_early_count += m_port.read(m_early + m_early_count, wire::BufferSize - m_early_count);
    if (what == Expect::Reply)
        return locateReply(m_early, m_early_count).found;
    // The bytes as WaitAck will judge them: the highest value so far must pass through 2 or 3.
    uint8_t m = 0;
    for (int i = 0; i < m_early_count; ++i) {
        m = std::max(m, m_early[i]);
        if (m == 2 || m == 3)
            return true;
    }
    return false;
}

void SerialLink::awaitAnswer(int ms, Expect what) {
    // Over the network an answer comes later; a card behind a slow modem must not be given up on.
    ms += m_port.latencyMs();
    if (!m_fast) {
        m_pause.pause(ms);
        return;
    }
    // A connection that dropped will bring no answer: stop waiting for one.
    m_pause.pauseUntil(ms, FastSliceMs, [&] { return answerIsIn(what) || m_port.lost(); });
}

void SerialLink::discardInput() {
    // Bounded: a line that never stops talking must not hold the operation forever.
    for (int i = 0; i < 64 && readReply() > 0; ++i) {
    }
}

uint8_t SerialLink::WaitAck() {
    uint8_t m = 0;
    int passes = 0;
    while (passes < 2 && ack_state != 2 && ack_state != 3) {
        ++passes;
        m_pause.pause(AckPollMs);
        const int n = readReply();
        for (int i = 0; i < n; ++i) {
            if (rx[i] > m)
                m = rx[i];
            if (m >= 1 && m <= 3)
                ack_state = m;
        }
        if (m == 2)
            m_pause.pause(AckTwoExtraMs);
    }
    // A code that came only in the second pass stays in ack_state for the next call.
    return passes == 2 ? 0 : ack_state;
}

int SerialLink::SendConfirmed(const uint8_t* frame, int length) {
    if (busy == 1) {
        out().message(msg::busy());
        return 2;
    }
    busy = 1;
    // A code left over from an earlier exchange (a 1-only card, a late 3) must not acknowledge this
    // frame: every exchange starts from 0; within it the state carries over as the card expects.
    ack_state = 0;
    bool acknowledged = false;
    for (int t = 0; t < Tries && !acknowledged && !m_port.lost(); ++t) {
        writeFrame(frame, length);
        m_pause.processEvents();
        awaitAnswer(ConfirmPauseMs, Expect::Ack);
        if (WaitAck() > 0) {
            ack_state = 0;
            acknowledged = true;
        }
    }
    // A card that only ever answers 1 leaves ack_state at 1 and counts as acknowledged.
    if (acknowledged || ack_state != 0) {
        busy = 0;
        return 1;
    }
    out().message(failureText());
    busy = 0;
    return 0;
}

void SerialLink::settle() {
    int quiet = 0;
    for (int waited = 0; quiet < SettleQuietMs && waited < SettleMaxMs; waited += SettleSliceMs) {
        m_pause.pause(SettleSliceMs);
        quiet = readReply() > 0 ? 0 : quiet + SettleSliceMs;
    }
    rx_count = 0;
}

bool SerialLink::sendAcknowledged(const uint8_t* frame, int length, Retry kind) {
    ack_state = 0;
    bool acknowledged = false;
    m_last_tries = 0;
    for (int t = 0; t < Tries && !acknowledged && !m_port.lost(); ++t) {
        ++m_last_tries;
        writeFrame(frame, length);
        if (kind == Retry::DataBlock) {
            m_pause.processEvents();
            awaitAnswer(ConfirmPauseMs, Expect::Ack);
        } else {
            awaitAnswer(SlotPauseMs, Expect::Ack);
        }
        if (WaitAck() > 0) {
            ack_state = 0;
            acknowledged = true;
        }
    }
    return acknowledged || ack_state != 0;
}

} // namespace ledsmith
