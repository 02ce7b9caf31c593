// The controller definition file (led.ctl): controller models, their capabilities and the defaults
// of a new screen. Read-only; opened for every lookup.
#pragma once

#include "model/editing.h"

#include <QString>
#include <QStringList>

namespace ledsmith {

struct ModelCapabilities {
    int colorModes = 0;        // "c", 1..3
    int widths[17] = {};       // "0".."16": largest width per height step; below 1 means no entry
    int connections = 0;       // "w": 1 serial, 2 network, 4 GPRS, 8 USB
    int windowsPerProgram = 3; // "p"
    int windowKinds = 0;       // "t": 1 subtitle, 2 image-text, 4 clock, 8 dial, 16 multifunction
};

// Window-kind bits of the "t" key.
enum WindowKindBit : int {
    KindSubtitleBit = 1,
    KindImageTextBit = 2,
    KindClockBit = 4,
    KindDialBit = 8,
    KindMultiBit = 16
};

class ControllerDefinitions {
public:
    explicit ControllerDefinitions(QString ledCtlPath) : m_path(std::move(ledCtlPath)) {}
    bool exists() const;
    const QString& path() const { return m_path; }

    ControllerDefaults defaults() const;
    // Model names of the "TYPE" section in order, empty entries skipped.
    QStringList models() const;
    int idOfModel(const QString& model) const; // default 162
    QString modelOfId(int id) const;           // default "未知"
    ModelCapabilities capabilities(const QString& model) const;

    // Fills `capacity_width`/`capacity_height`, `color_modes` and `screen_w_max`-relevant fields of a
    // play list from a model's section.
    static void applyCapacities(const ModelCapabilities& caps, int32_t width[3][17], int32_t height[3][17]);
    // "RS232/网络/..." description of the connection bits.
    static QString connectionText(int bits);

private:
    QString m_path;
};

} // namespace ledsmith
