/*
 * Parses and checks a fleet file's TOML into a list of signs, stopping at the first fault and
 * recording its line, column, key and text in a FleetProblem. readFleetFile opens the file,
 * refuses it by size and passes the bytes to parseFleet with the file's folder as the base.
 * parseFleet checks the top-level keys, then the [[sign]] array, then each sign's keys and its
 * name, port, project and vars in that order. A local Checker wraps the shared FleetProblem, and
 * its fail records the place and returns false so each check can return it directly. Signs are
 * gathered locally and reach out only when every sign passed.
 */
#include "fleet/fleet_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <toml++/toml.h>

#include <map>
#include <string_view>

namespace ledsmith {

namespace {

// Words for a node's type in problem texts. Dates and times share one phrase, and any other type
// reads "nothing".
const char* typeName(toml::node_type t) {
    switch (t) {
    case toml::node_type::table:
        return "a table";
    case toml::node_type::array:
        return "an array";
    case toml::node_type::string:
        return "a string";
    case toml::node_type::integer:
        return "an integer";
    case toml::node_type::floating_point:
        return "a number";
    case toml::node_type::boolean:
        return "a boolean";
    case toml::node_type::date:
    case toml::node_type::time:
    case toml::node_type::date_time:
        return "a date or time";
    default:
        return "nothing";
    }
}

// toml++ hands out string_views that need not end in a null, so the length is passed explicitly.
QString fromToml(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The pattern is anchored, so the whole name must match. "lobby-2" passes, while "" and "a b"
// fail. It is static, so it is compiled once.
bool validName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return pattern.match(name).hasMatch();
}

struct Checker {
    FleetProblem& problem;
    bool fail(const toml::source_region& at, const QString& key, const QString& text) {
        problem.line = int(at.begin.line);
        problem.column = int(at.begin.column);
        problem.key = key;
        problem.text = text;
        return false;
    }
    // A string value that is present and not blank.
    bool text(const toml::table& sign, const QString& prefix, const char* key, QString& out) {
        // A missing key is reported at the sign table itself, under a path such as "sign[2].name".
        const toml::node* node = sign.get(key);
        const QString where = prefix + u'.' + QLatin1String(key);
        if (!node)
            return fail(sign.source(), where, QStringLiteral("missing (every sign has a name, a port and a project)"));
        const std::optional<std::string_view> s = node->value<std::string_view>();
        // A non-string such as port = 5 fails with "must be a string, not an integer".
        if (!node->is_string() || !s)
            return fail(node->source(), where, QStringLiteral("must be a string, not %1").arg(typeName(node->type())));
        out = fromToml(*s);
        // A value of only spaces counts as blank, but a value that passes is stored untrimmed.
        if (out.trimmed().isEmpty())
            return fail(node->source(), where, QStringLiteral("must not be empty"));
        // A tab or newline written as a TOML escape lands in this category and is refused.
        for (const QChar c : out)
            if (c.category() == QChar::Other_Control)
                return fail(node->source(), where, QStringLiteral("must not hold control characters"));
        return true;
    }
};

} // namespace

// Builds "file:line:column: key: text". The place appears only when line > 0 and the key only when
// it is non-empty, so an oversized file yields "fleet.toml: larger than ... bytes".
QString FleetProblem::describe(const QString& file) const {
    QString s = file;
    if (line > 0)
        s += QStringLiteral(":%1:%2").arg(line).arg(column);
    s += QStringLiteral(": ");
    if (!key.isEmpty())
        s += key + QStringLiteral(": ");
    return s + text;
}

bool parseFleet(const QByteArray& bytes, const QString& baseDir, bool checkProjects, Fleet& out,
                FleetProblem& problem) {
    // Both are reset first, so a failed call leaves no signs and a problem from this call only.
    // out.path is not touched.
    problem = {};
    out.signs.clear();
    Checker check{problem};
    // parseFleet can be called directly with bytes, so the limit is enforced here as well as in
    // readFleetFile.
    if (bytes.size() > MaxFleetFileBytes)
        return check.fail({}, {}, QStringLiteral("larger than %1 bytes").arg(MaxFleetFileBytes));
    toml::table doc;
    try {
        doc = toml::parse(std::string_view(bytes.constData(), size_t(bytes.size())));
    } catch (const toml::parse_error& e) {
        // A syntax error arrives as toml::parse_error, and its region and description become the
        // problem.
        return check.fail(e.source(), {}, fromToml(e.description()));
    }
    // Any top-level key other than "sign" fails, including a stray table such as [signs].
    for (auto&& [key, value] : doc)
        if (key.str() != "sign")
            return check.fail(key.source(), fromToml(key.str()),
                              QStringLiteral("unknown key (a fleet file holds [[sign]] tables only)"));
    const toml::node* list = doc.get("sign");
    if (!list)
        return check.fail({}, QStringLiteral("sign"), QStringLiteral("the fleet has no sign: add a [[sign]] table"));
    // An empty `sign = []` is caught before the type check, so it gets the same no-sign message as
    // a missing key.
    if (list->is_array() && list->as_array()->empty())
        return check.fail(list->source(), QStringLiteral("sign"),
                          QStringLiteral("the fleet has no sign: add a [[sign]] table"));
    // For example, sign = "x" gives "must be [[sign]] tables, not a string".
    if (!list->is_array_of_tables())
        return check.fail(list->source(), QStringLiteral("sign"),
                          QStringLiteral("must be [[sign]] tables, not %1").arg(typeName(list->type())));
    const toml::array& signs = *list->as_array();

    // Filled only when the whole file is sound: a bad file yields no signs at all.
    std::vector<FleetSign> found;
    // Each map goes from a value to the line where it first appeared, for the duplicate messages.
    // Values are compared exactly as written: "Lobby" and "lobby" are two names, and two spellings
    // of one port path are two ports.
    std::map<QString, int> names, ports; // first line of each
    // The base is made absolute, so every project path built from it is absolute too.
    const QString base = QFileInfo(baseDir).absoluteFilePath();
    for (size_t i = 0; i < signs.size(); ++i) {
        const toml::table& t = *signs[i].as_table();
        // Signs are numbered from 1 in keys, so the third sign is "sign[3]".
        const QString prefix = QStringLiteral("sign[%1]").arg(i + 1);
        // Unknown keys are checked before any value, so a typo such as "prot" is reported ahead of
        // the missing port.
        for (auto&& [key, value] : t) {
            const std::string_view k = key.str();
            if (k != "name" && k != "port" && k != "project" && k != "vars")
                return check.fail(key.source(), prefix + u'.' + fromToml(k),
                                  QStringLiteral("unknown key (a sign has name, port, project and vars)"));
        }
        FleetSign s;
        s.line = int(t.source().begin.line);
        // Name, port, project: each checked whole before the next, as a sign is usually written.
        if (!check.text(t, prefix, "name", s.name))
            return false;
        // This lookup is non-null because text() just found the key.
        const toml::source_region& nameAt = t.get("name")->source();
        if (!validName(s.name))
            return check.fail(
                nameAt, prefix + QStringLiteral(".name"),
                QStringLiteral("\"%1\" is not a sign name: use 1 to 64 letters, digits, '-' and '_'").arg(s.name));
        if (const auto it = names.find(s.name); it != names.end())
            return check.fail(
                nameAt, prefix + QStringLiteral(".name"),
                QStringLiteral("\"%1\" is already the name of the sign on line %2").arg(s.name).arg(it->second));
        // The line stored is the name value's line, not the header's, so a later duplicate points
        // at that name.
        names.emplace(s.name, int(nameAt.begin.line));
        // Two jobs on one line at once would garble each other's frames.
        if (!check.text(t, prefix, "port", s.port))
            return false;
        const toml::source_region& portAt = t.get("port")->source();
        if (const auto it = ports.find(s.port); it != ports.end())
            return check.fail(
                portAt, prefix + QStringLiteral(".port"),
                QStringLiteral("\"%1\" is already the port of the sign on line %2").arg(s.port).arg(it->second));
        ports.emplace(s.port, int(portAt.begin.line));
        if (!check.text(t, prefix, "project", s.project))
            return false;
        // Joined by hand: QDir takes a name that starts with ':' for one of the program's own resources.
        if (!s.project.startsWith(u'/'))
            s.project = base + u'/' + s.project;
        s.project = QDir::cleanPath(s.project);
        // isFile is false for a folder as well as for a missing path.
        if (checkProjects && !QFileInfo(s.project).isFile())
            return check.fail(t.get("project")->source(), prefix + QStringLiteral(".project"),
                              QStringLiteral("no project file %1").arg(s.project));
        // Optional: the values of the fields in the sign's texts, a file beside the fleet file.
        if (t.get("vars") && !check.text(t, prefix, "vars", s.vars))
            return false;
        if (!s.vars.isEmpty())
            s.vars = QDir::cleanPath(s.vars.startsWith(u'/') ? s.vars : base + u'/' + s.vars);
        found.push_back(s);
    }
    // Signs reach out only here, after every sign has passed.
    out.signs = std::move(found);
    return true;
}

bool readFleetFile(const QString& path, Fleet& out, FleetProblem& problem) {
    problem = {};
    // The path is set even when reading fails.
    out.path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problem.text = QStringLiteral("cannot read: %1").arg(file.errorString());
        return false;
    }
    // Refused before it is read: a huge file must not cost its size in memory first.
    if (file.size() > MaxFleetFileBytes) {
        problem.text = QStringLiteral("larger than %1 bytes").arg(MaxFleetFileBytes);
        return false;
    }
    // At most MaxFleetFileBytes + 1 bytes are read, so a file that grew after the size check still
    // trips parseFleet's own limit.
    return parseFleet(file.read(MaxFleetFileBytes + 1), QFileInfo(path).absolutePath(), true, out, problem);
}

} // namespace ledsmith
