// Feeds arbitrary bytes to the controller-file decoder (.prg, .pnl, .prz alike): a damaged file
// from a card or a disk must give a report, never a crash or a read past the end.
#include "controller_files/decoder.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    ledsmith::decodeControllerFile(bytes);
    return 0;
}
