// Feeds arbitrary bytes to the scan-file check: a file of zx/ that is not a scan file is refused,
// and the description of one that is stays within the file.
#include "serial/led_setting.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (ledsmith::validScanBytes(bytes))
        ledsmith::scanDescription(bytes);
    return 0;
}
