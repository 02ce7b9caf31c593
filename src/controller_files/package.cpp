/*
 * Builds the package from a program file. It reads the file whole, checks the 176-byte head and
 * the record count at byte 161, and rewrites each record that names a data file so it carries that
 * file's size and its offset within the package. It then writes the rewritten head followed by the
 * data files in record order. The check byte is accumulated while streaming and written last by
 * seeking back, so the XOR of the whole package is 0.
 */
#include "controller_files/package.h"

#include "controller_files/file_header.h"
#include "controller_files/program_file.h"
#include "model/reporter.h"
#include "model/text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <vector>

namespace ledsmith {

namespace {

void logFailure(Reporter* reporter, const QString& text) {
    if (reporter)
        reporter->log(LogColor::Red, text);
}

} // namespace

QString packagePath(const QString& prg_path) {
    const QFileInfo info(prg_path);
    // Only the last suffix is replaced: "show.v2.prg" becomes "show.v2.prz" in the same folder.
    return QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral(".prz"));
}

PackResult PackProgram(const QString& prg_path, Reporter* reporter) {
    PackResult result;
    result.path = packagePath(prg_path);

    QFile prg(prg_path);
    if (!prg.open(QIODevice::ReadOnly)) {
        logFailure(reporter,
                   QCoreApplication::translate("Package", "无法打开 %1").arg(QDir::toNativeSeparators(prg_path)));
        return result;
    }
    const QByteArray program = prg.readAll();
    prg.close();
    if (program.size() < kProgramHeadSize) {
        logFailure(
            reporter,
            QCoreApplication::translate("Package", "%1 不是完整的节目文件").arg(QDir::toNativeSeparators(prg_path)));
        return result;
    }
    // Example: a 240-byte file holds (240 − 176) / 32 = 2 records. If byte 161 says 3, this is
    // reported as "2 / 3", ok becomes false and only the 2 present records are packed.
    const int declared = int(getU8(program, kRecordCountOffset));
    const int present = int((program.size() - kProgramHeadSize) / kRecordSize);
    bool ok = true;
    if (declared > present) {
        logFailure(reporter, QCoreApplication::translate("Package", "%1 缺少记录 (%2 / %3)")
                                 .arg(QDir::toNativeSeparators(prg_path))
                                 .arg(present)
                                 .arg(declared));
        ok = false;
    }
    const int records = std::min(declared, present);
    result.records = records;

    // Every data file is opened before its offset is fixed, so the offsets follow what is appended.
    const QString folder = QFileInfo(prg_path).path();
    QByteArray head = program.left(kProgramHeadSize);
    // Zeroed so the running XOR below covers every byte but the check byte, whose final value then
    // makes the package's XOR 0.
    head[kChecksumOffset] = 0;
    std::vector<std::unique_ptr<QFile>> data;
    std::vector<qint64> sizes;
    // Offsets count from the package start and data begins right after the program bytes. For a
    // 272-byte program file (176 + 3 × 32), the first data file sits at 272 and each next one
    // after the previous one's size.
    uint32_t base = uint32_t(program.size());
    for (int j = 0; j < records; ++j) {
        QByteArray rec = program.mid(kProgramHeadSize + qsizetype(j) * kRecordSize, kRecordSize);
        // Byte 14 is 0x01 in records that name a data file (GBK, bytes 16-31). These become 0x02
        // records with the size at 10 and the offset at 16, overwriting the name; other records
        // are copied unchanged.
        if (uint8_t(rec[14]) == 0x01) {
            const QString name = fromGbk(rec.mid(16, 16));
            const QString path = QDir(folder).filePath(name);
            auto file = std::make_unique<QFile>(path);
            qint64 size = 0;
            if (!name.isEmpty() && file->open(QIODevice::ReadOnly)) {
                size = file->size();
            } else {
                if (reporter)
                    reporter->message(QCoreApplication::translate("Package", "无法打开 ") +
                                      QDir::toNativeSeparators(path));
                result.missing << path;
                file.reset();
                ok = false;
            }
            rec[14] = 0x02;
            setU32(rec, 10, uint32_t(size));
            setU32(rec, 16, base);
            base += uint32_t(size);
            // A null entry for an unopened file keeps data and sizes aligned; with size 0 it adds
            // nothing to base, and the copy loop skips it.
            data.push_back(std::move(file));
            sizes.push_back(size);
        }
        head.append(rec);
    }

    QFile out(result.path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        logFailure(reporter, QCoreApplication::translate("Package", "无法创建 %1: %2")
                                 .arg(QDir::toNativeSeparators(result.path), out.errorString()));
        return result;
    }
    bool written = out.write(head) == head.size();
    uint8_t acc = xorBytes(head);
    char chunk[4096];
    for (size_t j = 0; j < data.size() && written; ++j) {
        if (!data[j])
            continue;
        qint64 left = sizes[j];
        while (left > 0 && written) {
            qint64 n = data[j]->read(chunk, std::min<qint64>(left, sizeof chunk));
            if (n <= 0) {
                // The file shrank under us: keep the offsets true with zeros and say so.
                logFailure(reporter, QCoreApplication::translate("Package", "读取 %1 失败")
                                         .arg(QDir::toNativeSeparators(data[j]->fileName())));
                ok = false;
                n = std::min<qint64>(left, sizeof chunk);
                std::fill(chunk, chunk + n, '\0');
            }
            for (qint64 i = 0; i < n; ++i)
                acc ^= uint8_t(chunk[i]);
            written = out.write(chunk, n) == n;
            left -= n;
        }
    }
    const char check = char(acc);
    // Only attempted if every write so far succeeded; the seek rewrites byte 9 in place after the
    // data.
    written = written && out.seek(kChecksumOffset) && out.write(&check, 1) == 1 && out.flush();
    out.close();
    if (!written || out.error() != QFileDevice::NoError) {
        logFailure(reporter, QCoreApplication::translate("Package", "写入 %1 失败: %2")
                                 .arg(QDir::toNativeSeparators(result.path), out.errorString()));
        return result;
    }
    result.size = QFileInfo(result.path).size();
    // A package with missing data is still written and sized, but ok stays false.
    result.ok = ok;
    return result;
}

} // namespace ledsmith
