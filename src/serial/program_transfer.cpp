/*
 * Sends the checked programs of a list to the card slot by slot and builds the operator texts that
 * describe how a transfer ended. sendPrograms takes the session and refuses a bad list through
 * transferRefusals and reportTransferRefusals before it opens the port. It then optionally clears
 * all slots, and for each checked line it clears that slot (unless all were cleared), sends the
 * file as numbered data blocks and ends the slot. Every exit fills a TransferOutcome: stoppedLine
 * and stoppedBlock feed interruptionText and stopText, and sent and skipped count programs. The
 * TransferView callbacks carry selection, progress and stop requests.
 */
#include "serial/program_transfer.h"

#include "model/reporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace ledsmith {

QString transferLineText(const QString& programName, qint64 size) {
    return QCoreApplication::translate("ProgramTransfer", "%1   ( %2 字节 )").arg(programName).arg(size);
}

// Index 0 gives tmpDir/prg1/prg1.prz: the number is one-based and names both the folder and the
// file.
QString packagePath(const QString& tmpDir, int index) {
    const QString n = QStringLiteral("prg") + QString::number(index + 1);
    return tmpDir + u'/' + n + u'/' + n + QStringLiteral(".prz");
}

QString interruptionText(const TransferOutcome& o, const std::vector<TransferLine>& lines) {
    // Only a NotAcknowledged outcome has an interruption text. A stoppedLine outside the list
    // means the clear-all request failed. stoppedBlock -1 means the slot clear failed, and
    // stoppedBlock equal to blocks means every data block went but the end request failed.
    if (o.result != LinkResult::NotAcknowledged)
        return {};
    if (o.stoppedLine < 0 || size_t(o.stoppedLine) >= lines.size())
        return QCoreApplication::translate("ProgramTransfer", "清空控制卡节目的请求未被应答,未发送任何节目");
    const QString& text = lines[size_t(o.stoppedLine)].text;
    if (o.stoppedBlock < 0)
        return QCoreApplication::translate("ProgramTransfer", "%1 开始发送的请求未被应答,未发送").arg(text);
    if (o.stoppedBlock >= o.blocks && o.blocks > 0)
        return QCoreApplication::translate("ProgramTransfer", "%1 的数据已发完,结束请求未被应答,未完成").arg(text);
    return QCoreApplication::translate("ProgramTransfer", "%1 在第 %2 块 (共 %3 块) 中断,未完成")
        .arg(text)
        .arg(o.stoppedBlock + 1)
        .arg(o.blocks);
}

QString stopText(const TransferOutcome& o, const std::vector<TransferLine>& lines) {
    if (o.stoppedLine < 0 || size_t(o.stoppedLine) >= lines.size())
        return QCoreApplication::translate("ProgramTransfer", "已停止,未发送任何节目");
    const QString& text = lines[size_t(o.stoppedLine)].text;
    if (o.stoppedBlock < 0)
        return QCoreApplication::translate("ProgramTransfer", "已停止: %1 未发送").arg(text);
    // Here stoppedBlock counts blocks already acknowledged, since stop passes block + 1 after a
    // full block.
    return QCoreApplication::translate("ProgramTransfer", "已停止: %1 已发送 %2 块 (共 %3 块),未完成")
        .arg(text)
        .arg(o.stoppedBlock)
        .arg(o.blocks);
}

QString transferCountText(const TransferOutcome& o) {
    return QCoreApplication::translate("ProgramTransfer", "%1 个节目已发送, %2 个未发送").arg(o.sent).arg(o.skipped);
}

std::vector<TransferRefusal> transferRefusals(const std::vector<TransferLine>& lines) {
    std::vector<TransferRefusal> out;
    // Only the first 255 lines are looked at, the same range sendPrograms walks.
    const int count = int(std::min<size_t>(lines.size(), 255));
    for (int i = 0; i < count; ++i) {
        const TransferLine& line = lines[size_t(i)];
        if (!line.checked)
            continue;
        QFile file(line.path);
        // A missing, non-regular or unreadable file is refused with size 0; a readable one above
        // MaxPackageSize is refused as too large, with its size.
        if (line.path.isEmpty() || !QFileInfo(line.path).isFile() || !file.open(QIODevice::ReadOnly))
            out.push_back({i, false, 0});
        else if (file.size() > wire::MaxPackageSize)
            out.push_back({i, true, file.size()});
    }
    return out;
}

