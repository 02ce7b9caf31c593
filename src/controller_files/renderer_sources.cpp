// Kept apart from the writers so that a program or test feeding its own frames does not link the
// renderers.
#include "controller_files/generation_context.h"

namespace ledsmith {

WindowSources WindowSources::renderers() {
    WindowSources s;
    s.imageTextFrames = [](const panel_struct& w, const file_struct& f, int color, const FrameSink& sink, Progress* p,
                           QString* failure) { return GenerateImageTextFrames(w, f, color, sink, p, failure); };
    s.subtitleGlyphs = [](const panel_struct& w, const file_struct& f, const GlyphSink& sink, Progress* p) {
        return GenerateSubtitleGlyphs(w, f, sink, p);
    };
    s.clockData = [](const panel_struct& w) { return generateClockData(w); };
    s.dialData = [](const panel_struct& w, int mode) { return generateDialData(w, mode); };
    return s;
}

GenerationContext GenerationContext::withRenderers(Reporter* reporter, Progress* progress) {
    return {WindowSources::renderers(), reporter, progress};
}

} // namespace ledsmith
