// Kept apart from the writers so that a program or test feeding its own frames does not link the
// renderers.
#include "controller_files/generation_context.h"
#include "model/records.h"
#include "model/reporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ledsmith {

namespace {

// A content file that is gone gives its window no frames, as the editor's file list shows; the
// one compiling from a shell hears of it too.
void reportMissing(const panel_struct& w, const file_struct& f, Reporter* reporter) {
    if (reporter && !f.file_name.isEmpty() && !QFileInfo::exists(f.file_name))
        reporter->log(LogColor::Yellow, QCoreApplication::translate("ScreenGeneration", "%1: 找不到文件 %2, 已跳过")
                                            .arg(w.panel_name.text(), QDir::toNativeSeparators(f.file_name)));
}

} // namespace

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
    WindowSources s = WindowSources::renderers();
    s.beforeFile = [](const panel_struct& w, const file_struct& f, Reporter* to) { reportMissing(w, f, to); };
    GenerationContext ctx;
    ctx.sources = std::move(s);
    ctx.reporter = reporter;
    ctx.progress = progress;
    return ctx;
}

} // namespace ledsmith
