// Reduction, packing and picture loading at the sizes the card sees. The picture benchmarks need a
// QGuiApplication (image plugins) from the benchmark main.
#include "render/led_raster.h"
#include "render/picture.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <random>

namespace {

// The fixed seed 7 gives the same image on every run, so timings compare like for like; each pixel
// takes three draws in 0..255.
QImage noise(int w, int h) {
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> channel(0, 255);
    QImage image(w, h, ledsmith::kWorkFormat);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(channel(gen), channel(gen), channel(gen)));
    return image;
}

// A 512 x 256 three-primary window, the largest frame the card software's buffer held.
void BM_PackFrameTextThreePrimaries(benchmark::State& state) {
    const QImage raster = noise(512, 256);
    QByteArray frame;
    for (auto _ : state) {
        ledsmith::packFrame(raster, 512, 256, ledsmith::ContentKind::TextPage, 2, frame);
        // Passing frame.data() to DoNotOptimize keeps the packed result observable, so the
        // packFrame call cannot be dropped from the loop.
        benchmark::DoNotOptimize(frame.data());
    }
    // Items are pixels: each iteration counts 512 × 256 = 131072, so the reported rate reads as
    // pixels per second.
    state.SetItemsProcessed(state.iterations() * 512 * 256);
}

void BM_PackFrameDualColourWidths(benchmark::State& state) {
    // The width comes from the registered arguments (50, 512 or 4096), the height stays at 64, and
    // packFrame gets 1 here where the three-primary case passes 2.
    const int w = int(state.range(0));
    const QImage raster = noise(w, 64);
    QByteArray frame;
    for (auto _ : state) {
        ledsmith::packFrame(raster, w, 64, ledsmith::ContentKind::TextPage, 1, frame);
        benchmark::DoNotOptimize(frame.data());
    }
    // For the widest case each iteration counts 4096 × 64 = 262144 pixels.
    state.SetItemsProcessed(state.iterations() * w * 64);
}

void BM_PackColumnGlyph(benchmark::State& state) {
    const QImage raster = noise(64, 64);
    for (auto _ : state) {
        // The glyph is taken from the 32 x 32 quarter at columns 0..31 and rows 32..63 of the 64 x
        // 64 noise image.
        QByteArray glyph = ledsmith::packColumnGlyph(raster, QRect(0, 32, 32, 32));
        benchmark::DoNotOptimize(glyph.data());
    }
}

void BM_PackBitmap(benchmark::State& state) {
    const QImage raster = noise(128, 64);
    for (auto _ : state) {
        // The rectangle covers the whole 128 x 64 image.
        QByteArray bits = ledsmith::packBitmap(raster, QRect(0, 0, 128, 64));
        benchmark::DoNotOptimize(bits.data());
    }
}

void BM_UnpackFrame(benchmark::State& state) {
    // Packing happens once before the loop, so only unpackFrame is timed; it gets the same 512 x
    // 256 size and the same 2 so that it reads back what was packed.
    const QByteArray frame = ledsmith::packFrame(noise(512, 256), 512, 256, ledsmith::ContentKind::PicturePage, 2);
    for (auto _ : state) {
        QImage image = ledsmith::unpackFrame(frame, 512, 256, 2);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// A photo-sized PNG scaled down to a window, decoded afresh each time.
void BM_DrawPictureDownscale(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.png");
    // The 1600 x 1200 PNG is written once, into a folder that lives for the whole benchmark.
    noise(1600, 1200).save(path, "PNG");
    QImage target = ledsmith::makeWorkImage(256, 128);
    for (auto _ : state) {
        // Resetting the loader on every pass keeps each DrawPicture call from reusing what the
        // previous call loaded.
        ledsmith::resetPictureLoader();
        // The target from makeWorkImage matches the 256 x 128 passed to DrawPicture, and frame
        // index 0 is the only frame a PNG written this way has.
        benchmark::DoNotOptimize(ledsmith::DrawPicture(path, 0, target, 256, 128));
    }
}

// Resampling and level stretch alone, without decoding.
void BM_PreparePicture(benchmark::State& state) {
    const QImage source = noise(640, 480);
    for (auto _ : state) {
        // A 640 x 480 source goes into a 512 x 256 window through a rectangle covering all of it.
        QImage out = ledsmith::preparePicture(source, 512, 256, QRect(0, 0, 512, 256));
        benchmark::DoNotOptimize(out.constBits());
    }
}

} // namespace

BENCHMARK(BM_PackFrameTextThreePrimaries);
BENCHMARK(BM_PackFrameDualColourWidths)->Arg(50)->Arg(512)->Arg(4096);
BENCHMARK(BM_PackColumnGlyph);
BENCHMARK(BM_PackBitmap);
BENCHMARK(BM_UnpackFrame);
BENCHMARK(BM_DrawPictureDownscale);
BENCHMARK(BM_PreparePicture);
