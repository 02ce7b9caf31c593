// Text rendering: whole-document frame generation (should grow linearly with pages) and the
// previews the editor repaints on every edit.
#include "model/records.h"
#include "render/render_window.h"
#include "render/text_render.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace ledsmith;

namespace {

QTemporaryDir& benchDir() {
    // A function-local static makes one temporary folder that every benchmark shares and that
    // lasts until the program exits, so generated documents are kept between arguments and
    // repetitions.
    static QTemporaryDir dir;
    return dir;
}

// A plain-text document of about `pages` pages of a 512 x 256 window.
QString documentOfPages(int pages) {
    // Each page count gets its own file name, so every size is written only once.
    const QString path = benchDir().filePath(QStringLiteral("doc%1.txt").arg(pages));
    // An existing file is reused as it stands and is not checked or rewritten.
    if (!QFile::exists(path)) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // The assumption is 21 lines per page, so 10 pages make 210 lines; %1 fills in the line
        // number at both places in the line.
        for (int line = 0; line < pages * 21; ++line)
            f.write(QStringLiteral("第%1行 LED 显示屏节目编辑 The quick brown fox jumps over the lazy dog %1\n")
                        .arg(line)
                        .toUtf8());
    }
    return path;
}

// Holds a window with one file; f refers into this object's own w, so a copy would still point at
// the original's file.
struct OneFileWindow {
    panel_struct w;
    file_struct& f;
    // w is declared before f and so is built first, which is what makes calling
    // w.addFileAfterCurrent in f's initializer valid.
    OneFileWindow(int kind, int width, int height, const QString& path) : f(w.addFileAfterCurrent(path)) {
        w.panel_type = kind;
        w.panel_width = width;
        w.panel_height = height;
    }
};

void BM_ImageTextFrames(benchmark::State& state) {
    OneFileWindow win(PanelImageText, 512, 256, documentOfPages(int(state.range(0))));
    int64_t frames = 0;
    for (auto _ : state) {
        // The callback sees each frame's planes and returns true every time; the count it returns
        // is added to frames.
        const int n = GenerateImageTextFrames(win.w, win.f, 2, [](const QByteArray& planes) {
            benchmark::DoNotOptimize(planes.constData());
            return true;
        });
        frames += n;
    }
    // kIsRate divides the total frames by the elapsed time, which gives frames per second.
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImageTextFrames)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// One RTF paragraph of `kib` KiB (no paragraph break at all) in a 192 x 128 window: the layout is
// made once, so the time must grow with the pages, not with pages x paragraph.
QString longParagraph(int kib) {
    const QString path = benchDir().filePath(QStringLiteral("para%1.rtf").arg(kib));
    if (!QFile::exists(path)) {
        // The header selects Arial at \fs24, which is 12 pt since RTF sizes are in half points; no
        // \par follows, so the whole body is one paragraph.
        QByteArray rtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 ");
        const QByteArray words("LED sign text without a break, word after word ");
        // The 47-byte phrase is appended until the size reaches kib × 1024, so the file can run up
        // to one phrase over.
        while (rtf.size() < qsizetype(kib) * 1024)
            rtf.append(words);
        rtf.append('}');
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(rtf);
    }
    return path;
}

void BM_LongParagraphFrames(benchmark::State& state) {
    OneFileWindow win(PanelImageText, 192, 128, longParagraph(int(state.range(0))));
    int64_t frames = 0;
    for (auto _ : state)
        frames += GenerateImageTextFrames(win.w, win.f, 2, [](const QByteArray& planes) {
            benchmark::DoNotOptimize(planes.constData());
            return true;
        });
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    // Frames per iteration is the number of pages one generation produced.
    state.counters["pages"] = double(frames) / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_LongParagraphFrames)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_RenderWindowTextPage(benchmark::State& state) {
    OneFileWindow win(PanelImageText, 512, 256, documentOfPages(1));
    // box is created outside the loop and handed to RenderWindow on every pass.
    QImage box;
    for (auto _ : state)
        benchmark::DoNotOptimize(RenderWindow(win.w, box, RenderContext{}));
}
BENCHMARK(BM_RenderWindowTextPage)->Unit(benchmark::kMillisecond);

void BM_RenderWindowSubtitle(benchmark::State& state) {
    const QString path = benchDir().filePath(QStringLiteral("sub200.txt"));
    // This file has no exists check: it is opened for writing, truncated and rewritten each time
    // the benchmark runs.
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QString text;
    while (text.size() < 200)
        text += QStringLiteral("欢迎光临 Welcome ");
    // left(200) cuts the repeated phrase to exactly 200 UTF-16 units before it is encoded as
    // UTF-8.
    f.write(text.left(200).toUtf8());
    f.close();
    // A 512 x 32 strip is used as the subtitle window.
    OneFileWindow win(PanelSubtitle, 512, 32, path);
    QImage box;
    for (auto _ : state)
        benchmark::DoNotOptimize(RenderWindow(win.w, box, RenderContext{}));
}
BENCHMARK(BM_RenderWindowSubtitle)->Unit(benchmark::kMillisecond);

} // namespace
