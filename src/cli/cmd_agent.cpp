// ledsmith-cli agent: keeps a fleet's signs current with values and brightness sent over MQTT.
#include "agent/agent.h"
#include "agent/agent_state.h"
#include "agent/agent_topics.h"
#include "app/controller_definitions.h"
#include "app/settings.h"
#include "cli/cli.h"
#include "fleet/fleet_file.h"

#include <QDateTime>
#include <QFile>
#include <QSysInfo>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <mutex>

#include <pthread.h>

namespace ledsmith::cli {

namespace {

const char* const Usage = "agent FLEET.toml --mqtt mqtt://HOST[:PORT] [--user U --password-file F] [--cafile CA.pem] "
                          "[--min-interval S] [--fast]";

const char* const Help =
    "Keeps every sign of a fleet file current: values of the fields in its texts and its brightness\n"
    "come over MQTT, each sign gets only the programs that changed, at most once per --min-interval.\n"
    "\n"
    "  --mqtt URL            the broker: mqtt://HOST[:PORT] (1883) or mqtts://HOST[:PORT] (8883, TLS)\n"
    "  --user U              the broker's user name\n"
    "  --password-file F     the password, the file's first line (never on the command line)\n"
    "  --cafile CA.pem       TLS: the authority the broker's certificate is checked against\n"
    "  --min-interval S      seconds between two deliveries to one sign (default 10)\n"
    "  --fast                the link's fast mode (also \"fast serial\" in config.cfg)\n"
    "\n"
    "Topics, per sign of the fleet file:\n"
    "  ledsmith/SIGN/var/NAME/set      a field's new value (UTF-8 text, at most 1000 characters)\n"
    "  ledsmith/SIGN/brightness/set    1 to 16, fixed brightness\n"
    "  ledsmith/SIGN/var/NAME          the field's current value (retained)\n"
    "  ledsmith/SIGN/status            JSON: online, last_send, result, error, pending (retained)\n"
    "  ledsmith/agent/HOST/state       online / offline (retained, the last will)\n"
    "and Home Assistant discovery under homeassistant/. What each sign's card was given is kept in\n"
    "$XDG_STATE_HOME/ledsmith/agent/. SIGTERM or Ctrl+C ends it cleanly.";

// Serialises the writers of printLine, so two timestamped lines printed from different threads
// never interleave on standard error.
std::mutex logMutex;

// Prefixes each line with the local time in ISO 8601 form and flushes at once, so a log redirected
// to a file shows each event as it happens; this is also the agent's log callback.
void printLine(const QString& line) {
    std::lock_guard lock(logMutex);
    std::fprintf(stderr, "%s %s\n", QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8().constData(),
                 line.toUtf8().constData());
    std::fflush(stderr);
}

int runAgent(Context& ctx, QStringList args) {
    auto usage = [&] {
        ctx.err << "usage: ledsmith-cli " << Usage << "\n";
        return 2;
    };
    auto refuse = [&](const QString& why) {
        ctx.err << "ledsmith-cli: " << why << "\n";
        return 2;
    };
    // Checked before takeOption runs, in both spellings: a password on the command line is refused
    // with its own reason rather than ending up as a leftover argument and a bare usage line.
    if (args.contains(QStringLiteral("--password")) ||
        std::any_of(args.begin(), args.end(), [](const QString& a) { return a.startsWith(u"--password="); }))
        return refuse(QStringLiteral("a password is never given on the command line: use --password-file"));
    const QString url = takeOption(args, QStringLiteral("--mqtt"));
    const QString user = takeOption(args, QStringLiteral("--user"));
    const QString passwordFile = takeOption(args, QStringLiteral("--password-file"));
    const QString caFile = takeOption(args, QStringLiteral("--cafile"));
    const QString interval = takeOption(args, QStringLiteral("--min-interval"));
    // Fast mode is on when either the flag is given or the configuration file asks for it; the
    // flag cannot turn it off.
    const bool fast = takeFlag(args, QStringLiteral("--fast")) || Settings(ctx.paths.config()).readFastSerial();
    // After the options are taken out, exactly the fleet file must remain; any unrecognised option
    // stays in args and fails here, and so does a missing --mqtt.
    if (args.size() != 1 || args.front().startsWith(QLatin1String("--")) || url.isEmpty())
        return usage();

    AgentOptions options;
    bool tls = false;
    // parseMqttUrl fills host and port and reports through tls whether the scheme was mqtts.
    if (!parseMqttUrl(url, options.mqtt.host, options.mqtt.port, tls))
        return refuse(QStringLiteral("--mqtt takes mqtt://HOST[:PORT] or mqtts://HOST[:PORT] (a user and password go "
                                     "with --user and --password-file)"));
    // The certificate authority and TLS go together both ways: --cafile without mqtts is refused,
    // and mqtts without --cafile is refused just below.
    if (!caFile.isEmpty() && !tls)
        return refuse(QStringLiteral("--cafile goes with an mqtts:// broker"));
    options.mqtt.caFile = caFile;
    if (tls && caFile.isEmpty())
        return refuse(QStringLiteral("an mqtts:// broker needs --cafile"));
    if (!passwordFile.isEmpty() && user.isEmpty())
        return refuse(QStringLiteral("--password-file goes with --user"));
    options.mqtt.user = user;
    if (!passwordFile.isEmpty()) {
        QFile f(passwordFile);
        if (!f.open(QIODevice::ReadOnly))
            return refuse(QStringLiteral("cannot read the password file %1: %2").arg(passwordFile, f.errorString()));
        // Only the first line is used, read up to the 4096-byte limit; the loop strips trailing CR
        // and LF so a file saved with CRLF endings gives the same password.
        QByteArray password = f.readLine(4096);
        while (password.endsWith('\n') || password.endsWith('\r'))
            password.chop(1);
        options.mqtt.password = password;
    }
    if (!interval.isEmpty()) {
        bool ok = false;
        const double s = interval.toDouble(&ok);
        if (!ok || !std::isfinite(s) || s < 0.1 || s > 86400)
            return refuse(QStringLiteral("--min-interval takes seconds from 0.1 to 86400"));
        // Seconds become rounded milliseconds, e.g. "2.5" gives 2500 and the lowest allowed "0.1"
        // gives 100.
        options.minIntervalMs = qint64(std::llround(s * 1000));
    }

    Fleet fleet;
    FleetProblem problem;
    if (!readFleetFile(args.front(), fleet, problem))
        return refuse(problem.describe(args.front()));
    // startModel needs led.ctl and prints its own message when it is missing; the controller
    // defaults below are read from the same file.
    if (!ctx.startModel())
        return 1;
    options.defaults = ControllerDefinitions(ctx.paths.ledCtl()).defaults();
    options.workDir = ctx.paths.tmpDir() + QStringLiteral("/agent");
    options.stateDir = agentStateDir();
    options.host = QSysInfo::machineHostName();
    // The client id is built from topicHost of the machine's host name, so agents on different
    // machines get different ids.
    options.mqtt.clientId = QStringLiteral("ledsmith-agent-%1").arg(topicHost(options.host));
    options.fast = fast;
    std::vector<AgentSign> signs;
    // Each fleet entry is copied into the agent's own sign record: name, port, project and field
    // values.
    for (const FleetSign& s : fleet.signs)
        signs.push_back({s.name, s.port, s.project, s.vars});

    // Signals are taken by this thread alone, waiting below; every thread started from here on
    // inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGHUP);
    // Blocked before the Agent is built and started, so every thread it starts inherits the mask
    // and the three signals are delivered only through sigwait below.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    Agent agent(std::move(signs), options);
    agent.log = printLine;
    QString error;
    // A failed start, such as a broker that cannot be reached, ends with status 1 and the agent's
    // error text.
    if (!agent.start(&error)) {
        ctx.err << "ledsmith-cli: " << error << "\n";
        return 1;
    }
    printLine(QStringLiteral("agent: %1 signs, broker %2:%3, state in %4")
                  .arg(fleet.signs.size())
                  .arg(options.mqtt.host)
                  .arg(options.mqtt.port)
                  .arg(options.stateDir));
    int sig = 0;
    // This thread sleeps here until SIGTERM, SIGINT or SIGHUP arrives; the signal's number is
    // logged.
    sigwait(&stopSignals, &sig);
    printLine(QStringLiteral("agent: stopping (signal %1)").arg(sig));
    // stop runs before the final line, so "agent: stopped" is printed only once the agent has
    // finished.
    agent.stop();
    printLine(QStringLiteral("agent: stopped"));
    return 0;
}

// A namespace-scope object, so the command is added to the command list during static
// initialisation.
Registration reg({QStringLiteral("agent"), QString::fromLatin1(Usage),
                  QStringLiteral("keep a fleet's signs current with values and brightness sent over MQTT"), runAgent,
                  QString::fromLatin1(Help)});

} // namespace
} // namespace ledsmith::cli
