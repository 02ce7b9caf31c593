// ledsmith-cli fleet against emulated cards on pseudo-terminals: many signs at once, one that fails,
// the JSON and the table, and the refusals that come before anything is sent.
#include "cli_fixture.h"
#include "serial/card_emulator.h"
#include "test_support.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace ledsmith;
using test::CliFixture;
using test::CliRun;

namespace {

// An application folder with two different projects, emulated cards and a fleet file naming them.
// On pseudo-terminals every card is served in this process; on TCP ports the healthy cards are one
// `simulate-card --listen --count N` process, as an operator starts them, and the broken one (which
// needs faults of its own) is served here.
enum class Line { Pty, Tcp };

struct FleetFixture : CliFixture {
    std::vector<std::unique_ptr<PtyCardEmulator>> cards; // null where the process serves the card
    QStringList ports, storeDirs;
    QTemporaryDir stores;
    QProcess served;
    // broken: the card that never acknowledges (-1: none).
    explicit FleetFixture(int count, Line line = Line::Pty, int broken = -1) {
        // The second project differs from the sample in its first program.
        const CliRun edit =
            run({QStringLiteral("edit"), sample(), QStringLiteral("--out"), other(), QStringLiteral("--window"),
                 QStringLiteral("1/字幕-1"), QStringLiteral("--text"), QStringLiteral("今日特价")});
        EXPECT_EQ(edit.status, 0) << edit.err.toStdString();
        QStringList listening;
        if (line == Line::Tcp) {
            const int healthy = count - (broken >= 0 ? 1 : 0);
            served.setProcessEnvironment(test::childEnvironment());
            served.setProgram(test::dataDir() + QStringLiteral("/ledsmith-cli"));
            served.setArguments({QStringLiteral("simulate-card"), QStringLiteral("--listen"),
                                 QStringLiteral("tcp://127.0.0.1:0"), QStringLiteral("--count"),
                                 QString::number(healthy), QStringLiteral("--quiet"), QStringLiteral("--store"),
                                 stores.filePath(QStringLiteral("served"))});
            served.start();
            EXPECT_TRUE(served.waitForStarted(10000));
            QByteArray out;
            while (out.count('\n') < healthy && served.waitForReadyRead(10000))
                out += served.readAllStandardOutput();
            listening = QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
            EXPECT_EQ(listening.size(), healthy) << out.toStdString();
        }
        for (int i = 0, next = 0; i < count; ++i) {
            if (line == Line::Tcp && i != broken) {
                ports << listening.value(next);
                storeDirs << stores.filePath(QStringLiteral("served/card%1").arg(++next));
                cards.push_back(nullptr);
                continue;
            }
            auto card = std::make_unique<PtyCardEmulator>();
            QString error;
            EXPECT_TRUE(line == Line::Pty ? card->open(&error) : card->listen(QStringLiteral("127.0.0.1"), 0, &error))
                << error.toStdString();
            storeDirs << stores.filePath(name(i));
            QDir().mkpath(storeDirs.back());
            card->withCard([&](CardEmulator& c) {
                c.store_dir = storeDirs.back();
                if (i == broken)
                    c.faults.lose_acks = -1;
            });
            card->start();
            ports << card->devicePath();
            cards.push_back(std::move(card));
        }
    }
    ~FleetFixture() {
        for (auto& c : cards)
            if (c)
                c->stop();
        served.terminate();
        served.waitForFinished(10000);
    }
    static QString name(int i) { return QStringLiteral("sign-%1").arg(i + 1, 2, 10, QLatin1Char('0')); }
    QString other() const { return dir.filePath(QStringLiteral("other/other.led")); }
    // Even signs show the sample, odd ones the other project; projects relative to the fleet file.
    QString projectOf(int i) const { return i % 2 ? other() : sample(); }
    QString writeFleet(const QByteArray& extra = {}) {
        QByteArray text = "# every emulated card\n";
        for (int i = 0; i < int(ports.size()); ++i)
            text += "[[sign]]\nname = \"" + name(i).toUtf8() + "\"\nport = \"" + ports[i].toUtf8() +
                    "\"\nproject = \"" + (i % 2 ? "other/other.led" : "sample/sample.led") + "\"\n\n";
        const QString path = dir.filePath(QStringLiteral("fleet.toml"));
        test::writeAll(path, text + extra);
        return path;
    }
    // What card i holds of program k (line k - 1 goes to slot k - 1).
    QByteArray stored(int i, int program) const {
        return test::readAll(storeDirs[i] + QStringLiteral("/slot%1.prz").arg(program - 1));
    }
    int frames(int i) {
        return cards[size_t(i)]->withCard([](CardEmulator& c) { return c.counters.frames; });
    }
};

// Twenty signs, eight at a time, one card that never acknowledges: 19 ok, 1 failed, exit 1, and the
// JSON says which, with every sign's port, programs offered and sent, and error.
void sendToTwentySigns(Line line) {
    constexpr int Count = 20, Broken = 13;
    FleetFixture f(Count, line, Broken);
    const QString fleet = f.writeFleet();

    const CliRun r = f.run({QStringLiteral("fleet"), QStringLiteral("send"), fleet, QStringLiteral("--fast"),
                            QStringLiteral("--jobs"), QStringLiteral("8"), QStringLiteral("--json")});
    ASSERT_EQ(r.status, 1) << r.err.toStdString();
    QJsonParseError parsed;
    const QJsonObject report = QJsonDocument::fromJson(r.out, &parsed).object();
    ASSERT_EQ(parsed.error, QJsonParseError::NoError) << r.out.toStdString();
    EXPECT_EQ(report[QStringLiteral("fleet")].toString(), fleet);
    EXPECT_EQ(report[QStringLiteral("action")].toString(), QStringLiteral("send"));
    EXPECT_FALSE(report[QStringLiteral("ok")].toBool());
    const QJsonArray signs = report[QStringLiteral("signs")].toArray();
    ASSERT_EQ(signs.size(), Count);
    int ok = 0;
    for (int i = 0; i < Count; ++i) {
        SCOPED_TRACE(FleetFixture::name(i).toStdString());
        const QJsonObject s = signs[i].toObject();
        EXPECT_EQ(s[QStringLiteral("name")].toString(), FleetFixture::name(i)); // in the file's order
        EXPECT_EQ(s[QStringLiteral("port")].toString(), f.ports[i]);
        EXPECT_EQ(s[QStringLiteral("project")].toString(), f.projectOf(i));
        EXPECT_EQ(s[QStringLiteral("offered")].toInt(), 2);
        if (i == Broken) {
            EXPECT_EQ(s[QStringLiteral("result")].toString(), QStringLiteral("failed"));
            EXPECT_EQ(s[QStringLiteral("sent")].toInt(), 0);
            EXPECT_EQ(s[QStringLiteral("error")].toString(), QStringLiteral("the card did not acknowledge"));
            EXPECT_TRUE(s[QStringLiteral("messages")].toArray().contains(QStringLiteral("通信错误,请检查串口连接!")));
            EXPECT_TRUE(f.stored(i, 1).isEmpty());
            continue;
        }
        ok += s[QStringLiteral("result")].toString() == QStringLiteral("ok");
        EXPECT_EQ(s[QStringLiteral("sent")].toInt(), 2);
        EXPECT_TRUE(s[QStringLiteral("error")].isNull());
        EXPECT_TRUE(s[QStringLiteral("messages")].toArray().isEmpty());
        // Each sign compiled into a folder of its own, and its card holds exactly that.
        const QString work = f.dir.filePath(QStringLiteral("tmp/fleet/") + FleetFixture::name(i));
        for (int k = 1; k <= 2; ++k) {
            const QByteArray compiled = test::readAll(work + QStringLiteral("/prg%1/prg%1.prz").arg(k));
            EXPECT_FALSE(compiled.isEmpty());
            EXPECT_TRUE(f.stored(i, k) == compiled) << "program " << k;
        }
    }
    EXPECT_EQ(ok, Count - 1);
    // The two projects' first programs differ, and every card got its own sign's.
    EXPECT_FALSE(f.stored(0, 1) == f.stored(1, 1));
    for (int i = 2; i < Count; ++i) {
        if (i != Broken) {
            EXPECT_TRUE(f.stored(i, 1) == f.stored(i % 2, 1)) << FleetFixture::name(i).toStdString();
        }
    }
}

} // namespace

