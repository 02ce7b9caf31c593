// The fleet file: what a good one yields, and for every kind of bad one the line, the key and why.
#include "fleet/fleet_file.h"
#include "test_support.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ledsmith;

namespace {

// Gives each test a fresh temporary folder that holds lobby.led and signs/hall.led, each one byte
// long, so project paths in fleet text have real files to resolve to; the folder and its contents
// go away with the object.
struct FleetDir {
    QTemporaryDir dir;
    FleetDir() {
        // The signs folder is made first so that hall.led has a parent, and it also serves the
        // case where a project names a folder instead of a file.
        QDir().mkpath(dir.filePath(QStringLiteral("signs")));
        test::writeAll(dir.filePath(QStringLiteral("lobby.led")), "x");
        test::writeAll(dir.filePath(QStringLiteral("signs/hall.led")), "x");
    }
    // Parses text as if the fleet file sat in the temporary folder, so relative project paths
    // resolve there, just as readFleetFile resolves them beside the file it reads.
    bool parse(const QByteArray& text, Fleet& fleet, FleetProblem& problem) const {
        return parseFleet(text, dir.path(), true, fleet, problem);
    }
};

} // namespace

TEST(FleetFile, ReadsSignsWithProjectsRelativeToTheFile) {
    FleetDir d;
    const QString fleetPath = d.dir.filePath(QStringLiteral("fleet.toml"));
    test::writeAll(fleetPath, "# the signs of the building\n"
                              "[[sign]]\n"
                              "name = \"lobby\"                  # the big one\n"
                              "port = \"tcp://lobby-sign.example:4001\"\n"
                              "project = \"lobby.led\"\n"
                              "vars = \"values/lobby.vars\"\n"
                              "\n"
                              "[[sign]]\n"
                              "project = './signs/../signs/hall.led'\n"
                              "port = \"/dev/ttyUSB0\"\n"
                              "name = \"Hall_2-b\"\n");
    Fleet fleet;
    FleetProblem problem;
    // On failure the problem is printed in its file:line form.
    ASSERT_TRUE(readFleetFile(fleetPath, fleet, problem)) << problem.describe(fleetPath).toStdString();
    ASSERT_EQ(fleet.signs.size(), 2u);
    EXPECT_EQ(fleet.signs[0].name, QStringLiteral("lobby"));
    EXPECT_EQ(fleet.signs[0].port, QStringLiteral("tcp://lobby-sign.example:4001"));
    EXPECT_EQ(fleet.signs[0].project, d.dir.filePath(QStringLiteral("lobby.led")));
    EXPECT_EQ(fleet.signs[0].line, 2);
    EXPECT_EQ(fleet.signs[1].name, QStringLiteral("Hall_2-b"));
    // The path './signs/../signs/hall.led' must come back cleaned to signs/hall.led, since it is
    // compared with the plain path.
    EXPECT_EQ(fleet.signs[1].project, d.dir.filePath(QStringLiteral("signs/hall.led")));
    EXPECT_EQ(fleet.signs[1].line, 8);
    // The values file is optional, and beside the fleet file like the project.
    EXPECT_EQ(fleet.signs[0].vars, d.dir.filePath(QStringLiteral("values/lobby.vars")));
    // The second sign has no vars key, which leaves its vars empty.
    EXPECT_TRUE(fleet.signs[1].vars.isEmpty());

    // A name that starts with ':' is a file like any other, not one of the program's resources.
    test::writeAll(d.dir.path() + QStringLiteral("/:lobby.led"), "x");
    ASSERT_TRUE(d.parse("[[sign]]\nname = \"a\"\nport = \"p\"\nproject = \":lobby.led\"\n", fleet, problem))
        << problem.text.toStdString();
    // The expected path is built by concatenation, which keeps ':' as an ordinary character of the
    // name.
    EXPECT_EQ(fleet.signs[0].project, d.dir.path() + QStringLiteral("/:lobby.led"));

    // An absolute project path stays as it is; an inline array of tables is the same list.
    const QByteArray inlineList = "sign = [{ name = \"a\", port = \"p\", project = \"" +
                                  d.dir.filePath(QStringLiteral("signs/hall.led")).toUtf8() + "\" }]\n";
    ASSERT_TRUE(d.parse(inlineList, fleet, problem)) << problem.text.toStdString();
    // The same Fleet is reused, so a successful parse must replace the earlier signs, leaving
    // exactly one here.
    ASSERT_EQ(fleet.signs.size(), 1u);
    EXPECT_EQ(fleet.signs[0].project, d.dir.filePath(QStringLiteral("signs/hall.led")));
}

