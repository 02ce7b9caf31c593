#include "project/autosave.h"

#include "app/app_paths.h"
#include "app/settings.h"
#include "model/records.h"
#include "project/project_writer.h"

#include <QDir>
#include <QFileInfo>

namespace ledsmith {

QString autosaveName(const QString& prjDir) {
    QDir().mkpath(prjDir);
    QString candidate;
    for (int i = 0; i <= 100; ++i) {
        candidate = QStringLiteral("%1/led_%2.led").arg(prjDir).arg(i);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    return candidate; // all taken: led_100.led is overwritten
}

bool shutdownSave(screen_list_struct& root, const AppPaths& paths, QString* error) {
    play_list_struct* pl = root.playList();
    if (!pl)
        return true;
    // An installed copy's data folder is read-only: a project opened from there (the sample) is
    // saved as a project of the user's own instead of over the installed one.
    const QString data = QDir(paths.dataDir).absolutePath();
    const bool inInstalledData = QDir(paths.userDir).absolutePath() != data && !pl->prj_file.isEmpty() &&
                                 QFileInfo(pl->prj_file).absoluteFilePath().startsWith(data + QLatin1Char('/'));
    if (pl->prj_file.isEmpty() || inInstalledData)
        pl->prj_file = autosaveName(paths.prjDir());
    Settings(paths.config()).writeLastProject(pl->prj_file);
    return saveProject(root, pl->prj_file, error);
}

} // namespace ledsmith