TEST(CliFleet, TwentySignsOnPseudoTerminalsOneFails) {
    sendToTwentySigns(Line::Pty);
}

TEST(CliFleet, TwentySignsOnTcpPortsOneFails) {
    sendToTwentySigns(Line::Tcp);
}

TEST(CliFleet, StatusClockAndBrightnessAsTheSingleSignCommandsDoThem) {
    FleetFixture f(4);
    const QString fleet = f.writeFleet();
    const QStringList only{QStringLiteral("--only"), QStringLiteral("sign-01,sign-02,sign-03")};

    const CliRun status = f.run(QStringList{QStringLiteral("fleet"), QStringLiteral("status"), fleet,
                                            QStringLiteral("--fast"), QStringLiteral("--json")} +
                                only);
    ASSERT_EQ(status.status, 0) << status.err.toStdString();
    const QJsonArray signs = QJsonDocument::fromJson(status.out).object()[QStringLiteral("signs")].toArray();
    ASSERT_EQ(signs.size(), 3); // --only
    for (const QJsonValue& s : signs)
        EXPECT_TRUE(s.toObject()[QStringLiteral("status")].toArray().contains(QStringLiteral("控制卡最大节目数: 16")));
    EXPECT_EQ(f.frames(3), 0); // not in --only

    // The clock: the table on standard output, a line per sign as it ends on standard error.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const CliRun clock = f.run(QStringList{QStringLiteral("fleet"), QStringLiteral("set-time"), fleet} + only);
    ASSERT_EQ(clock.status, 0) << clock.err.toStdString();
    for (int i = 0; i < 3; ++i) {
        const QDateTime set = f.cards[size_t(i)]->withCard([](CardEmulator& c) { return c.last_clock; });
        EXPECT_GE(set, before);
        EXPECT_LE(set, QDateTime::currentDateTime().addSecs(1));
        EXPECT_TRUE(clock.out.contains(FleetFixture::name(i).toUtf8() + "  " + f.ports[i].toUtf8() + "  ok"))
            << clock.out.toStdString();
        EXPECT_TRUE(clock.err.contains(FleetFixture::name(i).toUtf8() + "  ok\n")) << clock.err.toStdString();
    }
    EXPECT_TRUE(clock.out.endsWith("3 ok, 0 failed\n")) << clock.out.toStdString();

    // Brightness: the bytes the single-sign command sends for the same project.
    const CliRun fleetBright = f.run({QStringLiteral("fleet"), QStringLiteral("brightness"), fleet,
                                      QStringLiteral("--only"), QStringLiteral("sign-01")});
    ASSERT_EQ(fleetBright.status, 0) << fleetBright.err.toStdString();
    const CliRun single =
        f.run({QStringLiteral("brightness"), QStringLiteral("--port"), f.cards[3]->devicePath(), f.sample()});
    ASSERT_EQ(single.status, 0) << single.err.toStdString();
    const QByteArray viaFleet = f.cards[0]->withCard([](CardEmulator& c) { return c.brightness; });
    EXPECT_EQ(viaFleet.size(), 17);
    EXPECT_EQ(viaFleet, f.cards[3]->withCard([](CardEmulator& c) { return c.brightness; }));
}

