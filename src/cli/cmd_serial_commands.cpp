// The card operations from a shell: search, status, set-time, send, params, scan, brightness.
#include "app/controller_definitions.h"
#include "app/settings.h"
#include "cli/cli.h"
#include "cli/field_options.h"
#include "controller_files/screen_generation.h"
#include "fleet/project_transfer.h"
#include "model/clock_source.h"
#include "render/file_kinds.h"
#include "serial/bright.h"
#include "serial/device_list.h"
#include "serial/led_setting.h"
#include "serial/program_transfer.h"
#include "serial/qt_serial_port.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <set>
#include <unistd.h>

namespace ledsmith::cli {

namespace {

// The link as the command line uses it: the real port, plain sleeps, printed messages; fast when
// asked by --fast or by "fast serial" in config.cfg.
struct CliLink {
    // port and pause are declared before link, so they are built first and are ready when link is
    // constructed with them.
    QtSerialPort port;
    SleepPause pause;
    SerialLink link;
    CliLink(Context& ctx, bool fast) : link(port, pause, ctx.reporter) { link.setFast(fast); }
};

// True when --fast is given or the fast serial setting in config.cfg is on. The flag is always
// removed from args.
bool takeFast(Context& ctx, QStringList& args) {
    const bool flag = takeFlag(args, QStringLiteral("--fast"));
    return flag || Settings(ctx.paths.config()).readFastSerial();
}

// Only LinkResult::Done gives 0. Every other result gives 1.
int exitCode(LinkResult r) {
    return r == LinkResult::Done ? 0 : 1;
}

// Leftover arguments print an error and the usage, and return false. Callers then return 2.
bool noMoreArgs(Context& ctx, const QStringList& args, const char* usage) {
    if (args.isEmpty())
        return true;
    ctx.err << "ledsmith-cli: unexpected " << args.join(u' ') << "\nusage: ledsmith-cli " << usage << "\n";
    return false;
}

// Loads the project named in args (a *.led) into the context's model; false on failure.
bool loadProject(Context& ctx, QStringList& args, bool* loaded) {
    *loaded = false;
    // Only the first .led argument is taken. The model is started even when there is none, and
    // then true is returned with *loaded false. The path is removed from args so that the later
    // check for leftover arguments does not see it.
    const auto it =
        std::find_if(args.begin(), args.end(), [](const QString& a) { return hasExtension(a, QLatin1String("led")); });
    if (!ctx.startModel())
        return false;
    if (it == args.end())
        return true;
    const QString path = *it;
    args.erase(it);
    *loaded = ctx.openProjectFile(path);
    return *loaded;
}

// --port, else the port stored with the project.
QString portOf(Context& ctx, QStringList& args) {
    // --port is used when given. Otherwise the port saved with the project is used, if a play list
    // is loaded.
    QString port = takeOption(args, QStringLiteral("--port"));
    if (port.isEmpty() && ctx.root().playList())
        port = ctx.root().playList()->screen_com;
    return port;
}

// Accepts only a whole number within lo..hi, inclusive. out is written only on success, e.g. "0"
// with 1..255 fails and leaves out unchanged.
bool number(const QString& text, int lo, int hi, int& out) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < lo || n > hi)
        return false;
    out = n;
    return true;
}

// --port takes a comma-separated list, and no --port passes an empty list to SearchCards. The exit
// status is 0 only when the search ended Done and found at least one card.
int runSearch(Context& ctx, QStringList args) {
    const QString ports = takeOption(args, QStringLiteral("--port"));
    const bool fast = takeFast(ctx, args);
    if (!noMoreArgs(ctx, args, "search [--port P[,P...]] [--fast]"))
        return 2;
    CliLink l(ctx, fast);
    std::vector<DeviceItem> items;
    const LinkResult r = SearchCards(l.link, ctx.reporter, items,
                                     ports.isEmpty() ? QStringList() : ports.split(u',', Qt::SkipEmptyParts));
    const ControllerDefinitions defs(ctx.paths.ledCtl());
    for (const DeviceItem& item : items) {
        for (const QString& line : cardDetailLines(item, defs))
            ctx.out << line << "\n";
        ctx.out << "\n";
    }
    ctx.out.flush();
    return r == LinkResult::Done && !items.empty() ? 0 : 1;
}