bool reportTransferRefusals(const std::vector<TransferLine>& lines, const std::vector<TransferRefusal>& refusals,
                            Reporter& log) {
    // Each refusal is named in the log and all of them together in one message; false tells the
    // caller to leave the card untouched.
    if (refusals.empty())
        return true;
    QStringList named;
    for (const TransferRefusal& r : refusals) {
        const QString& text = lines[size_t(r.line)].text;
        if (r.tooLarge) {
            named << QCoreApplication::translate("ProgramTransfer", "%1 超出节目最大空间(%2字节)")
                         .arg(text)
                         .arg(wire::MaxPackageSize);
            log.log(LogColor::Red, QCoreApplication::translate("ProgramTransfer", "因 %1 节目过大未能发送!").arg(text));
        } else {
            named << QCoreApplication::translate("ProgramTransfer", "%1 的节目文件不存在或无法读取: %2")
                         .arg(text, QDir::toNativeSeparators(lines[size_t(r.line)].path));
            log.log(LogColor::Red, QCoreApplication::translate("ProgramTransfer", "节目 %1 打开失败").arg(r.line));
        }
    }
    log.message(
        QCoreApplication::translate("ProgramTransfer",
                                    "未发送任何节目,控制卡中的节目未被改动:\n%1\n请修改后重新发送,或取消勾选这些节目。")
            .arg(named.join(u'\n')));
    return false;
}

int transferPercent(qint64 sent, qint64 size) {
    // Integer percent, rounded down: 1024 of 1500 bytes gives 68; an empty file counts as 100.
    return size > 0 ? int(sent * 100 / size) : 100;
}

namespace {

// Sends one slot request with a one-byte code under the Slot retry rules; *retried is only ever
// set, never cleared, so it gathers retries over several calls.
bool slotRequest(SerialLink& link, uint8_t slot, uint8_t code, bool* retried = nullptr) {
    uint8_t frame[10];
    const int len = buildRequest(frame, wire::CmdSlot, slot, 0, &code, 1);
    const bool ok = link.sendAcknowledged(frame, len, SerialLink::Retry::Slot);
    if (retried && link.lastTries() > 1)
        *retried = true;
    return ok;
}

} // namespace

