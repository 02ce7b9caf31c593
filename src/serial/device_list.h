// Finding cards on the serial ports, reading their identity and running status, setting their clock.
#pragma once

#include "serial/link_result.h"
#include "serial/serial_link.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace ledsmith {

class ClockSource;
class ControllerDefinitions;

// One card found: caption = card name; sub-items port, model code, width, height, colour, OE
// polarity, data polarity, scan description, version, serial number.
struct DeviceItem {
    QString caption;
    QStringList sub;
};

QString colorModeName(int code);    // "单色", "双基色", "三基色", else ""
QString oePolarityName(int code);   // "低有效", "高有效", "默认", else ""
QString dataPolarityName(int code); // "负极性", "正极性", "默认", else ""
QString weekdayName(int code);      // "日" .. "六"; another byte shows as its number

// A device item from an identification payload. Fields past the payload read as 0.
DeviceItem deviceItemFromIdentity(const uint8_t* payload, int length, const QString& port);

// Fills items from every port in ports (the system's list when empty), logging as it goes.
// Returns Busy when another exchange runs, else Done (also when nothing was found).
LinkResult SearchCards(SerialLink& link, Reporter& log, std::vector<DeviceItem>& items, QStringList ports = {});

// The eleven detail lines of a card; empty when the item is incomplete.
QStringList cardDetailLines(const DeviceItem& item, const ControllerDefinitions& defs);

// The six status lines from a status payload (fields past the payload read as 0).
QStringList statusLines(const uint8_t* payload, int length);

// Reads the status of the selected card into lines. No item: "请先选择要获取状态的控制卡".
LinkResult ReadStatus(SerialLink& link, Reporter& log, const DeviceItem* selected, QStringList& lines);
LinkResult ReadStatus(SerialLink& link, Reporter& log, const QString& port, QStringList& lines);

// Sets the card's clock on port from clock's present time; "时间校正成功!" on success.
LinkResult setCardTime(SerialLink& link, Reporter& rep, const QString& port, const ClockSource& clock);

} // namespace ledsmith
