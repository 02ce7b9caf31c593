#pragma once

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

} // namespace ledsmith