TransferOutcome sendPrograms(SerialLink& link, Reporter& log, const QString& port,
                             const std::vector<TransferLine>& lines, bool autoClear, const TransferView& view) {
    TransferOutcome out;
    // More slots than one byte can address cannot be sent; the list never has that many.
    const int count = int(std::min<size_t>(lines.size(), 255));
    // What was offered from line `from` on and will not be sent.
    auto notSent = [&](int from) {
        // Counts checked lines from `from` on, a negative start counting from 0, so fail(nullptr)
        // after the clear-all counts the whole list.
        for (int j = std::max(from, 0); j < count; ++j)
            if (lines[size_t(j)].checked)
                ++out.skipped;
    };
    SerialLink::Session session(link, &log);
    if (!session) {
        out.result = LinkResult::Busy;
        notSent(0);
        return out;
    }
    // Refused before the port is opened: nothing is cleared or sent for a list the card cannot take whole.
    if (!reportTransferRefusals(lines, transferRefusals(lines), log)) {
        out.result = LinkResult::Failed;
        notSent(0);
        return out;
    }
    if (!link.switchPort(port)) {
        out.result = LinkResult::PortFailed;
        notSent(0);
        return out;
    }
    // The card stopped answering: say where, and count the program it stopped in and every checked
    // one after it as not sent.
    auto fail = [&](QFile* file, int line = -1, int block = -1) {
        out.stoppedLine = line;
        out.stoppedBlock = block;
        out.result = LinkResult::NotAcknowledged;
        if (file)
            file->close();
        // Logs the link's own failure text and then where the transfer stopped, before counting
        // the unsent programs and closing the link.
        log.message(link.failureText());
        log.log(LogColor::Red, interruptionText(out, lines));
        notSent(line);
        link.close();
        return out;
    };
    // The operator stopped it: the program under way and every checked one after it are not sent.
    auto stop = [&](QFile* file, int line, int block) {
        out.stopped = true;
        out.stoppedLine = line;
        out.stoppedBlock = block;
        // A stop is reported as Failed with stopped set, which tells it apart from a card that did
        // not answer.
        out.result = LinkResult::Failed;
        if (file)
            file->close();
        log.log(LogColor::Red, stopText(out, lines));
        notSent(line);
        link.close();
        return out;
    };
    auto stopAsked = [&] { return view.stopRequested && view.stopRequested(); };
    // Some request of the current program was written more than once: its late answers must not
    // acknowledge the end of the slot, which the card might never have seen.
    bool retried = false;
    if (autoClear && stopAsked())
        return stop(nullptr, -1, -1);
    // With autoClear one request clears every slot and the per-program clears are skipped; its
    // retries carry into the first program's retried flag.
    if (autoClear && !slotRequest(link, wire::SlotAll, wire::SlotClear, &retried))
        return fail(nullptr);

    for (int i = 0; i < count; ++i) {
        const TransferLine& line = lines[size_t(i)];
        // selectLine is called for every line, checked or not, so the view can follow the walk.
        if (view.selectLine)
            view.selectLine(i);
        if (!line.checked)
            continue;
        if (stopAsked())
            return stop(nullptr, i, -1);
        log.log(LogColor::Black, QCoreApplication::translate("ProgramTransfer", "准备发送 %1").arg(line.text));
        QFile file(line.path);
        // The size is taken from the opened file, so the limit and the block count agree with what is read.
        if (!file.open(QIODevice::ReadOnly)) {
            if (QFileInfo(line.path).size() > wire::MaxPackageSize) {
                log.message(QCoreApplication::translate("ProgramTransfer",
                                                        "当前节目已超出节目最大空间(%1字节),请重新修改后发送!")
                                .arg(wire::MaxPackageSize));
                log.log(LogColor::Red,
                        QCoreApplication::translate("ProgramTransfer", "因 %1 节目过大未能发送!").arg(line.text));
            } else {
                log.log(LogColor::Red, QCoreApplication::translate("ProgramTransfer", "节目 %1 打开失败").arg(i));
            }
            ++out.skipped;
            continue;
        }
        const qint64 size = file.size();
        if (size > wire::MaxPackageSize) {
            file.close();
            log.message(
                QCoreApplication::translate("ProgramTransfer", "当前节目已超出节目最大空间(%1字节),请重新修改后发送!")
                    .arg(wire::MaxPackageSize));
            log.log(LogColor::Red,
                    QCoreApplication::translate("ProgramTransfer", "因 %1 节目过大未能发送!").arg(line.text));
            ++out.skipped;
            continue;
        }
        // maximum is the progress range in full or partial blocks, and blocks is the number of
        // data requests: with 512-byte blocks a 1000-byte file gives 2 and 2, a 1024-byte file 2
        // and 3, the third request being empty.
        const int maximum = int((size + wire::MaxBlock - 1) / wire::MaxBlock);
        if (view.progress)
            view.progress(0, maximum);
        // Data requests: the last one is short, or empty when the size is a multiple of 512.
        out.blocks = int(size / wire::MaxBlock) + 1;
        if (!autoClear && !slotRequest(link, uint8_t(i), wire::SlotClear, &retried))
            return fail(&file, i, -1);

        qint64 sent = 0;
        bool readFailed = false;
        for (int block = 0;; ++block) {
            // Never past the size checked above, even if the file grows meanwhile.
            const qint64 want = std::min<qint64>(wire::MaxBlock, size - sent);
            // The block is read into link.tx past wire::HeaderSize, and that same region is handed
            // to buildRequest as the data.
            const qint64 n = want > 0 ? file.read(reinterpret_cast<char*>(link.tx + wire::HeaderSize), want) : 0;
            // A short read before the size checked above means the file shrank; the slot is
            // abandoned without its end request.
            if (n < 0 || (n < want)) {
                readFailed = true;
                break;
            }
            const int len =
                buildRequest(link.tx, wire::CmdData, uint8_t(i), uint16_t(block), link.tx + wire::HeaderSize, int(n));
            if (!link.sendAcknowledged(link.tx, len, SerialLink::Retry::DataBlock))
                return fail(&file, i, block);
            retried = retried || link.lastTries() > 1;
            sent += n;
            if (view.progress)
                view.progress(std::min(block + 1, maximum), maximum);
            if (view.percent)
                view.percent(transferPercent(sent, size));
            // A short or empty block is the last one; a stop request is honoured only between full
            // blocks, and stop then reports block + 1 as sent.
            if (n < wire::MaxBlock)
                break;
            if (stopAsked())
                return stop(&file, i, block + 1);
        }
        if (readFailed) {
            // The slot was begun but is left without its end: the card discards an unfinished slot.
            file.close();
            log.log(LogColor::Red, QCoreApplication::translate("ProgramTransfer", "节目 %1 打开失败").arg(i));
            ++out.skipped;
            continue;
        }
        // After any repeated request of this program link.settle() runs before the end request;
        // the flag is then cleared so the end request's own retries start from false.
        if (retried)
            link.settle();
        retried = false;
        if (!slotRequest(link, uint8_t(i), wire::SlotEnd, &retried))
            return fail(&file, i, out.blocks);
        file.close();
        log.log(LogColor::Black, QCoreApplication::translate("ProgramTransfer", "%1 发送成功!").arg(line.text));
        ++out.sent;
        if (view.sent)
            view.sent(i);
    }
    link.close();
    return out;
}

} // namespace ledsmith
