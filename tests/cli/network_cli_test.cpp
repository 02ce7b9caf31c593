// ledsmith-cli with cards on the network: simulate-card --listen, and the port's own complaints as
// an operator who lacks a permission sees them.
#include "test_support.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace ledsmith;

namespace {

// Copies the system environment, appends detect_leaks=0 to any ASAN_OPTIONS already set instead of
// replacing them, and sets LEDSMITH_LANG to zh, the language of the texts the tests below look for
// in the output.
QProcessEnvironment cliEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    // For example, an inherited "halt_on_error=1" becomes "halt_on_error=1:detect_leaks=0", and an
    // unset or empty value becomes just "detect_leaks=0".
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               asan.isEmpty() ? QStringLiteral("detect_leaks=0") : asan + QStringLiteral(":detect_leaks=0"));
    env.insert(QStringLiteral("LEDSMITH_LANG"), QStringLiteral("zh"));
    return env;
}

QString cli() {
    return test::dataDir() + QStringLiteral("/ledsmith-cli");
}

// status stays -1 unless the process exits normally, so a crash never passes as exit code 0.
struct CliResult {
    int status = -1;
    QString out, err;
};

// ledsmith-cli with args; prefix runs it through another program (setpriv).
CliResult run(const QStringList& args, const QStringList& prefix = {}) {
    QProcess p;
    p.setProcessEnvironment(cliEnvironment());
    if (prefix.isEmpty()) {
        p.start(cli(), args);
    } else {
        // The first prefix entry is the program and the rest are its arguments, followed by the
        // CLI path and args: with the setpriv prefix this runs "setpriv --reuid=65534
        // --regid=65534 --clear-groups <cli> status --port <device>".
        p.start(prefix.front(), prefix.mid(1) + QStringList{cli()} + args);
    }
    // Waits up to 60 seconds; both streams are read only after the wait, all at once.
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

// One simulate-card process serves three cards, each on a port the system picks because the
// address ends in :0, and each port must answer search and status as a card of its own.
TEST(NetworkCli, SimulateCardListensWithOneCardPerPort) {
    QProcess cards;
    cards.setProcessEnvironment(cliEnvironment());
    cards.start(cli(),
                {QStringLiteral("simulate-card"), QStringLiteral("--listen"), QStringLiteral("tcp://127.0.0.1:0"),
                 QStringLiteral("--count"), QStringLiteral("3"), QStringLiteral("--quiet")});
    ASSERT_TRUE(cards.waitForStarted(10000));
    QByteArray printed;
    // The process prints one address per card; reading goes on until three lines arrive, or stops
    // early when no output comes for 10 seconds.
    while (printed.count('\n') < 3 && cards.waitForReadyRead(10000))
        printed += cards.readAllStandardOutput();
    const QStringList ports = QString::fromUtf8(printed).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(ports.size(), 3) << printed.toStdString();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(ports[i].toStdString());
        EXPECT_TRUE(ports[i].startsWith(QStringLiteral("tcp://127.0.0.1:")));
        // Each port is a card of its own, told apart by its name.
        const CliResult search =
            run({QStringLiteral("search"), QStringLiteral("--port"), ports[i], QStringLiteral("--fast")});
        EXPECT_EQ(search.status, 0) << search.err.toStdString();
        // The card on the i-th printed line (counting from 0) carries the display name numbered i
        // + 1, which shows the ports reach different cards, listed in order.
        EXPECT_TRUE(search.out.contains(QStringLiteral("显示屏名称 :    显示屏%1").arg(i + 1)))
            << search.out.toStdString();
        EXPECT_TRUE(search.out.contains(ports[i]));
    }
    const CliResult status = run({QStringLiteral("status"), QStringLiteral("--port"), ports[1]});
    EXPECT_EQ(status.status, 0) << status.err.toStdString();
    EXPECT_TRUE(status.out.contains(QStringLiteral("控制卡最大节目数: 16")));
    // The serving process must take the terminate signal as a normal end: exit code 0 within 10
    // seconds.
    cards.terminate();
    EXPECT_TRUE(cards.waitForFinished(10000));
    EXPECT_EQ(cards.exitCode(), 0);

    // Wrong uses are refused before anything listens.
    const QStringList refused[] = {
        {QStringLiteral("--listen"), QStringLiteral("rfc2217://127.0.0.1:4001")},
        {QStringLiteral("--listen"), QStringLiteral("tcp://127.0.0.1")},
        {QStringLiteral("--count"), QStringLiteral("2")},
        {QStringLiteral("--listen"), QStringLiteral("tcp://127.0.0.1:65535"), QStringLiteral("--count"),
         QStringLiteral("2")},
        {QStringLiteral("--listen"), QStringLiteral("tcp://127.0.0.1:0"), QStringLiteral("--count"),
         QStringLiteral("2"), QStringLiteral("--show")},
        {QStringLiteral("--listen"), QStringLiteral("tcp://127.0.0.1:0"), QStringLiteral("--link"),
         QStringLiteral("/tmp/x")},
    };
    // Each argument set is wrong in one way, and each must exit with status 2 and an error that
    // starts with the program name.
    for (const QStringList& args : refused) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliResult r = run(QStringList{QStringLiteral("simulate-card")} + args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("ledsmith-cli: "))) << r.err.toStdString();
    }
}

TEST(NetworkCli, APortWithoutPermissionNamesTheGroupToJoin) {
    // A device of the dialout group, as Debian makes them, opened by a user outside that group.
    QTemporaryDir dir;
    // QTemporaryDir creates its folder as 0700; 0755 lets the unprivileged user that setpriv
    // switches to reach the device inside.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString device = dir.filePath(QStringLiteral("ttyUSB5"));
    test::writeAll(device, QByteArray());
    QStringList prefix;
    // File modes do not stop root, so as root the file goes to group 20 with mode 0660 and the CLI
    // runs as uid and gid 65534 with no extra groups; as any other user, mode 0 refuses the owner.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(device).constData(), 0, 20), 0); // 20: dialout on Debian
        ASSERT_EQ(::chmod(QFile::encodeName(device).constData(), 0660), 0);
        prefix = {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                  QStringLiteral("--clear-groups")};
    } else {
        ASSERT_EQ(::chmod(QFile::encodeName(device).constData(), 0), 0);
    }
    const CliResult r = run({QStringLiteral("status"), QStringLiteral("--port"), device}, prefix);
    // A port that cannot be opened exits with 1, unlike the usage refusals, which exit with 2.
    EXPECT_EQ(r.status, 1);
    const QString why = r.out + r.err;
    EXPECT_TRUE(why.contains(QStringLiteral("无法打开") + device)) << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("没有权限打开串口 %1").arg(device))) << why.toStdString();
    // The usermod hint is expected only in the root case, where the device belongs to group 20.
    if (::geteuid() == 0) {
        EXPECT_TRUE(why.contains(QStringLiteral("sudo usermod -aG dialout $USER"))) << why.toStdString();
    }
}
