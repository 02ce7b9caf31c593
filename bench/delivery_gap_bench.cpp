// How long the editor's event loop goes without a turn while a 128 KiB program goes to a card at
// line rate (57600 baud, fast mode) through the transfer window, and while 发送 compiles the full
// screen. The card is the emulator on a pseudo-terminal; the figure is the longest gap between two
// turns of a 1 ms timer.
#include "app/settings.h"
#include "card_package.h"
#include "controller_files/compile_job.h"
#include "controller_files/screen_generation.h"
#include "full_screen.h"
#include "model/reporter.h"
#include "render/text_fields.h"
#include "serial/card_channel.h"
#include "serial/card_emulator.h"
#include "ui/delivery/program_send_window.h"
#include "ui/main_window/progress_window.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <random>

using namespace ledsmith;

namespace {

// A package the card accepts, of random content.
QByteArray package(int size) {
    QByteArray p(size, '\0');
    std::mt19937 rng(7);
    for (char& c : p)
        c = char(rng());
    return test::cardPackage(p);
}

void BM_TransferEventLoopGap(benchmark::State& state) {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("config.cfg"));
    Settings(config).writeFastSerial(true);
    const QString prz = dir.filePath(QStringLiteral("prg1.prz"));
    const QByteArray bytes = package(int(state.range(0)));
    QFile f(prz);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();

    PtyCardEmulator card;
    card.setPacing({57600, 2});
    if (!card.open()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    card.start();
    RecordingReporter boxes;
    CardChannel channel;
    QObject::connect(&channel, &CardChannel::message, [&](const QString& t) { boxes.message(t); });
    ProgramSendWindow window(channel, boxes, config);
    window.setPort(card.devicePath());
    ProgramPackage p;
    p.line = transferLineText(QStringLiteral("节目-1"), bytes.size());
    p.przPath = prz;
    p.checked = true;
    window.setPrograms({p});
    window.show();

    for (auto _ : state) {
        QElapsedTimer clock, gap;
        qint64 longest = 0;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] { longest = std::max(longest, gap.restart()); });
        clock.start();
        gap.start();
        tick.start();
        window.sendChecked();
        channel.waitIdle(600000);
        tick.stop();
        state.counters["longest_gap_ms"] = double(longest);
        state.counters["transfer_s"] = double(clock.elapsed()) / 1000.0;
    }
    const bool same = card.withCard([&](CardEmulator& c) { return c.programs.count(0) && c.programs[0] == bytes; });
    if (!same || !boxes.messages.isEmpty())
        state.SkipWithError("the card did not receive the package");
    card.stop();
}

// The full screen compiled as 发送 compiles it. Argument 0: on the interface thread, the progress
// window letting the event loop run at each step (as the editor did); 1: the compile job on its own
// thread, its programs side by side, the progress window following its signals, after the check of
// the fields that 发送 makes on the interface thread.
void BM_CompileEventLoopGap(benchmark::State& state) {
    QTemporaryDir docs, tmp;
    play_list_struct pl;
    bench::buildFullScreen(pl, docs.path());
    ProgressWindow progress;
    CompileJob job;
    RecordingReporter reporter;
    qint64 worst = 0, total = 0;
    for (auto _ : state) {
        QElapsedTimer clock, gap;
        qint64 longest = 0;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] { longest = std::max(longest, gap.restart()); });
        clock.start();
        gap.start();
        tick.start();
        if (state.range(0) == 0) {
            progress.showCentred();
            GenerationContext ctx = GenerationContext::withRenderers(&reporter, &progress);
            ctx.threads = 1;
            generateScreen(pl, tmp.path(), ctx);
            progress.hide();
        } else {
            // As 发送 does: the fields are checked on the interface thread, then the job starts.
            if (!missingFieldsRefusal(pl).isEmpty()) {
                state.SkipWithError("a field without a value");
                return;
            }
            job.start(pl, tmp.path());
            progress.follow(job);
            job.waitDone(600000);
        }
        tick.stop();
        worst = std::max(worst, longest);
        total += clock.elapsed();
    }
    // The worst gap of all repetitions, and the mean compile time.
    state.counters["longest_gap_ms"] = double(worst);
    state.counters["compile_ms"] = double(total) / double(std::max<int64_t>(1, state.iterations()));
}

} // namespace

BENCHMARK(BM_CompileEventLoopGap)->ArgName("job")->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransferEventLoopGap)->Arg(131072)->Iterations(1)->Unit(benchmark::kSecond);