TEST(CliFleet, BadFleetFilesAndArgumentsAreRefusedBeforeAnythingIsSent) {
    FleetFixture f(2);
    const QString fleet = f.writeFleet();
    struct Case {
        const char* what;
        QByteArray extra; // appended to the good fleet file
        QStringList args; // after "fleet"
        QByteArray says;
    } cases[] = {
        {"duplicate name",
         "[[sign]]\nname = \"sign-01\"\nport = \"/dev/null\"\nproject = \"sample/sample.led\"\n",
         {QStringLiteral("send"), fleet},
         "fleet.toml:13:8: sign[3].name: \"sign-01\" is already the name of the sign on line 3"},
        {"missing project",
         "[[sign]]\nname = \"x\"\nport = \"/dev/null\"\nproject = \"none.led\"\n",
         {QStringLiteral("send"), fleet},
         "fleet.toml:15:11: sign[3].project: no project file"},
        {"syntax error",
         "[[sign]\n",
         {QStringLiteral("status"), fleet},
         "fleet.toml:12:8: Error while parsing table header"},
        {"no action", {}, {fleet}, "usage: ledsmith-cli fleet"},
        {"unknown action", {}, {QStringLiteral("params"), fleet}, "usage: ledsmith-cli fleet"},
        {"no fleet file", {}, {QStringLiteral("send")}, "usage: ledsmith-cli fleet"},
        {"two fleet files", {}, {QStringLiteral("send"), fleet, fleet}, "usage: ledsmith-cli fleet"},
        {"unknown option", {}, {QStringLiteral("send"), fleet, QStringLiteral("--slow")}, "usage: ledsmith-cli fleet"},
        {"no such sign",
         {},
         {QStringLiteral("send"), fleet, QStringLiteral("--only"), QStringLiteral("sign-01,hall")},
         "has no sign named hall"},
        {"empty only", {}, {QStringLiteral("send"), fleet, QStringLiteral("--only"), QString()}, "needs a value"},
        {"only commas",
         {},
         {QStringLiteral("send"), fleet, QStringLiteral("--only"), QStringLiteral(",")},
         "--only takes sign names"},
        {"no jobs",
         {},
         {QStringLiteral("send"), fleet, QStringLiteral("--jobs"), QStringLiteral("0")},
         "--jobs takes a number from 1 to 64"},
        {"jobs not a number", {}, {QStringLiteral("send"), fleet, QStringLiteral("--jobs=all")}, "--jobs takes"},
        {"clear with status",
         {},
         {QStringLiteral("status"), fleet, QStringLiteral("--clear")},
         "--clear goes with fleet send only"},
        {"no such file", {}, {QStringLiteral("send"), f.dir.filePath(QStringLiteral("none.toml"))}, "cannot read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.writeFleet(c.extra);
        const CliRun r = f.run(QStringList{QStringLiteral("fleet")} + c.args);
        EXPECT_EQ(r.status, 2) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_EQ(f.frames(0) + f.frames(1), 0);
    }
}

TEST(CliFleet, ASignWhoseProjectCannotBeReadFailsAloneAndItsCardHearsNothing) {
    FleetFixture f(2);
    // The second sign's project is damaged after the fleet file was written.
    const QString fleet = f.writeFleet();
    test::writeAll(f.other(), "<not a project");
    const CliRun r = f.run({QStringLiteral("fleet"), QStringLiteral("send"), fleet, QStringLiteral("--fast")});
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("sign-01  " + f.ports[0].toUtf8() + "  ok      2/2")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("sign-02  " + f.ports[1].toUtf8() + "  failed  0/0    cannot read the project " +
                               f.other().toUtf8()))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.endsWith("1 ok, 1 failed\n"));
    EXPECT_FALSE(f.stored(0, 1).isEmpty());
    EXPECT_EQ(f.frames(1), 0);
}