TEST(FleetFile, EveryBadFileNamesLineKeyAndReason) {
    FleetDir d;
    const QByteArray sign = "[[sign]]\nname = \"lobby\"\nport = \"/dev/ttyUSB0\"\nproject = \"lobby.led\"\n";
    struct Case {
        const char* what;
        QByteArray text;
        int line;
        const char* key;
        const char* reason; // a part of the text
    } cases[] = {
        {"empty file", "", 0, "sign", "no sign"},
        {"only comments", "# nothing yet\n", 0, "sign", "no sign"},
        {"empty list", "sign = []\n", 1, "sign", "no sign"},
        {"syntax: open string", "[[sign]]\nname = \"lobby\nport = \"p\"\n", 2, "", ""},
        {"syntax: key twice", sign + "name = \"again\"\n", 5, "", ""},
        {"syntax: not UTF-8", "[[sign]]\nname = \"lo\xff\xfe\"\n", 2, "", ""},
        {"syntax: NUL byte", QByteArray("[[sign]]\nna\0me = 1\n", 20), 2, "", ""},
        {"unknown top-level key", "title = \"shop\"\n" + sign, 1, "title", "unknown key"},
        {"sign is a number", "sign = 3\n", 1, "sign", "must be [[sign]] tables, not an integer"},
        {"sign is one table", "[sign]\nname = \"lobby\"\n", 1, "sign", "must be [[sign]] tables, not a table"},
        {"sign list of strings", "sign = [\"lobby\"]\n", 1, "sign", "must be [[sign]] tables, not an array"},
        {"missing port", "[[sign]]\nname = \"lobby\"\nproject = \"lobby.led\"\n", 1, "sign[1].port", "missing"},
        {"missing project in the second", sign + "\n[[sign]]\nname = \"hall\"\nport = \"p2\"\n", 6, "sign[2].project",
         "missing"},
        {"missing everything", "[[sign]]\n", 1, "sign[1].name", "missing"},
        {"unknown key in a sign", sign + "baud = 9600\n", 5, "sign[1].baud", "unknown key"},
        {"sub-table in a sign", sign + "[sign.extra]\nx = 1\n", 5, "sign[1].extra", "unknown key"},
        {"vars as a number", sign + "vars = 3\n", 5, "sign[1].vars", "must be a string, not an integer"},
        {"blank vars", sign + "vars = \"\"\n", 5, "sign[1].vars", "must not be empty"},
        {"port as a number", "[[sign]]\nname = \"lobby\"\nport = 4001\nproject = \"lobby.led\"\n", 3, "sign[1].port",
         "must be a string, not an integer"},
        {"name as a boolean", "[[sign]]\nname = true\nport = \"p\"\nproject = \"lobby.led\"\n", 2, "sign[1].name",
         "must be a string, not a boolean"},
        {"project as an array", "[[sign]]\nname = \"a\"\nport = \"p\"\nproject = [\"lobby.led\"]\n", 4,
         "sign[1].project", "must be a string, not an array"},
        {"blank port", "[[sign]]\nname = \"a\"\nport = \"  \"\nproject = \"lobby.led\"\n", 3, "sign[1].port",
         "must not be empty"},
        {"control character in port", "[[sign]]\nname = \"a\"\nport = \"p\\u0007\"\nproject = \"lobby.led\"\n", 3,
         "sign[1].port", "control characters"},
        {"name with a space", "[[sign]]\nname = \"lobby sign\"\nport = \"p\"\nproject = \"lobby.led\"\n", 2,
         "sign[1].name", "\"lobby sign\" is not a sign name"},
        {"name with a slash", "[[sign]]\nname = \"../x\"\nport = \"p\"\nproject = \"lobby.led\"\n", 2, "sign[1].name",
         "not a sign name"},
        {"name too long", "[[sign]]\nname = \"" + QByteArray(65, 'a') + "\"\nport = \"p\"\nproject = \"lobby.led\"\n",
         2, "sign[1].name", "not a sign name"},
        {"duplicate name", sign + "\n[[sign]]\nport = \"p2\"\nname = \"lobby\"\nproject = \"lobby.led\"\n", 8,
         "sign[2].name", "\"lobby\" is already the name of the sign on line 2"},
        {"duplicate name before a bad port", sign + "[[sign]]\nname = \"lobby\"\nport = 4001\n", 6, "sign[2].name",
         "already the name"},
        {"duplicate port", sign + "[[sign]]\nname = \"hall\"\nport = \"/dev/ttyUSB0\"\nproject = \"lobby.led\"\n", 7,
         "sign[2].port", "already the port of the sign on line 3"},
        {"missing project file", "[[sign]]\nname = \"a\"\nport = \"p\"\nproject = \"nowhere.led\"\n", 4,
         "sign[1].project", "no project file"},
        {"project is a folder", "[[sign]]\nname = \"a\"\nport = \"p\"\nproject = \"signs\"\n", 4, "sign[1].project",
         "no project file"},
    };
    // Each case starts from a fresh Fleet and FleetProblem, so nothing carries over from the case
    // before.
    for (const Case& c : cases) {
        Fleet fleet;
        FleetProblem problem;
        EXPECT_FALSE(d.parse(c.text, fleet, problem)) << c.what;
        // A failed parse leaves no signs, even when earlier signs in the text were valid.
        EXPECT_TRUE(fleet.signs.empty()) << c.what;
        EXPECT_EQ(problem.line, c.line) << c.what << ": " << problem.describe(QStringLiteral("f")).toStdString();
        EXPECT_EQ(problem.key, QString::fromUtf8(c.key)) << c.what;
        EXPECT_FALSE(problem.text.isEmpty()) << c.what;
        EXPECT_TRUE(problem.text.contains(QString::fromUtf8(c.reason))) << c.what << ": " << problem.text.toStdString();
    }
}

