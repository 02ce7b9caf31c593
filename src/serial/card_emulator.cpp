/*
 * Plays the part of a controller card on the far end of a serial line. CardEmulator::receive
 * splits the incoming byte stream into frames and hands each valid one to `dispatch`. `dispatch`
 * answers parameter reads and writes, apply, brightness, slot control and program data blocks with
 * an acknowledgement byte or a reply frame. Fault counters can drop acknowledgements, corrupt or
 * split replies, or add noise. PtyCardEmulator exposes one card over a pseudo-terminal (`open`) or
 * a TCP socket (`listen`), then serves it on its own thread after `start`, optionally paced to a
 * baud rate. `stop` wakes that thread through a pipe.
 */
#include "serial/card_emulator.h"

#include "model/text.h"
#include "serial/frames.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace ledsmith {

namespace {

// A fault budget: 0 means off, a negative count fires every time, and a positive one fires that
// many times. For example, 2 fires twice and then stops.
bool useCount(int& n) {
    if (n == 0)
        return false;
    if (n > 0)
        --n;
    return true;
}

const uint8_t* bytesOf(const QByteArray& b) {
    return reinterpret_cast<const uint8_t*>(b.constData());
}

} // namespace

QDateTime CardEmulator::cardTime() const {
    return QDateTime::currentDateTime().addSecs(run.clock_offset_s);
}

// The identity reply has 128 fixed bytes followed by a variable tail. The fields are: model and
// version bytes at 0..3, up to 12 serial bytes at 4, up to 31 GBK name bytes at 32, big-endian
// width and height at 112..115, then colour, OE and DA. The GBK scan name, at most 63 bytes, is
// appended after byte 128 with a terminating zero.
QByteArray CardEmulator::identityPayload() const {
    QByteArray p(128, '\0');
    p[0] = char(identity.model_code);
    p[1] = char(identity.model_byte2);
    p[2] = char(identity.hardware);
    p[3] = char(identity.software);
    const QByteArray serial = identity.serial.left(12);
    std::memcpy(p.data() + 4, serial.constData(), size_t(serial.size()));
    const QByteArray name = toGbk(truncateGbk(identity.name, 31));
    std::memcpy(p.data() + 32, name.constData(), size_t(name.size()));
    // For example, a width of 320 gives 0x01 at byte 112 and 0x40 at byte 113.
    p[112] = char(identity.width >> 8);
    p[113] = char(identity.width & 0xFF);
    p[114] = char(identity.height >> 8);
    p[115] = char(identity.height & 0xFF);
    p[116] = char(identity.color);
    p[117] = char(identity.oe);
    p[118] = char(identity.da);
    p.append(toGbk(truncateGbk(identity.scan, 63)));
    p.append('\0');
    return p;
}

QByteArray CardEmulator::statusPayload() const {
    const QDateTime t = cardTime();
    QByteArray p(32, '\0');
    p[0] = char(t.date().year() - 1900);
    p[1] = char(t.date().month());
    p[2] = char(t.date().day());
    // Qt numbers Sunday as 7, so the modulo makes Sunday 0.
    p[3] = char(t.date().dayOfWeek() % 7);
    p[4] = char(t.time().hour());
    p[5] = char(t.time().minute());
    p[6] = char(t.time().second());
    p[7] = char(run.max_programs);
    p[8] = char(programs.size());
    p[9] = char(run.playing);
    p[10] = char(run.fps);
    p[11] = char(run.load);
    return p;
}

// A stored program must be 32..MaxPackageSize bytes, begin with "gui_kdxw", and its check byte
// over the whole package must come out 0.
bool CardEmulator::validPackage(const QByteArray& p) {
    return p.size() >= 32 && p.size() <= wire::MaxPackageSize && p.startsWith("gui_kdxw") &&
           checkByte(bytesOf(p), int(p.size())) == 0;
}