// A port is required. Status lines are printed even when the link fails, and the exit status comes
// from the link result.
int runStatus(Context& ctx, QStringList args) {
    const QString port = takeOption(args, QStringLiteral("--port"));
    const bool fast = takeFast(ctx, args);
    if (port.isEmpty() || !noMoreArgs(ctx, args, "status --port P [--fast]")) {
        ctx.err << "usage: ledsmith-cli status --port P [--fast]\n";
        return 2;
    }
    CliLink l(ctx, fast);
    QStringList lines;
    const LinkResult r = ReadStatus(l.link, ctx.reporter, port, lines);
    for (const QString& line : lines)
        ctx.out << line << "\n";
    ctx.out.flush();
    return exitCode(r);
}

// The project is loaded first, so its saved port can stand in for --port.
int runSetTime(Context& ctx, QStringList args) {
    bool loaded = false;
    if (!loadProject(ctx, args, &loaded))
        return 1;
    const QString port = portOf(ctx, args);
    const QString at = takeOption(args, QStringLiteral("--time"));
    const bool fast = takeFast(ctx, args);
    if (port.isEmpty() || !noMoreArgs(ctx, args, "set-time --port P [--time 'yyyy-MM-dd HH:mm:ss'] [--fast]")) {
        ctx.err << "usage: ledsmith-cli set-time --port P [--time 'yyyy-MM-dd HH:mm:ss'] [--fast] [PROJECT.led]\n";
        return 2;
    }
    // The --time text must match exactly, e.g. "2012-03-18 09:05:07". Empty text gives an invalid
    // time, which is an error only if --time was given.
    FixedClock fixed(QDateTime::fromString(at, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    if (!at.isEmpty() && !fixed.now().isValid()) {
        ctx.err << "ledsmith-cli: --time takes 'yyyy-MM-dd HH:mm:ss'\n";
        return 2;
    }
    CliLink l(ctx, fast);
    // Without --time, the card gets the system clock's time.
    return exitCode(
        setCardTime(l.link, ctx.reporter, port, at.isEmpty() ? static_cast<const ClockSource&>(systemClock()) : fixed));
}

// The transfer's progress on standard error: one line redrawn in place on a terminal, a plain
// percentage line per change otherwise (logs, pipes).
class TransferProgress {
public:
    // Whether standard error is a terminal is checked once, when the object is made.
    TransferProgress() : m_tty(isatty(fileno(stderr))) {}
    // A new program line ends the previous bar line first. Its percent is reset so the first value
    // for this line is always shown.
    void begin(const QString& name) {
        finish();
        m_name = name;
        m_percent = -1;
    }
    // The block counts are only stored here. They set the bar's fill the next time percent()
    // draws.
    void blocks(int value, int maximum) {
        m_value = value;
        m_maximum = maximum;
    }
    // Repeated percents are dropped. Off a terminal, each new percent is one plain line. On a
    // terminal, the fill comes from the block counts, e.g. 12 of 40 blocks gives 9 of 30 cells.
    // With no block count yet the bar is full. ESC [ K clears what is left of the old line.
    void percent(int p) {
        if (p == m_percent)
            return;
        m_percent = p;
        if (!m_tty) {
            std::fprintf(stderr, "%s %d%%\n", m_name.toUtf8().constData(), p);
            return;
        }
        constexpr int Width = 30;
        const int filled = m_maximum > 0 ? std::min(Width, m_value * Width / m_maximum) : Width;
        const QString bar = QString(filled, u'#') + QString(Width - filled, u'-');
        std::fprintf(stderr, "\r[%s] %3d%%  %d/%d  %s\x1b[K", bar.toLatin1().constData(), p, m_value, m_maximum,
                     m_name.toUtf8().constData());
        std::fflush(stderr);
        // m_open records that a line is still open, so that finish() knows to end it.
        m_open = true;
    }
    // Ends the redrawn line so that what is printed next starts on a line of its own.
    void finish() {
        // The newline is written only when a bar line is open, so calling finish twice prints no
        // blank line.
        if (m_open)
            std::fputc('\n', stderr);
        m_open = false;
    }

private:
    bool m_tty;
    bool m_open = false;
    QString m_name;
    int m_percent = -1;
    int m_value = 0;
    int m_maximum = 0;
};

// The command line's reporter, with the progress line ended before anything else is printed.
class ProgressReporter : public Reporter {
public:
    // Passes every call on to the wrapped reporter, but first ends the open bar line, so messages
    // never land in the middle of it.
    ProgressReporter(Reporter& to, TransferProgress& progress) : m_to(to), m_progress(progress) {}
    void log(LogColor color, const QString& text) override {
        m_progress.finish();
        m_to.log(color, text);
    }
    void message(const QString& text, const QString& title = {}) override {
        m_progress.finish();
        m_to.message(text, title);
    }
    bool confirm(const QString& text, const QString& title) override {
        m_progress.finish();
        return m_to.confirm(text, title);
    }
    bool question(const QString& text, const QString& title) override {
        m_progress.finish();
        return m_to.question(text, title);
    }
    bool input(const QString& title, const QString& prompt, int mode, QString& value) override {
        m_progress.finish();
        return m_to.input(title, prompt, mode, value);
    }

private:
    Reporter& m_to;
    TransferProgress& m_progress;
};

// The programs come from exactly one source: a project, --dir, or package paths. Exit status is 2
// for bad arguments, and 0 only when the link ended Done and no line was left unsent.
int runSend(Context& ctx, QStringList args) {
    const char* usage =
        "send PROJECT.led [--port P] [--clear] [--programs 1,3] [--fast] [--json] [--var NAME=VALUE ...] "
        "[--vars FILE]\n"
        "       ledsmith-cli send --port P [--clear] [--programs 1,3] [--fast] [--json] (--dir TMP | PACKAGE.prz...)";
    // Packages alone need no led.ctl: the model starts only for a project.
    bool loaded = false;
    // Field options are removed before the .led argument is looked for.
    const FieldValues given = takeFieldOptions(args);
    const auto projectArg =
        std::find_if(args.begin(), args.end(), [](const QString& a) { return hasExtension(a, QLatin1String("led")); });
    const QString projectPath = projectArg == args.end() ? QString() : *projectArg;
    // loadProject finds the same .led argument and removes it from args.
    if (!projectPath.isEmpty() && !loadProject(ctx, args, &loaded))
        return 1;
    // The project's saved port can stand in for --port only when a project was loaded.
    const QString port = loaded ? portOf(ctx, args) : takeOption(args, QStringLiteral("--port"));
    const bool clear = takeFlag(args, QStringLiteral("--clear"));
    const bool fast = takeFast(ctx, args);
    const bool json = takeFlag(args, QStringLiteral("--json"));
    const QString programs = takeOption(args, QStringLiteral("--programs"));
    const QString dir = takeOption(args, QStringLiteral("--dir"));
    // Each possible source counts 1. Leftover arguments are package paths. A project together with
    // --dir gives 2, nothing gives 0, and both are usage errors.
    const int sources = int(loaded) + int(!dir.isEmpty()) + int(!args.isEmpty());
    if (port.isEmpty() || sources != 1 ||
        std::any_of(args.begin(), args.end(), [](const QString& a) { return a.startsWith(QLatin1String("--")); })) {
        ctx.err << "usage: ledsmith-cli " << usage << "\n";
        return 2;
    }
    if (!loaded && !given.isEmpty()) {
        ctx.err << "ledsmith-cli: --var and --vars fill the texts of a project, not packages\n";
        return 2;
    }
    // Program numbers run from 1 to 255, and the set drops repeats. An empty set means every
    // program is chosen.
    std::set<int> wanted;
    for (const QString& p : programs.split(u',', Qt::SkipEmptyParts)) {
        int k = 0;
        if (!number(p.trimmed(), 1, 255, k)) {
            ctx.err << "ledsmith-cli: --programs takes program numbers from 1\n";
            return 2;
        }
        wanted.insert(k);
    }
    auto chosen = [&](int k) { return wanted.empty() || wanted.count(k) > 0; };

    std::vector<TransferLine> lines;
    if (loaded) {
        // As the editor's serial send: every program compiled first, then the transfer list.
        play_list_struct& pl = *ctx.root().playList();
        if (!useFieldValues(ctx, projectPath, given))
            return 2;
        // The highest number asked for must exist in the project, e.g. --programs 4 with three
        // programs gives 2.
        if (!wanted.empty() && *wanted.rbegin() > pl.program_count) {
            ctx.err << "ledsmith-cli: --programs takes numbers 1 to " << pl.program_count << "\n";
            return 2;
        }
        // Standard error is flushed so that earlier messages come before the compiler's report.
        ctx.err.flush();
        ProjectTransfer prepared = compileForTransfer(pl, ctx.paths.tmpDir(), &ctx.reporter, chosen);
        for (const QString& line : prepared.report)
            ctx.err << line << "\n";
        // A program that was not compiled is an error only if it was asked for by --programs.
        // Without --programs, wanted is empty and this never stops the send.
        for (int k : prepared.notCompiled)
            if (wanted.count(k)) {
                ctx.err << "ledsmith-cli: program " << k << " could not be compiled\n";
                return 1;
            }
        lines = std::move(prepared.lines);
        if (lines.empty()) {
            ctx.err << "ledsmith-cli: the project has no program\n";
            return 1;
        }
    } else {
        // Line k - 1 goes to slot k - 1: with --dir the lines are the programs 1..n of the folder.
        QStringList paths = args;
        if (!dir.isEmpty()) {
            const int last = wanted.empty() ? 0 : *wanted.rbegin();
            for (int i = 0; wanted.empty() ? QFileInfo::exists(packagePath(dir, i)) : i < last; ++i)
                paths << packagePath(dir, i);
            // args must be empty when --dir is given, so an empty list here means --dir found no
            // package at index 0.
            if (paths.isEmpty()) {
                ctx.err << "ledsmith-cli: no package in " << packagePath(dir, 0) << "\n";
                return 1;
            }
        }
        // Each line shows the package's base name and size. It is checked when its 1-based number
        // is chosen.
        for (int i = 0; i < paths.size(); ++i)
            lines.push_back({transferLineText(QFileInfo(paths[i]).completeBaseName(), QFileInfo(paths[i]).size()),
                             paths[i], chosen(i + 1)});
    }
    ctx.err.flush();

    CliLink l(ctx, fast);
    TransferProgress progress;
    ProgressReporter log(ctx.reporter, progress);
    TransferView view;
    // Marks which lines were sent, so that the JSON can report each one.
    std::vector<bool> sent(lines.size(), false);
    view.sent = [&](int i) { sent[size_t(i)] = true; };
    // A new selected line starts a new progress line, named after the line's text.
    view.selectLine = [&](int i) { progress.begin(lines[size_t(i)].text); };
    view.progress = [&](int done, int total) { progress.blocks(done, total); };
    view.percent = [&](int percent) { progress.percent(percent); };
    const TransferOutcome r = sendPrograms(l.link, log, port, lines, clear, view);
    // The last bar line is ended before the result is printed.
    progress.finish();
    if (json) {
        // Line i goes to slot i: program number i + 1.
        QJsonArray list;
        // Only checked lines appear in the JSON, each with its 1-based program number.
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].checked)
                list.append(QJsonObject{{QStringLiteral("program"), int(i) + 1},
                                        {QStringLiteral("package"), lines[i].path},
                                        {QStringLiteral("sent"), bool(sent[i])}});
        // "ok" uses the same test as the exit status: Done and nothing skipped.
        ctx.out << QJsonDocument(QJsonObject{{QStringLiteral("port"), port},
                                             {QStringLiteral("ok"), r.result == LinkResult::Done && r.skipped == 0},
                                             {QStringLiteral("sent"), r.sent},
                                             {QStringLiteral("not_sent"), r.skipped},
                                             {QStringLiteral("programs"), list}})
                       .toJson(QJsonDocument::Indented);
    } else {
        ctx.out << r.sent << " sent, " << r.skipped << " not sent\n";
    }
    ctx.out.flush();
    return r.result == LinkResult::Done && r.skipped == 0 ? 0 : 1;
}

