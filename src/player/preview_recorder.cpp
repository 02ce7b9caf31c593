/*
 * Records a PlayerShow into a looping animated GIF through giflib. recordPreview checks the
 * options and fixes the show's wall-clock start. For each frame k it takes the show's sign at
 * recordFrameMs(k), turns it and has LedPainter convert it to palette indices. GifWriter receives
 * each frame with a centisecond delay from recordFrameDelayCs. GifWriter holds each picture until
 * a different one arrives, so identical frames in a row become one GIF frame with their delays
 * summed. Every frame after the first is written as only its changed rectangle, with unchanged
 * pixels transparent. recordScreenPreview first generates and decodes the project's programs, then
 * records them as one show.
 */
#include "player/preview_recorder.h"

#include "controller_files/decoder.h"
#include "controller_files/screen_generation.h"
#include "model/records.h"
#include "player/led_painter.h"
#include "player/player_engine.h"
#include "render/text_fields.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace ledsmith {

namespace {

constexpr int kTransparent = 255; // never a colour of the LED palette

// This is giflib's output callback: it appends to the QByteArray given to EGifOpen as UserData and
// returns n to report that every byte was written.
int gifWrite(GifFileType* gif, const GifByteType* bytes, int n) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), n);
    return n;
}

// One picture waiting for its delay to be known: identical frames that follow lengthen it.
struct PendingFrame {
    bool valid = false;
    int left = 0, top = 0, width = 0, height = 0;
    bool transparent = false;
    std::vector<uint8_t> pixels;
    int delayCs = 0;
};

class GifWriter {
public:
    // Uses GIF89 so the graphics-control and application extensions are allowed. The global
    // 256-entry colour map comes from the same LedPainter palette that paintIndexed indexes into.
    GifWriter(int width, int height, bool dots) : m_width(width), m_height(height) {
        int err = 0;
        m_gif = EGifOpen(&m_bytes, gifWrite, &err);
        if (!m_gif) {
            m_error = QString::fromLatin1(GifErrorString(err));
            return;
        }
        EGifSetGifVersion(m_gif, true);
        const QVector<QRgb> palette = LedPainter::palette(dots);
        ColorMapObject* map = GifMakeMapObject(256, nullptr);
        for (int i = 0; i < 256; ++i)
            map->Colors[i] = {GifByteType(qRed(palette[i])), GifByteType(qGreen(palette[i])),
                              GifByteType(qBlue(palette[i]))};
        const bool ok = EGifPutScreenDesc(m_gif, width, height, 8, 0, map) == GIF_OK;
        // The map object is freed as soon as the screen description is written.
        GifFreeMapObject(map);
        // Loop for ever (the Netscape application extension).
        static const GifByteType app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        static const GifByteType loop[] = {1, 0, 0};
        if (!ok || EGifPutExtensionLeader(m_gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
            EGifPutExtensionBlock(m_gif, sizeof app, app) != GIF_OK ||
            EGifPutExtensionBlock(m_gif, sizeof loop, loop) != GIF_OK || EGifPutExtensionTrailer(m_gif) != GIF_OK)
            fail();
    }
    // Without finish(), the destructor closes the handle and discards the bytes.
    ~GifWriter() {
        if (m_gif)
            EGifCloseFile(m_gif, nullptr);
    }

    bool ok() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; }

