// ledsmith-cli edit: changes a project from a script through the editor's own commands, then saves
// it whole (written beside and put in place). A bad target or value changes nothing.
#include "cli/cli.h"
#include "editor/editor_session.h"
#include "editor/scripted_edit.h"
#include "project/project_reader.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace ledsmith::cli {

namespace {

const char* const kEditHelp =
    R"(usage: ledsmith-cli edit PROJECT.led [--out FILE] [--json] TARGET OPTION... [TARGET OPTION...]...

Changes a project with the editor's own commands and saves it (to FILE with --out). Every target and
value is checked first: on any error nothing is written and the exit status is 2.

Targets (P and W are a name or a number from 1):
  --program P                  a program
  --window P/W                 window W of program P, e.g. --window 通知/字幕-1 or --window 2/1

Options for a program:
  --name NAME                  rename it
  --play-mode count|time|continuous
  --play-count N               plays (1..255), or seconds (1..65535) with --play-mode time
  --border on|off              show or hide its border

Options for a window:
  --name NAME                  rename it
  --geometry X,Y,W,H           place it (inside the program's window area)
  --text STRING                a subtitle's text, in the document's first font, size and colour
                               (with --out, written to a new document in doc/ beside FILE)
  --text-file FILE             the same from a UTF-8 file
  --add-file PATH              add a document or picture to an image-text window
  --remove-file N|NAME         remove an image-text window's file: its number (from 1), its path,
                               or the end of its path (logo.png, doc/logo.png) when only one file
                               ends so
  --clock-format LAYOUT        a clock's layout codes, e.g. "[C1][D1_4_0][D1_5_0][S11][D1_6_0][D1_7_0]"

  --json                       print what changed as JSON
Exit status: 0 changed and saved, 1 the project could not be read or saved, 2 bad arguments or values.
)";

int runEdit(Context& ctx, QStringList args) {
    // --help anywhere among the arguments prints the full help and wins over everything else.
    if (args.contains(QStringLiteral("--help"))) {
        ctx.out << kEditHelp;
        return 0;
    }
    const bool json = takeFlag(args, QStringLiteral("--json"));
    // Recorded before takeOption removes the option; below it decides whether new documents go
    // beside the output file.
    const bool outGiven = args.contains(QStringLiteral("--out"));
    QString out = takeOption(args, QStringLiteral("--out"));
    if (outGiven && out.isEmpty()) {
        ctx.err << "ledsmith-cli edit: --out needs a file\n";
        return 2;
    }
    // The project must come first, before any target option.
    if (args.isEmpty() || args.front().startsWith(QLatin1String("--"))) {
        ctx.err << "ledsmith-cli edit: which project? (ledsmith-cli edit --help)\n";
        return 2;
    }
    const QString project = args.takeFirst();
    std::vector<EditTarget> targets;
    QString error;
    // All targets are parsed before the project is read, so a malformed command line ends with
    // status 2 without opening anything.
    if (!parseEditArguments(args, targets, &error)) {
        ctx.err << "ledsmith-cli edit: " << error << "\n";
        return 2;
    }
    if (!ctx.startModel())
        return 1;
    EditorSession session(ctx.root(), ctx.reporter);
    QString detail;
    // The reporter is quiet while the project is read, leaving only warnings and errors; it is
    // made loud again before editing.
    ctx.reporter.quiet = true;
    const OpenResult opened = session.open(project, &detail);
    // Anything but a complete read is refused, so a project read only in part is never saved back.
    if (opened != OpenResult::Opened) {
        ctx.err << "ledsmith-cli edit: cannot open " << project
                << (detail.isEmpty() ? QString() : QStringLiteral(": ") + detail) << "\n";
        return 1;
    }
    ctx.reporter.quiet = false;
    QJsonArray changes;
    EditContext context{ctx.paths.docDir()};
    // Absolute paths are compared, so "./a.led" and "a.led" count as the same file and the
    // documents stay in the usual folder.
    if (outGiven && QFileInfo(out).absoluteFilePath() != QFileInfo(project).absoluteFilePath()) {
        // The original stays as it was: new documents go beside the new project.
        context.documentDir = QFileInfo(out).absolutePath() + QStringLiteral("/doc");
        context.keepOriginalDocuments = true;
    }
    // The edits are checked and applied together; on any error nothing is saved and the status is
    // 2.
    if (!applyEdits(session, targets, context, &error, &changes)) {
        ctx.err << "ledsmith-cli edit: " << error << " (nothing written)\n";
        return 2;
    }
    if (out.isEmpty())
        out = project;
    // Without --out the project itself is overwritten; the path is made absolute before saving.
    if (!session.save(QFileInfo(out).absoluteFilePath(), &error)) {
        ctx.err << "ledsmith-cli edit: cannot save " << out << ": " << error << "\n";
        return 1;
    }
    // JSON gives the output file and the list of changes; otherwise there is one "target: option
    // value" line per change, then the saved path.
    if (json) {
        ctx.out << QJsonDocument(QJsonObject{{QStringLiteral("file"), QFileInfo(out).absoluteFilePath()},
                                             {QStringLiteral("changes"), changes}})
                       .toJson(QJsonDocument::Indented);
    } else {
        for (const QJsonValue& v : changes) {
            const QJsonObject c = v.toObject();
            ctx.out << c[QStringLiteral("target")].toString() << ": " << c[QStringLiteral("option")].toString() << " "
                    << c[QStringLiteral("value")].toString() << "\n";
        }
        ctx.out << "saved " << out << "\n";
    }
    ctx.out.flush();
    return 0;
}

Registration reg({QStringLiteral("edit"), QStringLiteral("edit PROJECT.led [--out FILE] [--json] TARGET OPTION..."),
                  QStringLiteral("change programs and windows from a script and save"), runEdit,
                  QString::fromUtf8(kEditHelp)});

} // namespace
} // namespace ledsmith::cli
