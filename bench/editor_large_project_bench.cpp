// How the editor answers with the largest project open: opening it, choosing every program and
// window in the tree (the panel loads its page, the canvas shows the program), a window moved from
// the strip and the move undone. Each step runs to the end of its events, so its time is how long
// the operator waits; the longest one is the figure that matters.
#include "large_project.h"

#include "ui/main_window/main_window.h"
#include "ui/main_window/program_tree.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QUndoStack>
#include <benchmark/benchmark.h>

#include <algorithm>

using namespace ledsmith;
using namespace ledsmith::bench;

namespace {

double msSince(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

void BM_EditorWithLargeProject(benchmark::State& state) {
    const int files = int(state.range(0));
    LargeProject lp;
    if (!lp.build(files)) {
        state.SkipWithError("the model refused a step");
        return;
    }
    const QString project = lp.dir.filePath(QStringLiteral("large.led"));
    if (!lp.session->save(project)) {
        state.SkipWithError("save failed");
        return;
    }
    QTemporaryDir app;
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/led.ctl"),
                app.filePath(QStringLiteral("led.ctl")));

    double openMs = 0, longestSelectMs = 0, selectTotalMs = 0, moveMs = 0, undoMs = 0;
    int selects = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        MainWindow w(AppPaths::single(app.path()));
        w.reporter().setDialogRunner([](QDialog& d) { d.reject(); });
        w.setPlayerDir(app.path());
        if (!w.startUp(project)) {
            state.SkipWithError("the editor did not open the project");
            return;
        }
        w.show();
        QApplication::processEvents();
        openMs = msSince(t);

        ProgramTree& tree = *w.tree();
        auto choose = [&](Selection::Node node) {
            QElapsedTimer s;
            s.start();
            tree.setCurrentItem(tree.itemFor(node));
            QApplication::processEvents();
            const double ms = msSince(s);
            longestSelectMs = std::max(longestSelectMs, ms);
            selectTotalMs += ms;
            ++selects;
        };
        for (int p = 0; p < Programs; ++p) {
            choose(Selection::Node::programNode(p));
            for (int win = 0; win < WindowsPerProgram; ++win)
                choose(Selection::Node::windowNode(p, win));
        }

        // The last window moved as the strip moves it, then the move undone.
        const ModelAddress last = ModelAddress::ofWindow(Programs - 1, WindowsPerProgram - 1);
        t.restart();
        w.session().setGeometry(last, {0, 0, 64, 32});
        w.session().endGesture();
        QApplication::processEvents();
        moveMs = msSince(t);
        t.restart();
        w.session().undoStack().undo();
        QApplication::processEvents();
        undoMs = msSince(t);
    }
    state.counters["open_ms"] = openMs;
    state.counters["select_longest_ms"] = longestSelectMs;
    state.counters["select_mean_ms"] = selects ? selectTotalMs / selects : 0;
    state.counters["move_ms"] = moveMs;
    state.counters["undo_ms"] = undoMs;
    state.counters["files"] = double(Programs * WindowsPerProgram * files);
    state.counters["peak_rss_mb"] = peakRssMb();
    state.SetComplexityN(Programs * WindowsPerProgram * files);
}

} // namespace

BENCHMARK(BM_EditorWithLargeProject)
    ->Arg(3)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Complexity(benchmark::oN);