QByteArray CardEmulator::receive(const QByteArray& bytes) {
    QByteArray out;
    // The second half of a reply that was split earlier goes out only when the client sends more
    // bytes, so it reaches the client in a later read.
    if (!bytes.isEmpty() && !m_tail.isEmpty()) {
        out += m_tail;
        m_tail.clear();
    }
    m_in += bytes;
    for (;;) {
        // Resynchronise on 0x55 0xAA; a lone 0x55 at the end may still be a frame start.
        qsizetype start = 0;
        while (start < m_in.size() &&
               !(uint8_t(m_in[start]) == 0x55 && (start + 1 == m_in.size() || uint8_t(m_in[start + 1]) == 0xAA)))
            ++start;
        m_in.remove(0, start);
        if (m_in.size() < wire::HeaderSize)
            break;
        const auto* h = bytesOf(m_in);
        // The data length is big-endian in header bytes 6 and 7. A frame occupies n + 9 bytes,
        // with its check byte right after the data.
        const int n = h[6] * 256 + h[7];
        // A length larger than the buffer marks a false start. Dropping one byte lets the scan
        // find the next 0x55 0xAA.
        if (n > wire::BufferSize) {
            m_in.remove(0, 1);
            continue;
        }
        // An incomplete frame stays in m_in until more bytes arrive.
        if (m_in.size() < n + 9)
            break;
        const QByteArray data = m_in.mid(wire::HeaderSize, n);
        const bool ok = checkByte(bytesOf(data), n) == h[wire::HeaderSize + n];
        const uint8_t cmd = h[2], sub = h[3];
        const uint16_t addr = uint16_t(h[4] * 256 + h[5]);
        // A frame is consumed before it is handled, so a refused or failing frame is never read
        // again.
        m_in.remove(0, n + 9);
        if (!ok) {
            ++counters.bad_frames;
            if (trace)
                trace(QStringLiteral("frame with a wrong check byte ignored"));
            continue;
        }
        ++counters.frames;
        out += handle(cmd, sub, addr, data);
    }
    return out;
}

// Every attempt advances m_ack_serial, including dropped ones. With lose_every 3, the third,
// sixth, and so on are lost. When lose_acks fires, lose_every is not checked for that
// acknowledgement.
QByteArray CardEmulator::ack() {
    ++m_ack_serial;
    if (useCount(faults.lose_acks) || (faults.lose_every > 0 && m_ack_serial % faults.lose_every == 0)) {
        ++counters.dropped;
        return {};
    }
    ++counters.acks;
    return QByteArray(1, char(faults.only_one ? 1 : faults.ack_code));
}

QByteArray CardEmulator::reply(const QByteArray& payload) {
    // bad_check flips the last byte of the reply frame.
    QByteArray frame = replyFrame(payload);
    if (useCount(faults.bad_check))
        frame[frame.size() - 1] = char(frame[frame.size() - 1] ^ 0x5A);
    QByteArray out;
    // Noise bytes come before the frame and cycle through this table. The table holds 0x55 bytes
    // that look like frame starts.
    static const char noise[] = {'\x13', '\x55', '\x00', '\x7E', '\x55', '\x55', '\x01'};
    for (int i = 0; i < faults.noise; ++i)
        out.append(noise[i % int(sizeof noise)]);
    out += frame;
    // For example, a 20-byte answer sends 10 bytes now and keeps 10 in m_tail for the next
    // `receive`.
    if (useCount(faults.split)) {
        const qsizetype half = out.size() / 2;
        m_tail = out.mid(half);
        out.truncate(half);
    }
    return out;
}

