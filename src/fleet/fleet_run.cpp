/*
 * Carries out one fleet action on one sign, or on every sign in parallel. runSign loads the
 * project under a process-wide mutex for Send and Brightness; for Send it also fills field values
 * and compiles into a work folder for that sign. It then opens a serial link, performs the action
 * and reports phases through the progress callback, while SignReporter collects red log lines and
 * messages. runFleet starts up to options.jobs QThreads that take sign indices from a shared
 * atomic counter and write each outcome into its own slot. checkSignFields does the loading and
 * field filling of a Send without any link.
 */
#include "fleet/fleet_run.h"

#include "fleet/project_transfer.h"
#include "model/clock_source.h"
#include "model/records.h"
#include "model/reporter.h"
#include "project/project_reader.h"
#include "render/text_fields.h"
#include "serial/bright.h"
#include "serial/device_list.h"
#include "serial/link_result.h"
#include "serial/pause.h"
#include "serial/qt_serial_port.h"
#include "serial/serial_link.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

namespace ledsmith {

namespace {

// Loading and compiling draw on the text layout and the font tables; one sign at a time does it,
// while the others wait on their lines.
std::mutex& compileMutex() {
    // A function-local static is built once, and the language makes its first construction
    // thread-safe.
    static std::mutex m;
    return m;
}

// Keeps what the operator would have been shown: messages and problems. Questions are answered yes,
// as on the command line.
class SignReporter : public Reporter {
public:
    // Holds red log lines and every message, in order. Log lines of other colours are dropped.
    QStringList kept;
    void log(LogColor color, const QString& text) override {
        if (color == LogColor::Red)
            kept << text;
    }
    void message(const QString& text, const QString& = {}) override { kept << text; }
    bool confirm(const QString&, const QString&) override { return true; }
    bool question(const QString&, const QString&) override { return true; }
    // Any request for typed input is declined.
    bool input(const QString&, const QString&, int, QString&) override { return false; }
};

// The project a sign shows, read as the editor reads it.
struct SignProject {
    std::unique_ptr<screen_list_struct> model;
    bool load(const QString& path, const ControllerDefaults& defaults, Reporter& rep, QString* why) {
        // A failed read leaves model null, with the reason in why.
        model = readProjectAlone(path, defaults, rep, why);
        return model != nullptr;
    }
};

} // namespace

namespace {

// The values of a sign's fields: PROJECT.vars, under the sign's vars file, under the command line's.
bool fillSignFields(const FleetSign& sign, const FleetOptions& options, play_list_struct& pl, QString* why) {
    // given starts from the sign's vars file, if any, and the command line's values are laid over
    // it. A vars file that cannot be read fails before the project's fields are touched.
    FieldValues given;
    if (!sign.vars.isEmpty() && !FieldValues::readFile(sign.vars, given, why))
        return false;
    given.overlay(options.values);
    return attachFieldValues(pl, sign.project, given, why);
}

} // namespace

bool checkSignFields(const FleetSign& sign, const FleetOptions& options, QString* why) {
    SignReporter rep;
    SignProject project;
    std::lock_guard lock(compileMutex());
    // A project that cannot be read passes, and its reason is dropped. The mutex stays held
    // through the field filling.
    if (QString unread; !project.load(sign.project, options.defaults, rep, &unread))
        return true;
    return fillSignFields(sign, options, *project.model->playList(), why);
}

SignOutcome runSign(const FleetSign& sign, const FleetOptions& options,
                    const std::function<void(const SignProgress&)>& progress) {
    QElapsedTimer clock;
    clock.start();
    SignOutcome out;
    SignProgress now;
    // Each call sends the whole current snapshot. The error is copied into it only for Failed.
    auto show = [&](SignProgress::Phase phase) {
        now.phase = phase;
        if (phase == SignProgress::Failed)
            now.error = out.error;
        if (progress)
            progress(now);
    };
    SignReporter rep;
    SignProject project;
    std::vector<TransferLine> lines;
    // Status and SetTime need no project. Brightness loads one but neither fills fields nor
    // compiles.
    const bool needsProject = options.action == FleetAction::Send || options.action == FleetAction::Brightness;
    if (needsProject) {
        show(SignProgress::Compiling);
        // The lock ends with this block, so loading and compiling are serialised while the serial
        // work of the signs overlaps.
        std::lock_guard lock(compileMutex());
        if (!project.load(sign.project, options.defaults, rep, &out.error) ||
            (options.action == FleetAction::Send &&
             !fillSignFields(sign, options, *project.model->playList(), &out.error))) {
            out.messages = rep.kept;
            out.seconds = clock.elapsed() / 1000.0;
            show(SignProgress::Failed);
            return out;
        }
        if (options.action == FleetAction::Send) {
            // A folder of its own: two signs never share tmp/prgK.
            const QString work = options.workDir + u'/' + sign.name;
            // The folder is emptied and recreated on each run. Sign names are unique in a fleet
            // file, so no two signs share it.
            QDir(work).removeRecursively();
            QDir().mkpath(work);
            ProjectTransfer prepared = compileForTransfer(*project.model->playList(), work, &rep);
            // Programs that did not compile are added to the checked lines, so they count among
            // the programs that were meant to be sent.
            out.offered = prepared.offered() + int(prepared.notCompiled.size());
            lines = std::move(prepared.lines);
            if (!prepared.notCompiled.empty())
                out.error = QStringLiteral("program %1 could not be compiled").arg(prepared.notCompiled.front());
            now.lines = int(lines.size());
            if (lines.empty())
                out.error = QStringLiteral("the project has no program");
        }
    }

    // A Send with nothing to send fails here, before any port is opened.
    if (options.action == FleetAction::Send && lines.empty()) {
        out.messages = rep.kept;
        out.seconds = clock.elapsed() / 1000.0;
        show(SignProgress::Failed);
        return out;
    }
    QtSerialPort port;
    SleepPause pause;
    SerialLink link(port, pause, rep);
    link.setFast(options.fast);
    show(SignProgress::Working);
    switch (options.action) {
    case FleetAction::Send: {
        TransferView view;
        // Programs are numbered from 1, and the percent resets to -1 until the new program reports
        // one.
        view.selectLine = [&](int i) {
            now.line = i + 1;
            now.percent = -1;
            show(SignProgress::Working);
        };
        view.percent = [&](int value) {
            // Only a changed percent is passed on, which keeps repeated values from flooding the
            // callback.
            if (value != now.percent) {
                now.percent = value;
                show(SignProgress::Working);
            }
        };
        const TransferOutcome r = sendPrograms(link, rep, sign.port, lines, options.clear, view);
        out.link = r.result;
        out.sent = r.sent;
        // An error from compiling is kept. Otherwise the link result's phrase is used, and only
        // then a count of unsent programs.
        if (out.error.isEmpty())
            out.error = linkErrorPhrase(r.result);
        if (out.error.isEmpty() && out.sent < out.offered)
            out.error = QStringLiteral("%1 of %2 programs not sent").arg(out.offered - out.sent).arg(out.offered);
        break;
    }
    case FleetAction::Status:
        out.link = ReadStatus(link, rep, sign.port, out.status);
        out.error = linkErrorPhrase(out.link);
        break;
    case FleetAction::SetTime:
        out.link = setCardTime(link, rep, sign.port, systemClock());
        out.error = linkErrorPhrase(out.link);
        break;
    case FleetAction::Brightness:
        out.link = sendBrightness(link, rep, sign.port, *project.model->playList());
        out.error = linkErrorPhrase(out.link);
        break;
    }
    link.close();
    // Success means that no error text was set at any step.
    out.ok = out.error.isEmpty();
    out.messages = rep.kept;
    out.seconds = clock.elapsed() / 1000.0;
    show(out.ok ? SignProgress::Done : SignProgress::Failed);
    return out;
}

std::vector<SignOutcome> runFleet(const std::vector<FleetSign>& signs, const FleetOptions& options,
                                  const std::function<void(int, const SignProgress&)>& progress) {
    // Sized up front, so each thread writes its own element without a lock.
    std::vector<SignOutcome> outcomes(signs.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic post-increment hands each index to exactly one thread. A thread stops once an
        // index runs past the end.
        for (size_t i; (i = next++) < signs.size();)
            outcomes[i] = runSign(signs[i], options, [&, i](const SignProgress& p) {
                if (progress)
                    progress(int(i), p);
            });
    };
    // QThreads, not bare threads: the serial port wants a Qt thread to live in.
    const int jobs = std::clamp<int>(options.jobs, 1, int(std::max<size_t>(signs.size(), 1)));
    std::vector<std::unique_ptr<QThread>> threads;
    for (int j = 0; j < jobs; ++j) {
        threads.emplace_back(QThread::create(work));
        threads.back()->start();
    }
    // Every thread is joined before the outcomes are returned, and the unique_ptrs then delete the
    // finished threads.
    for (auto& t : threads)
        t->wait();
    return outcomes;
}

} // namespace ledsmith
