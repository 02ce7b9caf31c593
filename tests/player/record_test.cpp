// Recorded previews and the virtual sign on the sample project compiled as the editor compiles it:
// the GIF decoded again with giflib shows, frame by frame, what the player shows at the same
// instants; the same --time gives the same file; a card's slots, brightness and clock become the
// virtual sign's picture.
#include "app/controller_definitions.h"
#include "controller_files/screen_generation.h"
#include "model/editing.h"
#include "model/reporter.h"
#include "player/led_painter.h"
#include "player/player_engine.h"
#include "player/preview_recorder.h"
#include "player/virtual_sign.h"
#include "project/project_reader.h"
#include "render/led_raster.h"
#include "test_support.h"

#include "sample_support.h"
#include <QFile>
#include <QTemporaryDir>
#include <gif_lib.h>

#include <gtest/gtest.h>

#include <memory>

using namespace ledsmith;

namespace {

// Every test in this suite reads one compiled copy of the sample project. SetUpTestSuite opens and
// compiles it into tmp() once, tmp() and prz() name paths inside the shared temporary folder, and
// TearDownTestSuite removes it after the last test.
class SampleRecording : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // s_dir must exist before tmp() is called, since tmp() dereferences it; compiling once
        // here spares each test its own compile.
        s_dir = std::make_unique<QTemporaryDir>();
        const auto sample = test::openSample();
        ASSERT_TRUE(sample->opened);
        ASSERT_TRUE(test::compileSample(*sample, tmp()).ok);
    }
    // Resetting the pointer destroys the QTemporaryDir, which by default deletes the folder and
    // everything compiled into it.
    static void TearDownTestSuite() { s_dir.reset(); }
    static QString tmp() { return s_dir->filePath(QStringLiteral("tmp")); }
    // Package path of program k in the compiled output; for k = 2 it is tmp/prg2/prg2.prz.
    static QString prz(int k) { return tmp() + QStringLiteral("/prg%1/prg%1.prz").arg(k); }

    // Static so that suite setup, every test and teardown share one folder; it is null outside the
    // suite's lifetime.
    static std::unique_ptr<QTemporaryDir> s_dir;
};
std::unique_ptr<QTemporaryDir> SampleRecording::s_dir;

// The pictures a viewer shows, one per recorded frame, rebuilt from the GIF's images and delays.
std::vector<QImage> decodeGif(const QString& path, int fps) {
    int err = 0;
    // giflib takes a local 8-bit file name; on failure it returns null and puts the reason in err,
    // which GifErrorString turns into text.
    GifFileType* gif = DGifOpenFileName(path.toLocal8Bit().constData(), &err);
    if (!gif) {
        ADD_FAILURE() << "cannot open " << path.toStdString() << ": " << GifErrorString(err);
        return {};
    }
    std::vector<QImage> frames;
    // DGifSlurp reads every image and its extensions into gif->SavedImages, so the loop can walk
    // them by index; on failure the handle is closed before an empty list is returned.
    if (DGifSlurp(gif) != GIF_OK) {
        ADD_FAILURE() << "cannot decode: " << GifErrorString(gif->Error);
        DGifCloseFile(gif, &err);
        return {};
    }
    // One canvas persists across images: each image paints only its own rectangle and skips
    // transparent pixels, so whatever it leaves untouched keeps the earlier picture, as a viewer
    // composes it. It starts black.
    QImage canvas(gif->SWidth, gif->SHeight, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    // Start time of the current image in hundredths of a second, the unit of GIF delays.
    int64_t cs = 0;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& img = gif->SavedImages[i];
        GraphicsControlBlock gcb{};
        // Reads the image's graphics control block for its delay and transparent colour index into
        // the zeroed gcb.
        DGifSavedExtensionToGCB(gif, i, &gcb);
        // An image's own colour table takes precedence over the screen's global table.
        const ColorMapObject* map = img.ImageDesc.ColorMap ? img.ImageDesc.ColorMap : gif->SColorMap;
        for (int y = 0; y < img.ImageDesc.Height; ++y)
            for (int x = 0; x < img.ImageDesc.Width; ++x) {
                // RasterBits holds one colour index per pixel, row by row within the image
                // rectangle, so (x, y) sits at y times the width plus x.
                const int v = img.RasterBits[y * img.ImageDesc.Width + x];
                if (v == gcb.TransparentColor)
                    continue;
                const GifColorType c = map->Colors[v];
                canvas.setPixel(img.ImageDesc.Left + x, img.ImageDesc.Top + y, qRgb(c.Red, c.Green, c.Blue));
            }
        // Time at which the next image replaces this one.
        const int64_t end = cs + gcb.DelayTime;
        // Frame k starts at 100 k / fps hundredths; every frame starting in this image's time is it.
        while (int64_t(frames.size()) * 100 / fps < end)
            frames.push_back(canvas.copy());
        // Example at 25 fps: frame k starts at 4 k hundredths, so an image from 0 with delay 8
        // ends at 8 and yields frames 0 and 1, while frame 2, starting at 8, belongs to the next
        // image. An image too short to reach the next frame start adds no frame, but its pixels
        // stay on the canvas.
        cs = end;
    }
    // Closed on success too; the frames are copies of the canvas, not giflib's memory.
    DGifCloseFile(gif, &err);
    return frames;
}

} // namespace

