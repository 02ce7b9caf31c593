// Image-text and subtitle windows: previews (RenderWindow's text branches) and what the controller
// files carry (LED frames of image-text pages, per-character subtitle glyphs).
#pragma once

#include "render/file_kinds.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

class QTextDocument;

namespace ledsmith {

struct panel_struct;
struct file_struct;
class Progress;

// One subtitle glyph as the controller receives it.
struct SubtitleGlyph {
    uint16_t code = 0;  // first UTF-16 unit of the character, 0 for an empty position
    int width = 0;      // w' in columns (after rotation)
    int height = 0;     // h' in rows
    int color_code = 1; // 1..7
    int bpc = 0;        // (h' + 7) / 8
    int lineWidth = 0;  // for a line break: width of the following line, else 0
    QByteArray bits;    // bpc * width bytes, column glyph layout (most significant bit first)
};

// The subtitle line preview of a document painted into a window's box image; `length` receives
// the number of character positions (each line break counting twice).
bool paintSubtitlePreview(const QTextDocument& doc, const file_struct& file, QImage& box, int* length);

// Receives one frame: N planes of a page in window-frame layout. Returns false to stop (write error).
using FrameSink = std::function<bool(const QByteArray& planes)>;
using GlyphSink = std::function<bool(const SubtitleGlyph& glyph)>;

// All frames of one image-text content file for a window of the given size and colour mode.
// Returns the number of frames written (0 for an empty document or an empty extension), or -1 when
// the sink refused a frame. A file that exists but cannot be read or decoded sets `failure` to a
// message naming it (a picture still gets its one blank frame, a document none).
int GenerateImageTextFrames(const panel_struct& window, const file_struct& file, int screen_color,
                            const FrameSink& sink, Progress* progress = nullptr, QString* failure = nullptr);

// The glyph records of one subtitle content file, one per character position. Returns the number of
// glyphs written, or -1 when the sink refused one.
int GenerateSubtitleGlyphs(const panel_struct& window, const file_struct& file, const GlyphSink& sink,
                           Progress* progress = nullptr);

} // namespace ledsmith