    // A frame equal to the previous one only adds its delay. For example, ten identical frames of
    // 4 cs each become one frame of 40 cs.
    void add(const std::vector<uint8_t>& frame, int delayCs) {
        if (!ok())
            return;
        if (m_pending.valid && frame == m_previous) {
            m_pending.delayCs += delayCs;
            return;
        }
        flush();
        PendingFrame p;
        p.valid = true;
        p.delayCs = delayCs;
        // The first frame is written whole with no transparency.
        if (m_previous.empty()) {
            p.width = m_width;
            p.height = m_height;
            p.pixels = frame;
        } else {
            // Only the rectangle that changed, unchanged pixels in it left transparent.
            int top = m_height, bottom = -1, left = m_width, right = -1;
            for (int y = 0; y < m_height; ++y) {
                const uint8_t* a = frame.data() + size_t(y) * size_t(m_width);
                const uint8_t* b = m_previous.data() + size_t(y) * size_t(m_width);
                if (std::memcmp(a, b, size_t(m_width)) == 0)
                    continue;
                top = std::min(top, y);
                bottom = y;
                int l = 0, r = m_width - 1;
                while (a[l] == b[l])
                    ++l;
                while (a[r] == b[r])
                    --r;
                left = std::min(left, l);
                right = std::max(right, r);
            }
            p.left = left;
            p.top = top;
            p.width = right - left + 1;
            p.height = bottom - top + 1;
            // Transparent pixels show the previous frame because flush() uses DISPOSE_DO_NOT.
            p.transparent = true;
            p.pixels.resize(size_t(p.width) * size_t(p.height));
            for (int y = 0; y < p.height; ++y) {
                const size_t at = size_t(top + y) * size_t(m_width) + size_t(left);
                for (int x = 0; x < p.width; ++x) {
                    const uint8_t v = frame[at + size_t(x)];
                    p.pixels[size_t(y) * size_t(p.width) + size_t(x)] =
                        v == m_previous[at + size_t(x)] ? uint8_t(kTransparent) : v;
                }
            }
        }
        m_pending = std::move(p);
        // The full frame is kept, not the rectangle, so the next frame compares against the whole
        // picture.
        m_previous = frame;
    }

    // The finished file's bytes; empty on failure.
    QByteArray finish() {
        // flush() writes the last held frame before close writes the trailer. A close error is
        // recorded only when no earlier error exists.
        flush();
        if (m_gif) {
            int err = 0;
            if (EGifCloseFile(m_gif, &err) != GIF_OK && ok())
                m_error = QString::fromLatin1(GifErrorString(err));
            m_gif = nullptr;
        }
        return ok() ? m_bytes : QByteArray();
    }

private:
    // Keeps the first error; giflib's handle holds its last error code.
    void fail() {
        if (m_error.isEmpty())
            m_error = QString::fromLatin1(GifErrorString(m_gif ? m_gif->Error : 0));
    }

    void flush() {
        if (!m_pending.valid || !ok())
            return;
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSE_DO_NOT;
        gcb.UserInputFlag = false;
        // GIF delays are 16-bit, so a hold over 655.35 s is capped.
        gcb.DelayTime = std::min(m_pending.delayCs, 65535);
        gcb.TransparentColor = m_pending.transparent ? kTransparent : NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        if (EGifPutExtension(m_gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) != GIF_OK ||
            EGifPutImageDesc(m_gif, m_pending.left, m_pending.top, m_pending.width, m_pending.height, false, nullptr) !=
                GIF_OK) {
            fail();
            return;
        }
        for (int y = 0; y < m_pending.height; ++y)
            if (EGifPutLine(m_gif, m_pending.pixels.data() + size_t(y) * size_t(m_pending.width), m_pending.width) !=
                GIF_OK) {
                fail();
                return;
            }
        // Only a successful write clears the held frame; after a failure, ok() is false and later
        // adds and flushes do nothing.
        m_pending.valid = false;
    }

    int m_width, m_height;
    GifFileType* m_gif = nullptr;
    QByteArray m_bytes;
    QString m_error;
    std::vector<uint8_t> m_previous;
    PendingFrame m_pending;
};

bool refuse(QString* error, const QString& why) {
    if (error)
        *error = why;
    return false;
}

} // namespace

// The result is floored; an fps below 1 counts as 1. For example, k = 7 at 30 fps gives 233 ms.
int64_t recordFrameMs(int k, int fps) {
    return int64_t(k) * 1000 / std::max(fps, 1);
}

int recordFrameDelayCs(int k, int fps) {
    fps = std::max(fps, 1);
    // Rounded on the whole timeline, so 30 fps alternates 3 and 4 without drifting.
    auto at = [fps](int64_t n) { return (n * 100 + fps / 2) / fps; };
    return int(at(k + 1) - at(k));
}

