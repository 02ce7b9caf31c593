// The one serial link every card operation shares: the device, the 1024-byte transmit and receive
// buffers, `busy`, `ack_state`, and the acknowledged exchanges with their fixed pauses.
#pragma once

#include "serial/frames.h"
#include "serial/pause.h"
#include "serial/serial_port.h"

#include <QCoreApplication>
#include <QString>

#include <cstdint>

namespace ledsmith {

class Reporter;

class SerialLink {
public:
    SerialLink(SerialPort& port, Pause& pause, Reporter& reporter)
        : m_port(port), m_pause(pause), m_reporter(reporter) {}
    SerialLink(const SerialLink&) = delete;
    SerialLink& operator=(const SerialLink&) = delete;

    SerialPort& port() { return m_port; }
    Pause& pauser() { return m_pause; }
    Reporter& reporter() { return m_reporter; }
    // Where the link's messages go now: the running operation's reporter, else the link's own.
    Reporter& out() { return m_reporter_override ? *m_reporter_override : m_reporter; }

    // One operation (search, status, clock, transfer, parameters, scan, brightness) at a time: the
    // buffers are shared and every wait lets the interface start another one.
    // Refuses with "正在通信中,请稍候..." while one runs.
    class Session {
    public:
        // reporter, when given, receives the link's messages while the session lasts.
        explicit Session(SerialLink& link, Reporter* reporter = nullptr);
        ~Session();
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;
        explicit operator bool() const { return m_owner; }

    private:
        SerialLink& m_link;
        bool m_owner = false;
    };
    bool inUse() const { return m_session; }

    // Fast mode keeps every try, limit and acknowledgement rule but ends the pause after a write as
    // soon as the card has answered: a 2 or 3 after an acknowledged request, a whole reply frame after
    // a query. Off by default: the fixed pauses are what every card is known to cope with.
    void setFast(bool fast) { m_fast = fast; }
    bool fast() const { return m_fast; }

    // Port switch: closes another open port (or this one when it broke), opens this one; shows
    // "无法打开" + name on failure, with the reason when the port knows it.
    bool switchPort(const QString& name);
    // What to tell the operator when the card stopped answering: why the port broke, else
    // "通信错误,请检查串口连接!".
    QString failureText() const;
    void close();

    // Hands the frame to the device.
    void writeFrame(const uint8_t* frame, int length) { m_port.write(frame, length); }
    // One read of what has arrived into the receive buffer (bytes fast mode took early come
    // first); returns rx_count.
    int readReply();
    // Reads away whatever has arrived.
    void discardInput();

    // The pause after writing a request: ms (plus the port's latency), or in fast mode until the
    // answer is in.
    enum class Expect { Ack, Reply };
    void awaitAnswer(int ms, Expect what);

    uint8_t WaitAck();
    // 1 acknowledged, 0 not (message shown), 2 refused while another one runs (message shown).
    int SendConfirmed(const uint8_t* frame, int length);

    // The sender's own loop of clear-all, begin-slot and end-slot (5 tries, 100 ms, no UI events)
    // and of a program data block (5 tries, UI events, 500 ms). No message: the caller reports.
    // A port that broke ends the tries at once.
    enum class Retry { Slot, DataBlock };
    bool sendAcknowledged(const uint8_t* frame, int length, Retry kind);
    // Writes of the last sendAcknowledged: more than one means answers to the earlier writes may
    // still be on the way.
    int lastTries() const { return m_last_tries; }

    // Acknowledgements carry nothing that says which request they answer: a late one to a re-sent
    // request would acknowledge the next request even if the card never saw it. Reads away what
    // arrives until the line has been quiet for SettleQuietMs, at most SettleMaxMs in all.
    void settle();

    uint8_t tx[wire::BufferSize] = {};
    uint8_t rx[wire::BufferSize] = {};
    int32_t rx_count = 0;
    int32_t busy = 0;
    uint8_t ack_state = 0;

    static constexpr int Tries = 5;
    static constexpr int ConfirmPauseMs = 500;
    static constexpr int SlotPauseMs = 100;
    static constexpr int QueryPauseMs = 300;
    static constexpr int AckPollMs = 10;
    static constexpr int AckTwoExtraMs = 50;
    static constexpr int FastSliceMs = 2;
    static constexpr int SettleQuietMs = 1500;
    static constexpr int SettleSliceMs = 50;
    static constexpr int SettleMaxMs = 4500;

private:
    SerialPort& m_port;
    Pause& m_pause;
    Reporter& m_reporter;
    Reporter* m_reporter_override = nullptr;
    bool m_session = false;
    bool m_fast = false;
    int m_last_tries = 0;
    // What fast mode read while waiting: it has arrived, so the next readReply delivers it first.
    uint8_t m_early[wire::BufferSize] = {};
    int m_early_count = 0;

    bool answerIsIn(Expect what);
};

// Messages of the link, in the operator's words.
namespace msg {
inline QString busy() {
    return QCoreApplication::translate("SerialLink", "正在通信中,请稍候...");
}
inline QString commError() {
    return QCoreApplication::translate("SerialLink", "通信错误,请检查串口连接!");
}
inline QString cannotOpen(const QString& port) {
    return QCoreApplication::translate("SerialLink", "无法打开") + port;
}
inline QString cannotOpen(const QString& port, const QString& reason) {
    return reason.isEmpty() ? cannotOpen(port) : cannotOpen(port) + QStringLiteral("\n") + reason;
}
} // namespace msg

} // namespace ledsmith
