// Brightness: the 17 bytes of the play list go to the card unchanged.
#pragma once

#include "serial/link_result.h"
#include "serial/serial_link.h"

#include <QByteArray>

namespace ledsmith {

struct play_list_struct;

// The 26-byte request: command 0xA3, the 17 brightness bytes, check byte.
QByteArray brightnessRequest(const play_list_struct& pl);
// Port switch to port, send; "亮度设置成功!" when acknowledged.
LinkResult SendBrightness(SerialLink& link, Reporter& rep, const QString& port, const play_list_struct& pl);

} // namespace ledsmith
