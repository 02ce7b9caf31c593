#include "serial/bright.h"

#include "model/records.h"
#include "model/reporter.h"

namespace ledsmith {

QByteArray brightnessRequest(const play_list_struct& pl) {
    const auto data = brightnessData(pl);
    return requestFrame(wire::CmdBrightness, 0, 0,
                        QByteArray(reinterpret_cast<const char*>(data.data()), int(data.size())));
}

LinkResult SendBrightness(SerialLink& link, Reporter& rep, const QString& port, const play_list_struct& pl) {
    SerialLink::Session session(link, &rep);
    if (!session)
        return LinkResult::Busy;
    const QByteArray frame = brightnessRequest(pl);
    if (!link.switchPort(port))
        return LinkResult::PortFailed;
    const int r = link.SendConfirmed(reinterpret_cast<const uint8_t*>(frame.constData()), int(frame.size()));
    if (r == 1)
        rep.message(QStringLiteral("亮度设置成功!"));
    link.close();
    return r == 1 ? LinkResult::Done : r == 2 ? LinkResult::Busy : LinkResult::NotAcknowledged;
}

} // namespace ledsmith
