/*
 * Reads and writes the "setting" section of the config file through Profile, loading the file once
 * per value. The parameter password is not stored as typed. passwordDigest prefixes its UTF-8
 * bytes with a fixed salt and hashes them with SHA-256. checkParameterPassword compares that
 * lowercase hex digest with the stored one, or with the built-in factory digest when none is
 * stored.
 */
#include "app/settings.h"

#include "app/profile.h"

#include <QCryptographicHash>

namespace ledsmith {

namespace {
const QString kSection = QStringLiteral("setting");
const QString kPasswordKey = QStringLiteral("param_password");
// Digest of the factory password, so that the password itself is not in the program.
constexpr char kFactoryDigest[] = "6818ddf1f7b9a28866c7a3ceb8f7cca83874b047ab5a5cdd6e2d0bfd42b6a8f2";
} // namespace

StartupSettings Settings::readStartup() const {
    Profile ini(m_path);
    StartupSettings s;
    s.previewMode = ini.readInteger(kSection, QStringLiteral("preview mode"), 0);
    s.autoClear = ini.readBool(kSection, QStringLiteral("auto clear"), false);
    s.autoClose = ini.readBool(kSection, QStringLiteral("auto close"), false);
    s.lastProject = ini.readString(kSection, QStringLiteral("last_prj"));
    return s;
}

bool Settings::writeLastProject(const QString& path) const {
    return Profile(m_path).writeString(kSection, QStringLiteral("last_prj"), path);
}

bool Settings::writeTransferOptions(bool autoClear, bool autoClose) const {
    Profile ini(m_path);
    // && stops after a failed first write, leaving "auto close" unchanged; each write rewrites the
    // whole file.
    return ini.writeBool(kSection, QStringLiteral("auto clear"), autoClear) &&
           ini.writeBool(kSection, QStringLiteral("auto close"), autoClose);
}

bool Settings::readFastSerial() const {
    return Profile(m_path).readBool(kSection, QStringLiteral("fast serial"), false);
}

bool Settings::writeFastSerial(bool fast) const {
    return Profile(m_path).writeBool(kSection, QStringLiteral("fast serial"), fast);
}

QString Settings::readLanguage() const {
    return Profile(m_path).readString(kSection, QStringLiteral("language")).trimmed().toLower();
}

QString Settings::passwordDigest(const QString& password) {
    QByteArray salted = QByteArrayLiteral("ledsmith-param:") + password.toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(salted, QCryptographicHash::Sha256).toHex());
}

bool Settings::checkParameterPassword(const QString& typed) const {
    // toHex yields lowercase digits, so the stored value is trimmed and lowered before comparing;
    // an empty value falls back to the factory digest.
    const QString stored = Profile(m_path).readString(kSection, kPasswordKey).trimmed().toLower();
    const QString expected = stored.isEmpty() ? QString::fromLatin1(kFactoryDigest) : stored;
    return passwordDigest(typed) == expected;
}

bool Settings::setParameterPassword(const QString& password) const {
    return Profile(m_path).writeString(kSection, kPasswordKey, passwordDigest(password));
}

} // namespace ledsmith