// Screen settings of the project, changed by the options.
bool screenOptions(Context& ctx, QStringList& args, CardParameters& p) {
    // Starts from the play list's screen settings and screen name, then applies each option given.
    play_list_struct& pl = *ctx.root().playList();
    p = parametersOfPlayList(pl, screenName(ctx.root()));
    const QString name = takeOption(args, QStringLiteral("--name"));
    if (!name.isEmpty())
        p.name = name;
    // Each option has an inclusive range, e.g. --color 3 is refused. A bad value prints its range
    // and makes the caller return 2.
    struct Field {
        const char* option;
        int lo, hi;
        int* value;
    } fields[] = {{"--width", 8, 65535, &p.width},
                  {"--height", 8, 65535, &p.height},
                  {"--color", 0, 2, &p.color},
                  {"--oe", 0, 2, &p.oe},
                  {"--da", 0, 2, &p.da}};
    for (const Field& f : fields) {
        const QString v = takeOption(args, QString::fromLatin1(f.option));
        if (!v.isEmpty() && !number(v, f.lo, f.hi, *f.value)) {
            ctx.err << "ledsmith-cli: " << f.option << " takes a number from " << f.lo << " to " << f.hi << "\n";
            return false;
        }
    }
    return true;
}

// Screen options are taken before the leftover check, so they do not count as unexpected.
int runParams(Context& ctx, QStringList args) {
    const char* usage =
        "params --port P [PROJECT.led] [--name N --width W --height H --color 0-2 --oe 0-2 --da 0-2] [--fast]";
    bool loaded = false;
    if (!loadProject(ctx, args, &loaded))
        return 1;
    const QString port = portOf(ctx, args);
    const bool fast = takeFast(ctx, args);
    CardParameters p;
    if (!screenOptions(ctx, args, p))
        return 2;
    if (port.isEmpty() || !noMoreArgs(ctx, args, usage)) {
        ctx.err << "usage: ledsmith-cli " << usage << "\n";
        return 2;
    }
    CliLink l(ctx, fast);
    return exitCode(sendScreenParameters(l.link, ctx.reporter, port, p));
}

