// ledsmith-cli usb: what the editor's "USB" command does — compile every program, then write the
// "led" folder to a removable drive (or any folder taken as a drive's root); and the drive list.
#include "cli/cli.h"
#include "cli/field_options.h"
#include "model/clock_source.h"
#include "usb/usb_save.h"

#include "controller_files/missing_content.h"
#include "controller_files/screen_generation.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <map>

namespace ledsmith::cli {

namespace {

// Printed on every argument mix runUsb refuses, and also handed to the Registration below as the
// command's help text.
const char* kUsage =
    "usage: ledsmith-cli usb PROJECT.led --target DIR|--drive N [--programs 1,3|none] [--no-programs]\n"
    "                        [--no-clear] [--params] [--scan] [--time \"yyyy-MM-dd HH:mm:ss\" | --now]\n"
    "                        [--brightness] [--packages-dir DIR] [--fat32-only] [--var NAME=VALUE ...]\n"
    "                        [--vars FILE]\n"
    "       ledsmith-cli usb --list-drives\n";

// Numbers drives from 1 in the order DriveTable::list returns them, which are the numbers --drive
// N accepts. Returns 0 even when no drive is mounted, after saying so on err.
int listDrives(Context& ctx) {
    const auto drives = DriveTable().list();
    if (drives.empty())
        ctx.err << "ledsmith-cli: no removable drive is mounted\n";
    int n = 0;
    for (const RemovableDrive& d : drives)
        ctx.out << ++n << "  " << d.line() << "\n";
    ctx.out.flush();
    return 0;
}

// "1,3" in list order without repeats; "none" for no program; empty list on a bad number.
bool parsePrograms(const QString& text, int count, std::vector<int>& out) {
    out.clear();
    if (text == QLatin1String("none"))
        return true;
    // With SkipEmptyParts, "1,,3" and a trailing comma pass, but any single part outside 1..count
    // fails the whole list. For example, "3,1,3" with count 4 gives {1,3}.
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (!ok || n < 1 || n > count)
            return false;
        out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    // A text with no numbers at all, such as ",", returns false.
    return !out.empty();
}

int runUsb(Context& ctx, QStringList args) {
    if (takeFlag(args, QStringLiteral("--list-drives"))) {
        // --list-drives must stand alone; a project path or any other leftover argument gives the
        // usage text and status 2.
        if (args.isEmpty())
            return listDrives(ctx);
        ctx.err << kUsage;
        return 2;
    }

    const QString target = takeOption(args, QStringLiteral("--target"));
    const QString driveNumber = takeOption(args, QStringLiteral("--drive"));
    const QString programs = takeOption(args, QStringLiteral("--programs"));
    const QString time = takeOption(args, QStringLiteral("--time"));
    const QString packagesDir = takeOption(args, QStringLiteral("--packages-dir"));
    const bool now = takeFlag(args, QStringLiteral("--now"));
    UsbOptions o;
    o.programs = !takeFlag(args, QStringLiteral("--no-programs"));
    o.clear = !takeFlag(args, QStringLiteral("--no-clear"));
    o.parameters = takeFlag(args, QStringLiteral("--params"));
    o.scan = takeFlag(args, QStringLiteral("--scan"));
    o.brightness = takeFlag(args, QStringLiteral("--brightness"));
    // The reporter answers its questions with yes unless --fat32-only is given.
    ctx.reporter.assumeYes = !takeFlag(args, QStringLiteral("--fat32-only"));
    const FieldValues given = takeFieldOptions(args);
    // The equality test is true when both or neither of --target and --drive are given, so exactly
    // one is required. --now excludes --time, and exactly one positional argument, the project,
    // must remain.
    if (args.size() != 1 || target.isEmpty() == driveNumber.isEmpty() || (now && !time.isEmpty())) {
        ctx.err << kUsage;
        return 2;
    }
    if (now || !time.isEmpty()) {
        // --time must match the format exactly; any other text yields an invalid QDateTime and
        // status 2.
        const QDateTime t =
            now ? systemClock().now() : QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!t.isValid()) {
            ctx.err << "ledsmith-cli: --time wants \"yyyy-MM-dd HH:mm:ss\"\n";
            return 2;
        }
        o.time = true;
        o.date = t.date();
        o.clock = t.time();
    }