// Each case records the compiled show, decodes the GIF as a viewer would, and repaints the
// player's own frame at every recorded instant with the same scale, dots and rotation: 25 fps,
// scale 2, dots, mode 0 for 3 seconds, then 10 fps, scale 1, plain pixels, mode 1 for 2 seconds.
TEST_F(SampleRecording, GifFramesAreThePlayersFrames) {
    struct Case {
        int fps;
        int scale;
        bool dots;
        int mode;
        int seconds;
    };
    QTemporaryDir out;
    // One fixed instant, given to the recorder through o.time and to the reference player through
    // setClockStart, keeps clock windows alike in both.
    const QDateTime start(QDate(2012, 3, 18), QTime(9, 5, 7));
    for (const Case& c : {Case{25, 2, true, 0, 3}, Case{10, 1, false, 1, 2}}) {
        FixedClock clock{start};
        PlayerShow show(clock);
        ASSERT_TRUE(show.load(tmp())) << show.error().toStdString();
        // The compiled sample holds exactly two programs, and the comparison below relies on both
        // being loaded.
        ASSERT_EQ(show.programCount(), 2);
        RecordOptions o;
        o.fps = c.fps;
        o.scale = c.scale;
        o.dots = c.dots;
        o.mode = c.mode;
        o.seconds = c.seconds;
        o.time = start;
        // The file name comes from fps, so the second case does not overwrite the first recording.
        const QString gif = out.filePath(QStringLiteral("p%1.gif").arg(c.fps));
        NullProgress progress;
        QString error;
        ASSERT_TRUE(recordPreview(show, gif, o, &progress, &error)) << error.toStdString();
        const std::vector<QImage> frames = decodeGif(gif, c.fps);
        // One decoded frame per recorded frame: 25 × 3 = 75 in the first case, 10 × 2 = 20 in the
        // second.
        ASSERT_EQ(int(frames.size()), c.fps * c.seconds);
        const LedPainter painter(c.scale, c.dots);
        // A second player, loaded from the same folder, builds the expected pictures apart from
        // the show that was recorded.
        PlayerShow player(clock);
        ASSERT_TRUE(player.load(tmp()));
        player.setClockStart(start);
        int differing = 0;
        for (int k = 0; k < int(frames.size()); ++k) {
            // Same pipeline as the recording: the frame at the recorded instant, rotated for the
            // mode, then painted as LEDs with the case's scale and dots.
            const QImage expected = painter.paint(rotateForMode(player.frameAt(recordFrameMs(k, c.fps)), c.mode));
            if (frames[size_t(k)] != expected)
                ++differing;
        }
        EXPECT_EQ(differing, 0) << "fps " << c.fps;
        // Mode 1 swaps the 256 × 64 sign to 64 × 256, and painting multiplies by the scale: 512 ×
        // 128 in the first case, 64 × 256 in the second.
        EXPECT_EQ(frames.front().size(), (c.mode == 1 ? QSize(64, 256) : QSize(256, 64)) * c.scale);
    }
}

