// Where the application finds its files. A build or unpacked copy keeps everything in the
// executable's folder; an installed copy reads its data from the install's share folder and writes
// config.cfg, prj/, doc/ and tmp/ in the user's data folder. --app-dir DIR or LEDSMITH_HOME override both.
#pragma once

#include <QString>

namespace ledsmith {

struct AppPaths {
    QString dataDir; // led.ctl, zx/, sample/ (read-only)
    QString userDir; // config.cfg, prj/, doc/, tmp/ (writable)

    QString ledCtl() const { return dataDir + QStringLiteral("/led.ctl"); }
    QString zxDir() const { return dataDir + QStringLiteral("/zx"); }
    QString sampleDir() const { return dataDir + QStringLiteral("/sample"); }
    QString config() const { return userDir + QStringLiteral("/config.cfg"); }
    QString prjDir() const { return userDir + QStringLiteral("/prj"); }
    QString docDir() const { return userDir + QStringLiteral("/doc"); }
    QString tmpDir() const { return userDir + QStringLiteral("/tmp"); }

    // Both folders are the same given folder.
    static AppPaths single(const QString& dir);
    // Resolution for a program whose executable lives in exeDir (override: --app-dir, else LEDSMITH_HOME).
    static AppPaths resolve(const QString& exeDir, const QString& overrideDir = {});
};

} // namespace ledsmith
