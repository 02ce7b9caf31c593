// ledsmith-cli: the LedSmith core from a shell.
#include "cli/cli.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace ledsmith;

static void usage() {
    std::fprintf(stderr, "usage: ledsmith-cli [--app-dir DIR] COMMAND [ARGS]\n\ncommands:\n");
    for (const cli::Command& c : cli::commands())
        std::fprintf(stderr, "  %-40s %s\n", c.usage.toUtf8().constData(), c.summary.toUtf8().constData());
}

int main(int argc, char** argv) {
    // Works over ssh, in cron and in CI: no display needed.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Qt wants a private runtime folder; cron and CI shells often have none.
        const QByteArray dir = "/tmp/ledsmith-runtime-" + QByteArray::number(getuid());
        if (mkdir(dir.constData(), 0700) == 0 || errno == EEXIST)
            qputenv("XDG_RUNTIME_DIR", dir);
    }
    // Only the virtual sign (simulate-card --show) opens a window.
    bool windows = false;
    for (int i = 1; i < argc; ++i)
        windows = windows || std::strcmp(argv[i], "--show") == 0;
    std::unique_ptr<QGuiApplication> app =
        windows ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QGuiApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ledsmith"));
    QStringList args = app->arguments().mid(1);

    cli::Context ctx;
    ctx.paths =
        AppPaths::resolve(QCoreApplication::applicationDirPath(), cli::takeOption(args, QStringLiteral("--app-dir")));
    if (args.isEmpty() || args.front() == QLatin1String("--help") || args.front() == QLatin1String("help")) {
        usage();
        return args.isEmpty() ? 2 : 0;
    }
    const QString name = args.takeFirst();
    for (const cli::Command& c : cli::commands())
        if (c.name == name)
            return c.run(ctx, args);
    std::fprintf(stderr, "ledsmith-cli: unknown command '%s'\n", name.toUtf8().constData());
    usage();
    return 2;
}
