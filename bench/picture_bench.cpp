// GIF generation against Qt's own decoding: every frame of a many-frame recording drawn into an
// image-text window as the generator does, and the same file only decoded by QImageReader.
#include "picture_files.h"
#include "render/led_raster.h"
#include "render/picture.h"

#include <QDateTime>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace {

// A 640 x 421 terminal recording of `frames` frames, dated an hour back (as a file that has been
// lying around is: the loader trusts its time).
QString recording(QTemporaryDir& dir, int frames, bool transparent = false) {
    const QString path = dir.filePath(QStringLiteral("recording%1.gif").arg(frames));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(ledsmith::test::terminalRecordingGif(640, 421, frames, transparent));
    f.close();
    f.open(QIODevice::ReadWrite);
    f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    return path;
}

int qtDecodeAll(const QString& path) {
    QImageReader reader(path, "gif");
    int n = 0;
    for (QImage image = reader.read(); !image.isNull(); image = reader.read())
        ++n;
    return n;
}

double secondsOf(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The generator's calls: the count, then frame 0 .. n - 1 into a 192 x 128 window.
void intoWindow(benchmark::State& state, bool transparent) {
    QTemporaryDir dir;
    const int frames = int(state.range(0));
    const QString path = recording(dir, frames, transparent);
    double qt = 1e9;
    for (int i = 0; i < 3; ++i)
        qt = std::min(qt, secondsOf([&] { benchmark::DoNotOptimize(qtDecodeAll(path)); }));
    QImage work = ledsmith::makeWorkImage(192, 128);
    double ours = 0;
    for (auto _ : state) {
        ledsmith::resetPictureLoader();
        ours += secondsOf([&] {
            const int n = ledsmith::checkPicture(path).frames;
            for (int j = 0; j < n; ++j) {
                work.fill(Qt::black);
                ledsmith::DrawPicture(path, j, work, 192, 128);
            }
        });
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(double(frames) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["qt_decode_frames_per_s"] = double(frames) / qt;
    state.counters["x_qt_decode"] = ours / double(state.iterations()) / qt;
}

void BM_GifRecordingIntoWindow(benchmark::State& state) {
    intoWindow(state, false);
}

// The same with a transparent background: frames with alpha, composed over black.
void BM_GifTransparentRecordingIntoWindow(benchmark::State& state) {
    intoWindow(state, true);
}

// Qt's decoder alone, for scale.
void BM_GifRecordingQtDecode(benchmark::State& state) {
    QTemporaryDir dir;
    const int frames = int(state.range(0));
    const QString path = recording(dir, frames);
    for (auto _ : state)
        benchmark::DoNotOptimize(qtDecodeAll(path));
    state.counters["frames_per_s"] =
        benchmark::Counter(double(frames) * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_GifRecordingIntoWindow)->Arg(200)->Arg(400)->Arg(783)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifTransparentRecordingIntoWindow)->Arg(783)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifRecordingQtDecode)->Arg(783)->Unit(benchmark::kMillisecond);