// Two runs with one o.time give identical bytes and one second later gives other bytes; each
// rejected request fails with a message and leaves no file behind.
TEST_F(SampleRecording, SameTimeSameFileAndBadRequestsWriteNothing) {
    QTemporaryDir out;
    FixedClock clock{QDateTime(QDate(2012, 3, 18), QTime(9, 5, 7))};
    RecordOptions o;
    o.seconds = 2;
    o.scale = 2;
    // The recording's clock follows o.time: changing only o.time below changes the file, while the
    // FixedClock stays the same.
    o.time = QDateTime(QDate(2012, 3, 18), QTime(23, 59, 58));
    QString error;
    PlayerShow show(clock);
    // Here the show is a single program package rather than the compiled folder.
    ASSERT_TRUE(show.load(prz(1)));
    // A null progress pointer is accepted.
    ASSERT_TRUE(recordPreview(show, out.filePath(QStringLiteral("a.gif")), o, nullptr, &error));
    ASSERT_TRUE(recordPreview(show, out.filePath(QStringLiteral("b.gif")), o, nullptr, &error));
    const QByteArray a = test::readAll(out.filePath(QStringLiteral("a.gif")));
    // The file begins with the GIF89a signature, the GIF version that carries per-frame delays.
    EXPECT_TRUE(a.startsWith("GIF89a"));
    EXPECT_EQ(a, test::readAll(out.filePath(QStringLiteral("b.gif"))));
    o.time = o.time.addSecs(1);
    ASSERT_TRUE(recordPreview(show, out.filePath(QStringLiteral("c.gif")), o, nullptr, &error));
    EXPECT_NE(a, test::readAll(out.filePath(QStringLiteral("c.gif")))) << "the clock shows another second";

    struct Bad {
        const char* what;
        RecordOptions options;
        QString path;
    };
    // Each bad request is a copy of the valid options with one field changed, so its failure
    // points at that field alone.
    RecordOptions zeroFps = o, hugeScale = o, noSeconds = o;
    zeroFps.fps = 0;
    hugeScale.scale = 33;
    noSeconds.seconds = 0;
    const Bad bad[] = {
        {"fps 0", zeroFps, out.filePath(QStringLiteral("bad1.gif"))},
        {"scale 33", hugeScale, out.filePath(QStringLiteral("bad2.gif"))},
        {"no seconds", noSeconds, out.filePath(QStringLiteral("bad3.gif"))},
        {"missing folder", o, out.filePath(QStringLiteral("none/bad4.gif"))},
    };
    for (const Bad& b : bad) {
        error.clear();
        EXPECT_FALSE(recordPreview(show, b.path, b.options, nullptr, &error)) << b.what;
        EXPECT_FALSE(error.isEmpty()) << b.what;
        // A rejected request must not leave even a partial file at the target path.
        EXPECT_FALSE(QFile::exists(b.path)) << b.what;
    }
    // A show that was never loaded has nothing to record, so the call fails.
    PlayerShow empty(clock);
    EXPECT_FALSE(recordPreview(empty, out.filePath(QStringLiteral("e.gif")), o, nullptr, &error));
}

