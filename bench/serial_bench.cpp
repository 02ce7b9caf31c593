// Transfer throughput against the card emulator over a pseudo-terminal, and what one block costs
// besides the card's fixed pauses. The settling pause waits only until the card has answered, so
// those numbers show the line and the code, not the 500 ms the real exchange waits per block.
// BM_PacedTransfer is the real thing: plain sleeps, the emulator pacing its line at 57600 baud;
// BM_PacedTransferOverTcp the same through a network port.
#include "card_package.h"
#include "model/reporter.h"
#include "serial/card_emulator.h"
#include "serial/frames.h"
#include "serial/program_transfer.h"
#include "serial/qt_serial_port.h"
#include "serial/serial_link.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <chrono>

using namespace ledsmith;

namespace {

// QSerialPort needs an application object; the bench main may not make one.
void ensureApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "serial_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

class SettlePause : public Pause {
public:
    SettlePause(QtSerialPort& port, PtyCardEmulator& card) : m_port(port), m_card(card) {}
    void pause(int) override {
        QDeadlineTimer limit(5000);
        while (m_card.consumed() < m_port.totalWritten() && !limit.hasExpired())
            QThread::yieldCurrentThread();
        while (m_port.isOpen() && m_port.totalRead() + m_port.pendingBytes() < m_card.produced() && !limit.hasExpired())
            m_port.waitForInput(1);
    }

private:
    QtSerialPort& m_port;
    PtyCardEmulator& m_card;
};

QByteArray package(int size) {
    QByteArray p(size, '\0');
    for (int i = 0; i < size; ++i)
        p[i] = char(i * 13 + 1);
    return test::cardPackage(p);
}

// A whole program of state.range(0) bytes through begin, blocks and end, over the pty.
void BM_TransferOverPty(benchmark::State& state) {
    ensureApplication();
    PtyCardEmulator card;
    if (!card.open()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    card.start();
    QtSerialPort port;
    SettlePause pause(port, card);
    RecordingReporter rep;
    SerialLink link(port, pause, rep);
    QTemporaryDir dir;
    const QString path = packagePath(dir.path(), 0);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(package(int(state.range(0))));
    f.close();
    const std::vector<TransferLine> lines{{QStringLiteral("prg1"), path, true}};
    for (auto _ : state) {
        const TransferOutcome r = sendPrograms(link, rep, card.devicePath(), lines, false);
        if (r.sent != 1) {
            state.SkipWithError("transfer failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    const int blocks = card.withCard([](CardEmulator& c) { return c.counters.data_blocks; });
    state.counters["blocks_per_transfer"] = double(blocks) / double(std::max<int64_t>(1, state.iterations()));
    card.stop();
}
BENCHMARK(BM_TransferOverPty)->Arg(4096)->Arg(131072)->Unit(benchmark::kMillisecond);

// One acknowledged 512-byte block with the port already open: the per-block cost over the pty.
void BM_BlockRoundTripOverPty(benchmark::State& state) {
    ensureApplication();
    PtyCardEmulator card;
    if (!card.open()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    card.start();
    QtSerialPort port;
    SettlePause pause(port, card);
    RecordingReporter rep;
    SerialLink link(port, pause, rep);
    link.switchPort(card.devicePath());
    uint8_t begin[10];
    const uint8_t zero = 0;
    link.sendAcknowledged(begin, buildRequest(begin, wire::CmdSlot, 0, 0, &zero, 1), SerialLink::Retry::Slot);
    const QByteArray block = package(512);
    uint8_t frame[wire::MaxBlock + 9];
    int n = 0;
    for (auto _ : state) {
        // Block 0 again and again: the card restarts the slot on block 0 and acknowledges each.
        const int len =
            buildRequest(frame, wire::CmdData, 0, 0, reinterpret_cast<const uint8_t*>(block.constData()), 512);
        benchmark::DoNotOptimize(link.sendAcknowledged(frame, len, SerialLink::Retry::DataBlock));
        ++n;
    }
    state.SetBytesProcessed(int64_t(n) * 512);
    link.close();
    card.stop();
}
BENCHMARK(BM_BlockRoundTripOverPty)->Unit(benchmark::kMicrosecond);

// A 131072-byte package (256 full blocks and an empty one) to an emulator whose line runs at 57600
// baud and which answers after 2 ms, with the command line's sleeping pause; range(0): fast mode.
// line_rate_s is 257 frames of 521 bytes at 10 bits per byte plus the answer delays; ratio_to_line
// is the measured time over it. The card is on a pseudo-terminal, or over TCP listening on a loopback
// port as a serial device server would.
void pacedTransfer(benchmark::State& state, bool overTcp, bool fast) {
    constexpr int Baud = 57600;
    constexpr int AnswerDelayMs = 2;
    constexpr int Size = 131072;
    if (overTcp)
        ensureApplication();
    PtyCardEmulator card;
    QString error;
    if (overTcp ? !card.listen(QStringLiteral("127.0.0.1"), 0, &error) : !card.open()) {
        state.SkipWithError(overTcp ? qPrintable(error) : "no pseudo-terminal");
        return;
    }
    card.setPacing({Baud, AnswerDelayMs});
    card.start();
    QtSerialPort port;
    SleepPause pause;
    RecordingReporter rep;
    SerialLink link(port, pause, rep);
    link.setFast(fast);
    QTemporaryDir dir;
    const QString path = packagePath(dir.path(), 0);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(package(Size));
    f.close();
    const std::vector<TransferLine> lines{{QStringLiteral("prg1"), path, true}};
    const int frames = Size / wire::MaxBlock + 1;
    const double lineRate = frames * (wire::MaxBlock + 9) * 10.0 / Baud + frames * AnswerDelayMs / 1000.0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const TransferOutcome r = sendPrograms(link, rep, card.devicePath(), lines, false);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (r.sent != 1) {
            state.SkipWithError("transfer failed");
            break;
        }
    }
    const double per = seconds / double(std::max<int64_t>(1, state.iterations()));
    state.SetBytesProcessed(state.iterations() * Size);
    state.counters["line_rate_s"] = lineRate;
    state.counters["ratio_to_line"] = per / lineRate;
    state.counters["data_blocks"] = card.withCard([](CardEmulator& c) { return c.counters.data_blocks; });
    card.stop();
}

void BM_PacedTransfer(benchmark::State& state) {
    pacedTransfer(state, false, state.range(0) != 0);
}
BENCHMARK(BM_PacedTransfer)->ArgName("fast")->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// The same in fast mode over raw TCP, the port carrying the default latency allowance;
// ratio_to_line is comparable with BM_PacedTransfer's.
void BM_PacedTransferOverTcp(benchmark::State& state) {
    pacedTransfer(state, true, true);
}
BENCHMARK(BM_PacedTransferOverTcp)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// Framing alone: one 521-byte frame assembled in place.
void BM_BuildBlockFrame(benchmark::State& state) {
    uint8_t frame[wire::MaxBlock + 9];
    std::memset(frame + 8, 0x5A, 512);
    uint16_t b = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildRequest(frame, wire::CmdData, 0, b++, frame + 8, 512));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 512);
}
BENCHMARK(BM_BuildBlockFrame);

} // namespace
