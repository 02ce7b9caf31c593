// Whole-screen compilation: every program rendered, written and packed into tmp/prgK/, as the send
// commands do. Reports the time per screen and the bytes written per second.
#include "app/controller_definitions.h"
#include "controller_files/screen_generation.h"
#include "full_screen.h"
#include "model/editing.h"
#include "model/records.h"
#include "model/reporter.h"
#include "project/project_reader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <benchmark/benchmark.h>

using namespace ledsmith;

namespace {

int64_t packagedBytes(const ScreenGenerationResult& r) {
    int64_t n = 0;
    for (const auto& p : r.programs)
        n += p.size;
    return n;
}

// threads: 0 one program per core, as the editor and the command line compile; 1 one after the other.
void compileScreen(benchmark::State& state, play_list_struct& pl, int threads = 0) {
    QTemporaryDir tmp;
    RecordingReporter reporter;
    GenerationContext ctx = GenerationContext::withRenderers(&reporter, nullptr);
    ctx.threads = threads;
    // One pool for every repetition, as the editor's compile job keeps one.
    QThreadPool pool;
    ctx.pool = &pool;
    int64_t bytes = 0;
    for (auto _ : state) {
        const ScreenGenerationResult r = generateScreen(pl, tmp.path(), ctx);
        if (!r.ok) {
            state.SkipWithError("generation failed");
            return;
        }
        // Data files, program file and package: everything that went to the disk.
        int64_t written = 0;
        for (const auto& p : r.programs)
            for (const QFileInfo& f : QDir(p.folder).entryInfoList(QDir::Files))
                written += f.size();
        bytes += written;
        state.counters["package_bytes"] = double(packagedBytes(r));
    }
    state.SetBytesProcessed(bytes);
}

void BM_CompileSampleScreen(benchmark::State& state) {
    screen_list_struct root;
    RecordingReporter reporter;
    const QString app = QCoreApplication::applicationDirPath();
    createRootScreen(root, ControllerDefinitions(app + QStringLiteral("/led.ctl")).defaults());
    const ReadProject read = readProject(app + QStringLiteral("/sample/sample.led"), root, reporter);
    if (read.result != OpenResult::Opened) {
        state.SkipWithError("sample project not found beside the benchmark");
        return;
    }
    compileScreen(state, *read.model->playList());
}
BENCHMARK(BM_CompileSampleScreen)->Unit(benchmark::kMillisecond);

// Six programs on a 512 x 256 three-colour screen, each with a full-screen text page window, a
// 200-character subtitle, a clock and a dial. Argument: the threads (0 one per core, 1 serial).
void BM_CompileFullScreen(benchmark::State& state) {
    QTemporaryDir docs;
    play_list_struct pl;
    bench::buildFullScreen(pl, docs.path());
    compileScreen(state, pl, int(state.range(0)));
}
// Serial first, then side by side: the ratio comes from one run on the same machine state.
// Wall time: the side-by-side compile's work is on other threads. The CPU column is the whole
// process's, so work added by going side by side (waiting on a shared lock spins, caches filled
// twice) shows as CPU above the serial run's.
BENCHMARK(BM_CompileFullScreen)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
