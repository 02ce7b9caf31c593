// ledsmith-cli show: opens a project exactly as the editor does and shows what was built.
#include "cli/cli.h"
#include "project/model_json.h"
#include "project/project_reader.h"

#include <QJsonDocument>

namespace ledsmith::cli {

namespace {

// Shows whatever the model holds after the open, even a partial one. The exit status is 2 on a
// wrong argument count, 0 only when the result is Opened, and 1 otherwise.
int runShow(Context& ctx, QStringList args) {
    const bool json = takeFlag(args, QStringLiteral("--json"));
    if (args.size() != 1) {
        ctx.err << "usage: ledsmith-cli show [--json] PROJECT.led\n";
        return 2;
    }
    if (!ctx.startModel())
        return 1;
    // quiet follows --json, so reporter messages are held back only when the output is JSON.
    ctx.reporter.quiet = json;
    QString detail;
    const OpenResult r = ctx.openProject(args.front(), &detail);
    // The detail is printed only for Damaged or TooLarge and only when non-empty; any other result
    // stays silent here but still shows up in the exit status.
    if ((r == OpenResult::Damaged || r == OpenResult::TooLarge) && !detail.isEmpty())
        ctx.err << "ledsmith-cli: " << detail << "\n";
    if (json) {
        QJsonObject o = modelToJson(ctx.root());
        o.insert(QStringLiteral("result"), openResultName(r));
        ctx.out << QJsonDocument(o).toJson(QJsonDocument::Indented);
    } else {
        ctx.out << modelToText(ctx.root());
    }
    ctx.out.flush();
    return r == OpenResult::Opened ? 0 : 1;
}

Registration reg({QStringLiteral("show"), QStringLiteral("show [--json] PROJECT.led"),
                  QStringLiteral("open a project and show its screen, programs, windows and files"), runShow});

} // namespace
} // namespace ledsmith::cli
