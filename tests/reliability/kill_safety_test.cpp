// SIGKILL at random moments while a large project is saved, config.cfg rewritten, the USB export
// written to a folder and a project compiled: afterwards every file is the old or the new one and
// reads, and no index names a file that is missing or partial. LEDSMITH_KILL_ROUNDS sets the kills
// per kind (tools/kill-soak.sh runs hundreds).
#include "app/controller_definitions.h"
#include "app/settings.h"
#include "controller_files/decoder.h"
#include "model/editing.h"
#include "model/records.h"
#include "model/reporter.h"
#include "project/project_reader.h"
#include "serial/card_emulator.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <random>

using namespace ledsmith;

namespace {

// Rounds per test come from LEDSMITH_KILL_ROUNDS. qEnvironmentVariableIntValue gives 0 when the
// variable is unset or not a number, so 0 or a negative value falls back to 6. Each test calls
// this in its loop condition, so the variable is read again every round.
int rounds() {
    const int n = qEnvironmentVariableIntValue("LEDSMITH_KILL_ROUNDS");
    return n > 0 ? n : 6;
}

// The target is looked for beside the test executable, so both must be built into the same
// directory.
QString targetProgram() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/kill_target");
}

// An application folder with led.ctl, zx/ and the sample, and a large project beside it: six
// programs of twenty image-text windows with twenty files each, and a clock.
struct KillFixture : ::testing::Test {
    QTemporaryDir dir;
    QString app;
    QString large;
    // The fixed seed makes the sequence of sleep lengths the same on every run. Where each kill
    // lands inside the target's write still depends on timing.
    std::mt19937 random{20261213};

    // Builds 6 x 20 x 20 = 2400 File entries, so a single save takes long enough to be cut in the
    // middle. Windows are placed eight to a row in 64-pixel columns: window 19 sits at left (19 %
    // 8) * 64 = 192 and top (19 / 8) * 64 = 128.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        app = dir.filePath(QStringLiteral("app"));
        test::copyTree(test::dataDir(), app);
        large = dir.filePath(QStringLiteral("large.led"));
        QByteArray xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Media Version=\"1.0.0\"><Screen Screen_Width=\"512\" "
            "Screen_Height=\"256\" Screen_Color=\"2\">";
        for (int p = 0; p < 6; ++p) {
            xml += "<Program Program_Name=\"p" + QByteArray::number(p) + "\" Play_Mode=\"3\">";
            for (int w = 0; w < 20; ++w) {
                xml += "<Panel Panel_Name=\"w" + QByteArray::number(w) + "\" Panel_Left=\"" +
                       QByteArray::number((w % 8) * 64) + "\" Panel_Top=\"" + QByteArray::number((w / 8) * 64) +
                       "\" Panel_Width=\"64\" Panel_Height=\"32\" Panel_Type=\"66\">";
                for (int f = 0; f < 20; ++f)
                    xml += "<File In_Action=\"1\" In_Speed=\"2\" Stay=\"3\" Name=\"sample/pic/logo.png\"/>";
                xml += "</Panel>";
            }
            xml += "</Program>";
        }
        xml += "</Screen></Media>";
        ASSERT_TRUE(test::writeAll(QDir(app).filePath(QStringLiteral("large.led")), xml));
        // large now names the copy inside app, which is the file the save test hands to the
        // target.
        large = QDir(app).filePath(QStringLiteral("large.led"));
    }

    // Starts the target, waits for its first complete write, lets it run a random while, kills it.
    void killDuring(const QStringList& args, int maxMs) {
        QProcess p;
        // Only stderr is forwarded. Stdout stays in the pipe so the "ready" line can be read from
        // it.
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(targetProgram(), args);
        ASSERT_TRUE(p.waitForStarted(10000));
        // The target prints "ready" only after its first write has finished. From here on, every
        // file on disk has at least one complete version.
        ASSERT_TRUE(p.waitForReadyRead(60000)) << args.join(u' ').toStdString();
        ASSERT_EQ(p.readLine().trimmed(), "ready");
        // Sleeps between 0 and maxMs milliseconds. usleep takes microseconds, hence the factor of
        // 1000.
        QThread::usleep(std::uniform_int_distribution<int>(0, maxMs * 1000)(random));
        // If the target has already exited, for example with 1 after a failed write, the round
        // would test nothing, so the test fails here instead.
        ASSERT_EQ(p.state(), QProcess::Running) << "the target stopped by itself: " << p.exitCode();
        ::kill(pid_t(p.processId()), SIGKILL);
        ASSERT_TRUE(p.waitForFinished(10000));
    }
};

} // namespace