TEST(FleetFile, ProblemsReadAsFileLineColumnKeyReason) {
    FleetDir d;
    const QString path = d.dir.filePath(QStringLiteral("fleet.toml"));
    test::writeAll(path, "[[sign]]\nname = \"a\"\nport = 4001\nproject = \"lobby.led\"\n");
    Fleet fleet;
    FleetProblem problem;
    ASSERT_FALSE(readFleetFile(path, fleet, problem));
    EXPECT_EQ(problem.describe(QStringLiteral("fleet.toml")),
              QStringLiteral("fleet.toml:3:8: sign[1].port: must be a string, not an integer"));

    // A file that cannot be read, and one too large to read at all.
    ASSERT_FALSE(readFleetFile(d.dir.filePath(QStringLiteral("none.toml")), fleet, problem));
    // A file that cannot be opened has no line or key, so the described problem gives only the
    // file name and the reason.
    EXPECT_TRUE(problem.describe(QStringLiteral("none.toml")).startsWith(QStringLiteral("none.toml: cannot read")));
    // The content is all comment characters, so only its size is at fault, and the text must start
    // with the size reason.
    test::writeAll(path, QByteArray(MaxFleetFileBytes + 1, '#'));
    ASSERT_FALSE(readFleetFile(path, fleet, problem));
    EXPECT_TRUE(problem.text.startsWith(QStringLiteral("larger than")));
}
