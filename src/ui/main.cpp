// ledsmith: the LED sign editor.
#include "app/app_paths.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/shutdown_signals.h"

#include <QApplication>
#include <QSessionManager>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace ledsmith;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Qt wants a private runtime folder; a bare X session often has none.
        const QByteArray dir = "/tmp/ledsmith-runtime-" + QByteArray::number(getuid());
        if (mkdir(dir.constData(), 0700) == 0 || errno == EEXIST)
            qputenv("XDG_RUNTIME_DIR", dir);
    }
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ledsmith"));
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

    MainWindow window(AppPaths::resolve(QCoreApplication::applicationDirPath(), appDir));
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
    return app.exec();
}
