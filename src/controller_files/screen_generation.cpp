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
    for (const QString& note : takeFontFallbackNotes())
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

ScreenGenerationResult GenerateScreen(play_list_struct& pl, const QString& tmpDir, const GenerationContext& ctx) {
    ScreenGenerationResult result;
    if (!fieldsHaveValues(pl, 0, ctx.reporter) || !makeFolder(tmpDir, ctx.reporter)) {
        result.ok = false;
        return result;
    }
    startProgress(ctx.progress, pl.program_count);
    for (int k = 1; k <= pl.program_count; ++k) {
        program_struct* program = pl.programAt(k - 1);
        if (!program)
            break;
        ProgramPackage pkg;
        pkg.number = k;
        pkg.name = program->program_name.text();
        pkg.folder = QDir(tmpDir).filePath(QStringLiteral("prg%1").arg(k));
        if (ctx.progress) {
            ctx.progress->setOverall(k, pl.program_count + 1);
            ctx.progress->setCaption(pkg.name);
        }
        const QString work = partialFolder(tmpDir, k);
        QDir(work).removeRecursively(); // left by an interrupted compile
        if (makeFolder(work, ctx.reporter)) {
            const ProgramFileResult prg = WriteProgramFile(*program, work, QStringLiteral("prg%1").arg(k), ctx);
            pkg.prgPath = prg.path;
            // A program file that could not be written is not packed: an old one would ship stale data.
            if (prg.size > 0) {
                const PackResult pack = PackProgram(prg.path, ctx.reporter);
                pkg.przPath = pack.path;
                pkg.size = pack.size;
                pkg.ok = prg.ok && pack.ok;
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
        if (!pkg.ok) {
            result.ok = false;
            logFailure(ctx.reporter, QCoreApplication::translate("ScreenGeneration", "节目 %1 生成失败").arg(pkg.name));
        }
        result.programs.push_back(pkg);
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

PreviewLaunch PreparePreview(play_list_struct& pl, const QString& tmpDir, const QString& playerDir, int previewMode,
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
        const ProgramFileResult prg = WriteProgramFile(*program, folder, QStringLiteral("prg%1").arg(k), ctx);
        if (prg.size > 0) {
            launch.prgPath = prg.path;
            launch.ok = prg.ok;
        }
    }
    reportFontFallbacks(ctx.reporter);
    if (launch.prgPath.isEmpty())
        return launch;
    launch.program = QDir(playerDir).filePath(playerProgramName());
    launch.arguments = {launch.prgPath, QStringLiteral("StayOnTop"), QString::number(previewMode)};
    return launch;
}

} // namespace ledsmith