// Without store_dir nothing is written. Each write replaces the whole file.
void CardEmulator::store(const QString& name, const QByteArray& bytes) const {
    if (store_dir.isEmpty())
        return;
    QDir().mkpath(store_dir);
    QFile f(store_dir + u'/' + name);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// Whether the command was refused or its acknowledgement lost is read from the counters changing
// during `dispatch`. An answer of one byte is an acknowledgement; anything longer is a reply
// frame.
QByteArray CardEmulator::handle(uint8_t cmd, uint8_t sub, uint16_t addr, const QByteArray& data) {
    const int rejectedBefore = counters.rejected;
    const int droppedBefore = counters.dropped;
    const QByteArray answer = dispatch(cmd, sub, addr, data);
    if (trace) {
        QString what = QStringLiteral("%1 %2 %3 len %4")
                           .arg(cmd, 2, 16, QLatin1Char('0'))
                           .arg(sub, 2, 16, QLatin1Char('0'))
                           .arg(addr, 4, 16, QLatin1Char('0'))
                           .arg(data.size());
        if (counters.rejected != rejectedBefore)
            what += QStringLiteral(" -> refused");
        else if (counters.dropped != droppedBefore)
            what += QStringLiteral(" -> acknowledgement lost");
        else if (answer.size() == 1)
            what += QStringLiteral(" -> ack %1").arg(int(uint8_t(answer[0])));
        else
            what += QStringLiteral(" -> reply %1 bytes").arg(answer.size());
        trace(what);
    }
    return answer;
}

QByteArray CardEmulator::dispatch(uint8_t cmd, uint8_t sub, uint16_t addr, const QByteArray& data) {
    const int n = int(data.size());
    // A refusal sends nothing back, just like a lost acknowledgement; only the counter tells them
    // apart.
    auto reject = [&] {
        ++counters.rejected;
        return QByteArray();
    };
    switch (cmd) {
    case wire::CmdParameter:
        if (sub != wire::SubParameter)
            return reject();
        if (addr == wire::AddrIdentify)
            return reply(identityPayload());
        if (addr == wire::AddrStatus)
            return reply(statusPayload());
        // The three scan blocks must each be exactly MaxBlock bytes. They wait in m_pending_scan
        // until apply.
        if (addr >= wire::AddrScan && addr < wire::AddrScan + 3 && n == wire::MaxBlock) {
            m_pending_scan[addr - wire::AddrScan] = data;
            return ack();
        }
        if (addr == wire::AddrParameters && n == wire::ParameterBlockSize) {
            if (!data.startsWith("LED_GUI") || checkByte(bytesOf(data), n) != 0)
                return reject();
            m_pending_params = data;
            return ack();
        }
        // Clock data: big-endian year in bytes 0–1, month and day in 2–3, byte 4 skipped, then
        // hour, minute and second. Only the offset from the system clock is kept, so cardTime
        // keeps running.
        if (addr == wire::AddrClock && n == wire::ClockDataSize) {
            const auto* c = bytesOf(data);
            const QDateTime t(QDate(c[0] * 256 + c[1], c[2], c[3]), QTime(c[5], c[6], c[7]));
            if (!t.isValid())
                return reject();
            last_clock = t;
            run.clock_offset_s = QDateTime::currentDateTime().secsTo(t);
            ++revision;
            store(QStringLiteral("clock.txt"), t.toString(Qt::ISODate).toUtf8());
            return ack();
        }
        return reject();
    // Apply always acknowledges, even with nothing pending. The scan file is taken only once all
    // three blocks have arrived, and pending data is cleared only once it has been taken.
    case wire::CmdApply:
        ++counters.applies;
        if (!m_pending_params.isEmpty()) {
            parameters = m_pending_params;
            // The name, size, colour, OE and DA of the accepted parameter block replace those in
            // identity, so later identity replies show them.
            const CardParameters p = readParameterBlock(bytesOf(parameters));
            identity.name = p.name;
            identity.width = uint16_t(p.width);
            identity.height = uint16_t(p.height);
            identity.color = uint8_t(p.color);
            identity.oe = uint8_t(p.oe);
            identity.da = uint8_t(p.da);
            ++revision;
            store(QStringLiteral("parameters.bin"), parameters);
            m_pending_params.clear();
        }
        if (!m_pending_scan[0].isEmpty() && !m_pending_scan[1].isEmpty() && !m_pending_scan[2].isEmpty()) {
            scan_file = m_pending_scan[0] + m_pending_scan[1] + m_pending_scan[2];
            identity.scan = fromGbk(scan_file.mid(32, 64));
            store(QStringLiteral("scan.zx"), scan_file);
            m_pending_scan = {};
        }
        return ack();
    case wire::CmdBrightness:
        if (n != wire::BrightnessDataSize)
            return reject();
        brightness = data;
        ++revision;
        store(QStringLiteral("brightness.bin"), data);
        return ack();
    case wire::CmdSlot: {
        if (n != 1)
            return reject();
        const uint8_t code = uint8_t(data[0]);
        // Clearing all slots also removes each slot's stored file and any program still being
        // built.
        if (sub == wire::SlotAll && code == wire::SlotClear) {
            ++counters.clears;
            for (const auto& [slot, bytes] : programs)
                if (!store_dir.isEmpty())
                    QFile::remove(store_dir + QStringLiteral("/slot%1.prz").arg(slot));
            programs.clear();
            m_building.clear();
            ++revision;
            return ack();
        }
        // A single-slot clear starts a fresh build for that slot; data blocks are refused until
        // then, except block 0.
        if (code == wire::SlotClear) {
            m_building[sub] = Building{};
            return ack();
        }
        if (code == wire::SlotEnd) {
            auto it = m_building.find(sub);
            if (it == m_building.end()) {
                // The end request again after its acknowledgement was lost.
                return programs.count(sub) ? ack() : reject();
            }
            const QByteArray package = it->second.data;
            // The build is removed before the package is checked, so a refused package has to be
            // sent again from block 0 or a clear.
            m_building.erase(it);
            if (!validPackage(package))
                return reject();
            programs[sub] = package;
            ++revision;
            store(QStringLiteral("slot%1.prz").arg(sub), package);
            if (trace)
                trace(QStringLiteral("slot %1 holds %2 bytes").arg(sub).arg(package.size()));
            return ack();
        }
        return reject();
    }
    case wire::CmdData: {
        if (n > wire::MaxBlock)
            return reject();
        // Block 0 always restarts the slot's build, discarding any earlier partial data.
        if (addr == 0)
            m_building[sub] = Building{}; // block 0 begins the slot after a clear-all
        auto it = m_building.find(sub);
        if (it == m_building.end())
            return reject();
        Building& b = it->second;
        // For example, after blocks 0, 1 and 2, next_block is 3. A second block 2 is acknowledged
        // without being appended, while a block 4 is refused.
        if (addr + 1 == b.next_block) {
            ++counters.data_blocks; // resent after a lost acknowledgement
            return ack();
        }
        if (addr != b.next_block || b.data.size() + n > wire::MaxPackageSize)
            return reject();
        b.data += data;
        ++b.next_block;
        ++counters.data_blocks;
        return ack();
    }
    default:
        return reject();
    }
}

PtyCardEmulator::PtyCardEmulator() = default;

// The serving thread is stopped before its descriptors are closed.
PtyCardEmulator::~PtyCardEmulator() {
    stop();
    for (int fd : {m_master, m_slave, m_listen, m_wake[0], m_wake[1]})
        if (fd >= 0)
            ::close(fd);
}

bool PtyCardEmulator::open(QString* error) {
    char name[256] = {};
    struct termios raw {};
    cfmakeraw(&raw);
    cfsetispeed(&raw, B57600);
    cfsetospeed(&raw, B57600);
    // The terminal is raw at 57600 baud; openpty writes the slave's path into name.
    if (openpty(&m_master, &m_slave, name, &raw, nullptr) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // The slave stays open here too, so the master never sees a hang-up between clients.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    fcntl(m_master, F_SETFD, FD_CLOEXEC);
    fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    if (pipe(m_wake) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    m_path = QString::fromLocal8Bit(name);
    return true;
}

bool PtyCardEmulator::listen(const QString& host, quint16 port, QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        if (m_listen >= 0)
            ::close(m_listen);
        m_listen = -1;
        return false;
    };
    struct addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    struct addrinfo* found = nullptr;
    const QByteArray service = QByteArray::number(port);
    if (const int rc = ::getaddrinfo(host.toUtf8().constData(), service.constData(), &hints, &found); rc != 0)
        return fail(QString::fromLocal8Bit(gai_strerror(rc)));
    // Only the first address that getaddrinfo returns is tried.
    m_listen = ::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    if (m_listen >= 0)
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const bool bound =
        m_listen >= 0 && ::bind(m_listen, found->ai_addr, found->ai_addrlen) == 0 && ::listen(m_listen, 4) == 0;
    ::freeaddrinfo(found);
    if (!bound)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // A requested port of 0 binds any free port; getsockname reads back the port actually chosen.
    struct sockaddr_storage addr {};
    socklen_t len = sizeof addr;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_listen_port = addr.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port)
                                               : ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
    if (pipe(m_wake) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    fcntl(m_wake[0], F_SETFD, FD_CLOEXEC);
    fcntl(m_wake[1], F_SETFD, FD_CLOEXEC);
    m_path = QStringLiteral("tcp://%1:%2").arg(host.contains(u':') ? u'[' + host + u']' : host).arg(m_listen_port);
    return true;
}

// In socket mode the accepted client becomes m_master. A new client replaces the previous one,
// which is closed.
void PtyCardEmulator::acceptClient() {
    const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0)
        return;
    dropClient();
    // Answers are small and the client waits for each one.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    m_master = fd;
    if (m_card.trace)
        m_card.trace(QStringLiteral("connected"));
}

// Only in socket mode: a pseudo-terminal's master is kept. The pacing clocks restart so a new
// client does not wait out the previous one's backlog.
void PtyCardEmulator::dropClient() {
    if (m_listen < 0 || m_master < 0)
        return;
    ::close(m_master);
    m_master = -1;
    m_rx_free = m_tx_free = {};
}

void PtyCardEmulator::writeAll(const QByteArray& bytes) {
    qsizetype done = 0;
    int stalls = 0;
    // m_produced counts every byte handed over, for readers on other threads.
    while (done < bytes.size() && m_master >= 0) {
        // A socket whose client went away must not raise SIGPIPE.
        const ssize_t w = m_listen >= 0
                              ? ::send(m_master, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL)
                              : ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (w > 0) {
            done += w;
            m_produced += w;
            continue;
        }
        if (w < 0 && errno != EAGAIN && errno != EINTR)
            return;
        // Nobody reads the other end: give up after a while rather than hang the card.
        struct pollfd p {
            m_master, POLLOUT, 0
        };
        // Stalls are counted over the whole call, so it gives up after more than 20 waits of 100
        // ms that found no room, about two seconds.
        if (::poll(&p, 1, 100) <= 0 && ++stalls > 20)
            return;
    }
}

// Ten bit times per byte: start bit, eight data bits, stop bit. For example, 16 bytes at 57600
// baud take about 2.78 ms.
PtyCardEmulator::Clock::duration PtyCardEmulator::lineTime(qsizetype n) const {
    if (m_pacing.baud <= 0)
        return {};
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::nanoseconds(n * 10 * 1'000'000'000LL / m_pacing.baud));
}

// Returns false when stopped, either through the flag or the wake pipe. The wake byte is never
// read, so every later wait also ends at once. The loop repeats when ppoll returns early before
// the deadline.
bool PtyCardEmulator::sleepUntil(Clock::time_point t) {
    for (;;) {
        if (m_stop.load())
            return false;
        const auto left = t - Clock::now();
        if (left <= Clock::duration::zero())
            return true;
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        const struct timespec ts { time_t(ns / 1'000'000'000), long(ns % 1'000'000'000) };
        struct pollfd p {
            m_wake[0], POLLIN, 0
        };
        if (::ppoll(&p, 1, &ts, nullptr) > 0)
            return false;
    }
}

void PtyCardEmulator::writePaced(const QByteArray& bytes) {
    if (m_pacing.baud <= 0) {
        writeAll(bytes);
        return;
    }
    // Small pieces, each handed over when its last byte would have crossed the line.
    constexpr qsizetype Piece = 16;
    for (qsizetype at = 0; at < bytes.size(); at += Piece) {
        const qsizetype n = std::min(Piece, bytes.size() - at);
        // Pieces queue behind the previous one, so m_tx_free runs ahead of the clock while output
        // is backed up.
        m_tx_free = std::max(Clock::now(), m_tx_free) + lineTime(n);
        if (!sleepUntil(m_tx_free))
            return;
        writeAll(bytes.mid(at, n));
    }
}

// Returns false only when the emulator is being stopped; a timeout, a hang-up or a newly accepted
// client all return true.
bool PtyCardEmulator::serveOnce(int timeoutMs) {
    // A negative descriptor is skipped by poll: no client yet, or no listening socket.
    struct pollfd fds[3] = {{m_master, POLLIN, 0}, {m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
    if (::poll(fds, 3, timeoutMs) <= 0)
        return true;
    if (fds[1].revents)
        return false;
    // A new client is accepted before reading. m_master may then have changed, so fds[0] refers to
    // the old descriptor.
    if (fds[2].revents & POLLIN)
        acceptClient();
    if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR)) || m_master < 0)
        return true;
    char buf[4096];
    const ssize_t r = ::read(m_master, buf, sizeof buf);
    if (r == 0 || (r < 0 && errno != EAGAIN && errno != EINTR)) {
        // The client hung up; a pseudo-terminal's master only reads 0 while nobody has the slave open.
        dropClient();
        return true;
    }
    if (r <= 0)
        return true;
    // Incoming bytes are paced as well: the card handles them only once they would have crossed
    // the line at the configured baud rate.
    if (m_pacing.baud > 0) {
        m_rx_free = std::max(Clock::now(), m_rx_free) + lineTime(r);
        if (!sleepUntil(m_rx_free))
            return false;
    }
    QByteArray answer;
    {
        // The mutex guards the card's state against other threads that read or change it while it
        // serves.
        QMutexLocker lock(&m_mutex);
        answer = m_card.receive(QByteArray(buf, r));
    }
    // answer_delay_ms adds a pause before a non-empty answer, on top of pacing.
    if (!answer.isEmpty() && m_pacing.answer_delay_ms > 0 &&
        !sleepUntil(Clock::now() + std::chrono::milliseconds(m_pacing.answer_delay_ms)))
        return false;
    writePaced(answer);
    // Counted after the answer went out, so a reader that sees all its bytes consumed sees the answer too.
    m_consumed += r;
    return true;
}

void PtyCardEmulator::serve(const std::atomic<bool>& stopFlag) {
    while (!stopFlag.load() && !m_stop.load())
        if (!serveOnce(100))
            break;
}

// Does nothing while a thread runs, or before `open` or `listen` succeeded. The thread ends only
// through m_stop, set by `stop`.
void PtyCardEmulator::start() {
    if (m_thread || (m_master < 0 && m_listen < 0))
        return;
    m_stop = false;
    m_thread.reset(QThread::create([this] {
        const std::atomic<bool> never{false};
        serve(never);
    }));
    m_thread->start();
}

void PtyCardEmulator::stop() {
    if (!m_thread)
        return;
    m_stop = true;
    // Writing to the pipe wakes a poll or ppoll that is waiting.
    const char c = 0;
    if (::write(m_wake[1], &c, 1) < 0) {
        // The flag alone ends the loop within its poll period.
    }
    m_thread->wait();
    // Resetting the thread lets `start` run again after a stop.
    m_thread.reset();
}

} // namespace ledsmith
