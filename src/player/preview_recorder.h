// Recorded previews: the playback of a sign written as an animated GIF (giflib), the same frames
// the player shows at the same instants. Deterministic for a given start time of the clock.
#pragma once

#include "controller_files/generation_context.h"
#include "model/progress.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace ledsmith {

class PlayerShow;
struct play_list_struct;

struct RecordOptions {
    int seconds = 10;
    int fps = 25;  // 1..100
    int scale = 4; // pixels per LED, 1..32
    bool dots = false;
    int mode = 0;   // preview rotation, as the player's MODE
    QDateTime time; // the clock at the first frame; invalid: now (then the output is not repeatable)
};

// Play time of frame k and the delay after it in hundredths of a second (GIF's unit).
int64_t recordFrameMs(int k, int fps);
int recordFrameDelayCs(int k, int fps);

// Writes the first `seconds` of the show to `out` (replaced whole, or not at all). Progress: the
// item bar counts frames. False with `error` set when the options are wrong or the file cannot
// be written, or when `stopRequested` (asked at every frame, from any thread) said so: then `out`
// is as it was.
bool recordPreview(PlayerShow& show, const QString& out, const RecordOptions& options, Progress* progress,
                   QString* error, const std::function<bool()>& stopRequested = nullptr);

// What the editor's "导出预览动画…" runs: every program of the play list generated and packed into
// tmpDir/prgK/ as the send commands do, then recorded in play order. ctx.stopRequested stops the
// compile and the recording alike.
bool recordScreenPreview(play_list_struct& pl, const QString& tmpDir, const QString& out, const RecordOptions& options,
                         const GenerationContext& ctx, QString* error);

} // namespace ledsmith
