// ledsmith-cli run as a user runs it: an application folder of its own and the real executable.
#pragma once

#include "test_support.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

namespace ledsmith::test {

struct CliRun {
    int status = -1;
    QByteArray out, err;
};

// The environment of a command-line run. In the sanitizer build the leak checker's own tracer now
// and then crashes as a child process exits (a fault of the sanitizer with this C library, seen at
// random under load), failing a run that did its work: children run without it; the same code is
// leak-checked in-process by the other tests.
inline QProcessEnvironment childEnvironment(const QString& language = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               asan.isEmpty() ? QStringLiteral("detect_leaks=0") : asan + QStringLiteral(":detect_leaks=0"));
    if (!language.isEmpty())
        env.insert(QStringLiteral("LEDSMITH_LANG"), language);
    return env;
}

// An application folder of its own (led.ctl, scan files, the sample) and the CLI run inside it.
struct CliFixture {
    QTemporaryDir dir;
    CliFixture() {
        QFile::copy(dataDir() + QStringLiteral("/led.ctl"), dir.filePath(QStringLiteral("led.ctl")));
        copyTree(dataDir() + QStringLiteral("/zx"), dir.filePath(QStringLiteral("zx")));
        copyTree(dataDir() + QStringLiteral("/sample"), dir.filePath(QStringLiteral("sample")));
    }
    QString sample() const { return dir.filePath(QStringLiteral("sample/sample.led")); }
    CliRun run(const QStringList& args, const QString& language = {}) {
        QProcess p;
        p.setProcessEnvironment(childEnvironment(language));
        p.setProgram(dataDir() + QStringLiteral("/ledsmith-cli"));
        p.setArguments(QStringList{QStringLiteral("--app-dir"), dir.path()} + args);
        p.start();
        p.waitForFinished(60000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                p.readAllStandardError()};
    }
};

} // namespace ledsmith::test
