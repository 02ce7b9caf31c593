/*
 * Produces a program's controller files in a folder: the .prg file with its 176-byte head and
 * 32-byte records, an optional border file pnl0.pnl, and one pnl<i>.pnl per window written through
 * WriteWindowFile. WriteProgramFile fixes the record count first because the head carries it, then
 * appends the border record and one record per window. Each window record carries the size its
 * data file came out at. The check byte at 9 is set last, so the XOR of each file is 0.
 */
#include "controller_files/program_file.h"

#include "controller_files/file_header.h"
#include "model/progress.h"
#include "model/records.h"
#include "model/reporter.h"
#include "model/text.h"
#include "render/led_raster.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace ledsmith {

namespace {

void logFailure(Reporter* reporter, const QString& text) {
    if (reporter)
        reporter->log(LogColor::Red, text);
}

QByteArray fileNameField(const QString& name) {
    // The Latin-1 name is cut to 15 bytes and padded to 16, so at least one NUL always ends it;
    // "pnl3.pnl" gives 8 name bytes and 8 NULs.
    QByteArray field = name.toLatin1().left(15);
    field.append(QByteArray(16 - field.size(), '\0'));
    return field;
}

} // namespace

bool programHasBorder(const program_struct& program) {
    return program.frame != 0;
}

QByteArray programFileHead(const program_struct& program, const play_list_struct& pl, int recordCount) {
    const bool border = programHasBorder(program);
    QByteArray out = fileHeader(kKindProgram, 0);

    // Whole characters only: half a GBK character would show as garbage on the sign.
    QByteArray name = toGbk(truncateGbk(program.program_name.text(), 64));
    name.append(QByteArray(64 - name.size(), '\0'));
    out.append(name);

    // The first 16 header bytes are repeated at offset 96, after the 32-byte header and the
    // 64-byte name.
    out.append(out.left(16));

    putU16(out, pl.screen_width);
    putU16(out, pl.screen_height);
    putU8(out, pl.screen_color);
    putU8(out, program.play_mode);
    putU16(out, uint32_t(program.play_counts));
    putU8(out, 0x01);
    putU8(out, border ? program.frame_width : 0);
    out.append("\x00\x02\x00\x41\x00\x00", 6);
    putU8(out, 0x01);
    out.append(QByteArray(31, '\0'));

    // 0xEE sits at 160 (32 + 64 + 16 + 48 bytes before it), so the count lands at byte 161, where
    // PackProgram reads it. The six bytes of either branch below bring the head to 176.
    putU8(out, 0xEE);
    putU8(out, uint32_t(recordCount));
    putU32(out, 0);
    putU16(out, pl.screen_width);
    putU16(out, pl.screen_height);
    if (border) {
        for (int i = 1; i < 4; ++i)
            putU8(out, program.frame_speed[size_t(i)]);
        out.append("\x41\x00\x00", 3);
    } else {
        out.append("\x00\x02\x00\x41\x00\x00", 6);
    }
    return out;
}

QByteArray borderBlock(const program_struct& program, const play_list_struct& pl) {
    QByteArray out;
    putU16(out, pl.screen_width);
    putU16(out, pl.screen_height);
    putU8(out, program.frame_width);
    for (uint8_t a : program.frame_action)
        putU8(out, a);
    for (uint8_t s : program.frame_speed)
        putU8(out, s);
    out.append("\x41\x00\x00\x01", 4);
    out.append(QByteArray(15, '\0'));
    out.append(packBorderPattern(program.frame_pattern));
    return out;
}

QByteArray borderRecord(const play_list_struct& pl) {
    QByteArray out;
    // Layout: 0xAA, letter, x, y, width, height, data size at 10, then 0x01 at 14, which marks a
    // named data file for the packer, and the 16-byte name at 16; 32 bytes in all. The border
    // record covers the whole screen from 0,0.
    putU8(out, 0xAA);
    putU8(out, kLetterBorder);
    putU16(out, 0);
    putU16(out, 0);
    putU16(out, pl.screen_width);
    putU16(out, pl.screen_height);
    putU32(out, kBorderFileSize);
    putU8(out, 0x01);
    putU8(out, 0x00);
    out.append(fileNameField(QStringLiteral("pnl0.pnl")));
    return out;
}

QByteArray windowRecord(const panel_struct& window, int number, int thickness, int32_t dataSize) {
    QByteArray out;
    putU8(out, 0xAA);
    putU8(out, recordLetter(window.panel_type));
    // Windows are inset by the border thickness: a window at left 0 in a program with frame width
    // 2 is written at x 2.
    putU16(out, uint32_t(window.panel_left + thickness));
    putU16(out, uint32_t(window.panel_top + thickness));
    putU16(out, uint32_t(window.panel_width));
    putU16(out, uint32_t(window.panel_height));
    putU32(out, uint32_t(dataSize));
    putU8(out, 0x01);
    putU8(out, 0x00);
    out.append(fileNameField(QStringLiteral("pnl%1.pnl").arg(number)));
    return out;
}

