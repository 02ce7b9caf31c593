// ledsmith-cli record: the playback of a project, a package or a folder of generated programs
// written as an animated GIF, with a progress bar. The recording itself is the player library's.
#include "cli/cli.h"
#include "cli/field_options.h"
#include "model/progress.h"
#include "player/player_engine.h"
#include "player/preview_recorder.h"
#include "render/file_kinds.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

namespace ledsmith::cli {

namespace {

// A bar on standard error, redrawn in place on a terminal and every tenth elsewhere.
class BarProgress : public Progress {
public:
    // Until the bar has started, each caption is printed on its own line. Once it has started,
    // captions are dropped so they do not break the bar.
    void setCaption(const QString& caption) override {
        if (m_bar)
            return;
        std::fprintf(stderr, "%s\n", caption.toUtf8().constData());
    }
    // Only per-item progress drives the bar, so the overall count is ignored.
    void setOverall(int, int) override {}
    // position * 100 is computed in 64 bits before the division. For example, 37 of 120 gives 30.
    // The bar is redrawn only when the whole percent changes. Off a terminal, only multiples of
    // ten are printed, each as its own line.
    void setItem(int position, int maximum) override {
        if (!m_bar || maximum <= 0)
            return;
        const int percent = int(int64_t(position) * 100 / maximum);
        if (percent == m_percent)
            return;
        m_percent = percent;
        if (!m_tty && percent % 10 != 0)
            return;
        constexpr int kWidth = 40;
        // The number of filled cells, e.g. 30% of 40 cells gives 12 '#' and 28 '.'.
        const int filled = percent * kWidth / 100;
        std::fprintf(stderr, "%s[%s%s] %3d%%  %d/%d%s", m_tty ? "\r" : "", std::string(size_t(filled), '#').c_str(),
                     std::string(size_t(kWidth - filled), '.').c_str(), percent, position, maximum, m_tty ? "" : "\n");
        // On a terminal the line was redrawn in place with '\r', so a newline ends it once the
        // last item is reached.
        if (m_tty && position >= maximum)
            std::fputc('\n', stderr);
        std::fflush(stderr);
    }
    void step() override {}
    // Generation prints its captions; the frames get the bar.
    void startBar() { m_bar = true; }

private:
    bool m_tty = isatty(fileno(stderr));
    bool m_bar = false;
    // Starting at -1 makes the first setItem print, even at 0%.
    int m_percent = -1;
};

// Sits between the generation and recording code and the bar. It switches the bar on when it sees
// the recorder's caption, translated in the "PreviewRecorder" context, and forwards everything
// else unchanged.
class BarAfterGeneration : public Progress {
public:
    explicit BarAfterGeneration(BarProgress& bar) : m_bar(bar) {}
    void setCaption(const QString& caption) override {
        // The caption is compared in its translated form, so it matches what the recorder passes
        // under the same translations.
        if (caption == QCoreApplication::translate("PreviewRecorder", "录制预览"))
            m_bar.startBar();
        m_bar.setCaption(caption);
    }
    void setOverall(int p, int m) override { m_bar.setOverall(p, m); }
    void setItem(int p, int m) override { m_bar.setItem(p, m); }
    void step() override {}

private:
    BarProgress& m_bar;
};

// An absent option leaves value at its RecordOptions default and returns true. Text that is not a
// whole number prints an error and returns false.
bool takeNumber(QStringList& args, const QString& name, int& value, Context& ctx) {
    const QString v = takeOption(args, name);
    if (v.isEmpty())
        return true;
    bool ok = false;
    value = v.toInt(&ok);
    if (!ok)
        ctx.err << "ledsmith-cli: " << name << " takes a whole number\n";
    return ok;
}

int runRecord(Context& ctx, QStringList args) {
    RecordOptions o;
    const QString out = takeOption(args, QStringLiteral("--out"));
    const QString time = takeOption(args, QStringLiteral("--time"));
    o.dots = takeFlag(args, QStringLiteral("--dots"));
    const bool quiet = takeFlag(args, QStringLiteral("--quiet"));
    const FieldValues given = takeFieldOptions(args);
    // The checks stop at the first bad number, so only one error is printed.
    if (!takeNumber(args, QStringLiteral("--seconds"), o.seconds, ctx) ||
        !takeNumber(args, QStringLiteral("--fps"), o.fps, ctx) ||
        !takeNumber(args, QStringLiteral("--scale"), o.scale, ctx) ||
        !takeNumber(args, QStringLiteral("--mode"), o.mode, ctx))
        return 2;
    if (args.size() != 1 || out.isEmpty()) {
        ctx.err << "usage: ledsmith-cli record PROJECT.led|PACKAGE.prz|DIR --out preview.gif [--seconds N] [--fps N] "
                   "[--scale N] [--dots] [--mode 0..3] [--time ISO] [--var NAME=VALUE ...] [--vars FILE]\n";
        return 2;
    }
    // An invalid ISO time is an error. With no --time, o.time stays as it was, and it is used
    // below only if it is valid.
    if (!time.isEmpty()) {
        o.time = QDateTime::fromString(time, Qt::ISODate);
        if (!o.time.isValid()) {
            ctx.err << "ledsmith-cli: --time takes an ISO date and time, e.g. 2012-03-18T09:05:07\n";
            return 2;
        }
    }
    if (o.mode < 0 || o.mode > 3) {
        ctx.err << "ledsmith-cli: --mode must be 0..3\n";
        return 2;
    }
    const QString input = args.front();
    BarProgress bar;
    BarAfterGeneration progress(bar);
    NullProgress silent;
    // --quiet swaps in NullProgress, so no captions or bar appear, and the final size line is
    // skipped too.
    Progress* p = quiet ? static_cast<Progress*>(&silent) : &progress;
    QString error;
    bool ok;
    // A .led path is compiled from the project. Any other input, a package or a folder, is loaded
    // by the player.
    if (hasExtension(input, QLatin1String("led"))) {
        if (!ctx.openProjectFile(input))
            return 1;
        if (!useFieldValues(ctx, input, given))
            return 2;
        ok = recordScreenPreview(*ctx.root().playList(), ctx.paths.tmpDir(), out, o,
                                 GenerationContext::withRenderers(&ctx.reporter, p), &error);
    } else if (!given.isEmpty()) {
        ctx.err << "ledsmith-cli: --var and --vars fill the texts of a project, not packages\n";
        return 2;
    } else {
        // fixed is declared before show and so is destroyed after it. The clock that show is given
        // stays alive for the whole recording.
        FixedClock fixed{o.time};
        // The player uses the fixed time when --time was valid, and the system clock otherwise.
        PlayerShow show(o.time.isValid() ? static_cast<const ClockSource&>(fixed) : systemClock());
        ok = show.load(input);
        if (!ok)
            error = show.error();
        else
            ok = recordPreview(show, out, o, p, &error);
    }
    if (!ok) {
        ctx.err << "ledsmith-cli: " << error << "\n";
        return 1;
    }
    // The output's size is reported on standard error, so standard output stays empty.
    if (!quiet)
        ctx.err << out << ": " << QFileInfo(out).size() << " bytes\n";
    return 0;
}

Registration reg({QStringLiteral("record"),
                  QStringLiteral("record PROJECT.led|PACKAGE.prz|DIR --out OUT.gif [--seconds N --fps N --scale N "
                                 "--dots --mode 0..3 --time ISO --var NAME=VALUE --vars FILE]"),
                  QStringLiteral("write the playback as an animated GIF"), runRecord});

} // namespace
} // namespace ledsmith::cli
