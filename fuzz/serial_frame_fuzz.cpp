// Feeds arbitrary bytes to the request-frame parser of the card emulator, in pieces as a line
// delivers them: nothing may crash, and what the locator finds in an answer lies inside it.
#include "serial/card_emulator.h"
#include "serial/frames.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    ledsmith::CardEmulator card;
    // The first byte cuts the rest into pieces of 1 .. 64 bytes.
    const size_t piece = 1 + data[0] % 64;
    for (size_t at = 1; at < size; at += piece) {
        const size_t n = std::min(piece, size - at);
        const QByteArray answer = card.receive(QByteArray(reinterpret_cast<const char*>(data + at), qsizetype(n)));
        if (answer.isEmpty())
            continue;
        const ledsmith::ReplyLocation r =
            ledsmith::locateReply(reinterpret_cast<const uint8_t*>(answer.constData()), int(answer.size()));
        if (r.found && (r.payload < 0 || r.length < 0 || r.payload + r.length > int(answer.size())))
            __builtin_trap();
    }
    return 0;
}