// Fields in a sign's texts: a value missing for any sign refuses the whole send before a card hears a
// word; given with --var, each card holds what `compile --var` of the same value makes.
TEST(CliFleet, SendFillsFieldsAndRefusesAMissingValueBeforeAnythingIsSent) {
    FleetFixture f(2);
    const QString fleet = f.writeFleet();
    // Only the sample (sign-01) has a field; the other project's subtitle is its own document.
    test::writeAll(f.dir.filePath(QStringLiteral("sample/doc/欢迎.txt")), "欢迎 {{name}}!");

    const CliRun missing = f.run({QStringLiteral("fleet"), QStringLiteral("send"), fleet, QStringLiteral("--fast")});
    EXPECT_EQ(missing.status, 2) << missing.err.toStdString();
    EXPECT_TRUE(missing.err.contains("sign sign-01") && missing.err.contains("{{name}}")) << missing.err.toStdString();
    EXPECT_EQ(f.frames(0), 0);
    EXPECT_EQ(f.frames(1), 0);

    const CliRun status = f.run(
        {QStringLiteral("fleet"), QStringLiteral("status"), fleet, QStringLiteral("--var"), QStringLiteral("name=x")});
    EXPECT_EQ(status.status, 2) << status.err.toStdString();

    const CliRun sent = f.run({QStringLiteral("fleet"), QStringLiteral("send"), fleet, QStringLiteral("--fast"),
                               QStringLiteral("--var"), QStringLiteral("name=张三")});
    ASSERT_EQ(sent.status, 0) << sent.err.toStdString() << sent.out.toStdString();
    const CliRun compiled = f.run({QStringLiteral("compile"), QStringLiteral("--quiet"), f.sample(),
                                   QStringLiteral("--var"), QStringLiteral("name=张三")});
    ASSERT_EQ(compiled.status, 0) << compiled.err.toStdString();
    for (int k = 1; k <= 2; ++k) {
        const QByteArray expected = test::readAll(f.dir.filePath(QStringLiteral("tmp/prg%1/prg%1.prz").arg(k)));
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_TRUE(f.stored(0, k) == expected) << "program " << k;
    }
    EXPECT_FALSE(f.stored(1, 1).isEmpty());
}

