#pragma once

#include <QString>

namespace ledsmith {

// How a card operation ended. Every refusal and failure has already been reported in the
// operator's words; the value lets callers (the command line's exit status, tests) tell them apart.
enum class LinkResult {
    Done,            // the card acknowledged or answered
    Busy,            // another exchange was running: "正在通信中,请稍候..."
    PortFailed,      // "无法打开" + port
    NotAcknowledged, // "通信错误,请检查串口连接!"
    Failed,          // anything else the operation reported (no reply, bad file, no card selected)
};

// The same in a fixed English phrase that scripts can read (fleet and agent JSON); empty for Done.
inline QString linkErrorPhrase(LinkResult r) {
    switch (r) {
    case LinkResult::Done:
        return {};
    case LinkResult::Busy:
        return QStringLiteral("the line was busy");
    case LinkResult::PortFailed:
        return QStringLiteral("cannot open the port");
    case LinkResult::NotAcknowledged:
        return QStringLiteral("the card did not acknowledge");
    case LinkResult::Failed:
        break;
    }
    return QStringLiteral("the card did not answer");
}

} // namespace ledsmith