bool recordPreview(PlayerShow& show, const QString& out, const RecordOptions& o, Progress* progress, QString* error,
                   const std::function<bool()>& stopRequested) {
    if (o.seconds < 1 || o.seconds > 3600)
        return refuse(error, QStringLiteral("--seconds must be 1..3600"));
    if (o.fps < 1 || o.fps > 100)
        return refuse(error, QStringLiteral("--fps must be 1..100"));
    if (o.scale < 1 || o.scale > 32)
        return refuse(error, QStringLiteral("--scale must be 1..32"));
    if (show.programCount() == 0)
        return refuse(error, QStringLiteral("nothing to record"));
    QSize size = show.screenSize();
    // Modes 1 and 3 turn the sign a quarter turn, so width and height swap.
    if (o.mode == 1 || o.mode == 3)
        size.transpose();
    const int64_t pixels = int64_t(size.width()) * o.scale * size.height() * o.scale;
    // GIF sides are 16-bit, and the whole picture is capped at 2^26 pixels.
    if (size.isEmpty() || size.width() * o.scale > 65535 || size.height() * o.scale > 65535 || pixels > (1 << 26))
        return refuse(error, QStringLiteral("the recording would be too large (%1 x %2 LEDs at %3 pixels each)")
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(o.scale));

    // Clock and dial windows show this start moved on by the play time, so the result does not
    // depend on how long encoding takes.
    show.setClockStart(o.time.isValid() ? o.time : QDateTime::currentDateTime());
    const LedPainter painter(o.scale, o.dots);
    // The painter's dots setting chooses the palette, so the GIF's colour map matches the indices
    // paintIndexed writes.
    GifWriter gif(size.width() * o.scale, size.height() * o.scale, painter.dots());
    const int frames = o.seconds * o.fps;
    if (progress) {
        progress->setCaption(QCoreApplication::translate("PreviewRecorder", "录制预览"));
        progress->setItem(0, frames);
    }
    std::vector<uint8_t> indexed;
    // The loop ends early once the writer fails; finish() then returns nothing and the GIF error
    // is reported.
    for (int k = 0; k < frames && gif.ok(); ++k) {
        // A stop returns before the output file is opened, so nothing is written.
        if (stopRequested && stopRequested())
            return refuse(error, QStringLiteral("stopped"));
        painter.paintIndexed(rotateForMode(show.frameAt(recordFrameMs(k, o.fps)), o.mode), indexed);
        gif.add(indexed, recordFrameDelayCs(k, o.fps));
        if (progress) {
            progress->setItem(k + 1, frames);
            progress->step();
        }
    }
    const QByteArray bytes = gif.finish();
    if (bytes.isEmpty())
        return refuse(error, QStringLiteral("GIF encoding failed: %1").arg(gif.error()));
    // QSaveFile replaces the target only on commit(), so a failed write leaves an existing file as
    // it was.
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return refuse(error, QStringLiteral("cannot write %1: %2").arg(out, file.errorString()));
    return true;
}

bool recordScreenPreview(play_list_struct& pl, const QString& tmpDir, const QString& out, const RecordOptions& o,
                         const GenerationContext& ctx, QString* error) {
    if (pl.program_count <= 0)
        return refuse(error, QStringLiteral("the project has no program"));
    if (const QString refusal = missingFieldsRefusal(pl); !refusal.isEmpty())
        return refuse(error, refusal);
    // Program files are generated into tmpDir; the first package that failed or cannot be decoded
    // stops the recording.
    const ScreenGenerationResult generated = generateScreen(pl, tmpDir, ctx);
    if (generated.stopped)
        return refuse(error, QStringLiteral("stopped"));
    std::vector<DecodedProgram> programs;
    QStringList labels;
    for (const ProgramPackage& p : generated.programs) {
        const DecodedFile file = readControllerFile(p.przPath);
        if (!p.ok || !file.ok())
            return refuse(error, QStringLiteral("program %1 (%2) could not be generated").arg(p.number).arg(p.name));
        programs.push_back(file.program);
        labels << p.name;
    }
    // With o.time valid, the show gets a FixedClock holding an invalid time, since recordPreview
    // sets the clock start from o.time; otherwise it gets the system clock.
    FixedClock unused{QDateTime()};
    const ClockSource& clock = o.time.isValid() ? static_cast<const ClockSource&>(unused) : systemClock();
    PlayerShow show(clock);
    if (!show.setPrograms(programs, labels))
        return refuse(error, show.error());
    // Progress reporting and the stop check come from the generation context.
    return recordPreview(show, out, o, ctx.progress, error, ctx.stopRequested);
}

} // namespace ledsmith