bool WriteBorderFile(const QByteArray& border_block, const QString& folder, const QString& base_name,
                     Reporter* reporter) {
    const QString path = QDir(folder).filePath(base_name + QStringLiteral(".pnl"));
    QByteArray bytes = fileHeader(kKindData, kLetterBorder);
    QByteArray name = toGbk(QStringLiteral("边框1"));
    name.append(QByteArray(64 - name.size(), '\0'));
    bytes.append(name);
    bytes.append(border_block.left(kBorderBlockSize));
    // Header 32 + name 64 + block 224 = 320, the border file size. A shorter block is padded with
    // zeros to 320; a longer one was cut to 224 above.
    bytes.append(QByteArray(kBorderFileSize - bytes.size(), '\0'));
    bytes[kChecksumOffset] = char(xorBytes(bytes, kChecksumOffset));

    QFile f(path);
    const bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
    f.close();
    if (!ok || f.error() != QFileDevice::NoError) {
        if (reporter)
            reporter->message(QCoreApplication::translate("ProgramFile", "生成节目文件失败!"));
        logFailure(reporter, QCoreApplication::translate("ProgramFile", "写入 %1 失败: %2")
                                 .arg(QDir::toNativeSeparators(path), f.errorString()));
        return false;
    }
    return true;
}

ProgramFileResult WriteProgramFile(program_struct& program, const QString& folder, const QString& base_name,
                                   const GenerationContext& ctx) {
    ProgramFileResult result;
    result.path = QDir(folder).filePath(base_name + QStringLiteral(".prg"));
    const play_list_struct* pl = program.play_list;
    const bool border = programHasBorder(program);
    const int n = program.window_count;
    const int records = n + (border ? 1 : 0);
    // Checked before the file is opened, so a program without a play list or with too many records
    // leaves an existing .prg untouched.
    if (!pl) {
        logFailure(
            ctx.reporter,
            QCoreApplication::translate("ProgramFile", "节目 %1 不属于任何显示屏").arg(program.program_name.text()));
        return result;
    }
    // The record count is one byte in the file.
    if (records > 255) {
        logFailure(ctx.reporter, QCoreApplication::translate("ProgramFile", "节目 %1 的窗口太多 (%2)")
                                     .arg(program.program_name.text())
                                     .arg(n));
        return result;
    }

    QFile prg(result.path);
    if (!prg.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        logFailure(ctx.reporter, QCoreApplication::translate("ProgramFile", "无法创建 %1: %2")
                                     .arg(QDir::toNativeSeparators(result.path), prg.errorString()));
        return result;
    }

    bool ok = true;
    QByteArray bytes = programFileHead(program, *pl, records);
    const int thickness = border ? program.frame_width : 0;
    if (border) {
        // Always named pnl0, matching the name borderRecord writes. A failed border file marks the
        // result failed, but the windows are still written.
        ok = WriteBorderFile(borderBlock(program, *pl), folder, QStringLiteral("pnl0"), ctx.reporter) && ok;
        // Placed before the window records, so window i is record i and names pnl<i>.pnl.
        bytes.append(borderRecord(*pl));
    }
    for (int i = 1; i <= n; ++i) {
        panel_struct* w = program.windowAt(i - 1);
        if (!w) {
            ok = false;
            // A missing window stops the loop and marks the result failed; the records already
            // built are still written.
            break;
        }
        if (ctx.progress)
            ctx.progress->setItemCaption(w->panel_name.text());
        const WindowFileResult wr = WriteWindowFile(*w, pl->screen_color, folder, QStringLiteral("pnl%1").arg(i), ctx);
        ok = ok && wr.ok;
        result.windows.push_back(wr);
        bytes.append(windowRecord(*w, i, thickness, wr.size));
    }
    bytes[kChecksumOffset] = char(xorBytes(bytes, kChecksumOffset));

    const bool written = prg.write(bytes) == bytes.size() && prg.flush();
    prg.close();
    if (!written || prg.error() != QFileDevice::NoError) {
        logFailure(ctx.reporter, QCoreApplication::translate("ProgramFile", "写入 %1 失败: %2")
                                     .arg(QDir::toNativeSeparators(result.path), prg.errorString()));
        return result;
    }
    // 176 + 32 per record: with a border and two windows, 176 + 96 = 272.
    result.size = int32_t(bytes.size());
    result.ok = ok;
    return result;
}

} // namespace ledsmith