TEST(CliFleet, FieldValuesComeFromTheSignsVarsFileAndTheCommandLineOverIt) {
    FleetFixture f(2);
    const CliRun edit =
        f.run({QStringLiteral("edit"), f.other(), QStringLiteral("--window"), QStringLiteral("1/字幕-1"),
               QStringLiteral("--text"), QStringLiteral("今日 {{price}} 元")});
    ASSERT_EQ(edit.status, 0) << edit.err.toStdString();
    auto compiled = [&](const QString& price) {
        const CliRun c = f.run({QStringLiteral("compile"), QStringLiteral("--quiet"), QStringLiteral("--var"),
                                QStringLiteral("price=") + price, f.other()});
        EXPECT_EQ(c.status, 0) << c.err.toStdString();
        return test::readAll(f.dir.filePath(QStringLiteral("tmp/prg1/prg1.prz")));
    };
    const QString send = QStringLiteral("send");
    const QString fast = QStringLiteral("--fast");

    // No value: nothing is sent to any sign, and the field is named.
    const CliRun none = f.run({QStringLiteral("fleet"), send, f.writeFleet(), fast});
    EXPECT_EQ(none.status, 2);
    EXPECT_TRUE(none.err.contains("{{price}}")) << none.err.toStdString();
    EXPECT_TRUE(f.stored(0, 1).isEmpty());
    EXPECT_TRUE(f.stored(1, 1).isEmpty());

    // The second sign's vars file (the last sign gets the extra line), then --var over it.
    test::writeAll(f.dir.filePath(QStringLiteral("other.vars")), "price=3\n");
    const QString fleet = f.writeFleet("vars = \"other.vars\"\n");
    const CliRun fromFile = f.run({QStringLiteral("fleet"), send, fleet, fast});
    ASSERT_EQ(fromFile.status, 0) << fromFile.out.toStdString();
    EXPECT_EQ(f.stored(1, 1), compiled(QStringLiteral("3")));
    const CliRun given =
        f.run({QStringLiteral("fleet"), send, fleet, fast, QStringLiteral("--var"), QStringLiteral("price=12.50")});
    ASSERT_EQ(given.status, 0) << given.out.toStdString();
    EXPECT_EQ(f.stored(1, 1), compiled(QStringLiteral("12.50")));
}
