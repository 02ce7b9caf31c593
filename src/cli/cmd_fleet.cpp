// ledsmith-cli fleet: send, status, set-time and brightness to every sign of a fleet file at once.
#include "app/controller_definitions.h"
#include "app/settings.h"
#include "cli/cli.h"
#include "cli/field_options.h"
#include "fleet/fleet_file.h"
#include "fleet/fleet_run.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <unistd.h>

namespace ledsmith::cli {

namespace {

// Shared by the usage error and the registration, so both show the same synopsis.
const char* const Usage = "fleet send|status|set-time|brightness FLEET.toml [--jobs N] [--only a,b] [--clear] [--fast] "
                          "[--json] [--var NAME=VALUE ...] [--vars FILE ...]";

// The %1 is filled at registration with FieldOptionsHelp, the text of the --var and --vars
// options.
const char* const Help =
    "usage: ledsmith-cli fleet send|status|set-time|brightness FLEET.toml [--jobs N] [--only a,b] [--clear] [--fast] "
    "[--json] [--var NAME=VALUE ...] [--vars FILE ...]\n"
    "\n"
    "Does the same to every sign of a fleet file, several signs at once. The fleet file lists the signs:\n"
    "\n"
    "  [[sign]]\n"
    "  name = \"lobby\"           # unique: letters, digits, '-' and '_'\n"
    "  port = \"/dev/ttyUSB0\"    # or tcp://HOST:PORT, rfc2217://HOST:PORT\n"
    "  project = \"lobby.led\"    # relative to the fleet file\n"
    "  vars = \"lobby.vars\"      # optional: values of the texts' fields, relative to the fleet file\n"
    "\n"
    "  send        compile each sign's project into tmp/fleet/NAME/ and send its programs\n"
    "  status      read each card's clock, programs, speed and load\n"
    "  set-time    set each card's clock to this computer's time\n"
    "  brightness  send the brightness settings of each sign's project\n"
    "\n"
    "  --jobs N    signs at work at the same time (default 8)\n"
    "  --only a,b  only the signs of these names\n"
    "  --clear     send: clear every slot of the card first\n"
    "  --fast      end each wait as soon as the card has answered (or \"fast serial\" in config.cfg)\n"
    "  --json      the outcome of every sign as JSON on standard output\n"
    "send fills the fields of every sign's texts the same way:\n"
    "%1"
    "\n"
    "Exit status: 0 every sign succeeded, 1 a sign failed, 2 a bad fleet file or bad arguments (nothing is sent).\n";

// The signs' progress on standard error: on a terminal one line per sign, redrawn in place; otherwise
// a line as each sign ends.
class FleetProgress {
public:
    // m_now holds one entry per sign, indexed as runFleet numbers the signs. The name column is as
    // wide as the longest name, and never narrower than 4. m_signs is only a reference, so the
    // vector passed in must outlive this object.
    FleetProgress(const std::vector<FleetSign>& signs, FleetAction action)
        : m_signs(signs), m_action(action), m_tty(isatty(fileno(stderr))), m_now(signs.size()) {
        for (const FleetSign& s : signs)
            m_width = std::max(m_width, int(s.name.size()));
        m_clock.start();
    }
    // Holds the mutex so that calls from several signs at once update m_now and write to standard
    // error one at a time. Every call records the sign's state. What is printed depends on whether
    // standard error is a terminal.
    void update(int i, const SignProgress& p) {
        std::lock_guard lock(m_mutex);
        const bool ended = p.phase == SignProgress::Done || p.phase == SignProgress::Failed;
        m_now[size_t(i)] = p;
        // Off a terminal, a sign's line is printed only once, when it is done or has failed. The
        // phases in between are recorded but not shown.
        if (!m_tty) {
            if (ended)
                std::fprintf(stderr, "%s\n", lineOf(size_t(i)).toUtf8().constData());
            std::fflush(stderr);
            return;
        }
        // Five redraws a second are plenty; a sign that ends shows at once.
        if (ended || m_clock.elapsed() - m_drawn >= 200)
            draw();
    }
    // Redraws the whole block one last time on a terminal, so the final states show even if the
    // last updates fell inside the 200 ms throttle. Off a terminal, each ended sign has already
    // printed its line.
    void finish() {
        std::lock_guard lock(m_mutex);
        if (m_tty)
            draw();
    }

private:
    // Builds one row, e.g. "lobby  sending program 2/5 40%". The program counter is shown only for
    // send, and only once a program line is known (line > 0). A negative percent shows as 0.
    QString lineOf(size_t i) const {
        const SignProgress& p = m_now[i];
        QString state;
        switch (p.phase) {
        case SignProgress::Waiting:
            state = QStringLiteral("waiting");
            break;
        case SignProgress::Compiling:
            state = QStringLiteral("compiling");
            break;
        case SignProgress::Working:
            if (m_action == FleetAction::Send && p.line > 0)
                state =
                    QStringLiteral("sending program %1/%2 %3%").arg(p.line).arg(p.lines).arg(std::max(p.percent, 0));
            else
                state = QStringLiteral("working");
            break;
        case SignProgress::Done:
            state = QStringLiteral("ok");
            break;
        case SignProgress::Failed:
            state = QStringLiteral("failed: ") + p.error;
            break;
        }
        return m_signs[i].name.leftJustified(m_width) + QStringLiteral("  ") + state;
    }
    // Moves the cursor up by the number of rows drawn last time (ESC [ n A), then rewrites each
    // row from its start and clears what is left of the old text (ESC [ K). On the first draw
    // m_lines is 0, so nothing moves.
    void draw() {
        QByteArray text;
        if (m_lines > 0)
            text += "\x1b[" + QByteArray::number(m_lines) + "A";
        for (size_t i = 0; i < m_now.size(); ++i)
            text += "\r" + lineOf(i).toUtf8() + "\x1b[K\n";
        std::fputs(text.constData(), stderr);
        std::fflush(stderr);
        m_lines = int(m_now.size());
        m_drawn = m_clock.elapsed();
    }

