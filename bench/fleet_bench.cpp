// A fleet of emulated cards on paced lines (57600 baud, 2 ms answer delay), pseudo-terminals or TCP
// ports (tcp: 1), every sign sending the sample project in fast mode. First one card alone, then the whole fleet:
//   one_card_s     one sign from start to end (compiling included)
//   fleet_s        the whole fleet
//   ratio          fleet_s / (ceil(signs / jobs) * one_card_s): 1 means jobs cost nothing beyond the
//                  batches they form; the goal is at most 1.3
//   cpu_cores      processor time over wall time during the fleet run, the emulated cards included;
//                  waiting on lines must keep it below one core
#include "app/controller_definitions.h"
#include "fleet/fleet_run.h"
#include "serial/card_emulator.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <sys/resource.h>
#include <vector>

using namespace ledsmith;

namespace {

double cpuSeconds() {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Timed {
    double wall = 0;
    double cpu = 0;
    int failed = 0;
};

Timed runTimed(const std::vector<FleetSign>& signs, const FleetOptions& options) {
    const double cpu0 = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const std::vector<SignOutcome> outcomes = runFleet(signs, options);
    Timed t;
    t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    t.cpu = cpuSeconds() - cpu0;
    for (const SignOutcome& o : outcomes)
        t.failed += !o.ok;
    return t;
}

void BM_FleetSend(benchmark::State& state) {
    const int count = int(state.range(0));
    const int jobs = int(state.range(1));
    const bool tcp = state.range(2) != 0;
    const QString app = QCoreApplication::applicationDirPath();
    const QString project = app + QStringLiteral("/sample/sample.led");
    std::vector<std::unique_ptr<PtyCardEmulator>> cards;
    std::vector<FleetSign> signs;
    for (int i = 0; i < count; ++i) {
        auto card = std::make_unique<PtyCardEmulator>();
        if (tcp ? !card->listen(QStringLiteral("127.0.0.1"), 0) : !card->open()) {
            state.SkipWithError("no line for a card");
            return;
        }
        card->setPacing({57600, 2});
        card->start();
        signs.push_back({QStringLiteral("sign-%1").arg(i + 1), card->devicePath(), project, i + 1, {}});
        cards.push_back(std::move(card));
    }
    QTemporaryDir work;
    FleetOptions options;
    options.action = FleetAction::Send;
    options.fast = true;
    options.workDir = work.path();
    options.defaults = ControllerDefinitions(app + QStringLiteral("/led.ctl")).defaults();

    Timed one, all;
    for (auto _ : state) {
        options.jobs = 1;
        one = runTimed({signs.front()}, options);
        options.jobs = jobs;
        all = runTimed(signs, options);
    }
    for (auto& c : cards)
        c->stop();
    if (one.failed + all.failed > 0) {
        state.SkipWithError("a sign failed");
        return;
    }
    const int batches = (count + jobs - 1) / jobs;
    state.counters["one_card_s"] = one.wall;
    state.counters["fleet_s"] = all.wall;
    state.counters["ratio"] = all.wall / (batches * one.wall);
    state.counters["cpu_cores"] = all.cpu / all.wall;
}
BENCHMARK(BM_FleetSend)
    ->ArgNames({"signs", "jobs", "tcp"})
    ->Args({20, 8, 0})
    ->Args({20, 8, 1})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

} // namespace