TEST(VirtualSign, BrightnessOfEachMode) {
    auto bytes = [](std::initializer_list<int> v) {
        // Builds the 17-byte brightness block: the given values first, the rest zero.
        QByteArray b(17, 0);
        int i = 0;
        for (int x : v)
            b[i++] = char(x);
        return b;
    };
    // Timed: slot 1 from 07:30 at level 12, slot 3 from 20:00 at level 4, slot 2 off.
    const QByteArray timed = bytes({1, 1, 7, 30, 12, 0, 12, 0, 16, 1, 20, 0, 4});
    struct Case {
        const char* what;
        QByteArray bytes;
        QTime time;
        double level;
    };
    // Each case gives the block, the time of day and the expected share of full brightness in
    // sixteenths; an empty block expects full brightness.
    const Case cases[] = {
        {"fixed 8", bytes({0, 8}), QTime(12, 0), 8 / 16.0},
        {"fixed 0 counts as 1", bytes({0, 0}), QTime(12, 0), 1 / 16.0},
        {"timed day", timed, QTime(7, 30), 12 / 16.0},
        {"timed evening", timed, QTime(23, 0), 4 / 16.0},
        {"timed before the first slot", timed, QTime(3, 0), 4 / 16.0},
        {"automatic", bytes({2, 4, 12}), QTime(12, 0), 8 / 16.0},
        {"nothing received", QByteArray(), QTime(12, 0), 1.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(brightnessAt(c.bytes, c.time), c.level) << c.what;
}

TEST_F(SampleRecording, VirtualSignPlaysWhatTheCardHolds) {
    CardSnapshot card;
    card.width = 256;
    card.height = 64;
    card.revision = 1;
    // Fixed mode (byte 0 zero) at level 8, so dimAt reports 8 / 16 = 0.5 once programs arrive.
    card.brightness = QByteArray(17, 0);
    card.brightness[1] = 8;
    // The lambda captures card by reference and returns a copy, so later edits to card reach the
    // sign at the next refresh.
    VirtualSign sign([&card] { return card; });
    EXPECT_TRUE(sign.refresh());
    // An unchanged card reports nothing new; every later change below also raises revision.
    EXPECT_FALSE(sign.refresh()) << "nothing new";
    EXPECT_EQ(sign.signSize(), QSize(256, 64));
    EXPECT_TRUE(sign.statusAt(0).startsWith(QStringLiteral("等待节目")));
    // Before any program arrives, the sign shows a blank work image of the card's size.
    EXPECT_EQ(sign.signAt(1000), makeWorkImage(256, 64)) << "dark without programs";

    card.programs[1] = test::readAll(prz(1));
    card.programs[2] = test::readAll(prz(2));
    // The third package is not valid: it is left out and counted as one problem while the two real
    // programs load.
    card.programs[5] = QByteArray("not a package");
    card.revision = 2;
    EXPECT_TRUE(sign.refresh());
    EXPECT_EQ(sign.show().programCount(), 2);
    EXPECT_EQ(sign.problems().size(), 1);
    EXPECT_DOUBLE_EQ(sign.dimAt(0), 0.5);
    FixedClock clock{QDateTime(QDate(2012, 3, 18), QTime(9, 5, 7))};
    // Reference player on the compiled folder with its own fixed clock, compared only where the
    // picture does not read the clock.
    PlayerShow direct(clock);
    ASSERT_TRUE(direct.load(tmp()));
    // Clock and dial windows follow the card's clock; compare at an instant in the subtitle only.
    const int64_t at = 2500;
    EXPECT_EQ(sign.signAt(at).copy(0, 40, 256, 24), direct.frameAt(at).copy(0, 40, 256, 24));
    EXPECT_TRUE(sign.statusAt(at).contains(QStringLiteral("[1]"))) << sign.statusAt(at).toStdString();
    EXPECT_TRUE(sign.statusAt(at).contains(QStringLiteral("亮度 8/16")));

    // A card with a smaller screen shows the top left of the program.
    card.width = 64;
    card.height = 32;
    card.revision = 3;
    EXPECT_TRUE(sign.refresh());
    // Shrinking the card to 64 × 32 crops the program to its top-left corner; the reference is
    // converted to the sign's image format before comparing.
    EXPECT_EQ(sign.signAt(at), direct.frameAt(at).copy(0, 0, 64, 32).convertToFormat(sign.signAt(at).format()));
}
