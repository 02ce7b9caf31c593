// Window data files ("pnl" + i + ".pnl"): one per window, carrying the image-text frames, the
// subtitle glyphs, the clock's glyph font and layout program or the dial's hand tables and mark
// layers.
#pragma once

#include "controller_files/generation_context.h"

#include <QIODevice>
#include <QString>

#include <cstdint>

namespace ledsmith {

struct panel_struct;

// Size of the common beginning of every window data file: header and window name.
constexpr int kWindowBeginSize = 96;
// Offset of the first file record (image-text, subtitle) or line head (clock).
constexpr int kWindowBodyOffset = 128;
// A window frame must fit the card's frame buffer.
constexpr qsizetype kMaxFrameBytes = 65536;
// Frames of one image-text window: the file counts them in 16 bits.
constexpr int32_t kMaxWindowFrames = 65535;

struct WindowFileResult {
    bool ok = false;             // created and every byte written (an 'U' window's empty file is ok)
    int32_t size = 0;            // size of the file as written, 0 when it could not be created
    int32_t frames = 0;          // frames (image-text) or glyphs (subtitle) written
    bool contentRefused = false; // a content file unreadable or too many frames (reported; not ok)
};

// Writes folder + "/" + base_name + ".pnl" for the window's kind (0 image-text, 1 clock,
// 2 subtitle, 3 dial; any other kind leaves the file empty). `total_frames` of an image-text or
// subtitle window becomes the number of frames or glyphs actually written, in the file and in
// the window. Failures are reported through the context's reporter.
WindowFileResult WriteWindowFile(panel_struct& window, int screen_color, const QString& folder,
                                 const QString& base_name, const GenerationContext& ctx);

// The same bytes into any seekable device (the file's start is the device's position on entry).
WindowFileResult writeWindowData(QIODevice& out, panel_struct& window, int screen_color, const GenerationContext& ctx);

// Header and window name: the first 32 UTF-16 units of `panel_name`, little-endian.
QByteArray windowFileBeginning(const panel_struct& window);

} // namespace ledsmith
