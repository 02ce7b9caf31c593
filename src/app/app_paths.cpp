#include "app/app_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ledsmith {

namespace {
// The user's folder in the XDG data folder, made on first use: settings written into a folder
// that is not there would be lost without a word.
QString userDataDir() {
    const QString dir =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/ledsmith");
    QDir().mkpath(dir);
    return dir;
}
} // namespace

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
        return {exe, userDataDir()};
    }
    const QString share = QDir(exe + QStringLiteral("/../share/ledsmith")).absolutePath();
    if (QFileInfo::exists(share + QStringLiteral("/led.ctl")))
        return {share, userDataDir()};
    return single(exe); // led.ctl is missing: start-up reports it
}

} // namespace ledsmith