// Exactly one form is allowed: --list with no --port or --file, or --port with --file and no
// --list. --list with --port, or nothing at all, fails the equality test and gives the usage.
int runScan(Context& ctx, QStringList args) {
    const char* usage = "scan --list | scan --port P --file NAME [--fast]";
    const bool list = takeFlag(args, QStringLiteral("--list"));
    const bool fast = takeFast(ctx, args);
    const QString port = takeOption(args, QStringLiteral("--port"));
    const QString file = takeOption(args, QStringLiteral("--file"));
    if (!noMoreArgs(ctx, args, usage) || list == !(port.isEmpty() && file.isEmpty()) ||
        (!list && (port.isEmpty() || file.isEmpty()))) {
        ctx.err << "usage: ledsmith-cli " << usage << "\n";
        return 2;
    }
    // The list of scan files is read from the zx folder for both forms.
    const std::vector<ScanFile> files = listScanFiles(ctx.paths.zxDir());
    if (list) {
        for (const ScanFile& f : files)
            ctx.out << f.fileName << "\t" << f.description << "\n";
        ctx.out.flush();
        return 0;
    }
    // Only a listed file is sent, named by file name or by description.
    const auto it = std::find_if(files.begin(), files.end(),
                                 [&](const ScanFile& f) { return f.fileName == file || f.description == file; });
    if (it == files.end()) {
        // A name that matches no listed file is reported through the reporter with its would-be
        // path, and the exit status is 1.
        ctx.reporter.message(QCoreApplication::translate("CmdSerialCommands", "无法打开扫描参数配置文件 %1 !")
                                 .arg(ctx.paths.zxDir() + u'/' + file));
        return 1;
    }
    CliLink l(ctx, fast);
    return exitCode(sendScanFile(l.link, ctx.reporter, port, ctx.paths.zxDir(), it->fileName));
}