    const std::vector<FleetSign>& m_signs;
    FleetAction m_action;
    bool m_tty;
    std::mutex m_mutex;
    std::vector<SignProgress> m_now;
    // The minimum width is 4, the width of the "sign" heading that the table below uses for the
    // same column.
    int m_width = 4;
    int m_lines = 0;
    QElapsedTimer m_clock;
    // Starting at -1000 makes elapsed() - m_drawn at least 200 on the first update, so the first
    // state is drawn at once.
    qint64 m_drawn = -1000;
};

// The result column's text: "ok" or "failed".
QString resultOf(const SignOutcome& o) {
    return o.ok ? QStringLiteral("ok") : QStringLiteral("failed");
}

// Exit status 2 means bad arguments or a bad fleet file, and nothing was sent. It is 1 when the
// model cannot start or a sign failed, and 0 when every sign succeeded. Options are taken out of
// args, so only the fleet file path remains.
int runFleetCommand(Context& ctx, QStringList args) {
    static const std::map<QString, FleetAction> actions{{QStringLiteral("send"), FleetAction::Send},
                                                        {QStringLiteral("status"), FleetAction::Status},
                                                        {QStringLiteral("set-time"), FleetAction::SetTime},
                                                        {QStringLiteral("brightness"), FleetAction::Brightness}};
    auto usage = [&] {
        ctx.err << "usage: ledsmith-cli " << Usage << "\n";
        return 2;
    };
    // The action must come first. Any other first word, or no arguments, gives the usage.
    if (args.isEmpty() || !actions.count(args.front()))
        return usage();
    FleetOptions options;
    const QString actionName = args.takeFirst();
    options.action = actions.at(actionName);
    const QString jobs = takeOption(args, QStringLiteral("--jobs"));
    const QString only = takeOption(args, QStringLiteral("--only"));
    options.clear = takeFlag(args, QStringLiteral("--clear"));
    // The fast mode is on when asked for by the flag, or by the fast serial setting in config.cfg.
    options.fast = takeFlag(args, QStringLiteral("--fast")) || Settings(ctx.paths.config()).readFastSerial();
    const bool json = takeFlag(args, QStringLiteral("--json"));
    options.values = takeFieldOptions(args);
    // Whatever remains after the known options must be exactly the fleet file. A leftover
    // "--something" is an unknown option.
    if (args.size() != 1 || args.front().startsWith(QLatin1String("--")))
        return usage();
    if (options.clear && options.action != FleetAction::Send) {
        ctx.err << "ledsmith-cli: --clear goes with fleet send only\n";
        return 2;
    }
    if (!options.values.isEmpty() && options.action != FleetAction::Send) {
        ctx.err << "ledsmith-cli: --var and --vars go with fleet send only\n";
        return 2;
    }
    // Without --jobs, options.jobs keeps its default. A given value must be a whole number from 1
    // to 64.
    if (!jobs.isEmpty()) {
        bool ok = false;
        options.jobs = jobs.toInt(&ok);
        if (!ok || options.jobs < 1 || options.jobs > 64) {
            ctx.err << "ledsmith-cli: --jobs takes a number from 1 to 64\n";
            return 2;
        }
    }

    Fleet fleet;
    FleetProblem problem;
    if (!readFleetFile(args.front(), fleet, problem)) {
        ctx.err << "ledsmith-cli: " << problem.describe(args.front()) << "\n";
        return 2;
    }
    // Every name in --only must match a sign before anything is removed, so a misspelt name stops
    // the run with 2. erase_if keeps the signs in fleet-file order, and repeating a name in --only
    // does no harm.
    if (!only.isEmpty()) {
        const QStringList names = only.split(u',', Qt::SkipEmptyParts);
        // With SkipEmptyParts, an argument such as "," yields no names at all.
        if (names.isEmpty()) {
            ctx.err << "ledsmith-cli: --only takes sign names: --only lobby,hall\n";
            return 2;
        }
        for (const QString& n : names)
            if (std::none_of(fleet.signs.begin(), fleet.signs.end(), [&](const FleetSign& s) { return s.name == n; })) {
                ctx.err << "ledsmith-cli: " << args.front() << " has no sign named " << n << "\n";
                return 2;
            }
        std::erase_if(fleet.signs, [&](const FleetSign& s) { return !names.contains(s.name); });
    }
    // Projects are loaded into the screen led.ctl describes, as the editor loads them.
    if (options.action == FleetAction::Send || options.action == FleetAction::Brightness) {
        // Only send and brightness load projects, so only they need the model and led.ctl. status
        // and set-time can run without them.
        if (!ctx.startModel())
            return 1;
        options.defaults = ControllerDefinitions(ctx.paths.ledCtl()).defaults();
    }
    // Each sign's compiled programs go under this folder, as the help text describes
    // (tmp/fleet/NAME/).
    options.workDir = ctx.paths.tmpDir() + QStringLiteral("/fleet");
    // Every sign's fields have values before any card hears a word.
    if (options.action == FleetAction::Send)
        for (const FleetSign& s : fleet.signs)
            if (QString why; !checkSignFields(s, options, &why)) {
                ctx.err << "ledsmith-cli: sign " << s.name << ": " << why << " (nothing sent)\n";
                return 2;
            }

    // The progress object holds a reference to fleet.signs, which lives until the end of this
    // function. outcomes[i] is read below as the outcome of fleet.signs[i].
    FleetProgress progress(fleet.signs, options.action);
    const std::vector<SignOutcome> outcomes =
        runFleet(fleet.signs, options, [&](int i, const SignProgress& p) { progress.update(i, p); });
    progress.finish();

    // Over an empty list, all_of is true.
    const bool allOk = std::all_of(outcomes.begin(), outcomes.end(), [](const SignOutcome& o) { return o.ok; });
    if (json) {
        QJsonArray list;
        for (size_t i = 0; i < outcomes.size(); ++i) {
            const FleetSign& s = fleet.signs[i];
            const SignOutcome& o = outcomes[i];
            QJsonObject sign{{QStringLiteral("name"), s.name},
                             {QStringLiteral("port"), s.port},
                             {QStringLiteral("project"), s.project},
                             {QStringLiteral("result"), resultOf(o)},
                             {QStringLiteral("offered"), o.offered},
                             {QStringLiteral("sent"), o.sent},
                             {QStringLiteral("error"), o.ok ? QJsonValue() : QJsonValue(o.error)},
                             {QStringLiteral("messages"), QJsonArray::fromStringList(o.messages)},
                             {QStringLiteral("seconds"), qRound(o.seconds * 1000) / 1000.0}};
            // Only status has card answers to report, so only its objects carry the "status"
            // array.
            if (options.action == FleetAction::Status)
                sign.insert(QStringLiteral("status"), QJsonArray::fromStringList(o.status));
            list.append(sign);
        }
        // The fleet path is made absolute, so the JSON names the file whatever the working
        // directory was.
        ctx.out << QJsonDocument(QJsonObject{{QStringLiteral("fleet"), QFileInfo(fleet.path).absoluteFilePath()},
                                             {QStringLiteral("action"), actionName},
                                             {QStringLiteral("ok"), allOk},
                                             {QStringLiteral("signs"), list}})
                       .toJson(QJsonDocument::Indented);
        ctx.out.flush();
        return allOk ? 0 : 1;
    }

    // The table: a row per sign, then what the cards said.
    int nameWidth = 4, portWidth = 4;
    // The name and port columns widen to their longest entry, and never shrink below the 4 letters
    // of "sign" and "port".
    for (const FleetSign& s : fleet.signs) {
        nameWidth = std::max(nameWidth, int(s.name.size()));
        portWidth = std::max(portWidth, int(s.port.size()));
    }
    // The sent column ("2/3": sent of offered, padded to 5) appears only for send, the one action
    // that moves programs.
    const bool send = options.action == FleetAction::Send;
    ctx.out << QStringLiteral("sign").leftJustified(nameWidth) << "  "
            << QStringLiteral("port").leftJustified(portWidth) << "  result" << (send ? "  sent " : "") << "  error\n";
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const SignOutcome& o = outcomes[i];
        ctx.out << fleet.signs[i].name.leftJustified(nameWidth) << "  " << fleet.signs[i].port.leftJustified(portWidth)
                << "  " << resultOf(o).leftJustified(6);
        if (send)
            ctx.out << "  " << QStringLiteral("%1/%2").arg(o.sent).arg(o.offered).leftJustified(5);
        ctx.out << "  " << (o.ok ? QString() : o.error) << "\n";
    }
    // After the table come each sign's status lines. A failed sign also gets its messages.
    // Multi-line texts are split so that every line carries the sign's name as a prefix.
    for (size_t i = 0; i < outcomes.size(); ++i)
        for (const QString& text : outcomes[i].status + (outcomes[i].ok ? QStringList() : outcomes[i].messages))
            for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts))
                ctx.out << fleet.signs[i].name << ": " << line << "\n";
    // The summary counts failures with count_if, and the signs that succeeded are the rest.
    const auto failed = std::count_if(outcomes.begin(), outcomes.end(), [](const SignOutcome& o) { return !o.ok; });
    ctx.out << qsizetype(outcomes.size()) - failed << " ok, " << failed << " failed\n";
    ctx.out.flush();
    return allOk ? 0 : 1;
}

// The long help is built here, with FieldOptionsHelp put in place of %1.
Registration reg({QStringLiteral("fleet"), QString::fromLatin1(Usage),
                  QStringLiteral("send, status, set-time or brightness to every sign of a fleet file at once"),
                  runFleetCommand, QString::fromUtf8(Help).arg(QString::fromUtf8(FieldOptionsHelp))});

} // namespace
} // namespace ledsmith::cli
