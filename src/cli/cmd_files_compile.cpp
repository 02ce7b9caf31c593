// ledsmith-cli compile: generates every program of a project into tmp/prgK/ under the application
// folder, as the send commands do, and prints the size report. --preview writes only the current
// program's file and prints the player's command line instead; --json prints the report for scripts.
#include "cli/cli.h"
#include "cli/field_options.h"
#include "controller_files/screen_generation.h"
#include "model/progress.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ledsmith::cli {

namespace {

// The serial transfer refuses larger packages.
constexpr int64_t kSerialPackageLimit = 131072;

// Progress on standard error: one line per program.
class PrintingProgress : public Progress {
public:
    // Only a reference to the stream is held, so the stream must outlive the progress object.
    explicit PrintingProgress(QTextStream& err) : m_err(err) {}
    void setCaption(const QString& caption) override {
        // Prints the stored position over maximum minus one, never below 1: after setOverall(2, 5)
        // a caption prints as "[2/4] caption".
        m_err << "[" << m_position << "/" << std::max(m_maximum - 1, 1) << "] " << caption << "\n";
        m_err.flush();
    }
    // Only stores the numbers; nothing is printed until the next caption.
    void setOverall(int position, int maximum) override {
        m_position = position;
        m_maximum = maximum;
    }
    // Per-item progress and steps are ignored, so there is one line per program.
    void setItem(int, int) override {}
    void step() override {}

private:
    QTextStream& m_err;
    int m_position = 0;
    int m_maximum = 0;
};

int runCompile(Context& ctx, QStringList args) {
    const bool preview = takeFlag(args, QStringLiteral("--preview"));
    const bool quiet = takeFlag(args, QStringLiteral("--quiet"));
    const bool json = takeFlag(args, QStringLiteral("--json"));
    const QString mode = takeOption(args, QStringLiteral("--mode"));
    const FieldValues given = takeFieldOptions(args);
    // Exactly one project path must remain, and --json and --preview exclude each other.
    if (args.size() != 1 || (json && preview)) {
        ctx.err << "usage: ledsmith-cli compile [--quiet] [--json | --preview [--mode 0..3]] [--var NAME=VALUE ...] "
                   "[--vars FILE] PROJECT.led\n";
        return 2;
    }
    // Compiling needs the whole project; openProjectFile has already said why when it fails.
    if (!ctx.openProjectFile(args.front()))
        return 1;
    play_list_struct* pl = ctx.root().playList();
    if (!pl)
        return 1;
    // Applies the --var and --vars values to the project's fields; a bad value ends with status 2.
    if (!useFieldValues(ctx, args.front(), given))
        return 2;
    PrintingProgress printing(ctx.err);
    NullProgress silent;
    // --quiet replaces the per-program progress lines with a progress object that prints nothing.
    Progress* progress = quiet ? static_cast<Progress*>(&silent) : &printing;
    const GenerationContext gen = GenerationContext::withRenderers(&ctx.reporter, progress);
    const QString tmp = ctx.paths.tmpDir();

    if (preview) {
        // An empty or non-numeric --mode gives toInt's 0.
        const PreviewLaunch launch =
            preparePreview(*pl, tmp, QCoreApplication::applicationDirPath(), mode.toInt(), gen);
        // An empty program path means there was no current program; otherwise the player's command
        // line is printed, and launch.ok decides the status.
        if (launch.prgPath.isEmpty()) {
            ctx.err << "ledsmith-cli: no current program to preview\n";
            return 1;
        }
        ctx.out << launch.commandLine() << "\n";
        ctx.out.flush();
        return launch.ok ? 0 : 1;
    }

    // Only a warning: generation still runs and reports its result.
    if (pl->program_count == 0)
        ctx.err << "ledsmith-cli: the project has no program\n";
    const ScreenGenerationResult result = generateScreen(*pl, tmp, gen);
    QJsonArray programs;
    for (const ProgramPackage& p : result.programs) {
        // fits_serial is false for a failed package as well as for one over the limit.
        if (json)
            programs.append(QJsonObject{{QStringLiteral("name"), p.name},
                                        {QStringLiteral("ok"), p.ok},
                                        {QStringLiteral("bytes"), double(p.size)},
                                        {QStringLiteral("package"), p.przPath},
                                        {QStringLiteral("fits_serial"), p.ok && p.size <= kSerialPackageLimit}});
        else
            ctx.out << p.line << "\n";
        // Each successful package over the limit gets a yellow warning, in JSON mode too.
        if (p.ok && p.size > kSerialPackageLimit)
            ctx.reporter.log(LogColor::Yellow,
                             QCoreApplication::translate("CmdFilesCompile", "%1 超过 %2 字节, 串口无法发送")
                                 .arg(p.name)
                                 .arg(kSerialPackageLimit));
    }
    if (json)
        ctx.out << QJsonDocument(QJsonObject{{QStringLiteral("project"), QFileInfo(args.front()).absoluteFilePath()},
                                             {QStringLiteral("ok"), result.ok},
                                             {QStringLiteral("programs"), programs}})
                       .toJson(QJsonDocument::Indented);
    // Package paths go to standard error, so standard output keeps only the report.
    if (!quiet && !json)
        for (const ProgramPackage& p : result.programs)
            if (!p.przPath.isEmpty())
                ctx.err << "  " << p.przPath << "\n";
    ctx.out.flush();
    // The exit status follows the overall result.
    return result.ok ? 0 : 1;
}

// The help is the usage line and a description, followed by the shared help for the field-value
// options.
Registration reg({QStringLiteral("compile"),
                  QStringLiteral("compile [--quiet] [--json | --preview [--mode 0..3]] [--var NAME=VALUE ...] "
                                 "[--vars FILE] PROJECT.led"),
                  QStringLiteral("generate every program's controller files and packages into tmp/prgK/"), runCompile,
                  QStringLiteral("usage: ledsmith-cli compile [--quiet] [--json | --preview [--mode 0..3]] "
                                 "[--var NAME=VALUE ...] [--vars FILE] PROJECT.led\n\n"
                                 "Generates every program's controller files and packages into tmp/prgK/.\n\n") +
                      QString::fromUtf8(FieldOptionsHelp)});

} // namespace
} // namespace ledsmith::cli
