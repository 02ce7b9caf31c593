// The operator's settings in config.cfg, section "setting".
#pragma once

#include <QString>

namespace ledsmith {

struct StartupSettings {
    int previewMode = 0; // 0 normal, 1..3 rotated by 90° steps
    bool autoClear = false;
    bool autoClose = false;
    QString lastProject;
};

class Settings {
public:
    explicit Settings(QString configPath) : m_path(std::move(configPath)) {}
    const QString& path() const { return m_path; }

    StartupSettings readStartup() const;
    bool writeLastProject(const QString& path) const;
    bool writeTransferOptions(bool autoClear, bool autoClose) const;
    // "fast serial": end a serial pause as soon as the card has answered. Default off.
    bool readFastSerial() const;
    bool writeFastSerial(bool fast) const;
    // The interface language the operator chose ("language": "zh" or "en"), empty when unset.
    QString readLanguage() const;

    // The password that guards the screen parameters. It is kept as a salted SHA-256 digest
    // ("param_password" key); without the key the factory password applies.
    bool checkParameterPassword(const QString& typed) const;
    bool setParameterPassword(const QString& password) const;
    static QString passwordDigest(const QString& password);

private:
    QString m_path;
};

} // namespace ledsmith
