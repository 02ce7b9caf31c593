// Generation of a whole screen (the send commands: every program compiled and packed into
// tmp/prgK/) and of the preview (only the current program's file, and the player's command line).
#pragma once

#include "controller_files/generation_context.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace ledsmith {

struct play_list_struct;

struct ProgramPackage {
    int number = 0;       // k, the 1-based position in the play list
    QString name;         // `program_name`
    QString folder;       // tmp/prgK
    QString prgPath;      // tmp/prgK/prgK.prg
    QString przPath;      // tmp/prgK/prgK.prz
    int64_t size = 0;     // package size, 0 when it was not written
    bool ok = false;      // every file of the program written and packed
    QString line;         // the transfer list's line
    bool checked = false; // the line starts checked (only a sound package)
};

struct ScreenGenerationResult {
    bool ok = true;       // every program packed without a fault
    bool stopped = false; // the compile was stopped: the programs not ok kept their previous files
    std::vector<ProgramPackage> programs;
    QStringList lines() const;
};

// "%s   ( %d 字节 )" for a package; a program whose package could not be made says so instead.
QString sizeReportLine(const QString& program_name, int64_t size);
QString failedReportLine(const QString& program_name);

// Every program k: folder tmpDir/prgK created when missing, WriteProgramFile, PackProgram, the size
// read back. Programs compile side by side (ctx.threads); the reporter and the progress are called
// on the calling thread only, in list order. Progress: overall bar k of program_count + 1, caption the
// program's name; the item bar follows the frames and glyphs.
// A field in a text without a value (pl.field_values) is refused, named, before anything is written:
// not ok and no program.
ScreenGenerationResult generateScreen(play_list_struct& pl, const QString& tmpDir, const GenerationContext& ctx);

struct PreviewLaunch {
    bool ok = false;       // the current program's file was written completely
    bool stopped = false;  // the compile was stopped: no file to show
    QString prgPath;       // tmp/prgK/prgK.prg, empty when no program is current or stopped
    QString program;       // the player beside the editor
    QStringList arguments; // the program file, "StayOnTop", the preview mode
    // The whole command line, quoted as the player expects it.
    QString commandLine() const;
};

QString playerProgramName();

// The preview: every program's folder is created, only the current program's ".prg" (and its data
// files) is written, no package. `playerDir` is the editor's own folder. A field of the current
// program without a value is refused as in generateScreen. A stop (ctx.stopRequested) ends it at
// the next frame or glyph.
PreviewLaunch preparePreview(play_list_struct& pl, const QString& tmpDir, const QString& playerDir, int previewMode,
                             const GenerationContext& ctx);

} // namespace ledsmith
