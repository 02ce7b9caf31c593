#include "serial/program_transfer.h"

#include "model/reporter.h"

#include <QFile>
#include <QFileInfo>

namespace ledsmith {

QString transferLineText(const QString& programName, qint64 size) {
    return QStringLiteral("%1   ( %2 字节 )").arg(programName).arg(size);
}

QString packagePath(const QString& tmpDir, int index) {
    const QString n = QStringLiteral("prg") + QString::number(index + 1);
    return tmpDir + u'/' + n + u'/' + n + QStringLiteral(".prz");
}

int transferPercent(qint64 sent, qint64 size) {
    return size > 0 ? int(sent * 100 / size) : 100;
}

namespace {

bool slotRequest(SerialLink& link, uint8_t slot, uint8_t code) {
    uint8_t frame[10];
    const int len = buildRequest(frame, wire::CmdSlot, slot, 0, &code, 1);
    return link.sendAcknowledged(frame, len, SerialLink::Retry::Slot);
}

} // namespace

TransferOutcome SendPrograms(SerialLink& link, Reporter& log, const QString& port,
                             const std::vector<TransferLine>& lines, bool autoClear, const TransferView& view) {
    TransferOutcome out;
    SerialLink::Session session(link, &log);
    if (!session) {
        out.result = LinkResult::Busy;
        return out;
    }
    if (!link.switchPort(port)) {
        out.result = LinkResult::PortFailed;
        return out;
    }
    // More slots than one byte can address cannot be sent; the list never has that many.
    const int count = int(std::min<size_t>(lines.size(), 255));
    // The card stopped answering: say where, and count the program it stopped in and every
    // checked one after it as not sent.
    auto fail = [&](QFile* file, int from, const QString& where) {
        if (file)
            file->close();
        log.message(msg::commError());
        if (!where.isEmpty())
            log.log(LogColor::Red, where);
        for (int j = from; j < count; ++j)
            if (lines[size_t(j)].checked)
                ++out.skipped;
        link.close();
        out.result = LinkResult::NotAcknowledged;
        return out;
    };
    if (autoClear && !slotRequest(link, wire::SlotAll, wire::SlotClear))
        return fail(nullptr, 0, QStringLiteral("清除全部节目未被确认, 没有发送任何节目"));

    for (int i = 0; i < count; ++i) {
        const TransferLine& line = lines[size_t(i)];
        if (view.selectLine)
            view.selectLine(i);
        if (!line.checked)
            continue;
        log.log(LogColor::Black, QStringLiteral("准备发送 %1").arg(line.text));
        QFile file(line.path);
        // The size is taken from the opened file, so the limit and the block count agree with what is read.
        if (!file.open(QIODevice::ReadOnly)) {
            if (QFileInfo(line.path).size() > wire::MaxPackageSize) {
                log.message(
                    QStringLiteral("当前节目已超出节目最大空间(%1字节),请重新修改后发送!").arg(wire::MaxPackageSize));
                log.log(LogColor::Red, QStringLiteral("因 %1 节目过大未能发送!").arg(line.text));
            } else {
                log.log(LogColor::Red, QStringLiteral("节目 %1 打开失败").arg(i));
            }
            ++out.skipped;
            continue;
        }
        const qint64 size = file.size();
        if (size > wire::MaxPackageSize) {
            file.close();
            log.message(
                QStringLiteral("当前节目已超出节目最大空间(%1字节),请重新修改后发送!").arg(wire::MaxPackageSize));
            log.log(LogColor::Red, QStringLiteral("因 %1 节目过大未能发送!").arg(line.text));
            ++out.skipped;
            continue;
        }
        const int maximum = int((size + wire::MaxBlock - 1) / wire::MaxBlock);
        if (view.progress)
            view.progress(0, maximum);
        if (!autoClear && !slotRequest(link, uint8_t(i), wire::SlotClear))
            return fail(&file, i, QStringLiteral("%1 未能开始: 清除节目 %2 未被确认").arg(line.text).arg(i + 1));

        qint64 sent = 0;
        bool readFailed = false;
        for (int block = 0;; ++block) {
            // Never past the size checked above, even if the file grows meanwhile.
            const qint64 want = std::min<qint64>(wire::MaxBlock, size - sent);
            const qint64 n = want > 0 ? file.read(reinterpret_cast<char*>(link.tx + wire::HeaderSize), want) : 0;
            if (n < 0 || (n < want)) {
                readFailed = true;
                break;
            }
            const int len =
                buildRequest(link.tx, wire::CmdData, uint8_t(i), uint16_t(block), link.tx + wire::HeaderSize, int(n));
            if (!link.sendAcknowledged(link.tx, len, SerialLink::Retry::DataBlock))
                return fail(&file, i,
                            QStringLiteral("%1 中断于第 %2 块 (共 %3 块, 已确认 %4 块)")
                                .arg(line.text)
                                .arg(block + 1)
                                .arg(std::max(maximum, 1))
                                .arg(block));
            sent += n;
            if (view.progress)
                view.progress(std::min(block + 1, maximum), maximum);
            if (view.percent)
                view.percent(QStringLiteral("%1%").arg(transferPercent(sent, size)));
            if (n < wire::MaxBlock)
                break;
        }
        if (readFailed) {
            // The slot was begun but is left without its end: the card discards an unfinished slot.
            file.close();
            log.log(LogColor::Red, QStringLiteral("节目 %1 打开失败").arg(i));
            ++out.skipped;
            continue;
        }
        if (!slotRequest(link, uint8_t(i), wire::SlotEnd))
            return fail(&file, i,
                        QStringLiteral("%1 中断: 全部 %2 块已确认, 结束节目未被确认").arg(line.text).arg(maximum));
        file.close();
        log.log(LogColor::Black, QStringLiteral("%1 发送成功!").arg(line.text));
        ++out.sent;
    }
    link.close();
    return out;
}

} // namespace ledsmith
