// A screen built by hand for the controller file tests, and window sources that hand the writers
// known frames and glyphs instead of rendering.
#pragma once

#include "controller_files/generation_context.h"
#include "model/progress.h"
#include "model/records.h"
#include "render/led_raster.h"

#include <QByteArray>
#include <QMap>
#include <QTemporaryDir>

#include <random>

namespace ledsmith::test {

// Owns the play list by value; each program and window is allocated with new, linked into its list
// and given a raw pointer to its parent. A copied Screen would leave those programs pointing at
// the original pl.
struct Screen {
    play_list_struct pl;

    Screen(int width, int height, int color) {
        pl.screen_width = width;
        pl.screen_height = height;
        pl.screen_color = uint8_t(color);
    }

    // The program is linked after the list's current entry and points back at this Screen's pl;
    // tests reach it only through the returned reference.
    program_struct& addProgram(const QString& name) {
        auto* p = new program_struct;
        p->program_name = name;
        p->play_list = &pl;
        ProgramList::addAfterCurrent(pl.programs(), p);
        return *p;
    }

    static panel_struct& addWindow(program_struct& program, int kind, int left, int top, int width, int height,
                                   const QString& name = QStringLiteral("窗口")) {
        auto* w = new panel_struct;
        w->panel_type = kind;
        w->panel_left = left;
        w->panel_top = top;
        w->panel_width = width;
        w->panel_height = height;
        w->panel_name = name;
        w->program = &program;
        WindowList::addAfterCurrent(program.windows(), w);
        return *w;
    }

    // frame_count is stored as given, so a test can hand the writer counts that are stale or -1,
    // as a preview might leave them.
    static file_struct& addFile(panel_struct& window, const QString& name, int frame_count) {
        file_struct& f = window.addFileAfterCurrent(name);
        f.frame_count = frame_count;
        return f;
    }
};

// Frames and glyphs handed out per content file name.
struct HandmadeContent {
    QMap<QString, std::vector<QByteArray>> frames;
    QMap<QString, std::vector<SubtitleGlyph>> glyphs;
    ClockData clock;
    DialData dial;

    // The lambdas capture this and look content up by file name at each call. The sources
    // therefore must not outlive this object, and they see frames added after sources() was
    // called. A name with no entry gives an empty list and a count of 0.
    WindowSources sources() const {
        WindowSources s;
        s.imageTextFrames = [this](const panel_struct&, const file_struct& f, int, const FrameSink& sink, Progress* p,
                                   QString*) {
            // Returns how many frames were passed on, or -1 as soon as the sink refuses one. The
            // progress step comes before the sink, so a refused frame still counts as a step.
            int n = 0;
            for (const QByteArray& frame : frames.value(f.file_name)) {
                if (p)
                    p->step();
                if (!sink(frame))
                    return -1;
                ++n;
            }
            return n;
        };
        s.subtitleGlyphs = [this](const panel_struct&, const file_struct& f, const GlyphSink& sink, Progress*) {
            int n = 0;
            for (const SubtitleGlyph& g : glyphs.value(f.file_name)) {
                if (!sink(g))
                    return -1;
                ++n;
            }
            return n;
        };
        // Clock and dial data are returned by value as they stand when the writer asks.
        s.clockData = [this](const panel_struct&) { return clock; };
        s.dialData = [this](const panel_struct&, int) { return dial; };
        return s;
    }
};

// The same n and seed always give the same bytes, so a test can rebuild an expected frame. Each
// byte is the low 8 bits of one mt19937 draw.
inline QByteArray randomBytes(qsizetype n, unsigned seed) {
    std::mt19937 gen(seed);
    QByteArray out(n, '\0');
    for (auto& c : out)
        c = char(gen() & 0xFF);
    return out;
}

// A glyph of w x h with random bits (column layout).
inline SubtitleGlyph randomGlyph(char16_t code, int w, int h, int colour, unsigned seed) {
    SubtitleGlyph g;
    g.code = code;
    g.width = w;
    g.height = h;
    g.color_code = colour;
    // The bitmap holds bpc bytes for each of the w columns. In the window file tests an 8 x 16
    // glyph comes to 16 bytes.
    g.bpc = columnBytes(h);
    g.bits = randomBytes(qsizetype(g.bpc) * w, seed);
    return g;
}

// Remembers what the writers told the progress window.
struct RecordingProgress : Progress {
    // Each override only appends or counts, so the vectors keep the writer's calls in the order it
    // made them.
    QStringList captions;
    std::vector<std::pair<int, int>> overall;
    std::vector<std::pair<int, int>> items;
    int steps = 0;
    void setCaption(const QString& c) override { captions << c; }
    void setOverall(int pos, int max) override { overall.emplace_back(pos, max); }
    void setItem(int pos, int max) override { items.emplace_back(pos, max); }
    void step() override { ++steps; }
};

} // namespace ledsmith::test
