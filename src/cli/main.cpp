// ledsmith-cli: the LedSmith core from a shell.
#include "app/translation.h"
#include "cli/cli.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QThreadPool>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace ledsmith;

namespace {

std::vector<cli::Command> sortedCommands() {
    std::vector<cli::Command> list = cli::commands();
    std::sort(list.begin(), list.end(), [](const cli::Command& a, const cli::Command& b) { return a.name < b.name; });
    return list;
}

void usage(FILE* to) {
    std::fputs("usage: ledsmith-cli [--app-dir DIR] COMMAND [ARGS]\n"
               "       ledsmith-cli COMMAND --help | --help | --version\n\ncommands:\n",
               to);
    for (const cli::Command& c : sortedCommands())
        std::fprintf(to, "  %-14s %s\n", c.name.toUtf8().constData(), c.summary.toUtf8().constData());
    std::fputs("\n--app-dir DIR (or LEDSMITH_HOME) is the application folder: led.ctl, zx/, config.cfg, tmp/.\n"
               "Exit status: 0 done, 1 failed, 2 bad arguments.\n",
               to);
}

void commandHelp(const cli::Command& c) {
    if (!c.help.isEmpty())
        std::fputs(c.help.toUtf8().constData(), stdout);
    else {
        QString summary = c.summary;
        if (!summary.isEmpty())
            summary[0] = summary[0].toUpper();
        std::printf("usage: ledsmith-cli %s\n\n%s.\n", c.usage.toUtf8().constData(), summary.toUtf8().constData());
    }
}

const cli::Command* find(const QString& name) {
    for (const cli::Command& c : cli::commands())
        if (c.name == name)
            return &c;
    return nullptr;
}

int run(QStringList args) {
    cli::Context ctx;
    ctx.paths =
        AppPaths::resolve(QCoreApplication::applicationDirPath(), cli::takeOption(args, QStringLiteral("--app-dir")));
    setUpLanguage(ctx.paths.config());
    if (args.isEmpty()) {
        usage(stderr);
        return 2;
    }
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        if (args.isEmpty()) {
            usage(stdout);
            return 0;
        }
        if (const cli::Command* c = find(args.front())) {
            commandHelp(*c);
            return 0;
        }
        std::fprintf(stderr, "ledsmith-cli: unknown command '%s'\n", args.front().toUtf8().constData());
        return 2;
    }
    if (name == QLatin1String("--version")) {
        std::printf("ledsmith-cli %s\n", LEDSMITH_VERSION);
        return 0;
    }
    const cli::Command* c = find(name);
    if (!c) {
        std::fprintf(stderr, "ledsmith-cli: unknown command '%s'\n", name.toUtf8().constData());
        usage(stderr);
        return 2;
    }
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        commandHelp(*c);
        return 0;
    }
    try {
        return c->run(ctx, args);
    } catch (const cli::UsageError& e) {
        std::fprintf(stderr, "ledsmith-cli %s: %s (ledsmith-cli %s --help)\n", name.toUtf8().constData(),
                     e.text.toUtf8().constData(), name.toUtf8().constData());
        return 2;
    }
}

} // namespace

int main(int argc, char** argv) {
    // Only the virtual sign (simulate-card --show) opens a window.
    bool windows = false;
    for (int i = 1; i < argc; ++i)
        windows = windows || std::strcmp(argv[i], "--show") == 0;
    // Works over ssh, in cron and in CI: no display needed, and a display that is set but gone (a
    // closed ssh forwarding) does not stop a command that opens no window.
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && (!windows || !display))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Qt wants a private runtime folder; cron and CI shells often have none.
        const QByteArray dir = "/tmp/ledsmith-runtime-" + QByteArray::number(getuid());
        if (mkdir(dir.constData(), 0700) == 0 || errno == EEXIST)
            qputenv("XDG_RUNTIME_DIR", dir);
    }
    std::unique_ptr<QGuiApplication> app =
        windows ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QGuiApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ledsmith"));
    int status = 2;
    try {
        status = run(app->arguments().mid(1));
    } catch (const cli::UsageError& e) {
        std::fprintf(stderr, "ledsmith-cli: %s\n", e.text.toUtf8().constData());
    }
    // Qt's pool threads (text layout, image scaling) end before the program does, so nothing at
    // exit (a leak check in the sanitizer builds) meets a thread that is still winding down.
    QThreadPool::globalInstance()->waitForDone();
    return status;
}
