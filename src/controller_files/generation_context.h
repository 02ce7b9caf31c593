// What the writers of the controller files draw on: the generators of the window contents (the
// renderers in the editor and the command line, hand-made frames in tests), where messages go and
// where progress is shown.
#pragma once

#include "render/clock_render.h"
#include "render/dial_render.h"
#include "render/text_render.h"

#include <functional>

class QThreadPool;

namespace ledsmith {

class Reporter;
class Progress;

struct WindowSources {
    // Frames written, -1 when the sink refused one; `failure` receives why a file could not be read.
    std::function<int(const panel_struct&, const file_struct&, int screen_color, const FrameSink&, Progress*,
                      QString* failure)>
        imageTextFrames;
    std::function<int(const panel_struct&, const file_struct&, const GlyphSink&, Progress*)> subtitleGlyphs;
    std::function<ClockData(const panel_struct&)> clockData;
    std::function<DialData(const panel_struct&, int colorMode)> dialData;
    // Called before a content file's frames or glyphs are made, with the reporter of the program
    // being compiled (programs compile on several threads, each with its own reporter).
    std::function<void(const panel_struct&, const file_struct&, Reporter*)> beforeFile;

    // The renderers of the render library.
    static WindowSources renderers();
};

struct GenerationContext {
    WindowSources sources;
    Reporter* reporter = nullptr; // refusals and failures; none: silent
    Progress* progress = nullptr; // none: nobody watches
    // Programs compiled at once by generateScreen: 0 one per core, 1 one after the other. The
    // files and the reporter's lines are the same either way.
    int threads = 0;
    // Where the programs compile side by side; none: a pool made for the one compile. Not Qt's
    // shared pool: the interface thread's painting waits on that one.
    QThreadPool* pool = nullptr;
    // Asked while compiling, from any thread: true abandons the programs under way, whose previous
    // files stay as they were.
    std::function<bool()> stopRequested = nullptr;

    // The renderers, reporting to `reporter` and showing progress on `progress`.
    static GenerationContext withRenderers(Reporter* reporter = nullptr, Progress* progress = nullptr);
};

} // namespace ledsmith
