// A package the card accepts, made from any bytes: the common "gui_kdxw" header, and byte 9 set so
// that the XOR of all bytes is 0.
#pragma once

#include "serial/frames.h"

#include <QByteArray>

#include <cstring>

namespace ledsmith::test {

inline QByteArray cardPackage(QByteArray p) {
    if (p.size() < 10)
        p.resize(10, '\0');
    std::memcpy(p.data(), "gui_kdxw", 8);
    p[9] = 0;
    p[9] = char(checkByte(reinterpret_cast<const uint8_t*>(p.constData()), int(p.size())));
    return p;
}

} // namespace ledsmith::test
