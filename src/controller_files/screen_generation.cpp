#include "controller_files/screen_generation.h"

#include "controller_files/package.h"
#include "controller_files/program_file.h"
#include "model/progress.h"
#include "model/records.h"
#include "model/reporter.h"
#include "render/fonts.h"
#include "render/text_fields.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace ledsmith {

namespace {

void logFailure(Reporter* reporter, const QString& text) {
    if (reporter)
        reporter->log(LogColor::Red, text);
}

// A face drawn with a stand-in may give other bytes on another machine: said once per run, in yellow.
void reportFontFallbacks(Reporter* reporter) {
    if (!reporter)
        return;
    // Sorted: programs compiling side by side meet the faces in no fixed order.
    QStringList notes = takeFontFallbackNotes();
    notes.sort();
    for (const QString& note : notes)
        reporter->log(LogColor::Yellow, note);
}

bool makeFolder(const QString& path, Reporter* reporter) {
    if (QDir().mkpath(path))
        return true;
    logFailure(
        reporter,
        QCoreApplication::translate("ScreenGeneration", "无法创建文件夹 %1").arg(QDir::toNativeSeparators(path)));
    return false;
}

// A program's files are generated in a hidden sibling folder and swapped in whole when they are
// complete, so an interrupted or failed compile (a kill, a closed terminal, a full disk) leaves the
// previous complete set in prgK.
QString partialFolder(const QString& tmpDir, int k) {
    return QDir(tmpDir).filePath(QStringLiteral(".prg%1.partial").arg(k));
}

// Puts `work` in place of `folder` in one step: the two are exchanged (the old set lands in
// `work` and is removed after), or `work` is renamed when there was no folder yet.
bool installFolder(const QString& work, const QString& folder, Reporter* reporter) {
    const QByteArray from = QFile::encodeName(work), to = QFile::encodeName(folder);
    bool ok = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0;
    if (!ok && errno == ENOENT)
        ok = ::rename(from.constData(), to.constData()) == 0;
    else if (!ok && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without exchange: replace in two steps.
        QDir(folder).removeRecursively();
        ok = ::rename(from.constData(), to.constData()) == 0;
    }
    if (!ok) {
        logFailure(reporter, QCoreApplication::translate("ScreenGeneration", "无法替换文件夹 %1: %2")
                                 .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    QDir(work).removeRecursively();
    return true;
}

// The path of a file of `work` once the folder is installed as `folder`.
QString installedPath(const QString& path, const QString& work, const QString& folder) {
    if (path.isEmpty())
        return path;
    return QDir(folder).filePath(QDir(work).relativeFilePath(path));
}

// A field without a value would put "{{name}}" on the sign: refused before anything is written.
bool fieldsHaveValues(const play_list_struct& pl, int onlyProgram, Reporter* reporter) {
    const QString refusal = missingFieldsRefusal(pl, onlyProgram);
    if (refusal.isEmpty())
        return true;
    logFailure(reporter, refusal);
    return false;
}

void startProgress(Progress* progress, int programCount) {
    if (!progress || programCount < 1)
        return;
    progress->setOverall(1, programCount + 1);
    progress->setItem(1, 2);
}

// What one program's compile says, held until the programs before it have spoken.
class HeldReporter : public NeverAsks {
public:
    void log(LogColor color, const QString& text) override { m_said.push_back({false, color, text, {}}); }
    void message(const QString& text, const QString& title = {}) override {
        m_said.push_back({true, LogColor::Black, text, title});
    }

    void replay(Reporter* to) const {
        if (!to)
            return;
        for (const Said& s : m_said)
            s.message ? to->message(s.text, s.title) : to->log(s.color, s.text);
    }

private:
    struct Said {
        bool message;
        LogColor color;
        QString text;
        QString title;
    };
    std::vector<Said> m_said;
};

// One program's item bar and window caption, set on its thread and shown by the one that reports.
class HeldProgress : public Progress {
public:
    void setCaption(const QString&) override {}
    void setOverall(int, int) override {}
    void setItem(int position, int maximum) override {
        const std::lock_guard lock(m_mutex);
        m_position = position;
        m_maximum = maximum;
    }
    void setItemCaption(const QString& caption) override {
        const std::lock_guard lock(m_mutex);
        m_caption = caption;
    }
    void step() override {
        const std::lock_guard lock(m_mutex);
        if (m_position < m_maximum)
            ++m_position;
    }
    void showOn(Progress* to) {
        if (!to)
            return;
        int position, maximum;
        QString caption;
        {
            const std::lock_guard lock(m_mutex);
            position = m_position;
            maximum = m_maximum;
            caption = m_caption;
        }
        if (!caption.isEmpty() && caption != m_shownCaption) {
            m_shownCaption = caption;
            to->setItemCaption(caption);
        }
        to->setItem(position, maximum);
    }

private:
    std::mutex m_mutex;
    int m_position = 0;
    int m_maximum = 1;
    QString m_caption;
    QString m_shownCaption; // only the reporting thread
};

// A sink that refuses once a stop is asked, so a long window ends at its next frame or glyph.
WindowSources stoppable(WindowSources s, const std::function<bool()>& stop) {
    if (!stop)
        return s;
    if (s.imageTextFrames)
        s.imageTextFrames = [frames = s.imageTextFrames, stop](const panel_struct& w, const file_struct& f, int color,
                                                               const FrameSink& sink, Progress* p, QString* failure) {
            const FrameSink guarded = [&](const QByteArray& planes) { return !stop() && sink(planes); };
            return frames(w, f, color, guarded, p, failure);
        };
    if (s.subtitleGlyphs)
        s.subtitleGlyphs = [glyphs = s.subtitleGlyphs, stop](const panel_struct& w, const file_struct& f,
                                                             const GlyphSink& sink, Progress* p) {
            const GlyphSink guarded = [&](const SubtitleGlyph& g) { return !stop() && sink(g); };
            return glyphs(w, f, guarded, p);
        };
    return s;
}

// One program compiled into its partial folder and swapped into tmp/prgK when complete. Touches
// only its own program and folders, so programs compile side by side.
struct ProgramJob {
    ProgramJob(program_struct& p, int k) : program(p), number(k), name(p.program_name.text()) {}

    void run(const QString& tmpDir, const GenerationContext& outer, Progress* progress) {
        const auto stopAsked = [&] { return outer.stopRequested && outer.stopRequested(); };
        package.number = number;
        package.name = name;
        package.folder = QDir(tmpDir).filePath(QStringLiteral("prg%1").arg(number));
        package.line = failedReportLine(name);
        if (stopAsked()) {
            stopped = true;
            return;
        }
        GenerationContext ctx = outer;
        ctx.sources = stoppable(outer.sources, outer.stopRequested);
        ctx.reporter = &report;
        ctx.progress = progress;
        ProgramPackage& pkg = package;
        const QString work = partialFolder(tmpDir, number);
        QDir(work).removeRecursively(); // left by an interrupted compile
        if (makeFolder(work, ctx.reporter)) {
            const ProgramFileResult prg = WriteProgramFile(program, work, QStringLiteral("prg%1").arg(number), ctx);
            pkg.prgPath = prg.path;
            // A program file that could not be written is not packed: an old one would ship stale data.
            if (prg.size > 0) {
                const PackResult pack = PackProgram(prg.path, ctx.reporter);
                pkg.przPath = pack.path;
                pkg.size = pack.size;
                pkg.ok = prg.ok && pack.ok;
            }
            // Stopped on the way, the program may lack frames: it never takes the old set's place.
            if (stopAsked()) {
                stopped = true;
                pkg.ok = false;
            }
            // A program that failed (a refused picture, a full disk) leaves its previous complete
            // set: its half-written files never take that set's place.
            if (!pkg.ok) {
                QDir(work).removeRecursively();
                pkg.prgPath.clear();
                pkg.przPath.clear();
                pkg.size = 0;
            } else if (installFolder(work, pkg.folder, ctx.reporter)) {
                pkg.prgPath = installedPath(pkg.prgPath, work, pkg.folder);
                pkg.przPath = installedPath(pkg.przPath, work, pkg.folder);
            } else {
                QDir(work).removeRecursively();
                pkg.prgPath.clear();
                pkg.przPath.clear();
                pkg.size = 0;
                pkg.ok = false;
            }
        }
        pkg.checked = pkg.ok;
        pkg.line = pkg.ok ? sizeReportLine(pkg.name, pkg.size) : failedReportLine(pkg.name);
    }

    program_struct& program;
    const int number;
    const QString name;
    ProgramPackage package;
    HeldReporter report;
    HeldProgress progress;
    bool stopped = false;
    bool done = false; // guarded by the compile's mutex
};

} // namespace

QStringList ScreenGenerationResult::lines() const {
    QStringList out;
    for (const auto& p : programs)
        out << p.line;
    return out;
}

QString sizeReportLine(const QString& program_name, int64_t size) {
    return QCoreApplication::translate("ScreenGeneration", "%1   ( %2 字节 )").arg(program_name).arg(size);
}

QString failedReportLine(const QString& program_name) {
    return program_name + QCoreApplication::translate("ScreenGeneration", "   ( 生成失败 )");
}

ScreenGenerationResult generateScreen(play_list_struct& pl, const QString& tmpDir, const GenerationContext& ctx) {
    ScreenGenerationResult result;
    if (!fieldsHaveValues(pl, 0, ctx.reporter) || !makeFolder(tmpDir, ctx.reporter)) {
        result.ok = false;
        return result;
    }
    std::vector<std::unique_ptr<ProgramJob>> jobs;
    for (int k = 1; k <= pl.program_count; ++k) {
        program_struct* program = pl.programAt(k - 1);
        if (!program)
            break;
        jobs.push_back(std::make_unique<ProgramJob>(*program, k));
    }
    startProgress(ctx.progress, pl.program_count);
    const int count = int(jobs.size());
    const int threads = std::min(ctx.threads > 0 ? ctx.threads : QThread::idealThreadCount(), count);

    std::mutex mutex;
    std::condition_variable doneChanged;
    // `threads` workers take the programs in list order, one at a time. A pool that outlives the
    // compile keeps its threads, and with them their font and glyph caches.
    const bool sideBySide = threads > 1;
    std::optional<QThreadPool> ownPool;
    QThreadPool* pool = ctx.pool;
    if (sideBySide && !pool) {
        ownPool.emplace();
        ownPool->setMaxThreadCount(threads);
        pool = &*ownPool;
    }
    std::atomic<int> next{0};
    int workers = 0; // guarded by mutex
    if (sideBySide) {
        workers = threads;
        for (int w = 0; w < threads; ++w)
            pool->start([&] {
                for (int i = next++; i < count; i = next++) {
                    ProgramJob* j = jobs[size_t(i)].get();
                    j->run(tmpDir, ctx, &j->progress);
                    const std::lock_guard lock(mutex);
                    j->done = true;
                    doneChanged.notify_all();
                }
                const std::lock_guard lock(mutex);
                --workers;
                doneChanged.notify_all();
            });
    }
    // Lines, progress and results are taken in program order on this thread, whichever program
    // ends first: the reporter hears the same lines in the same order as from a serial compile.
    for (const auto& job : jobs) {
        if (ctx.progress) {
            ctx.progress->setOverall(job->number, pl.program_count + 1);
            ctx.progress->setCaption(job->name);
        }
        if (sideBySide) {
            std::unique_lock lock(mutex);
            while (!doneChanged.wait_for(lock, std::chrono::milliseconds(25), [&] { return job->done; })) {
                lock.unlock();
                job->progress.showOn(ctx.progress);
                lock.lock();
            }
        } else {
            job->run(tmpDir, ctx, ctx.progress);
        }
        ProgramPackage& pkg = job->package;
        if (job->stopped) {
            result.stopped = true;
            result.ok = false;
            result.programs.push_back(pkg);
            continue;
        }
        job->report.replay(ctx.reporter);
        if (!pkg.ok) {
            result.ok = false;
            logFailure(ctx.reporter, QCoreApplication::translate("ScreenGeneration", "节目 %1 生成失败").arg(pkg.name));
        }
        result.programs.push_back(pkg);
    }
    if (sideBySide) {
        std::unique_lock lock(mutex);
        doneChanged.wait(lock, [&] { return workers == 0; });
    }
    if (result.stopped) {
        int made = 0;
        for (const ProgramPackage& p : result.programs)
            made += p.ok ? 1 : 0;
        logFailure(ctx.reporter, QCoreApplication::translate("ScreenGeneration",
                                                             "已停止生成: %1 个节目已生成, 其余 %2 个节目的文件未改动")
                                     .arg(made)
                                     .arg(count - made));
    }
    reportFontFallbacks(ctx.reporter);
    return result;
}

QString playerProgramName() {
    return QStringLiteral("ledsmith-player");
}

QString PreviewLaunch::commandLine() const {
    if (arguments.size() < 3)
        return program;
    return program + QStringLiteral(" \"") + arguments[0] + QStringLiteral("\" ") + arguments[1] +
           QStringLiteral(" \"") + arguments[2] + QStringLiteral("\"");
}

PreviewLaunch preparePreview(play_list_struct& pl, const QString& tmpDir, const QString& playerDir, int previewMode,
                             const GenerationContext& ctx) {
    PreviewLaunch launch;
    if ((pl.current_program_index >= 0 && !fieldsHaveValues(pl, pl.current_program_index + 1, ctx.reporter)) ||
        !makeFolder(tmpDir, ctx.reporter))
        return launch;
    startProgress(ctx.progress, pl.program_count);
    for (int k = 1; k <= pl.program_count; ++k) {
        program_struct* program = pl.programAt(k - 1);
        if (!program)
            break;
        if (ctx.progress) {
            ctx.progress->setOverall(k, pl.program_count + 1);
            ctx.progress->setCaption(program->program_name.text());
        }
        const QString folder = QDir(tmpDir).filePath(QStringLiteral("prg%1").arg(k));
        if (!makeFolder(folder, ctx.reporter) || k - 1 != pl.current_program_index)
            continue;
        GenerationContext stoppableCtx = ctx;
        stoppableCtx.sources = stoppable(ctx.sources, ctx.stopRequested);
        const ProgramFileResult prg = WriteProgramFile(*program, folder, QStringLiteral("prg%1").arg(k), stoppableCtx);
        if (prg.size > 0) {
            launch.prgPath = prg.path;
            launch.ok = prg.ok;
        }
    }
    reportFontFallbacks(ctx.reporter);
    // Stopped on the way, the file may lack frames: nothing to show.
    if (ctx.stopRequested && ctx.stopRequested()) {
        launch = {};
        launch.stopped = true;
    }
    if (launch.prgPath.isEmpty())
        return launch;
    launch.program = QDir(playerDir).filePath(playerProgramName());
    launch.arguments = {launch.prgPath, QStringLiteral("StayOnTop"), QString::number(previewMode)};
    return launch;
}

} // namespace ledsmith
