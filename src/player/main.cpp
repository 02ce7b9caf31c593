// ledsmith-player: the editor's preview. Started as
//   ledsmith-player "<tmp/prgK/prgK.prg>" StayOnTop "<mode>"
// it plays the compiled program in a window; a package or a folder of prgK/ folders plays every
// program in turn. --once-png renders one frame to a file instead.
#include "app/app_paths.h"
#include "app/translation.h"
#include "player/led_painter.h"
#include "player/player_engine.h"
#include "player/player_window.h"
#include "player/quit_signals.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QThreadPool>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace ledsmith;

namespace {

struct Options {
    QString path;
    bool stayOnTop = false;
    int mode = 0;
    QString oncePng;
    int64_t atMs = 0;
    int scale = 4;
    QString time; // a fixed wall-clock time for clock and dial windows
    QString appDir;
    QString problem;
};

void usage(FILE* to = stderr) {
    std::fputs("usage: ledsmith-player [--app-dir DIR] PROGRAM.prg|PACKAGE.prz|DIR [StayOnTop] [MODE]\n"
               "                       [--once-png OUT.png [--at-ms N] [--scale N]] [--time YYYY-MM-DDTHH:MM:SS]\n"
               "MODE: 0 normal, 1 rotated 90°, 2 rotated 180°, 3 rotated 270°\n"
               "--app-dir DIR (or LEDSMITH_HOME) is the application folder; its config.cfg chooses the language.\n",
               to);
}

Options parse(const QStringList& args) {
    Options o;
    bool modeSeen = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&](const char* name) {
            if (i + 1 >= args.size()) {
                o.problem = QStringLiteral("%1 needs a value").arg(QLatin1String(name));
                return QString();
            }
            return args[++i];
        };
        bool ok = true;
        if (a == QLatin1String("--once-png"))
            o.oncePng = value("--once-png");
        else if (a == QLatin1String("--at-ms"))
            o.atMs = value("--at-ms").toLongLong(&ok);
        else if (a == QLatin1String("--scale"))
            o.scale = value("--scale").toInt(&ok);
        else if (a == QLatin1String("--time"))
            o.time = value("--time");
        else if (a == QLatin1String("--app-dir") || a.startsWith(QLatin1String("--app-dir="))) {
            o.appDir = a.size() > 9 ? a.mid(10) : value("--app-dir");
            if (o.problem.isEmpty() && o.appDir.trimmed().isEmpty())
                o.problem = QStringLiteral("--app-dir needs a value, not an empty one");
        } else if (a.compare(QLatin1String("StayOnTop"), Qt::CaseInsensitive) == 0)
            o.stayOnTop = true;
        else if (a.startsWith(QLatin1String("--")))
            o.problem = QStringLiteral("unknown option %1").arg(a);
        else if (o.path.isEmpty())
            o.path = a;
        else if (!modeSeen) {
            modeSeen = true;
            // A mode from a hand-edited settings file should not keep the preview from showing.
            bool number = false;
            o.mode = a.toInt(&number);
            if (!number || o.mode < 0 || o.mode > 3) {
                std::fprintf(stderr, "ledsmith-player: unknown mode %s, showing unrotated\n", qPrintable(a));
                o.mode = 0;
            }
        } else
            o.problem = QStringLiteral("unexpected argument %1").arg(a);
        if (!ok)
            o.problem = QStringLiteral("bad value for %1").arg(a == args[i] ? a : args[i - 1]);
        if (!o.problem.isEmpty())
            break;
    }
    if (o.problem.isEmpty() && o.path.isEmpty())
        o.problem = QStringLiteral("no program file given");
    if (o.problem.isEmpty() && (o.scale < 1 || o.scale > 32))
        o.problem = QStringLiteral("--scale must be 1..32");
    return o;
}

bool wantsOncePng(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--once-png") == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // --help and --version answer before any window system is needed.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            usage(stdout);
            std::fputs("\nPlays a compiled program, or every program of a package or folder, in a window as a\n"
                       "controller card would.\n",
                       stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("ledsmith-player %s\n", LEDSMITH_VERSION);
            return 0;
        }
    }
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Qt wants a private runtime folder, as the editor does; a bare X session often has none.
        const QByteArray dir = "/tmp/ledsmith-runtime-" + QByteArray::number(getuid());
        if (mkdir(dir.constData(), 0700) == 0 || errno == EEXIST)
            qputenv("XDG_RUNTIME_DIR", dir);
    }
    // A frame to a file, or no display at all: no window system is needed.
    const bool once = wantsOncePng(argc, argv);
    if (!once)
        QuitSignals::install();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        (once || (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool headless = QGuiApplication::platformName() == QLatin1String("offscreen");
    QuitSignals quitSignals;
    // exit() rather than quit(): it also ends a message box's own event loop.
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &app, [] { QCoreApplication::exit(0); });

    const Options o = parse(app.arguments());
    if (!o.problem.isEmpty()) {
        std::fprintf(stderr, "ledsmith-player: %s\n", qPrintable(o.problem));
        usage();
        return 1;
    }
    setUpLanguage(AppPaths::resolve(QCoreApplication::applicationDirPath(), o.appDir).config());

    PlayerShow show(systemClock());
    if (!o.time.isEmpty()) {
        // The clock starts there and runs with the play time, so a frame is repeatable.
        const QDateTime t = QDateTime::fromString(o.time, Qt::ISODate);
        if (!t.isValid()) {
            std::fprintf(stderr, "ledsmith-player: bad --time %s\n", qPrintable(o.time));
            return 1;
        }
        show.setClockStart(t);
    }
    if (!show.load(o.path)) {
        std::fprintf(stderr, "ledsmith-player: cannot play %s: %s\n", qPrintable(o.path), qPrintable(show.error()));
        if (!once && !headless)
            QMessageBox::critical(
                nullptr, QCoreApplication::translate("Main", "预览"),
                QCoreApplication::translate("Main", "无法播放节目文件\n%1\n\n%2").arg(o.path, show.error()));
        return 1;
    }

    if (once) {
        const QImage out = LedPainter(o.scale, true).paint(rotateForMode(show.frameAt(o.atMs), o.mode));
        if (!out.save(o.oncePng, "PNG")) {
            std::fprintf(stderr, "ledsmith-player: cannot write %s\n", qPrintable(o.oncePng));
            return 1;
        }
        return 0;
    }

    QSize available(1280, 720);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        available = screen->availableGeometry().size() * 0.9;
    PlayerWindow window(show, o.mode, PlayerWindow::fittingScale(show.screenSize(), o.mode, available));
    window.setWindowTitle(QCoreApplication::translate("Main", "预览 - %1").arg(show.engine(0).program().name));
    window.setStayOnTop(o.stayOnTop);
    window.show();
    const int status = app.exec();
    // Qt's pool threads end before the program does (see ledsmith-cli's main).
    QThreadPool::globalInstance()->waitForDone();
    return status;
}
