// The preview player: recording the sample's playback as a GIF (how many times faster than real
// time), and one frame of a 512 x 256 sign painted as LED dots, as the player window does 25 times
// a second.
#include "app/controller_definitions.h"
#include "controller_files/screen_generation.h"
#include "model/editing.h"
#include "model/reporter.h"
#include "player/led_painter.h"
#include "player/player_engine.h"
#include "player/preview_recorder.h"
#include "project/project_reader.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace ledsmith;

namespace {

// A fixed starting moment shared by the player clock and the recording options, so every run plays
// the same stretch of the show.
const QDateTime kStart(QDate(2012, 3, 18), QTime(9, 5, 7));

// The sample compiled once into a folder of its own.
const QString& sampleTmp() {
    // Function-local statics: the sample is read and compiled only on the first call, and the
    // folder lives until the process ends, so later calls reuse the same output.
    static QTemporaryDir dir;
    // Yields an empty path if the project does not open or generation fails; callers test for that
    // emptiness.
    static const QString tmp = [] {
        const QString app = QCoreApplication::applicationDirPath();
        screen_list_struct root;
        RecordingReporter reporter;
        createRootScreen(root, ControllerDefinitions(app + QStringLiteral("/led.ctl")).defaults());
        const ReadProject read = readProject(app + QStringLiteral("/sample/sample.led"), root, reporter);
        if (read.result != OpenResult::Opened)
            return QString();
        const QString out = dir.filePath(QStringLiteral("tmp"));
        // Output goes into a "tmp" subfolder of the temporary directory, and that path is kept
        // only when generation reports success.
        return generateScreen(*read.model->playList(), out, GenerationContext::withRenderers(&reporter)).ok ? out
                                                                                                            : QString();
    }();
    return tmp;
}

// Arguments: scale, dots.
void BM_RecordSample60s(benchmark::State& state) {
    // An empty path means the sample could not be read or compiled beside the executable.
    if (sampleTmp().isEmpty()) {
        state.SkipWithError("sample project not found beside the benchmark");
        return;
    }
    // A frozen clock makes the show's time-dependent content identical on every repetition.
    FixedClock clock{kStart};
    PlayerShow show(clock);
    if (!show.load(sampleTmp())) {
        state.SkipWithError("sample does not play");
        return;
    }
    QTemporaryDir out;
    RecordOptions o;
    // 60 seconds at 25 frames per second gives 1500 frames per recording, for either scale or dot
    // setting.
    o.seconds = 60;
    o.fps = 25;
    o.scale = int(state.range(0));
    o.dots = state.range(1) != 0;
    o.time = kStart;
    qint64 bytes = 0;
    // Each repetition overwrites the same s.gif, so only the final file's size is reported.
    for (auto _ : state) {
        QString error;
        const QString path = out.filePath(QStringLiteral("s.gif"));
        if (!recordPreview(show, path, o, nullptr, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        bytes = QFileInfo(path).size();
    }
    // Seconds of playback recorded per second of work.
    state.counters["x_real_time"] =
        benchmark::Counter(double(o.seconds) * double(state.iterations()), benchmark::Counter::kIsRate);
    // With the rate counter above, a repetition that takes 2 s of wall time reports 60 / 2 = 30
    // times real time.
    state.counters["gif_bytes"] = double(bytes);
}
// Same scale 4, first without then with dots, so the two rows isolate the cost of drawing dots;
// real time keeps the rate tied to wall time.
BENCHMARK(BM_RecordSample60s)->Args({4, 0})->Args({4, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

// A 512 x 256 program: a moving border, a full image-text page entering by a wipe, a subtitle.
DecodedProgram bigProgram() {
    DecodedProgram p;
    p.screen_width = 512;
    p.screen_height = 256;
    p.screen_color = 1;
    p.play_mode = kPlayContinuous;
    p.play_counts = 1;
    p.thickness = 4;
    DecodedDataFile border;
    border.kind = DataKind::Border;
    border.border.frame_width = 4;
    border.border.frame_action.fill(1);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 64; ++c)
            border.border.pattern[r][c] = (c + r) % 4 < 2 ? 0x0000FF : 0x00FF00;
    // The border record spans the whole 512 x 256 screen.
    p.records.push_back(DecodedRecord{'F', 0, 0, 512, 256, 320, 1, {}, 0});
    p.data.push_back(border);

    DecodedDataFile page;
    page.kind = DataKind::ImageText;
    DecodedImageText& it = page.imageText;
    it.width = 504;
    it.height = 200;
    it.planes = 2;
    // Bytes per row round up: (504 + 7) / 8 = 63, so a plane is 63 x 200 = 12600 bytes and a frame
    // of two planes 25200.
    it.bpr = (it.width + 7) / 8;
    it.planeSize = uint32_t(it.bpr * it.height);
    for (int k = 0; k < 2; ++k) {
        DecodedImageTextItem item;
        item.in_action = 5; // a wipe: the page is composed every frame while it enters
        item.in_speed = 15;
        item.stay = 1;
        QByteArray frame(qsizetype(2 * it.planeSize), 0);
        for (qsizetype i = 0; i < frame.size(); ++i)
            frame[i] = char((i * 37 + k * 11) & 0xFF);
        item.frames.push_back(frame);
        it.items.push_back(item);
    }
    // The page sits inside the 4-pixel border: 4 + 504 + 4 = 512 across, rows 4 to 204 down.
    p.records.push_back(DecodedRecord{'B', 4, 4, 504, 200, 0, 1, {}, 0});
    p.data.push_back(page);

    DecodedDataFile sub;
    sub.kind = DataKind::Subtitle;
    DecodedSubtitleItem line;
    line.in_speed = 2;
    // 60 glyphs of 24 pixels make a 1440-pixel line, far wider than the 504-pixel window; bpc 6
    // bytes per column covers the 48 rows, so each glyph holds 6 x 24 = 144 bytes.
    for (int i = 0; i < 60; ++i) {
        SubtitleGlyph g;
        g.code = uint16_t('A' + i % 26);
        g.width = 24;
        g.height = 48;
        g.color_code = 1 + i % 3;
        g.bpc = 6;
        g.bits = QByteArray(g.bpc * g.width, char(0x5A));
        line.glyphs.push_back(g);
    }
    sub.subtitle.items.push_back(line);
    p.records.push_back(DecodedRecord{'S', 4, 204, 504, 48, 0, 1, {}, 0});
    p.data.push_back(sub);
    return p;
}

// Argument: pixels per LED.
void BM_PlayerFrame512x256Dots(benchmark::State& state) {
    FixedClock clock{kStart};
    PlayerShow show(clock);
    if (!show.setPrograms({bigProgram()})) {
        state.SkipWithError(qPrintable(show.error()));
        return;
    }
    const LedPainter painter(int(state.range(0)), true);
    int64_t t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(painter.paint(show.frameAt(t)));
        // Advancing 40 ms per repetition matches 25 frames a second, so successive repetitions
        // paint successive frames.
        t += 40;
    }
}
BENCHMARK(BM_PlayerFrame512x256Dots)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace
