// The process the kill tests shoot: it repeats one kind of write for ever, saying "ready" once the
// first one is complete, so that every later moment is a moment in the middle of some write.
//   kill_target save APP_DIR PROJECT OUT       opens PROJECT, then saves it to OUT with a new name each time
//   kill_target config APP_DIR                 rewrites APP_DIR/config.cfg
//   kill_target usb APP_DIR PROJECT TARGET     compiles once, then exports to the folder TARGET
//   kill_target compile APP_DIR PROJECT        compiles into APP_DIR/tmp
#include "app/app_paths.h"
#include "app/controller_definitions.h"
#include "app/settings.h"
#include "controller_files/screen_generation.h"
#include "model/editing.h"
#include "model/records.h"
#include "model/reporter.h"
#include "project/project_reader.h"
#include "project/project_writer.h"
#include "usb/removable_drives.h"
#include "usb/usb_save.h"

#include <QDir>
#include <QGuiApplication>
#include <QThread>

#include <cstdio>

using namespace ledsmith;

namespace {

void ready(int round) {
    if (round == 0) {
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3)
        return 2;
    const QString mode = a[1];
    const QString appDir = a[2];
    RecordingReporter reporter;
    if (mode == QLatin1String("config")) {
        const Settings settings(QDir(appDir).filePath(QStringLiteral("config.cfg")));
        for (int i = 0;; ++i) {
            if (!settings.writeLastProject(QStringLiteral("/projects/v%1.led").arg(i)) ||
                !settings.writeTransferOptions(i % 2, i % 3 == 0))
                return 1;
            ready(i);
        }
    }
    if (a.size() < 4)
        return 2;
    screen_list_struct fresh;
    ControllerDefinitions defs(QDir(appDir).filePath(QStringLiteral("led.ctl")));
    createRootScreen(fresh, defs.defaults());
    ReadProject project = readProject(a[3], fresh, reporter);
    if (project.result != OpenResult::Opened)
        return 3;
    screen_list_struct& root = *project.model;
    play_list_struct& pl = *root.playList();
    const QString tmp = QDir(appDir).filePath(QStringLiteral("tmp"));
    if (mode == QLatin1String("save") && a.size() == 5) {
        for (int i = 0;; ++i) {
            pl.programAt(0)->program_name = QStringLiteral("v%1").arg(i);
            if (!saveProject(root, a[4]))
                return 1;
            ready(i);
        }
    }
    if (mode == QLatin1String("compile")) {
        for (int i = 0;; ++i) {
            if (!generateScreen(pl, tmp, GenerationContext::withRenderers(&reporter)).ok)
                return 1;
            ready(i);
        }
    }
    if (mode == QLatin1String("usb") && a.size() == 5) {
        const ScreenGenerationResult generated = generateScreen(pl, tmp, GenerationContext::withRenderers(&reporter));
        UsbOptions o;
        o.parameters = true;
        o.scan = true;
        for (const ProgramPackage& p : generated.programs)
            if (p.ok)
                o.checked.push_back({p.number, p.przPath});
        const DriveTable table;
        const RemovableDrive drive = table.folderDrive(QFileInfo(a[4]).absoluteFilePath());
        UsbSave save(reporter, QDir(appDir).filePath(QStringLiteral("zx")));
        save.setPresenceCheck([](const RemovableDrive&) { return true; });
        for (int i = 0;; ++i) {
            if (save.save(pl, o, &drive) != UsbSaveResult::Saved)
                return 1;
            ready(i);
            QThread::msleep(5); // a finished stick lies still a moment, so kills find its index too
        }
    }
    return 2;
}
