// Values of the fields ("{{name}}") in a sign's texts. A value is text only: never markup, a
// command or a path, and never read again for fields.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>

namespace ledsmith {

// Longest value, in characters.
constexpr int kMaxFieldValueLength = 1000;
// A values file larger than this is not a list of values.
constexpr qint64 kMaxValuesFileBytes = qint64(1) << 20;

// A field's name: letters (of any script), digits, '_' and '-', at least one.
bool isFieldName(const QString& name);
// Why `value` cannot be the value of `name` (empty when it can): longer than 1000 characters, or a
// line break or other control character (a sign's text line has none).
QString fieldValueProblem(const QString& name, const QString& value);

class FieldValues {
public:
    bool isEmpty() const { return m_values.empty(); }
    int size() const { return int(m_values.size()); }
    bool contains(const QString& name) const { return m_values.count(name) > 0; }
    // The value of `name`, null when it has none.
    const QString* find(const QString& name) const;
    const std::map<QString, QString>& all() const { return m_values; }

    // Sets a value after checking name and value; false with the reason otherwise.
    bool set(const QString& name, const QString& value, QString* error = nullptr);
    // The values of `over` take the place of these.
    void overlay(const FieldValues& over);

    // "NAME=VALUE" lines in UTF-8 (a values file): blank lines and lines starting with '#' are
    // skipped, CR LF and a byte order mark are accepted, blanks around name and value are dropped.
    // A name given twice, a line without '=', a bad name or value, or bytes that are not UTF-8 are
    // refused with the line's number; `source` names the file in the message.
    static bool parse(const QByteArray& bytes, const QString& source, FieldValues& out, QString* error);
    static bool readFile(const QString& path, FieldValues& out, QString* error);

    bool operator==(const FieldValues& other) const { return m_values == other.m_values; }

private:
    std::map<QString, QString> m_values;
};

// PROJECT.vars beside PROJECT.led: the values the editor shows and the commands use by default.
QString valuesFileFor(const QString& projectPath);

} // namespace ledsmith
