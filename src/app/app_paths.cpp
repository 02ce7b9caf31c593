#include "app/app_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ledsmith {

AppPaths AppPaths::single(const QString& dir) {
    const QString abs = QDir(dir).absolutePath();
    return {abs, abs};
}

AppPaths AppPaths::resolve(const QString& exeDir, const QString& overrideDir) {
    if (!overrideDir.isEmpty())
        return single(overrideDir);
    const QString env = qEnvironmentVariable("LEDSMITH_HOME");
    if (!env.isEmpty())
        return single(env);
    const QString exe = QDir(exeDir).absolutePath();
    if (QFileInfo::exists(exe + QStringLiteral("/led.ctl"))) {
        if (QFileInfo(exe).isWritable())
            return single(exe);
        return {exe,
                QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/ledsmith")};
    }
    const QString share = QDir(exe + QStringLiteral("/../share/ledsmith")).absolutePath();
    if (QFileInfo::exists(share + QStringLiteral("/led.ctl")))
        return {share,
                QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/ledsmith")};
    return single(exe); // led.ctl is missing: start-up reports it
}

} // namespace ledsmith
