// What every program shares on its command line: the application folder by --app-dir DIR,
// --app-dir=DIR or LEDSMITH_HOME.
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ledsmith;

namespace {

struct ProgramRun {
    int status = -1;
    QByteArray err;
};

// The leak checker's tracer is off in children, as in the other command-line tests.
ProgramRun run(const QString& program, const QStringList& args, const QString& home = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    // LEDSMITH_HOME is removed first so that a value inherited from the shell running the tests
    // cannot pick the folder in runs that name it by option, or in runs that name none at all.
    env.remove(QStringLiteral("LEDSMITH_HOME"));
    if (!home.isEmpty())
        env.insert(QStringLiteral("LEDSMITH_HOME"), home);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(test::dataDir() + QLatin1Char('/') + program, args);
    p.waitForFinished(60000);
    // A crash is turned into status -1, so a child that dies can never pass a check that expects
    // exit code 0; all of standard error is kept for the failure message.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardError()};
}

// An application folder with the definitions and the sample project.
void fillAppDir(const QString& dir) {
    // The results of the copies are not checked, so a missing data file only shows up later as a
    // failed compile.
    QFile::copy(test::dataDir() + QStringLiteral("/led.ctl"), dir + QStringLiteral("/led.ctl"));
    test::copyTree(test::dataDir() + QStringLiteral("/zx"), dir + QStringLiteral("/zx"));
    test::copyTree(test::dataDir() + QStringLiteral("/sample"), dir + QStringLiteral("/sample"));
}

} // namespace

TEST(Programs, CliAndPlayerTakeTheApplicationFolderEveryWay) {
    enum class Way { Option, OptionWithEquals, Environment };
    // Each way gets its own new temporary folder, so a tmp/ left behind by one way cannot satisfy
    // the checks of the next way.
    for (Way way : {Way::Option, Way::OptionWithEquals, Way::Environment}) {
        SCOPED_TRACE(int(way));
        QTemporaryDir app;
        fillAppDir(app.path());
        // For the two option ways the folder option goes in front of the program's own arguments.
        // For the environment way the arguments are left unchanged and home carries the folder
        // instead.
        auto withFolder = [&](QStringList args) {
            if (way == Way::Option)
                args = QStringList{QStringLiteral("--app-dir"), app.path()} + args;
            else if (way == Way::OptionWithEquals)
                args.prepend(QStringLiteral("--app-dir=") + app.path());
            return args;
        };
        const QString home = way == Way::Environment ? app.path() : QString();

        // The CLI compiles into the folder's tmp/, where the player finds the program.
        const ProgramRun compile = run(QStringLiteral("ledsmith-cli"),
                                       withFolder({QStringLiteral("compile"), QStringLiteral("--quiet"),
                                                   app.filePath(QStringLiteral("sample/sample.led"))}),
                                       home);
        ASSERT_EQ(compile.status, 0) << compile.err.toStdString();
        // Looking for the program at this path shows that the CLI wrote inside the application
        // folder it was given, and not somewhere else.
        const QString prg = app.filePath(QStringLiteral("tmp/prg1/prg1.prg"));
        ASSERT_TRUE(QFile::exists(prg));

        const QString png = app.filePath(QStringLiteral("frame.png"));
        const ProgramRun play =
            run(QStringLiteral("ledsmith-player"),
                withFolder({prg, QStringLiteral("--once-png"), png, QStringLiteral("--at-ms"), QStringLiteral("500")}),
                home);
        EXPECT_EQ(play.status, 0) << play.err.toStdString();
        // A null image means that the player did not write a readable PNG at the path it was
        // given.
        EXPECT_FALSE(QImage(png).isNull());
    }
}

TEST(Programs, PlayerRefusesAnApplicationFolderOptionWithoutAValue) {
    // There are two spellings with no value: the bare option as the last argument with nothing
    // after it, and the equals form with empty text after the sign.
    for (const QStringList& args : {QStringList{QStringLiteral("x.prg"), QStringLiteral("--app-dir")},
                                    QStringList{QStringLiteral("--app-dir="), QStringLiteral("x.prg")}}) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const ProgramRun r = run(QStringLiteral("ledsmith-player"),
                                 QStringList{QStringLiteral("--once-png"), QStringLiteral("/dev/null")} + args);
        // Exit code 1 alone could come from any failure, such as a missing x.prg. The message
        // check ties the refusal to the option that has no value.
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains("--app-dir needs a value")) << r.err.toStdString();
    }
}