    // The drive first: a wrong number should not cost a compilation.
    RemovableDrive drive;
    const DriveTable table;
    if (!driveNumber.isEmpty()) {
        const auto drives = table.list();
        bool ok = false;
        // The number is 1-based against the current list, so --drive 2 picks drives[1]; a
        // non-number, 0, or a number past the list end gives status 1.
        const int n = driveNumber.toInt(&ok);
        if (!ok || n < 1 || n > int(drives.size())) {
            ctx.err << "ledsmith-cli: no drive " << driveNumber << " (see usb --list-drives)\n";
            return 1;
        }
        drive = drives[size_t(n - 1)];
    } else {
        if (!QFileInfo(target).isDir()) {
            ctx.err << "ledsmith-cli: " << target << " is not a folder\n";
            return 1;
        }
        // A plain folder is turned into a drive whose root is its absolute path.
        drive = table.folderDrive(QFileInfo(target).absoluteFilePath());
    }

    ctx.err << "ledsmith-cli: drive " << drive.line() << "\n";
    if (!ctx.openProjectFile(args.front()))
        return 1;
    play_list_struct& pl = *ctx.root().playList();
    std::vector<int> chosen;
    // --programs is parsed only when programs will be written, so --no-programs makes it ignored.
    if (o.programs && !programs.isEmpty() && !parsePrograms(programs, pl.program_count, chosen)) {
        ctx.err << "ledsmith-cli: --programs wants numbers 1 to " << pl.program_count << " or none\n";
        return 2;
    }

    // Program number -> package; a program left out could not be compiled.
    std::map<int, QString> packages;
    // With --packages-dir, nothing is compiled and field values are not attached; each program
    // number 1..program_count is mapped to usbPackagePath(dir, k).
    if (!packagesDir.isEmpty()) {
        for (int k = 1; k <= pl.program_count; ++k)
            packages[k] = usbPackagePath(packagesDir, k);
    } else {
        // Field values are attached before generateScreen; a failure stops the command with status
        // 2 before anything is compiled.
        if (!useFieldValues(ctx, args.front(), given))
            return 2;
        const ScreenGenerationResult generated =
            generateScreen(pl, ctx.paths.tmpDir(), GenerationContext::withRenderers(&ctx.reporter));
        // Every package's report line goes to err. Only packages with ok set enter the map, so a
        // failed program is absent and is caught by the count check below.
        for (const ProgramPackage& p : generated.programs) {
            ctx.err << p.line << "\n";
            if (p.ok)
                packages[p.number] = p.przPath;
        }
    }

    if (o.programs) {
        if (programs.isEmpty()) {
            // As the editor's list: every program whose package was made starts checked.
            for (const auto& [k, path] : packages)
                o.checked.push_back({k, path});
        }
        // chosen is empty when --programs was not given or was "none", so this loop adds nothing
        // then. Otherwise every chosen number must have a package, or the command stops with
        // status 1.
        for (int k : chosen) {
            if (!packages.count(k)) {
                ctx.err << "ledsmith-cli: program " << k << " could not be compiled\n";
                return 1;
            }
            o.checked.push_back({k, packages[k]});
        }
    }

    // A window whose file is gone goes onto the stick empty: said, not refused.
    std::vector<int> numbers;
    // Missing content is checked only for the programs that will be written.
    for (const UsbProgram& c : o.checked)
        numbers.push_back(c.number);
    // Each missing file is logged in yellow, and the save still goes ahead.
    for (const QString& line : missingContentLines(missingContent(pl, numbers)))
        ctx.reporter.log(LogColor::Yellow,
                         QCoreApplication::translate("CmdUsb", "内容文件已不存在, 该窗口导出后没有内容: %1").arg(line));

    UsbSave save(ctx.reporter, ctx.paths.zxDir());
    // The check asks the same DriveTable that produced the drive; table outlives save because both
    // live until this function returns.
    save.setPresenceCheck([&table](const RemovableDrive& d) { return table.isPresent(d); });
    const UsbSaveResult r = save.save(pl, o, &drive);
    if (r != UsbSaveResult::Saved)
        return 1;
    // On success, the "led" folder under the drive root is printed on out; any other save result
    // gives status 1.
    ctx.out << usbFolder(drive.root) << "\n";
    ctx.out.flush();
    return 0;
}

Registration reg({QStringLiteral("usb"), QStringLiteral("usb PROJECT.led --target DIR|--drive N [...]"),
                  QStringLiteral("compile and write the \"led\" folder to a USB drive, or list the drives"), runUsb,
                  QString::fromUtf8(kUsage)});

} // namespace
} // namespace ledsmith::cli
