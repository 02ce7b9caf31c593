// The largest projects a screen holds: six programs of eight image-text windows (the most any
// model allows), every window with N pictures. Built, edited, saved, opened and compiled through
// the editor's session and the generator, for N = 3 (the files a window may legally hold) up to
// 200 (the limit raised for the run), to show that every step grows linearly with the files.
#include "large_project.h"

#include "controller_files/screen_generation.h"
#include "project/project_reader.h"

#include <QFileInfo>
#include <benchmark/benchmark.h>

using namespace ledsmith;
using namespace ledsmith::bench;

namespace {

void setCounters(benchmark::State& state, int files) {
    state.counters["files"] = double(Programs * WindowsPerProgram * files);
    state.counters["peak_rss_mb"] = peakRssMb();
    state.SetComplexityN(Programs * WindowsPerProgram * files);
}

void BM_LargeProjectBuildAndEdit(benchmark::State& state) {
    const int files = int(state.range(0));
    LargeProject lp;
    for (auto _ : state) {
        if (!lp.build(files)) {
            state.SkipWithError("the model refused a step");
            return;
        }
        // Undo history of every step is kept: the stack grows with the project.
        benchmark::DoNotOptimize(lp.session->undoStack().count());
    }
    setCounters(state, files);
}

void BM_LargeProjectSave(benchmark::State& state) {
    const int files = int(state.range(0));
    LargeProject lp;
    if (!lp.build(files)) {
        state.SkipWithError("the model refused a step");
        return;
    }
    const QString path = lp.dir.filePath(QStringLiteral("large.led"));
    for (auto _ : state)
        if (!lp.session->save(path)) {
            state.SkipWithError("save failed");
            return;
        }
    state.counters["bytes"] = double(QFileInfo(path).size());
    setCounters(state, files);
}

void BM_LargeProjectOpen(benchmark::State& state) {
    const int files = int(state.range(0));
    LargeProject lp;
    if (!lp.build(files)) {
        state.SkipWithError("the model refused a step");
        return;
    }
    const QString path = lp.dir.filePath(QStringLiteral("large.led"));
    lp.session->save(path);
    // A project with more files per window than the reader allows keeps only the first ones:
    // the limit is in the file's screen parameters, so it reads them all.
    for (auto _ : state) {
        if (lp.session->open(path) != OpenResult::Opened) {
            state.SkipWithError("open failed");
            return;
        }
    }
    if (lp.session->playList()->programAt(Programs - 1)->windowAt(WindowsPerProgram - 1)->file_count != files)
        state.SkipWithError("the reopened project lost files");
    setCounters(state, files);
}

void BM_LargeProjectCompile(benchmark::State& state) {
    const int files = int(state.range(0));
    LargeProject lp;
    if (!lp.build(files)) {
        state.SkipWithError("the model refused a step");
        return;
    }
    const GenerationContext ctx = GenerationContext::withRenderers(&lp.reporter, nullptr);
    const QString tmp = lp.dir.filePath(QStringLiteral("tmp"));
    for (auto _ : state) {
        const ScreenGenerationResult r = generateScreen(*lp.session->playList(), tmp, ctx);
        if (!r.ok) {
            state.SkipWithError("generation failed");
            return;
        }
    }
    setCounters(state, files);
}

void fileCounts(benchmark::internal::Benchmark* b) {
    for (int n : {3, 25, 50, 100, 200})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

} // namespace

BENCHMARK(BM_LargeProjectBuildAndEdit)->Apply(fileCounts);
BENCHMARK(BM_LargeProjectSave)->Apply(fileCounts);
BENCHMARK(BM_LargeProjectOpen)->Apply(fileCounts);
BENCHMARK(BM_LargeProjectCompile)->Apply(fileCounts);
