// Screen parameters and scan configuration: the parameter block with its apply request, the scan
// files, and the limits a controller model puts on the screen size.
#pragma once

#include "serial/frames.h"
#include "serial/link_result.h"
#include "serial/serial_link.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace ledsmith {

struct play_list_struct;
struct screen_struct;
class ControllerDefinitions;

// Sends the parameter block, then the apply request; "发送参数成功!" when both are acknowledged.
LinkResult sendScreenParameters(SerialLink& link, Reporter& rep, const QString& port, const CardParameters& p);

// A usable scan file: its name in zx/ and its description.
struct ScanFile {
    QString fileName;
    QString description;
};
// True when the bytes are at least 1536 long and byte 9 is the XOR of the other first 1536 bytes.
bool validScanBytes(const QByteArray& bytes);
QString scanDescription(const QByteArray& bytes);
// The valid "*.zx" files of dir, sorted by name (directory order differs between file systems).
std::vector<ScanFile> listScanFiles(const QString& zxDir);

// Sends the three 512-byte blocks of zxDir/fileName and the apply request; "发送参数成功!".
LinkResult sendScanFile(SerialLink& link, Reporter& rep, const QString& port, const QString& zxDir,
                        const QString& fileName);

// What a model change shows and stores (the window fills its controls from it).
struct ModelChange {
    QStringList info;       // lines of the capability text
    QStringList colorNames; // entries of the colour list: "单色", "双色", "三基色" as far as supported
    int windows = 3;        // "p", also stored in `screen_w_max`
};

// The limits of the width and height boxes, as the window keeps them.
struct SizeLimits {
    int maxWidth = 512;
    int maxHeight = 32;
    int width = 512;
    int height = 32;
    bool changed = false;
};

// Model change: fills `color_modes` and the capacity rows the model supports (others keep their
// contents), sets `screen_w_max` when screen is given, keeps `screen_color` when the model supports
// it (else 0), then runs the colour, height and width changes on limits.
ModelChange applyModelChange(play_list_struct& pl, screen_struct* screen, const ControllerDefinitions& defs,
                             const QString& model, SizeLimits& limits);
// Colour change: `screen_color` = color; the height maximum becomes the largest table height.
void colorChange(play_list_struct& pl, int color, SizeLimits& limits);
// Height change: the height is held to its maximum; the width maximum comes from the first table
// height at or above it (unchanged when none), and the width is held to it.
void heightChange(const play_list_struct& pl, SizeLimits& limits);
void widthChange(SizeLimits& limits);

} // namespace ledsmith
