/*
 * Sends the card's parameter block and scan configuration over a SerialLink, lists and checks the
 * scan files on disk, and turns a controller model's capabilities into capacity tables and size
 * limits. Each send takes a SerialLink::Session first and returns Busy without one. It then
 * switches to the port, sends confirmed requests, follows them with an apply request and closes
 * the link. applyModelChange fills the capacity rows, then runs colorChange, heightChange and
 * widthChange in that order, because each step reads the limit the step before it set.
 */
#include "serial/led_setting.h"

#include "app/controller_definitions.h"
#include "model/records.h"
#include "model/reporter.h"
#include "model/text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>

namespace ledsmith {

namespace {

// Sends the one-byte apply request (value 0x01, sub and address 0) and is true only when
// SendConfirmed returns 1.
bool sendApply(SerialLink& link) {
    uint8_t frame[10];
    const uint8_t one = 0x01;
    const int len = buildRequest(frame, wire::CmdApply, 0, 0, &one, 1);
    return link.SendConfirmed(frame, len) == 1;
}

// Maps a SendConfirmed code to a result: 1 is Done, 2 is Busy, and any other value is
// NotAcknowledged.
LinkResult resultOf(int r) {
    return r == 1 ? LinkResult::Done : r == 2 ? LinkResult::Busy : LinkResult::NotAcknowledged;
}

// Reads at most wire::ScanFileSize bytes, so a longer file yields only its first ScanFileSize
// bytes; a failed open gives an empty array with *opened false.
QByteArray readScanFile(const QString& path, bool* opened) {
    QFile f(path);
    *opened = f.open(QIODevice::ReadOnly);
    return *opened ? f.read(wire::ScanFileSize) : QByteArray();
}

} // namespace

LinkResult sendScreenParameters(SerialLink& link, Reporter& rep, const QString& port, const CardParameters& p) {
    SerialLink::Session session(link, &rep);
    if (!session)
        return LinkResult::Busy;
    uint8_t frame[wire::ParameterBlockSize + 9];
    const auto block = parameterBlock(p);
    const int len = buildRequest(frame, wire::CmdParameter, wire::SubParameter, wire::AddrParameters, block.data(),
                                 int(block.size()));
    if (!link.switchPort(port))
        return LinkResult::PortFailed;
    // The apply request goes out only after the block is confirmed, and its own code then decides
    // the result, so a refused apply reports Busy or NotAcknowledged although the block arrived.
    int r = link.SendConfirmed(frame, len);
    if (r == 1) {
        uint8_t apply[10];
        const uint8_t one = 0x01;
        r = link.SendConfirmed(apply, buildRequest(apply, wire::CmdApply, 0, 0, &one, 1));
        if (r == 1)
            rep.message(QCoreApplication::translate("LedSetting", "发送参数成功!"));
    }
    link.close();
    return resultOf(r);
}

bool validScanBytes(const QByteArray& bytes) {
    if (bytes.size() < wire::ScanFileSize)
        return false;
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.constData());
    // x ^ y == y holds only when x is zero, so this passes exactly when checkByte over the first
    // ScanFileSize bytes returns 0.
    return (checkByte(b, wire::ScanFileSize) ^ b[9]) == b[9];
}

QString scanDescription(const QByteArray& bytes) {
    return fromGbk(bytes.mid(32, 64));
}

std::vector<ScanFile> listScanFiles(const QString& zxDir) {
    std::vector<ScanFile> out;
    const QDir dir(zxDir);
    const QStringList names =
        dir.entryList({QStringLiteral("*.zx")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        bool opened = false;
        const QByteArray bytes = readScanFile(dir.filePath(name), &opened);
        // Files that cannot be opened, are shorter than ScanFileSize or fail the check are left
        // out without a message.
        if (opened && bytes.size() == wire::ScanFileSize && validScanBytes(bytes))
            out.push_back({name, scanDescription(bytes)});
    }
    return out;
}

LinkResult sendScanFile(SerialLink& link, Reporter& rep, const QString& port, const QString& zxDir,
                        const QString& fileName) {
    SerialLink::Session session(link, &rep);
    if (!session)
        return LinkResult::Busy;
    const QString path = zxDir + u'/' + fileName;
    bool opened = false;
    // Read and checked whole before the first block goes out: a file that shrank or changed since the
    // list was made would otherwise send stale buffer bytes.
    const QByteArray bytes = fileName.contains(u'/') ? QByteArray() : readScanFile(path, &opened);
    if (!opened || !validScanBytes(bytes)) {
        rep.message(QCoreApplication::translate("LedSetting", "无法打开扫描参数配置文件 %1 !").arg(path));
        return LinkResult::Failed;
    }
    if (!link.switchPort(port))
        return LinkResult::PortFailed;
    uint8_t frame[wire::MaxBlock + 9];
    // Block k starts at byte k*MaxBlock and goes to address AddrScan+k; the first refused block
    // closes the link and its code becomes the result, with no apply request sent.
    for (int k = 0; k < 3; ++k) {
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData()) + k * wire::MaxBlock;
        const int len = buildRequest(frame, wire::CmdParameter, wire::SubParameter, uint16_t(wire::AddrScan + k), data,
                                     wire::MaxBlock);
        const int r = link.SendConfirmed(frame, len);
        if (r != 1) {
            link.close();
            return resultOf(r);
        }
    }
    const bool applied = sendApply(link);
    // Closed whatever the apply request gave, so the next operation finds the port as it expects.
    link.close();
    if (!applied)
        return LinkResult::NotAcknowledged;
    rep.message(QCoreApplication::translate("LedSetting", "发送参数成功!"));
    return LinkResult::Done;
}

