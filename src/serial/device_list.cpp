/*
 * Turns card replies into what the user sees, and runs three serial exchanges: searching the
 * ports, reading a card's status and setting its clock. Each exchange first takes a
 * SerialLink::Session and gives up with Busy when it can't. It then sends a request built with
 * buildRequest, waits, and finds the reply frame with locateReply. It reads that payload only when
 * its check byte matches and it is long enough for every field read. Payloads are zero-padded
 * first, so fixed offsets can be read even when the card sent fewer bytes. Each exchange ends with
 * the link closed.
 */
#include "serial/device_list.h"

#include "app/controller_definitions.h"
#include "model/clock_source.h"
#include "model/reporter.h"
#include "model/text.h"

#include <algorithm>
#include <cstring>

#include <QCoreApplication>

namespace ledsmith {

namespace {

// Codes 0, 1 and 2 pick the first, second or third text; any other code gives an empty string. The
// NOOP markers only register the texts, and the lookup happens here.
QString pick(int code, const char* a, const char* b, const char* c) {
    switch (code) {
    case 0:
        return QCoreApplication::translate("DeviceList", a);
    case 1:
        return QCoreApplication::translate("DeviceList", b);
    case 2:
        return QCoreApplication::translate("DeviceList", c);
    default:
        return {};
    }
}

// The payload with zeros behind it, so every fixed field can be read whatever the card sent.
QByteArray padded(const uint8_t* payload, int length, int minimum) {
    // A payload longer than minimum is kept whole; only a shorter one is extended with zero bytes
    // up to minimum.
    QByteArray p(reinterpret_cast<const char*>(payload), length);
    if (p.size() < minimum)
        p.append(QByteArray(minimum - p.size(), '\0'));
    return p;
}

// Reads the byte as unsigned, so 0xFF gives 255 rather than -1 in the sums built from it.
uint8_t at(const QByteArray& p, int i) {
    return uint8_t(p[i]);
}

QString nibbles(uint8_t v) {
    // High nibble, a dot, then the low nibble: 0x31 gives "3.1", 0x12 gives "1.2".
    return QStringLiteral("%1.%2").arg(v >> 4).arg(v & 0x0F);
}

} // namespace

QString colorModeName(int code) {
    return pick(code, QT_TRANSLATE_NOOP("DeviceList", "单色"), QT_TRANSLATE_NOOP("DeviceList", "双基色"),
                QT_TRANSLATE_NOOP("DeviceList", "三基色"));
}
QString oePolarityName(int code) {
    return pick(code, QT_TRANSLATE_NOOP("DeviceList", "低有效"), QT_TRANSLATE_NOOP("DeviceList", "高有效"),
                QT_TRANSLATE_NOOP("DeviceList", "默认"));
}
QString dataPolarityName(int code) {
    return pick(code, QT_TRANSLATE_NOOP("DeviceList", "负极性"), QT_TRANSLATE_NOOP("DeviceList", "正极性"),
                QT_TRANSLATE_NOOP("DeviceList", "默认"));
}

QString weekdayName(int code) {
    static const char* const names[] = {QT_TRANSLATE_NOOP("DeviceList", "日"), QT_TRANSLATE_NOOP("DeviceList", "一"),
                                        QT_TRANSLATE_NOOP("DeviceList", "二"), QT_TRANSLATE_NOOP("DeviceList", "三"),
                                        QT_TRANSLATE_NOOP("DeviceList", "四"), QT_TRANSLATE_NOOP("DeviceList", "五"),
                                        QT_TRANSLATE_NOOP("DeviceList", "六")};
    // Byte 0 is Sunday, which matches the weekday that clockData writes. Values outside 0..6 show
    // as plain numbers.
    return code >= 0 && code < 7 ? QCoreApplication::translate("DeviceList", names[code]) : QString::number(code);
}

DeviceItem deviceItemFromIdentity(const uint8_t* payload, int length, const QString& port) {
    // Padding to 129 means p.mid(128) is never empty, and bytes 64 and 65 exist even for a short
    // payload.
    QByteArray p = padded(payload, length, 129);
    // Bytes 64 and 65 are forced to 0 so the name ends within its field.
    p[64] = '\0';
    p[65] = '\0';
    DeviceItem item;
    // The name field spans bytes 32..65, and the two zeros written just above end it at byte 63 at
    // the latest.
    item.caption = fromGbk(p.mid(32, 34));
    // The sub-item order is what cardDetailLines indexes. Width and height are big-endian, so
    // bytes 0x00 0x40 at 112..113 read as 64. The serial number is bytes 4..15, shown as 24
    // uppercase hex digits.
    item.sub << port << QString::number(at(p, 0)) << QString::number(at(p, 112) * 256 + at(p, 113))
             << QString::number(at(p, 114) * 256 + at(p, 115)) << colorModeName(at(p, 116))
             << oePolarityName(at(p, 117)) << dataPolarityName(at(p, 118)) << fromGbk(p.mid(128))
             << QCoreApplication::translate("DeviceList", "硬件 V") + nibbles(at(p, 2)) +
                    QCoreApplication::translate("DeviceList", "     软件 V") + nibbles(at(p, 3))
             << QString::fromLatin1(p.mid(4, 12).toHex().toUpper());
    return item;
}

LinkResult SearchCards(SerialLink& link, Reporter& log, std::vector<DeviceItem>& items, QStringList ports) {
    SerialLink::Session session(link, &log);
    if (!session)
        return LinkResult::Busy;
    // The list is cleared only once the session is held, so a Busy return leaves the caller's
    // earlier results intact.
    items.clear();
    SerialPort& port = link.port();
    if (ports.isEmpty())
        ports = port.listPorts();
    sortByPortNumber(ports);
    for (const QString& p : ports) {
        // A port left open by the previous round is closed before the next one is opened.
        if (port.isOpen())
            link.close();
        if (!port.open(p)) {
            log.log(LogColor::Red, QCoreApplication::translate("DeviceList", "打开串口: ") + p +
                                       QCoreApplication::translate("DeviceList", "失败!"));
            if (!port.problem().isEmpty())
                log.log(LogColor::Red, port.problem());
            continue;
        }
        log.log(LogColor::Blue, QCoreApplication::translate("DeviceList", "查找串口: ") + p);
        // Events are processed so the interface keeps up while a long list of ports is scanned.
        link.pauser().processEvents();
        // Two tries per port. The loop also stops once the port closes, either after a find or
        // because the link shut it.
        for (int attempt = 0; attempt < 2 && port.isOpen(); ++attempt) {
            const int len = buildRequest(link.tx, wire::CmdParameter, wire::SubParameter, wire::AddrIdentify,
                                         reinterpret_cast<const uint8_t*>("\0"), 1);
            link.writeFrame(link.tx, len);
            link.awaitAnswer(SerialLink::QueryPauseMs, SerialLink::Expect::Reply);
            link.pauser().processEvents();
            // A reply shorter than 128 bytes is retried without logging anything.
            if (link.readReply() < 128)
                continue;
            const ReplyLocation r = locateReply(link.rx, link.rx_count);
            // A frame whose check byte matches but whose payload is shorter than
            // IdentityFieldsSize is treated like a bad check and logged.
            if (r.valid && r.length >= wire::IdentityFieldsSize) {
                items.push_back(deviceItemFromIdentity(link.rx + r.payload, r.length, p));
                link.close();
                break;
            }
            // With no frame start at all both numbers are 0.
            log.log(LogColor::Red, QCoreApplication::translate("DeviceList", "校验出错 %1:%2:%3")
                                       .arg(r.received)
                                       .arg(2 - attempt)
                                       .arg(QString::number(r.computed, 16).toUpper().rightJustified(2, u'0')));
        }
        // A port that is still open after both tries and holds fewer than 64 received bytes is
        // closed here. In every case the close after the loop ends the link.
        if (port.isOpen() && link.rx_count < 64)
            link.close();
    }
    link.close();
    if (!items.empty())
        log.log(LogColor::Blue,
                QCoreApplication::translate("DeviceList", "共找到 [ %1  ] 张控制卡.").arg(items.size()));
    else
        log.log(LogColor::Blue, QCoreApplication::translate("DeviceList", "未找到任何控制卡!"));
    // Done even when nothing was found; the log line above tells the two cases apart.
    return LinkResult::Done;
}

QStringList cardDetailLines(const DeviceItem& item, const ControllerDefinitions& defs) {
    // Needs at least ten sub-items, because sub[0]..sub[9] are read below.
    if (item.sub.size() <= 9)
        return {};
    // The model code stored as text is turned back into a number and looked up as a model name.
    const QString model = defs.modelOfId(item.sub[1].toInt());
    const QString formats[] = {QCoreApplication::translate("DeviceList", "显示屏名称 :    %1"),
                               QCoreApplication::translate("DeviceList", "通 信 方 式   :    %1"),
                               QCoreApplication::translate("DeviceList", "型     号        :    %1"),
                               QCoreApplication::translate("DeviceList", "长                 :    %1"),
                               QCoreApplication::translate("DeviceList", "高                 :    %1"),
                               QCoreApplication::translate("DeviceList", "颜   色          :    %1"),
                               QCoreApplication::translate("DeviceList", "OE 极性        :    %1"),
                               QCoreApplication::translate("DeviceList", "数 据 极 性  :    %1"),
                               QCoreApplication::translate("DeviceList", "扫 描 参 数  :    %1"),
                               QCoreApplication::translate("DeviceList", "版   本          :    %1"),
                               QCoreApplication::translate("DeviceList", "序 列 号       :    %1")};
    // The caption heads the list, and the model name takes the place of the raw code in sub[1].
    // This gives eleven values for eleven formats.
    const QString values[] = {item.caption, item.sub[0], model,       item.sub[2], item.sub[3], item.sub[4],
                              item.sub[5],  item.sub[6], item.sub[7], item.sub[8], item.sub[9]};
    QStringList lines;
    for (int i = 0; i < 11; ++i)
        lines << formats[i].arg(values[i]);
    return lines;
}

QStringList statusLines(const uint8_t* payload, int length) {
    // Twelve bytes are needed for the fields read below: offsets 0..6 for the clock and 7..11 for
    // the counts.
    const QByteArray p = padded(payload, length, 12);
    QStringList lines;
    // The year byte counts from 1900, so the shown year is the byte plus 1900.
    lines << QCoreApplication::translate("DeviceList", "控制卡时间: %1-%2-%3 , 星期%4  , %5:%6:%7")
                 .arg(at(p, 0) + 1900)
                 .arg(at(p, 1))
                 .arg(at(p, 2))
                 .arg(weekdayName(at(p, 3)))
                 .arg(at(p, 4))
                 .arg(at(p, 5))
                 .arg(at(p, 6));
    lines << QCoreApplication::translate("DeviceList", "控制卡最大节目数: %1").arg(at(p, 7));
    lines << QCoreApplication::translate("DeviceList", "控制卡内节目数: %1").arg(at(p, 8));
    // The card counts the playing program from 0, and the line shows it counted from 1.
    lines << QCoreApplication::translate("DeviceList", "当前播放节目: %1").arg(at(p, 9) + 1);
    lines << QCoreApplication::translate("DeviceList", "速度: %1 fps").arg(at(p, 10));
    lines << QCoreApplication::translate("DeviceList", "控制卡CPU使用率: %1 %").arg(at(p, 11));
    return lines;
}

LinkResult ReadStatus(SerialLink& link, Reporter& log, const DeviceItem* selected, QStringList& lines) {
    // A missing selection, or one without its port sub-item, is refused before any session or port
    // is touched.
    if (!selected || selected->sub.isEmpty()) {
        log.message(QCoreApplication::translate("DeviceList", "请先选择要获取状态的控制卡"));
        return LinkResult::Failed;
    }
    return ReadStatus(link, log, selected->sub[0], lines);
}

LinkResult ReadStatus(SerialLink& link, Reporter& log, const QString& port, QStringList& lines) {
    SerialLink::Session session(link, &log);
    if (!session)
        return LinkResult::Busy;
    // The port is switched after the session is taken, and a failed switch is reported as
    // PortFailed.
    if (!link.switchPort(port))
        return LinkResult::PortFailed;
    LinkResult result = LinkResult::Failed;
    bool answered = false;
    for (int attempt = 0; attempt < 2 && link.port().isOpen(); ++attempt) {
        // Leftover bytes are dropped before each try, so an earlier late reply can't be parsed as
        // this one.
        link.discardInput();
        const int len = buildRequest(link.tx, wire::CmdParameter, wire::SubParameter, wire::AddrStatus,
                                     reinterpret_cast<const uint8_t*>("\0"), 1);
        link.writeFrame(link.tx, len);
        link.awaitAnswer(SerialLink::QueryPauseMs, SerialLink::Expect::Reply);
        const int got = link.readReply();
        // Remembers whether any byte came back on any try, to choose which message to show after a
        // failure.
        answered = answered || got > 0;
        // A reply shorter than 32 bytes is retried without a log line.
        if (got < 32)
            continue;
        const ReplyLocation r = locateReply(link.rx, link.rx_count);
        if (r.valid && r.length >= wire::StatusFieldsSize) {
            lines << statusLines(link.rx + r.payload, r.length);
            result = LinkResult::Done;
            break;
        }
        log.log(LogColor::Red, QCoreApplication::translate("DeviceList", "读取状态数据校验出错,请重试!"));
    }
    // A connection that dropped is said, and so is a card that never answered: the command line
    // would otherwise end with nothing on the screen.
    if (result != LinkResult::Done && link.port().lost())
        log.message(link.failureText());
    else if (result != LinkResult::Done && !answered)
        log.log(LogColor::Red, msg::commError());
    link.close();
    return result;
}

LinkResult setCardTime(SerialLink& link, Reporter& rep, const QString& port, const ClockSource& clock) {
    SerialLink::Session session(link, &rep);
    if (!session)
        return LinkResult::Busy;
    // Room for the clock data plus the 9 frame bytes (8 header bytes and 1 check byte), which is
    // what buildRequest writes.
    uint8_t frame[wire::ClockDataSize + 9];
    // The time is taken from the clock source once, before the port is opened.
    const auto data = clockData(clock.now());
    const int len =
        buildRequest(frame, wire::CmdParameter, wire::SubParameter, wire::AddrClock, data.data(), int(data.size()));
    if (!link.switchPort(port))
        return LinkResult::PortFailed;
    const int r = link.SendConfirmed(frame, len);
    if (r == 1)
        rep.message(QCoreApplication::translate("DeviceList", "时间校正成功!"));
    link.close();
    // SendConfirmed returning 1 means Done and 2 means Busy. Any other value is reported as
    // NotAcknowledged.
    return r == 1 ? LinkResult::Done : r == 2 ? LinkResult::Busy : LinkResult::NotAcknowledged;
}

} // namespace ledsmith
