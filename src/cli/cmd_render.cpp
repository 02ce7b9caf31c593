// ledsmith-cli render: every window's preview (what the canvas shows) and its LED content as the
// card will show it, as PNG pictures, so operators and reviewers can look instead of reading bytes.
#include "cli/cli.h"
#include "cli/field_options.h"
#include "model/catalogue.h"
#include "model/clock_source.h"
#include "model/palette.h"
#include "render/clock_render.h"
#include "render/dial_render.h"
#include "render/fonts.h"
#include "render/led_raster.h"
#include "render/led_view.h"
#include "render/render_window.h"
#include "render/text_render.h"

#include <QDir>

namespace ledsmith::cli {

namespace {

// Where the pictures go, how much each LED is enlarged, and whether LEDs are drawn as dots.
struct Options {
    QString out;
    int scale = 1;
    bool dots = false;
};

// A null image means the window has nothing to paint. It is reported and counts as success. Only
// LED images (led true) are drawn with dots. Previews are enlarged by the same scale but always
// plain.
bool save(Context& ctx, const Options& o, const QImage& image, const QString& name, bool led) {
    const QString path = QDir(o.out).filePath(name);
    if (image.isNull()) {
        ctx.out << "  " << name << "  (nothing: the window has no paintable area)\n";
        return true;
    }
    const QImage shown = led ? enlargeLeds(image, o.scale, o.dots) : enlargeLeds(image, o.scale, false);
    if (shown.isNull() || !shown.save(path)) {
        ctx.err << "ledsmith-cli: cannot write " << path << "\n";
        return false;
    }
    ctx.out << "  " << name << "  (" << image.width() << "x" << image.height() << ")\n";
    return true;
}

// Turns packed bits into a picture in one colour. The colour code goes through code_color and then
// bgrToRgb. The callers in this file pass code 1.
QImage colouredBitmap(const QByteArray& bits, int w, int h, int code) {
    return unpackBitmap(reinterpret_cast<const uint8_t*>(bits.constData()), bits.size(), w, h,
                        bgrToRgb(code_color(code)));
}

int runRender(Context& ctx, QStringList args) {
    Options o;
    o.out = takeOption(args, QStringLiteral("--out"));
    const QString scale = takeOption(args, QStringLiteral("--scale"));
    const QString time = takeOption(args, QStringLiteral("--time"));
    o.dots = takeFlag(args, QStringLiteral("--dots"));
    const FieldValues given = takeFieldOptions(args);
    // The scale is chosen as in inspect: a given value is clamped to 1..32, otherwise it is 8 with
    // --dots and 1 without.
    if (!scale.isEmpty())
        o.scale = std::clamp(scale.toInt(), 1, 32);
    else if (o.dots)
        o.scale = 8;
    if (args.size() != 1 || o.out.isEmpty()) {
        ctx.err << "usage: ledsmith-cli render PROJECT.led --out DIR [--scale N] [--dots] [--time \"yyyy-MM-dd "
                   "HH:mm:ss\"] [--var NAME=VALUE ...] [--vars FILE]\n";
        return 2;
    }
    // With no --time, the parse yields an invalid time. That is an error only if --time was given,
    // and then the clock below is the system clock instead.
    FixedClock fixed(QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    if (!time.isEmpty() && !fixed.now().isValid()) {
        ctx.err << "ledsmith-cli: --time wants \"yyyy-MM-dd HH:mm:ss\"\n";
        return 2;
    }
    // A project that cannot open gives 1. Field values that cannot be applied give 2.
    if (!ctx.openProjectFile(args.front()))
        return 1;
    if (!useFieldValues(ctx, args.front(), given))
        return 2;
    // The folder is made only after the project has opened, so a bad project leaves nothing on
    // disk.
    if (!QDir().mkpath(o.out)) {
        ctx.err << "ledsmith-cli: cannot create " << o.out << "\n";
        return 1;
    }
    const play_list_struct& pl = *ctx.root().playList();
    RenderContext rc;
    rc.screen_color = pl.screen_color;
    rc.clock = time.isEmpty() ? &systemClock() : &fixed;
    bool ok = true;
    // Names are 1-based: the second window of the first program is "p1_w2".
    for (int pi = 0; pi < pl.program_count; ++pi) {
        program_struct& program = *pl.programAt(pi);
        for (int wi = 0; wi < program.window_count; ++wi) {
            panel_struct& w = *program.windowAt(wi);
            const QString stem = QStringLiteral("p%1_w%2").arg(pi + 1).arg(wi + 1);
            ctx.out << program.program_name.text() << " / " << w.panel_name.text() << "\n";
            // Image-text and subtitle windows give one set of pictures per file: a preview, then
            // either frames or a glyph strip.
            if (w.panel_type == PanelImageText || w.panel_type == PanelSubtitle) {
                for (int fi = 0; fi < w.file_count; ++fi) {
                    // The window's current file and index are set, and the first frame is chosen,
                    // so that renderPreview draws this file. These are left on the window after
                    // the loop.
                    w.current_file = w.fileAt(fi);
                    w.current_file_index = fi;
                    file_struct& f = *w.current_file;
                    f.current_frame = 0;
                    ok &= save(ctx, o, renderPreview(w, rc), QStringLiteral("%1_f%2_preview.png").arg(stem).arg(fi + 1),
                               false);
                    if (w.panel_type == PanelImageText) {
                        int k = 0;
                        // The callback runs once per generated frame. k numbers the frames from 1
                        // ("p1_w1_f1_frame3.png"). The callback returns save's result, and a
                        // negative n counts as a failure.
                        const int n = GenerateImageTextFrames(w, f, pl.screen_color, [&](const QByteArray& planes) {
                            ++k;
                            return save(ctx, o, unpackFrame(planes, w.panel_width, w.panel_height, pl.screen_color),
                                        QStringLiteral("%1_f%2_frame%3.png").arg(stem).arg(fi + 1).arg(k), true);
                        });
                        ok &= n >= 0;
                    } else {
                        // The subtitle glyphs are collected first, then saved together as one
                        // strip picture per file.
                        std::vector<QImage> glyphs;
                        GenerateSubtitleGlyphs(w, f, [&](const SubtitleGlyph& g) {
                            glyphs.push_back(unpackColumnGlyph(reinterpret_cast<const uint8_t*>(g.bits.constData()),
                                                               g.bits.size(), g.width, g.height,
                                                               bgrToRgb(code_color(g.color_code))));
                            return true;
                        });
                        ok &= save(ctx, o, stripOf(glyphs), QStringLiteral("%1_f%2_glyphs.png").arg(stem).arg(fi + 1),
                                   true);
                    }
                }
                // A window without files still gets its preview.
                if (w.file_count == 0)
                    ok &= save(ctx, o, renderPreview(w, rc), stem + QStringLiteral("_preview.png"), false);
            } else if (w.panel_type == PanelClock) {
                // Clock windows give a preview plus a strip of the clock's glyphs, each drawn with
                // colour code 1.
                ok &= save(ctx, o, renderPreview(w, rc), stem + QStringLiteral("_preview.png"), false);
                const ClockData data = generateClockData(w);
                std::vector<QImage> glyphs;
                for (const ClockGlyph& g : data.glyphs)
                    glyphs.push_back(colouredBitmap(g.bits, g.width, g.height, 1));
                ok &= save(ctx, o, stripOf(glyphs), stem + QStringLiteral("_glyphs.png"), true);
            } else if (w.panel_type == PanelDial) {
                ok &= save(ctx, o, renderPreview(w, rc), stem + QStringLiteral("_preview.png"), false);
                // Dial windows give a preview plus one picture holding the hour marks and the
                // minute marks.
                const DialData data = generateDialData(w, pl.screen_color);
                ok &= save(
                    ctx, o,
                    stripOf({colouredBitmap(data.hourMarks.bits, data.hourMarks.width, data.hourMarks.height, 1),
                             colouredBitmap(data.minuteMarks.bits, data.minuteMarks.width, data.minuteMarks.height, 1)},
                            2),
                    stem + QStringLiteral("_marks.png"), true);
            } else {
                // Other window types give only their preview.
                ok &= save(ctx, o, renderPreview(w, rc), stem + QStringLiteral("_preview.png"), false);
            }
        }
    }
    ctx.out.flush();
    // Font fallbacks noticed while rendering are reported once, in yellow, after all the pictures.
    for (const QString& note : takeFontFallbackNotes())
        ctx.reporter.log(LogColor::Yellow, note);
    return ok ? 0 : 1;
}

Registration reg({QStringLiteral("render"),
                  QStringLiteral("render PROJECT.led --out DIR [--scale N] [--dots] [--time \"yyyy-MM-dd HH:mm:ss\"] "
                                 "[--var NAME=VALUE ...] [--vars FILE]"),
                  QStringLiteral("write every window's preview and its LED frames or glyphs as PNG pictures"),
                  runRender});

} // namespace
} // namespace ledsmith::cli
