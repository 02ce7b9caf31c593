/*
 * Answers lookups in the controller definition file through Profile, opening it again for each
 * one. The "TYPE" section lists models by index, keeps their count under "c" and holds the
 * new-screen defaults. The "ID" section maps model names to IDs and back, and each model's own
 * section holds its capability keys. defaults() reads the model first because the ID lookup is
 * keyed by it. The static helpers read no file.
 */
#include "app/controller_definitions.h"

#include "app/profile.h"

#include <QFileInfo>

namespace ledsmith {

bool ControllerDefinitions::exists() const {
    return QFileInfo::exists(m_path);
}

// When the file is missing, only present=false is set and every other field keeps its initial
// value.
ControllerDefaults ControllerDefinitions::defaults() const {
    ControllerDefaults d;
    d.present = exists();
    if (!d.present)
        return d;
    Profile ini(m_path);
    d.model = ini.readString(QStringLiteral("TYPE"), QStringLiteral("default"), QStringLiteral("ZN-4H8"));
    d.id = ini.readInteger(QStringLiteral("ID"), d.model, 162);
    d.module = ini.readString(QStringLiteral("TYPE"), QStringLiteral("default moudle"), QStringLiteral("通用P10单红"));
    return d;
}

QStringList ControllerDefinitions::models() const {
    Profile ini(m_path);
    const int n = ini.readInteger(QStringLiteral("TYPE"), QStringLiteral("c"), 0);
    QStringList out;
    // The count comes from the file, so the loop also stops at 1000; each read loads the file
    // again.
    for (int i = 0; i < n && i < 1000; ++i) {
        QString m = ini.readString(QStringLiteral("TYPE"), QString::number(i));
        if (!m.isEmpty())
            out << m;
    }
    return out;
}

int ControllerDefinitions::idOfModel(const QString& model) const {
    return Profile(m_path).readInteger(QStringLiteral("ID"), model, 162);
}

QString ControllerDefinitions::modelOfId(int id) const {
    return Profile(m_path).readString(QStringLiteral("ID"), QString::number(id), QStringLiteral("未知"));
}

ModelCapabilities ControllerDefinitions::capabilities(const QString& model) const {
    Profile ini(m_path);
    ModelCapabilities c;
    c.colorModes = ini.readInteger(model, QStringLiteral("c"), 0);
    for (int i = 0; i <= 16; ++i)
        c.widths[i] = ini.readInteger(model, QString::number(i), 0);
    c.connections = ini.readInteger(model, QStringLiteral("w"), 0);
    c.windowsPerProgram = ini.readInteger(model, QStringLiteral("p"), 3);
    c.windowKinds = ini.readInteger(model, QStringLiteral("t"), 0);
    return c;
}

void ControllerDefinitions::applyCapacities(const ModelCapabilities& caps, int32_t width[3][17],
                                            int32_t height[3][17]) {
    static constexpr int step[3] = {16, 8, 5};
    for (int mode = 0; mode < 3; ++mode)
        for (int i = 0; i <= 16; ++i) {
            width[mode][i] = caps.widths[i] >= 1 ? caps.widths[i] : 0;
            // For mode 1 and i = 3 the height is 3 * 8 = 24, while the width is caps.widths[3], or
            // 0 when that is below 1.
            height[mode][i] = i * step[mode];
        }
}

// Names are added in bit order, each with a slash: bits 3 give "RS232/网络/", and 0 gives an empty
// string.
QString ControllerDefinitions::connectionText(int bits) {
    QString s;
    if (bits & 1)
        s += QStringLiteral("RS232/");
    if (bits & 2)
        s += QStringLiteral("网络/");
    if (bits & 4)
        s += QStringLiteral("GPRS/");
    if (bits & 8)
        s += QStringLiteral("USB/");
    return s;
}

} // namespace ledsmith