// Each round reads the saved project back with a fresh root built from the led.ctl defaults, as
// the target does. The round counts as read only if the project opens with all 6 programs and the
// first program is named v followed by digits, the name the target gives each save.
TEST_F(KillFixture, ProjectSavesAreOldOrNewAndRead) {
    const QString out = dir.filePath(QStringLiteral("saved.led"));
    int broken = 0;
    for (int i = 0; i < rounds(); ++i) {
        killDuring({QStringLiteral("save"), app, large, out}, 300);
        screen_list_struct root;
        ControllerDefinitions defs(QDir(app).filePath(QStringLiteral("led.ctl")));
        createRootScreen(root, defs.defaults());
        RecordingReporter rep;
        const ReadProject project = readProject(out, root, rep);
        const bool read = project.result == OpenResult::Opened && project.model->playList()->program_count == 6 &&
                          QRegularExpression(QStringLiteral("^v\\d+$"))
                              .match(project.model->playList()->programAt(0)->program_name.text())
                              .hasMatch();
        broken += read ? 0 : 1;
        EXPECT_TRUE(read) << "round " << i;
    }
    EXPECT_EQ(broken, 0);
}

TEST_F(KillFixture, ConfigWritesAreOldOrNew) {
    for (int i = 0; i < rounds(); ++i) {
        // Kills come within 50 ms of the first complete write. Every name the target writes has
        // the form /projects/vN.led, so a torn or empty config fails the pattern.
        killDuring({QStringLiteral("config"), app}, 50);
        const StartupSettings s = Settings(QDir(app).filePath(QStringLiteral("config.cfg"))).readStartup();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^/projects/v\\d+\\.led$")).match(s.lastProject).hasMatch())
            << "round " << i << ": " << s.lastProject.toStdString();
    }
}

// The sample project is compiled into app/tmp. Programs 1 and 2 must each have a .prg that decodes
// and a .prz that both passes the package check and decodes, whatever moment the kill hit.
TEST_F(KillFixture, CompiledProgramsAreWholeSets) {
    const QString sample = QDir(app).filePath(QStringLiteral("sample/sample.led"));
    const QString tmp = QDir(app).filePath(QStringLiteral("tmp"));
    for (int i = 0; i < rounds(); ++i) {
        killDuring({QStringLiteral("compile"), app, sample}, 400);
        for (int k = 1; k <= 2; ++k) {
            const QString folder = tmp + QStringLiteral("/prg%1/").arg(k);
            const DecodedFile prg = readControllerFile(folder + QStringLiteral("prg%1.prg").arg(k));
            EXPECT_TRUE(prg.ok()) << "round " << i << " prg" << k << ": " << prg.problems.join(u';').toStdString();
            const QByteArray prz = test::readAll(folder + QStringLiteral("prg%1.prz").arg(k));
            EXPECT_TRUE(CardEmulator::validPackage(prz)) << "round " << i << " prz" << k;
            EXPECT_TRUE(decodeControllerFile(prz).ok()) << "round " << i << " prz" << k;
        }
    }
}

// Each round exports into stick/led/, then reads update.txt and checks every file the index names.
TEST_F(KillFixture, UsbIndexNamesOnlyCompleteFiles) {
    const QString sample = QDir(app).filePath(QStringLiteral("sample/sample.led"));
    const QString stick = dir.filePath(QStringLiteral("stick"));
    ASSERT_TRUE(QDir().mkpath(stick));
    const QString led = stick + QStringLiteral("/led/");
    int indexes = 0;
    for (int i = 0; i < rounds(); ++i) {
        killDuring({QStringLiteral("usb"), app, sample, stick}, 100);
        const QByteArray index = test::readAll(led + QStringLiteral("update.txt"));
        if (index.isEmpty())
            continue; // killed between removing the old index and writing the new one
        ++indexes;
        EXPECT_TRUE(index.contains("end")) << "round " << i;
        for (const QByteArray& raw : index.split('\n')) {
            const QByteArray line = raw.trimmed();
            if (line.startsWith("parameter=")) {
                // mid(10) drops the ten characters of "parameter=". The named file must have its
                // full 512 bytes, so a partly written file fails.
                EXPECT_EQ(QFileInfo(led + QString::fromLatin1(line.mid(10))).size(), 512) << "round " << i;
            } else if (line.startsWith("scan=")) {
                // mid(5) drops "scan=". A complete scan file is 1536 bytes.
                EXPECT_EQ(QFileInfo(led + QString::fromLatin1(line.mid(5))).size(), 1536) << "round " << i;
            } else if (line.startsWith("program=")) {
                // program= carries comma-separated numbers. toInt gives 0 for blanks and
                // non-numbers, which are skipped; each positive N must have a valid prgN.prz in
                // led/.
                for (const QByteArray& n : line.mid(8).split(',')) {
                    if (n.toInt() <= 0)
                        continue;
                    const QString prz = led + QStringLiteral("prg%1.prz").arg(n.toInt());
                    EXPECT_TRUE(CardEmulator::validPackage(test::readAll(prz))) << "round " << i << " " << n.toInt();
                }
            }
        }
    }
    // The index lives only between two exports, so some rounds find none; the soak run counts them.
    RecordProperty("indexes_checked", indexes);
}
