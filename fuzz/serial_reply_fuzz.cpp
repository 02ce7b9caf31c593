// Feeds arbitrary bytes read from a serial line to the reply locator: whatever it reports must lie
// inside what was read, and a frame called valid must carry a check byte that matches its payload.
#include "serial/frames.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > size_t(ledsmith::wire::BufferSize))
        return 0; // the receive buffer holds no more
    const int count = int(size);
    const ledsmith::ReplyLocation r = ledsmith::locateReply(data, count);
    if (!r.found) {
        if (r.valid)
            __builtin_trap();
        return 0;
    }
    if (r.payload < 0 || r.length < 0 || r.payload + r.length > count)
        __builtin_trap();
    if (r.computed != ledsmith::checkByte(data + r.payload, r.length) || r.valid != (r.computed == r.received))
        __builtin_trap();
    return 0;
}
