// Whole-screen compilation: every program rendered, written and packed into tmp/prgK/, as the send
// commands do. Reports the time per screen and the bytes written per second.
#include "app/controller_definitions.h"
#include "controller_files/screen_generation.h"
#include "model/editing.h"
#include "model/records.h"
#include "model/reporter.h"
#include "project/project_reader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace ledsmith;

namespace {

int64_t packagedBytes(const ScreenGenerationResult& r) {
    int64_t n = 0;
    for (const auto& p : r.programs)
        n += p.size;
    return n;
}

void compileScreen(benchmark::State& state, play_list_struct& pl) {
    QTemporaryDir tmp;
    RecordingReporter reporter;
    const GenerationContext ctx = GenerationContext::withRenderers(&reporter, nullptr);
    int64_t bytes = 0;
    for (auto _ : state) {
        const ScreenGenerationResult r = GenerateScreen(pl, tmp.path(), ctx);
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

panel_struct& addWindow(program_struct& p, int kind, int left, int top, int w, int h) {
    auto* win = new panel_struct;
    win->panel_type = kind;
    win->panel_left = left;
    win->panel_top = top;
    win->panel_width = w;
    win->panel_height = h;
    win->panel_name = QStringLiteral("窗口");
    win->program = &p;
    WindowList::addAfterCurrent(p.windows(), win);
    return *win;
}

// Six programs on a 512 x 256 three-colour screen, each with a full-screen text page window, a
// 200-character subtitle, a clock and a dial.
void BM_CompileFullScreen(benchmark::State& state) {
    QTemporaryDir docs;
    const QString page = docs.filePath(QStringLiteral("page.txt"));
    const QString line = docs.filePath(QStringLiteral("line.txt"));
    {
        QString text;
        for (int i = 0; i < 120; ++i)
            text += QStringLiteral("第%1行 LED 显示屏节目测试文本, the quick brown fox jumps over the lazy dog.\r\n")
                        .arg(i);
        QFile f(page);
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
    }
    {
        QString text;
        while (text.size() < 200)
            text += QStringLiteral("欢迎光临 Welcome ");
        QFile f(line);
        f.open(QIODevice::WriteOnly);
        f.write(text.left(200).toUtf8());
    }
    play_list_struct pl;
    pl.screen_width = 512;
    pl.screen_height = 256;
    pl.screen_color = ColorThree;
    for (int k = 0; k < 6; ++k) {
        auto* p = new program_struct;
        p->program_name = QStringLiteral("节目%1").arg(k + 1);
        p->play_list = &pl;
        ProgramList::addAfterCurrent(pl.programs(), p);
        addWindow(*p, PanelImageText, 0, 0, 512, 256).addFileAfterCurrent(page);
        addWindow(*p, PanelSubtitle, 0, 224, 512, 32).addFileAfterCurrent(line);
        panel_struct& clock = addWindow(*p, PanelClock, 0, 0, 128, 32);
        clock.custom_com = QStringLiteral("[D1_2_0][D1_3_0][S11][D1_4_0][D1_5_0][S11][D1_6_0][D1_7_0]");
        clock.custom_str = QStringLiteral(
            "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n-\n:\n.\n \n星期一\n星期二\n星期三\n星期四\n星期五\n星期六\n星期日");
        clock.font_name = QStringLiteral("宋体");
        clock.font_size = 12;
        addWindow(*p, PanelDial, 448, 0, 64, 64);
    }
    compileScreen(state, pl);
}
BENCHMARK(BM_CompileFullScreen)->Unit(benchmark::kMillisecond);

} // namespace
