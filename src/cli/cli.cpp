/*
 * Holds the command line's shared plumbing. Registration objects fill a registry that commands()
 * exposes. A Reporter answers on stderr without asking anyone. Context builds and replaces the
 * screen model, and two helpers consume options from the argument list. openProject reads into the
 * existing model, so startModel must run first; openProjectFile does both and prints any failure.
 */
#include "cli/cli.h"

#include "app/controller_definitions.h"
#include "model/editing.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

#include <cstdio>
#include <unistd.h>

namespace ledsmith::cli {

namespace {
// A function-local static is built on first use, so Registration objects in any file can add to it
// during static initialisation whatever the initialisation order.
std::vector<Command>& registry() {
    static std::vector<Command> r;
    return r;
}

const char* colourName(LogColor c) {
    switch (c) {
    case LogColor::Red:
        return "\x1b[31m";
    case LogColor::Blue:
        return "\x1b[34m";
    case LogColor::Yellow:
        return "\x1b[33m";
    default:
        return "";
    }
}
} // namespace

Registration::Registration(Command c) {
    registry().push_back(std::move(c));
}
const std::vector<Command>& commands() {
    return registry();
}

void PrintingReporter::log(LogColor color, const QString& text) {
    // Quiet drops the replay's chatter; a warning (a window taken inside the screen as a project is
    // read, a window that could not be placed) is still said.
    if (quiet && color != LogColor::Yellow && color != LogColor::Red)
        return;
    // Colour codes are added only when stderr is a terminal and the colour is not black.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const bool tty = isatty(fileno(stderr));
    QByteArray line = (stamp + QStringLiteral("  ") + text).toUtf8();
    if (tty && color != LogColor::Black)
        line = colourName(color) + line + "\x1b[0m";
    std::fprintf(stderr, "%s\n", line.constData());
}

void PrintingReporter::message(const QString& text, const QString& title) {
    std::fprintf(stderr, "%s%s\n", title.isEmpty() ? "" : (title + QStringLiteral(": ")).toUtf8().constData(),
                 text.toUtf8().constData());
}

// Nothing is read: the answer is assumeYes, and the printed [OK] or [Cancel] shows which was
// taken.
bool PrintingReporter::confirm(const QString& text, const QString&) {
    std::fprintf(stderr, "%s %s\n", text.toUtf8().constData(), assumeYes ? "[OK]" : "[Cancel]");
    return assumeYes;
}

bool PrintingReporter::question(const QString& text, const QString&) {
    std::fprintf(stderr, "%s %s\n", text.toUtf8().constData(), assumeYes ? "[Yes]" : "[No]");
    return assumeYes;
}

// Always returns false without touching the value.
bool PrintingReporter::input(const QString&, const QString& prompt, int, QString&) {
    std::fprintf(stderr, "%s: no input on the command line\n", prompt.toUtf8().constData());
    return false;
}

bool Context::startModel() {
    // Repeated calls keep the first model; the root screen takes its defaults from led.ctl.
    if (model)
        return true;
    ControllerDefinitions defs(paths.ledCtl());
    if (!defs.exists()) {
        reporter.message(QCoreApplication::translate("Cli", "找不到 %1  ,请重新安装!").arg(QStringLiteral("led.ctl")));
        return false;
    }
    model = std::make_unique<screen_list_struct>();
    createRootScreen(*model, defs.defaults());
    return true;
}

OpenResult Context::openProject(const QString& path, QString* detail) {
    ReadProject read = readProject(path, *model, reporter);
    if (detail)
        *detail = read.detail;
    // The model is replaced only when reading produced one.
    if (read.model)
        model = std::move(read.model);
    return read.result;
}

bool Context::openProjectFile(const QString& path) {
    if (!startModel())
        return false;
    QString detail;
    if (openProject(path, &detail) == OpenResult::Opened)
        return true;
    err << "ledsmith-cli: cannot open " << path << (detail.isEmpty() ? QString() : QStringLiteral(": ") + detail)
        << "\n";
    err.flush();
    return false;
}

// Only the first occurrence is taken: ["--out", "a", "f"] and ["--out=a", "f"] both return "a" and
// leave ["f"]. An absent option gives an empty string, and a trailing name or a blank value throws
// UsageError.
QString takeOption(QStringList& args, const QString& name) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString v;
        if (args[i] == name) {
            if (i + 1 == args.size())
                throw UsageError{QStringLiteral("%1 needs a value").arg(name)};
            v = args[i + 1];
            args.remove(i, 2);
        } else if (args[i].startsWith(name + QLatin1Char('='))) {
            v = args[i].mid(name.size() + 1);
            args.remove(i);
        } else {
            continue;
        }
        if (v.trimmed().isEmpty())
            throw UsageError{QStringLiteral("%1 needs a value, not an empty one").arg(name)};
        return v;
    }
    return {};
}

// Removes every copy of the flag and reports whether there was any.
bool takeFlag(QStringList& args, const QString& name) {
    return args.removeAll(name) > 0;
}

} // namespace ledsmith::cli
