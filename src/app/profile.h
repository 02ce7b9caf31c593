// INI files read and written the way the settings files always have been: sections and keys
// looked up without regard to case, values trimmed, a key updated in place with every other line
// kept, a missing key or section appended. Every call opens the file for the one operation.
#pragma once

#include <QString>
#include <QStringList>

namespace ledsmith {

class Profile {
public:
    explicit Profile(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }
    bool exists() const;

    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    // A value that is not a whole integer (decimal, or hex written $1F or 0x1F) reads as def.
    int readInteger(const QString& section, const QString& key, int def) const;
    bool readBool(const QString& section, const QString& key, bool def) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    // Writes key=value, keeping the rest of the file; the file is replaced atomically.
    bool writeString(const QString& section, const QString& key, const QString& value) const;
    bool writeInteger(const QString& section, const QString& key, int value) const;
    bool writeBool(const QString& section, const QString& key, bool value) const;

    // Parsing helpers, shared with the fuzz harness.
    static QString lookup(const QString& text, const QString& section, const QString& key, bool* found);
    static QString update(const QString& text, const QString& section, const QString& key, const QString& value);
    static bool parseInteger(const QString& text, int* value);

private:
    QString load() const;
    QString m_path;
};

} // namespace ledsmith