int runBrightness(Context& ctx, QStringList args) {
    const char* usage = "brightness --port P [PROJECT.led] [--fixed 1-16 | --auto MIN,MAX,SECONDS | "
                        "--slot K,HH:MM,LEVEL ...] [--fast]";
    bool loaded = false;
    if (!loadProject(ctx, args, &loaded))
        return 1;
    const QString port = portOf(ctx, args);
    const bool fast = takeFast(ctx, args);
    play_list_struct& pl = *ctx.root().playList();
    const QString fixed = takeOption(args, QStringLiteral("--fixed"));
    const QString autoRange = takeOption(args, QStringLiteral("--auto"));
    QStringList slotArgs;
    // Every --slot is collected until none is left. takeOption returns empty once there are no
    // more.
    for (QString s; !(s = takeOption(args, QStringLiteral("--slot"))).isEmpty();)
        slotArgs << s;
    auto bad = [&] {
        ctx.err << "usage: ledsmith-cli " << usage << "\n";
        return 2;
    };
    // Each option given adds 1 to the sum, so --fixed together with --auto exceeds 1 and gives the
    // usage.
    if (port.isEmpty() || !noMoreArgs(ctx, args, usage) ||
        (!fixed.isEmpty() + !autoRange.isEmpty() + !slotArgs.isEmpty()) > 1)
        return bad();
    // Bytes the chosen mode does not use keep what the project holds, as the window leaves them.
    BrightnessSettings b = BrightnessSettings::of(pl);
    // A fixed level must be from 1 to 16.
    if (!fixed.isEmpty()) {
        int level = 0;
        if (!number(fixed, 1, 16, level))
            return bad();
        b.setMode(BrightnessSettings::Fixed);
        b.setFixedLevel(level);
    }
    if (!autoRange.isEmpty()) {
        const QStringList v = autoRange.split(u',');
        int lo = 0, hi = 0, period = 0;
        // Takes MIN,MAX,SECONDS, e.g. "4,12,60". MIN is 1..16, MAX from MIN to 16, and the period
        // 1..65535 seconds.
        if (v.size() != 3 || !number(v[0], 1, 16, lo) || !number(v[1], lo, 16, hi) || !number(v[2], 1, 65535, period))
            return bad();
        b.setMode(BrightnessSettings::Automatic);
        b.setAutoRange(lo, hi);
        b.setSamplePeriod(period);
    }
    if (!slotArgs.isEmpty()) {
        b.setMode(BrightnessSettings::Timed);
        for (const QString& s : slotArgs) {
            const QStringList v = s.split(u',');
            // v.value(1) is empty when the second part is missing, which makes the time invalid
            // and the option a usage error.
            const QTime t = QTime::fromString(v.value(1), QStringLiteral("HH:mm"));
            int k = 0, level = 0;
            if (v.size() != 3 || !number(v[0], 1, 4, k) || !t.isValid() || !number(v[2], 1, 16, level))
                return bad();
            // Slot numbers 1..4 become indices 0..3. Slots not named keep the project's settings.
            b.setSlotEnabled(k - 1, true);
            b.setSlotTime(k - 1, t);
            b.setSlotLevel(k - 1, level);
        }
    }
    // The settings are written into the loaded play list, and that play list is what
    // sendBrightness sends.
    b.storeTo(pl);
    CliLink l(ctx, fast);
    return exitCode(sendBrightness(l.link, ctx.reporter, port, pl));
}

