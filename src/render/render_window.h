// RenderWindow: paints a window's current content, in full colour, into its box image (what the
// canvas shows) and recounts the frames of image-text and subtitle content.
#pragma once

#include <QImage>
#include <QStringList>

#include <functional>

class QTextDocument;

namespace ledsmith {

struct panel_struct;
class ClockSource;

struct RenderContext {
    int screen_color = 2;
    const ClockSource* clock = nullptr; // the system clock when null
    // The subtitle editor's unsaved text for a path, when it holds one: fills doc and returns true.
    std::function<bool(const QString& path, QTextDocument& doc)> editedDocument;
    // Told after each text window's render which of its fields had no value (each once; empty when
    // none), so the editor can say so: those are drawn as written.
    std::function<void(const panel_struct& window, const QStringList& missing)> missingFields;
};

// Paints `window` into `box` (resized to the window when its size differs). Returns true when
// content was painted; otherwise the box shows the window's name.
bool RenderWindow(panel_struct& window, QImage& box, const RenderContext& context);

// Counts the frames of every content file of an image-text window (each file's `frame_count`),
// not only of the current one; the current file and frames stay as they were.
void countImageTextFrames(panel_struct& window);

// A fresh preview image of a window (what the canvas box shows).
QImage renderPreview(panel_struct& window, const RenderContext& context);

} // namespace ledsmith
