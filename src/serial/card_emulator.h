// A controller card in software: it parses request frames and answers as a card does. CardEmulator
// is the byte-level card; PtyCardEmulator puts it behind a pseudo-terminal, or behind a TCP port as a
// serial device server would, so the real serial code can talk to it, from a test on a thread of its
// own or from `ledsmith-cli simulate-card`.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMutex>
#include <QString>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class QThread;

namespace ledsmith {

struct CardIdentity {
    QString name = QStringLiteral("显示屏1");
    uint8_t model_code = 162;
    uint8_t model_byte2 = 0;
    uint8_t hardware = 0x12; // V1.2
    uint8_t software = 0x31; // V3.1
    QByteArray serial = QByteArray::fromHex("0123456789ABCDEF00112233");
    uint16_t width = 64;
    uint16_t height = 32;
    uint8_t color = 0;
    uint8_t oe = 0;
    uint8_t da = 1;
    QString scan = QStringLiteral("通用P10单红");
};

struct CardRunState {
    qint64 clock_offset_s = 0; // card time = local time + offset
    uint8_t max_programs = 16;
    uint8_t playing = 0;
    uint8_t fps = 30;
    uint8_t load = 12;
};

// Faults a test or demo can switch on. Counts go down as they are used; -1 means always.
struct CardFaults {
    int lose_acks = 0;     // acknowledgements not sent
    int lose_every = 0;    // drop every n-th acknowledgement (0: none)
    bool only_one = false; // answer 1 instead of the acknowledgement code
    int split = 0;         // reply frames cut in two; the rest follows before the next answer
    int noise = 0;         // noise bytes before every reply frame (with a 0x55 not followed by 0xAA)
    int bad_check = 0;     // reply frames with a wrong check byte
    uint8_t ack_code = 3;  // 2 or 3
};

struct CardCounters {
    int frames = 0;      // well-formed requests
    int bad_frames = 0;  // requests with a wrong check byte (ignored)
    int acks = 0;        // acknowledgements sent
    int dropped = 0;     // acknowledgements lost on purpose
    int rejected = 0;    // requests refused (bad block order, failed package check, ...)
    int data_blocks = 0; // program data requests accepted, resent ones included
    int clears = 0;
    int applies = 0;
};

class CardEmulator {
public:
    CardIdentity identity;
    CardRunState run;
    CardFaults faults;
    CardCounters counters;
    // Folder where received programs (slotN.prz), parameters, scan file and brightness are kept; empty: none.
    QString store_dir;

    std::map<int, QByteArray> programs; // finished slots
    QByteArray brightness;              // last 17 bytes
    QByteArray parameters;              // last applied 128-byte block
    QByteArray scan_file;               // last applied 1536 bytes
    QDateTime last_clock;               // last clock set
    // Grows whenever what the sign shows changes: slots, applied parameters, brightness, clock.
    uint64_t revision = 0;
    // Told about every request and what became of it (the command line prints it).
    std::function<void(const QString&)> trace;

    // Takes bytes from the line; returns what the card sends back.
    QByteArray receive(const QByteArray& bytes);
    QDateTime cardTime() const;
    QByteArray identityPayload() const;
    QByteArray statusPayload() const;

    // Checks a received package: "gui_kdxw" header, XOR of all bytes 0, at most 131072 bytes.
    static bool validPackage(const QByteArray& p);

private:
    struct Building {
        QByteArray data;
        int next_block = 0;
    };
    QByteArray m_in;
    QByteArray m_tail;
    std::map<int, Building> m_building;
    QByteArray m_pending_params;
    std::array<QByteArray, 3> m_pending_scan;
    int m_ack_serial = 0;

    QByteArray handle(uint8_t cmd, uint8_t sub, uint16_t addr, const QByteArray& data);
    QByteArray dispatch(uint8_t cmd, uint8_t sub, uint16_t addr, const QByteArray& data);
    QByteArray ack();
    QByteArray reply(const QByteArray& payload);
    void store(const QString& name, const QByteArray& bytes) const;
};

// A pseudo-terminal moves bytes at once; a card's line does not. With a baud rate every byte takes
// 10 bits of line time in both directions (a request reaches the card only when its last byte
// would have), and the card takes answer_delay_ms before it answers, so timings look like a card's.
struct LinePacing {
    int baud = 0; // 0: no pacing
    int answer_delay_ms = 0;
};

class PtyCardEmulator {
public:
    PtyCardEmulator();
    ~PtyCardEmulator();
    PtyCardEmulator(const PtyCardEmulator&) = delete;
    PtyCardEmulator& operator=(const PtyCardEmulator&) = delete;

    // Opens the pseudo-terminal (raw, no echo); false with a reason.
    bool open(QString* error = nullptr);
    // Instead of a pseudo-terminal: listens on host:port (port 0 picks a free
    // one) and serves one connection at a time, raw bytes, like a device server in raw TCP mode.
    // A new connection replaces the one before, so a client that vanished never locks the card out.
    bool listen(const QString& host, quint16 port, QString* error = nullptr);
    // The pseudo-terminal's path, or "tcp://HOST:PORT" when listening.
    QString devicePath() const { return m_path; }
    quint16 listenPort() const { return m_listen_port; }

    // Set before start() or serve().
    void setPacing(const LinePacing& pacing) { m_pacing = pacing; }
    const LinePacing& pacing() const { return m_pacing; }

    // Serves on a thread of its own until stop().
    void start();
    void stop();
    // Serves on the calling thread until *stopFlag is set (the command line).
    void serve(const std::atomic<bool>& stopFlag);

    // The card, under the lock (the serving thread changes it).
    template <typename F> auto withCard(F f) {
        QMutexLocker lock(&m_mutex);
        return f(m_card);
    }
    // Bytes taken from the line and answered; bytes sent back.
    qint64 consumed() const { return m_consumed.load(); }
    qint64 produced() const { return m_produced.load(); }

private:
    using Clock = std::chrono::steady_clock;
    bool serveOnce(int timeoutMs);
    void acceptClient();
    void dropClient();
    void writeAll(const QByteArray& bytes);
    void writePaced(const QByteArray& bytes);
    // Time n bytes take on the line.
    Clock::duration lineTime(qsizetype n) const;
    // False when stop() was called meanwhile.
    bool sleepUntil(Clock::time_point t);

    CardEmulator m_card;
    QMutex m_mutex;
    int m_master = -1; // the pseudo-terminal's master, or the connected client's socket
    int m_slave = -1;
    int m_listen = -1;
    quint16 m_listen_port = 0;
    int m_wake[2] = {-1, -1};
    QString m_path;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_consumed{0};
    std::atomic<qint64> m_produced{0};
    std::unique_ptr<QThread> m_thread;
    LinePacing m_pacing;
    Clock::time_point m_rx_free{};
    Clock::time_point m_tx_free{};
};

} // namespace ledsmith
