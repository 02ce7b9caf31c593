// ledsmith: the LED sign editor.
#include "app/app_paths.h"
#include "app/translation.h"
#include "ui/main_window/command_bar_style.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/shutdown_signals.h"

#include <QApplication>
#include <QSessionManager>
#include <QThreadPool>

#include <fontconfig/fontconfig.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace ledsmith;

namespace {

// --help and --version answer before any window system is needed.
bool answered(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs("usage: ledsmith [--app-dir DIR] [PROJECT.led]\n\n"
                       "The LED sign editor. Opens PROJECT.led, or the project it had open last.\n\n"
                       "  --app-dir DIR   the application folder (led.ctl, zx/, config.cfg, prj/, tmp/);\n"
                       "                  also LEDSMITH_HOME. An installed copy reads share/ledsmith and\n"
                       "                  writes in the user's data folder.\n"
                       "  --help          this text\n"
                       "  --version       the version\n",
                       stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("ledsmith %s\n", LEDSMITH_VERSION);
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (answered(argc, argv))
        return 0;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Qt wants a private runtime folder; a bare X session often has none.
        const QByteArray dir = "/tmp/ledsmith-runtime-" + QByteArray::number(getuid());
        if (mkdir(dir.constData(), 0700) == 0 || errno == EEXIST)
            qputenv("XDG_RUNTIME_DIR", dir);
    }
    // Fontconfig reads its configuration and font caches once per process, when Qt first lays out
    // text: a third of what the editor does before its window shows. On a thread of its own that
    // overlaps connecting to the display, which mostly waits for the server. Not when started
    // with a launcher's or the session's token: Qt removes it from the environment while it
    // connects, and fontconfig reads the environment.
    bool steadyEnvironment = true;
    for (const char* token : {"DESKTOP_STARTUP_ID", "DESKTOP_AUTOSTART_ID", "XDG_ACTIVATION_TOKEN"})
        steadyEnvironment = steadyEnvironment && qEnvironmentVariableIsEmpty(token);
    std::thread fontSetUp;
    if (steadyEnvironment)
        fontSetUp = std::thread([] { FcInit(); });
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ledsmith"));
    CommandBarStyle::install();
    QStringList args = app.arguments().mid(1);
    QString appDir;
    QString project;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--app-dir") && i + 1 < args.size())
            appDir = args[++i];
        else if (args[i].startsWith(QLatin1String("--app-dir=")))
            appDir = args[i].mid(10);
        else if (!args[i].startsWith(QLatin1String("--")))
            project = args[i];
    }

    const AppPaths paths = AppPaths::resolve(QCoreApplication::applicationDirPath(), appDir);
    setUpLanguage(paths.config());
    if (fontSetUp.joinable())
        fontSetUp.join(); // the window's first text needs it
    MainWindow window(paths);
    // A terminate or interrupt signal, a closed terminal and the end of the desktop session all
    // run the same shutdown as the close button.
    ShutdownSignals shutdownSignals;
    QObject::connect(&shutdownSignals, &ShutdownSignals::shutdownRequested, &window, [&window] {
        window.reporter().setUnattended(true);
        window.close();
        QCoreApplication::exit(0);
    });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.runShutdown(false); });
    if (!window.startUp(project))
        return 1;
    const int status = app.exec();
    // Qt's pool threads end before the program does (see ledsmith-cli's main).
    QThreadPool::globalInstance()->waitForDone();
    return status;
}
