/*
 * Builds a window's ".pnl" data file. WriteWindowFile opens the file and hands it to
 * writeWindowData, which writes a 96-byte beginning (header and name) and then dispatches on the
 * window kind to one of four writers. Each writer fills bytes 96–127 with its own block and
 * appends the body through one DeviceWriter. The image-text and subtitle writers take frames or
 * glyphs from callbacks in ctx.sources through a sink lambda, then patch the real count at offset
 * 100 once streaming ends. Failures go to ctx.reporter, and WriteWindowFile folds flush, close and
 * content errors into the returned ok.
 */
#include "controller_files/window_file.h"

#include "controller_files/device_writer.h"
#include "controller_files/file_header.h"
#include "model/progress.h"
#include "model/records.h"
#include "model/reporter.h"
#include "render/led_raster.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>

namespace ledsmith {

namespace {

QString windowName(const panel_struct& w) {
    return w.panel_name.text();
}

// Without a reporter the message is dropped, so the writers also run with no log attached.
void reportFailure(const GenerationContext& ctx, const QString& text) {
    if (ctx.reporter)
        ctx.reporter->log(LogColor::Red, text);
}

// Exactly `size` bytes: a generator's buffer of another size must not shift what follows it.
QByteArray fitted(const QByteArray& bits, qsizetype size) {
    // A longer buffer is cut and a shorter one zero-padded: 5 bytes fitted to 8 gain three zeros,
    // 12 bytes lose the last four.
    QByteArray b = bits.left(size);
    if (b.size() < size)
        b.append(QByteArray(size - b.size(), '\0'));
    return b;
}

void setItemBar(const GenerationContext& ctx, int frame_count) {
    // A file announcing zero frames still gets a range of 1, so the item bar never has an empty
    // range.
    if (ctx.progress)
        ctx.progress->setItem(1, std::max(frame_count, 1));
}

// The first seven bytes of an image-text or subtitle file record.
QByteArray fileRecordHead(const file_struct& f) {
    // Marker 0xCC, entry action, speed, alignment, rotation, then a 16-bit stay; callers append
    // nine more bytes to make 16-byte records.
    QByteArray rec;
    putU8(rec, 0xCC);
    putU8(rec, f.in_action);
    putU8(rec, f.in_speed);
    putU8(rec, f.align);
    putU8(rec, f.rotate);
    putU16(rec, f.stay);
    return rec;
}

// Image-text and subtitle files carry the count of what was actually written at offset 100.
WindowFileResult finishCounted(DeviceWriter& out, panel_struct& w, const QByteArray& countField, int32_t count,
                               bool sinkFailed) {
    // The count field's width decides what is patched: two bytes for image-text, four for
    // subtitle.
    out.patch(100, countField);
    w.total_frames = count;
    // A refused frame or glyph fails the whole writer even though every byte put so far succeeded.
    if (sinkFailed)
        out.fail();
    return {out.ok(), int32_t(out.size()), count};
}

WindowFileResult writeImageText(DeviceWriter& out, panel_struct& w, int screen_color, const GenerationContext& ctx) {
    const int width = w.panel_width;
    const int height = w.panel_height;
    const int planes = framePlaneCount(screen_color);
    const int bpr = rowBytes(width);
    // Negative heights count as zero rows. Example: 64 bytes per row, 256 rows and 4 planes give
    // 65536 bytes, which still passes because only a larger frame is refused.
    const qsizetype planeSize = qsizetype(bpr) * std::max(height, 0);
    const qsizetype frameSize = planeSize * planes;
    if (frameSize > kMaxFrameBytes) {
        reportFailure(ctx,
                      QCoreApplication::translate("WindowFile", "%1: 每帧 %2 字节, 超过控制卡的 65536 字节, 无法生成")
                          .arg(windowName(w))
                          .arg(frameSize));
        return {};
    }

    // Bytes 96–127: width, height, frame count at 100, plane count at 102, bytes per row at 103,
    // plane size at 105, 0x41 at 109, then zeros up to kWindowBodyOffset.
    QByteArray block;
    putU16(block, width);
    putU16(block, height);
    int32_t expected = 0;
    // Missing files and non-positive frame counts are skipped; this figure only stands until
    // finishCounted patches it.
    for (int i = 0; i < w.file_count; ++i)
        if (const file_struct* f = w.fileAt(i); f && f->frame_count > 0)
            expected += f->frame_count;
    putU16(block, expected); // rewritten below with the frames actually written
    putU8(block, planes);
    putU16(block, bpr);
    putU32(block, planeSize);
    putU8(block, 0x41);
    block.append(QByteArray(18, '\0'));
    out.put(block);
    // The file records repeat bytes 103-111 (bpr, P, 0x41, 0x00, 0x00).
    const QByteArray recordTail = block.mid(103 - kWindowBeginSize, 9);

    int32_t frames = 0;
    bool sinkFailed = false;
    bool contentFailed = false;
    bool tooManyFrames = false;
    // Each frame must be exactly frameSize bytes (all planes) and is written as 0xAA plus those
    // bytes; returning false refuses it, and the flags set here also end the loop over files.
    const FrameSink sink = [&](const QByteArray& planesBytes) {
        if (planesBytes.size() != frameSize || !out.ok()) {
            sinkFailed = true;
            return false;
        }
        // The count at offset 100 has 16 bits: one frame more and the card would read another file.
        if (frames >= kMaxWindowFrames) {
            tooManyFrames = true;
            return false;
        }
        out.put("\xAA", 1);
        out.put(planesBytes);
        ++frames;
        return out.ok();
    };
    // A null file ends the walk, so the files after it are not written at all.
    for (int i = 0; i < w.file_count && out.ok() && !sinkFailed && !tooManyFrames; ++i) {
        const file_struct* f = w.fileAt(i);
        if (!f)
            break;
        QByteArray rec = fileRecordHead(*f);
        rec.append(recordTail);
        out.put(rec);
        setItemBar(ctx, f->frame_count);
        QString failure;
        // With no generator or a zero-sized frame the record is still written, carrying no frames.
        if (ctx.sources.imageTextFrames && frameSize > 0) {
            if (ctx.sources.beforeFile)
                ctx.sources.beforeFile(w, *f, ctx.reporter);
            ctx.sources.imageTextFrames(w, *f, screen_color, sink, ctx.progress, &failure);
        }
        // An unreadable file must not pass as a blank page: named, and the window counts as failed.
        if (!failure.isEmpty()) {
            reportFailure(ctx, failure);
            contentFailed = true;
        }
    }
    if (tooManyFrames)
        reportFailure(ctx, QCoreApplication::translate("WindowFile", "%1: 超过 %2 帧, 无法生成")
                               .arg(windowName(w))
                               .arg(kMaxWindowFrames));
    QByteArray total;
    putU16(total, frames);
    // Patching the frames actually written keeps the file's count consistent with its body after
    // an early stop.
    WindowFileResult result = finishCounted(out, w, total, frames, sinkFailed);
    result.contentRefused = contentFailed || tooManyFrames;
    return result;
}

WindowFileResult writeSubtitle(DeviceWriter& out, panel_struct& w, const GenerationContext& ctx) {
    QByteArray block;
    putU16(block, w.panel_width);
    putU16(block, w.panel_height);
    int32_t expected = 0;
    for (int i = 0; i < w.file_count; ++i)
        if (const file_struct* f = w.fileAt(i); f && f->frame_count > 0)
            expected += f->frame_count;
    // Unlike image-text, the count here is 32 bits wide and fills bytes 100–103.
    putU32(block, expected);
    block.append("\x00\x00\x00\x03\x53\x41", 6);
    block.append(QByteArray(18, '\0'));
    out.put(block);

    int32_t glyphs = 0;
    bool sinkFailed = false;
    // Glyph bits are stored by columns, columnBytes(height) bytes per column times width. Each
    // glyph gets a 16-byte head (marker, code, size, colour, column bytes, line width, four zeros)
    // and then its bits.
    const GlyphSink sink = [&](const SubtitleGlyph& g) {
        const int bpc = columnBytes(g.height);
        if (g.width < 0 || g.height < 0 || g.bits.size() != qsizetype(bpc) * g.width || !out.ok()) {
            sinkFailed = true;
            return false;
        }
        QByteArray head;
        putU8(head, 0xAA);
        putU8(head, g.code & 0xFF); // the only little-endian field of the controller files
        putU8(head, g.code >> 8);
        putU16(head, g.width);
        putU16(head, g.height);
        putU8(head, g.color_code);
        putU16(head, bpc);
        putU16(head, g.lineWidth);
        head.append(QByteArray(4, '\0'));
        out.put(head);
        out.put(g.bits);
        ++glyphs;
        return out.ok();
    };
    for (int i = 0; i < w.file_count && out.ok() && !sinkFailed; ++i) {
        const file_struct* f = w.fileAt(i);
        if (!f)
            break;
        // The seven-byte head plus entry stay, vertical alignment and six fixed bytes makes a
        // 16-byte record.
        QByteArray rec = fileRecordHead(*f);
        putU16(rec, f->enter_stay);
        putU8(rec, f->v_align);
        rec.append("\x00\x03\x53\x41\x00\x00", 6);
        out.put(rec);
        setItemBar(ctx, f->frame_count);
        if (ctx.sources.subtitleGlyphs) {
            if (ctx.sources.beforeFile)
                ctx.sources.beforeFile(w, *f, ctx.reporter);
            ctx.sources.subtitleGlyphs(w, *f, sink, ctx.progress);
        }
    }
    QByteArray total;
    putU32(total, glyphs);
    return finishCounted(out, w, total, glyphs, sinkFailed);
}

WindowFileResult writeClock(DeviceWriter& out, panel_struct& w, const GenerationContext& ctx) {
    const ClockData data = ctx.sources.clockData ? ctx.sources.clockData(w) : ClockData{};
    const int glyphCount = int(data.glyphs.size());
    const int lineCount = int(data.lines.size());
    // The offsets must match the codes actually written, whatever the generator counted.
    int codeCount = 0;
    for (const auto& line : data.lines)
        codeCount += int(line.codes.size());
    // e is the glyph table's offset and f the first bitmap's: 128 header bytes, 16 per line head,
    // 4 per code and a 16-byte zero gap (144 in all), then 16 per table entry and another 16-byte
    // gap. Example: 2 lines with 3 and 5 codes and 4 glyphs give e = 32 + 32 + 144 = 208 and f =
    // 64 + 208 + 16 = 288.
    const uint32_t e = uint32_t(lineCount) * 16 + uint32_t(codeCount) * 4 + 144;
    const uint32_t f = uint32_t(glyphCount) * 16 + e + 16;

    QByteArray block;
    putU16(block, w.panel_width);
    putU16(block, w.panel_height);
    putU16(block, glyphCount);
    putU16(block, 0);
    putU8(block, lineCount);
    putU8(block, w.font_para);
    block.append("\x00\x03\x43\x42\x00\x00", 6);
    putU32(block, e);
    putU32(block, f);
    // Bytes 104–111 (line count, font parameter, six fixed bytes) are repeated at 120–127 so the
    // header ends at offset 128.
    block.append(block.mid(104 - kWindowBeginSize, 8));
    out.put(block);

    for (const auto& line : data.lines) {
        QByteArray head;
        // Each line head is 16 bytes (0xEE, x, y, code count, nine zeros), followed by its codes
        // as 32-bit values.
        putU8(head, 0xEE);
        putU16(head, line.x);
        putU16(head, line.y);
        putU16(head, uint32_t(line.codes.size()));
        head.append(QByteArray(9, '\0'));
        for (uint32_t code : line.codes)
            putU32(head, code);
        out.put(head);
    }
    out.put(QByteArray(16, '\0'));

    QByteArray table;
    // Each entry's offset points at its glyph's 0x55 marker; the step adds that one byte to the
    // bitmap size, matching the writes below.
    uint32_t offset = f;
    for (int j = 0; j < glyphCount; ++j) {
        const ClockGlyph& g = data.glyphs[size_t(j)];
        const int bpr = rowBytes(g.width);
        putU8(table, 0xAA);
        putU16(table, j);
        putU16(table, g.width);
        putU16(table, g.height);
        putU16(table, bpr);
        putU32(table, offset);
        table.append(QByteArray(3, '\0'));
        offset += uint32_t(bpr) * uint32_t(std::max(g.height, 0)) + 1;
    }
    out.put(table);
    out.put(QByteArray(16, '\0'));
    for (const ClockGlyph& g : data.glyphs) {
        out.put("\x55", 1);
        // Bitmaps are forced to rowBytes(width) × height bytes so the table's offsets hold
        // whatever the generator returned.
        out.put(fitted(g.bits, qsizetype(rowBytes(g.width)) * std::max(g.height, 0)));
    }
    return {out.ok(), int32_t(out.size()), 0};
}

WindowFileResult writeDial(DeviceWriter& out, panel_struct& w, int screen_color, const GenerationContext& ctx) {
    // Without a dial source the hand tables are empty and both mark layers are written as zeros.
    const DialData data = ctx.sources.dialData ? ctx.sources.dialData(w, screen_color) : DialData{};
    const int bpr = rowBytes(w.panel_width);
    const qsizetype layerSize = qsizetype(bpr) * std::max(w.panel_height, 0);

    QByteArray block;
    putU16(block, w.panel_width);
    putU16(block, w.panel_height);
    putU16(block, bpr);
    putU32(block, layerSize);
    block.append("\x00\x03\x44\x41\x00\x00", 6);
    putU8(block, data.elementFlags);
    for (uint8_t c : data.colorCodes)
        putU8(block, c);
    for (uint8_t lw : w.dial.line_width)
        putU8(block, lw);
    block.append(QByteArray(5, '\0'));
    for (const DialHandTable* table : {&data.hourHand, &data.minuteHand, &data.secondHand})
        for (const DialPoint& p : *table) {
            putU16(block, uint32_t(p.x));
            putU16(block, uint32_t(p.y));
        }
    out.put(block);
    // Each mark layer is one 0xAA marker then exactly layerSize bytes.
    out.put("\xAA", 1);
    out.put(fitted(data.hourMarks.bits, layerSize));
    out.put("\xAA", 1);
    out.put(fitted(data.minuteMarks.bits, layerSize));
    return {out.ok(), int32_t(out.size()), 0};
}

} // namespace

QByteArray windowFileBeginning(const panel_struct& window) {
    const uint8_t letter = recordLetter(window.panel_type);
    QByteArray out = fileHeader(kKindData, letter, letter == kLetterClock ? 'B' : 'A');
    const QString name = window.panel_name.text().left(32);
    // Each UTF-16 unit goes low byte first; the rest up to kWindowBeginSize is zero-filled.
    for (QChar c : name) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    out.append(QByteArray(kWindowBeginSize - out.size(), '\0'));
    return out;
}

WindowFileResult writeWindowData(QIODevice& device, panel_struct& window, int screen_color,
                                 const GenerationContext& ctx) {
    DeviceWriter out(device);
    // Unknown kinds return before any byte is written, so their file stays empty yet counts as ok.
    switch (window.panel_type) {
    case PanelImageText:
    case PanelClock:
    case PanelSubtitle:
    case PanelDial:
        break;
    default:
        return {true, 0, 0}; // a kind the card does not know gets an empty file
    }
    out.put(windowFileBeginning(window));
    switch (window.panel_type) {
    case PanelImageText:
        return writeImageText(out, window, screen_color, ctx);
    case PanelSubtitle:
        return writeSubtitle(out, window, ctx);
    case PanelClock:
        return writeClock(out, window, ctx);
    default:
        return writeDial(out, window, screen_color, ctx);
    }
}

WindowFileResult WriteWindowFile(panel_struct& window, int screen_color, const QString& folder,
                                 const QString& base_name, const GenerationContext& ctx) {
    const QString path = QDir(folder).filePath(base_name + QStringLiteral(".pnl"));
    QFile file(path);
    // When the file cannot be opened nothing is written; the result is not ok and its size is 0.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        reportFailure(ctx,
                      QCoreApplication::translate("WindowFile", "无法创建 %1").arg(QDir::toNativeSeparators(path)));
        return {};
    }
    WindowFileResult r = writeWindowData(file, window, screen_color, ctx);
    // Flush and the error after close catch write errors the writer itself did not see.
    if (!file.flush())
        r.ok = false;
    file.close();
    if (file.error() != QFileDevice::NoError)
        r.ok = false;
    // Read back after closing, so it is the length on disk.
    r.size = int32_t(QFileInfo(path).size());
    if (!r.ok)
        reportFailure(ctx, QCoreApplication::translate("WindowFile", "写入 %1 失败: %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString()));
    // The writer already reported refused content, so only ok changes here, with no second
    // message.
    if (r.contentRefused)
        r.ok = false;
    return r;
}

} // namespace ledsmith