// Each Registration makes one subcommand known by name, with its usage, one-line help and handler.
Registration search({QStringLiteral("search"), QStringLiteral("search [--port P[,P...]] [--fast]"),
                     QStringLiteral("look for controller cards on the serial ports"), runSearch});
Registration status({QStringLiteral("status"), QStringLiteral("status --port P [--fast]"),
                     QStringLiteral("read a card's clock, programs, speed and load"), runStatus});
Registration setTime({QStringLiteral("set-time"),
                      QStringLiteral("set-time --port P [--time 'yyyy-MM-dd HH:mm:ss'] [--fast] [PROJECT.led]"),
                      QStringLiteral("set a card's clock to this computer's time"), runSetTime});
Registration
    send({QStringLiteral("send"),
          QStringLiteral("send PROJECT.led [--port P] [--clear] [--programs 1,3] [--fast] [--json] "
                         "[--var NAME=VALUE ...] [--vars FILE]\n"
                         "       ledsmith-cli send --port P [--clear] [--programs 1,3] [--fast] [--json] (--dir TMP | "
                         "PACKAGE.prz...)"),
          QStringLiteral("compile a project (or take packages) and send the programs to a card's slots"), runSend});
Registration params({QStringLiteral("params"),
                     QStringLiteral("params --port P [PROJECT.led] [--name N --width W --height H --color 0-2 --oe 0-2 "
                                    "--da 0-2] [--fast]"),
                     QStringLiteral("send the screen parameters and apply them"), runParams});
Registration scan({QStringLiteral("scan"), QStringLiteral("scan --list | --port P --file NAME [--fast]"),
                   QStringLiteral("list the scan files or send one to a card"), runScan});
Registration brightness({QStringLiteral("brightness"),
                         QStringLiteral("brightness --port P [PROJECT.led] [--fixed 1-16 | --auto MIN,MAX,SECONDS | "
                                        "--slot K,HH:MM,LEVEL ...] [--fast]"),
                         QStringLiteral("send the brightness settings"), runBrightness});

} // namespace
} // namespace ledsmith::cli