ModelChange applyModelChange(play_list_struct& pl, screen_struct* screen, const ControllerDefinitions& defs,
                             const QString& model, SizeLimits& limits) {
    ModelChange mc;
    const ModelCapabilities caps = defs.capabilities(model);
    mc.info << model << QCoreApplication::translate("LedSetting", "1.带载面积");
    pl.color_modes = uint8_t(std::clamp(caps.colorModes, 0, 255));
    static const char* const entryNames[3] = {QT_TRANSLATE_NOOP("LedSetting", "单色"),
                                              QT_TRANSLATE_NOOP("LedSetting", "双色"),
                                              QT_TRANSLATE_NOOP("LedSetting", "三基色")};
    // Height step of each colour row: index i holds height i*step, so index 2 gives 32 in the
    // first row, index 4 gives 32 in the second and index 6 gives 30 in the third.
    static constexpr int step[3] = {16, 8, 5};
    for (int row = 0; row < 3 && row < caps.colorModes; ++row) {
        const QString name = QCoreApplication::translate("LedSetting", entryNames[row]);
        mc.info << QStringLiteral("  ") + name;
        mc.colorNames << name;
        for (int i = 0; i <= 16; ++i) {
            const int b = caps.widths[i];
            // An index with no positive width gets width and height 0, which never raises the
            // row's maximum height.
            if (b > 0) {
                mc.info << QStringLiteral("  %1*%2").arg(b).arg(i * step[row]);
                pl.capacity_width[row][i] = b;
                pl.capacity_height[row][i] = i * step[row];
            } else {
                pl.capacity_width[row][i] = 0;
                pl.capacity_height[row][i] = 0;
            }
        }
    }
    mc.info << QCoreApplication::translate("LedSetting", "2.通信方式")
            << QStringLiteral("  ") + ControllerDefinitions::connectionText(caps.connections);
    mc.windows = caps.windowsPerProgram;
    if (screen)
        screen->screen_w_max = caps.windowsPerProgram;
    mc.info << QCoreApplication::translate("LedSetting", "3.支持窗口数 %1").arg(caps.windowsPerProgram);
    // A colour index the new model does not list falls back to 0, e.g. index 2 after a model with
    // only two colour entries.
    const int color = pl.screen_color < mc.colorNames.size() ? pl.screen_color : 0;
    colorChange(pl, color, limits);
    heightChange(pl, limits);
    widthChange(limits);
    return mc;
}

void colorChange(play_list_struct& pl, int color, SizeLimits& limits) {
    pl.screen_color = uint8_t(std::clamp(color, 0, 2));
    // No colour mode at all: no row applies and the limits stay as they were.
    if (pl.color_modes == 0)
        return;
    const int c = pl.screen_color;
    limits.maxHeight = *std::max_element(std::begin(pl.capacity_height[c]), std::end(pl.capacity_height[c]));
}

void heightChange(const play_list_struct& pl, SizeLimits& limits) {
    limits.changed = true;
    if (limits.height > limits.maxHeight)
        limits.height = limits.maxHeight;
    if (pl.color_modes == 0)
        return;
    const int c = std::clamp<int>(pl.screen_color, 0, 2);
    // The first index whose height reaches the wanted height decides: with heights 0, 16, 32, 48
    // and a height of 40, index 3 matches, its width becomes maxWidth and the width is cut to it.
    for (int i = 0; i <= 16; ++i)
        if (pl.capacity_height[c][i] >= limits.height) {
            limits.maxWidth = pl.capacity_width[c][i];
            if (limits.width > limits.maxWidth)
                limits.width = limits.maxWidth;
            return;
        }
}

void widthChange(SizeLimits& limits) {
    limits.changed = true;
    if (limits.width > limits.maxWidth)
        limits.width = limits.maxWidth;
}

} // namespace ledsmith
