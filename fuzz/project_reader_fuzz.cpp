// Feeds arbitrary bytes to the project reader, the one every opening goes through.
#include "model/editing.h"
#include "model/reporter.h"
#include "project/project_reader.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

using namespace ledsmith;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // These statics are made once on the first input: one application and one folder for the whole
    // run.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static QTemporaryDir dir;
    // Every input goes to the same path, and Truncate drops the previous input's bytes.
    const QString path = dir.filePath(QStringLiteral("input.led"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    // Each input gets a fresh root; the outcome of readProject is ignored, since only a crash or a
    // bad read counts.
    screen_list_struct root;
    createRootScreen(root, ControllerDefaults{true, QStringLiteral("ZN-4H8"), 162, QString()});
    RecordingReporter reporter;
    readProject(path, root, reporter);
    return 0;
}
