/*
 * Implements Profile's INI access as pure text functions over a freshly loaded file, decoded as
 * UTF-8 or GBK. classify sorts each line into a section header, a key line or an ignored line, so
 * reads and writes share one set of parsing rules. Every write loads the text, rebuilds it with
 * update and replaces the file through QSaveFile as UTF-8.
 */
#include "app/profile.h"

#include "model/text.h"

#include <QFile>
#include <QSaveFile>

namespace ledsmith {

namespace {

struct Line {
    QStringView text;
    bool isSection = false;
    QStringView name;  // section name, or key
    QStringView value; // for key lines
};

// A trimmed line that starts with '[' and has a later ']' is a section, so "[ TYPE ]" names TYPE
// and "[x" falls through. Blank lines, ';' lines and lines with no '=' or a leading '=' get an
// empty name, which callers skip.
Line classify(QStringView raw) {
    Line l;
    l.text = raw;
    QStringView t = raw.trimmed();
    if (t.startsWith(u'[')) {
        qsizetype close = t.indexOf(u']');
        if (close > 0) {
            l.isSection = true;
            l.name = t.mid(1, close - 1).trimmed();
            return l;
        }
    }
    if (t.isEmpty() || t.startsWith(u';'))
        return l;
    qsizetype eq = t.indexOf(u'=');
    if (eq <= 0)
        return l;
    l.name = t.left(eq).trimmed();
    l.value = t.mid(eq + 1).trimmed();
    return l;
}

// Only a matching pair of quotes is stripped: "\"a\"" gives a, and "\"a'" is kept whole.
QString unquote(QStringView v) {
    if (v.size() >= 2 && ((v.front() == u'"' && v.back() == u'"') || (v.front() == u'\'' && v.back() == u'\'')))
        return v.mid(1, v.size() - 2).toString();
    return v.toString();
}

bool same(QStringView a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

bool Profile::exists() const {
    return QFile::exists(m_path);
}

QString Profile::load() const {
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return decodeUtf8OrGbk(f.readAll());
}

QString Profile::lookup(const QString& text, const QString& section, const QString& key, bool* found) {
    *found = false;
    bool inSection = false;
    // The first matching key wins; a section header that appears again later reopens the search,
    // since inSection is set anew at each header.
    for (QStringView raw : QStringView(text).split(u'\n')) {
        Line l = classify(raw);
        if (l.isSection) {
            inSection = same(l.name, section);
            continue;
        }
        if (inSection && !l.name.isEmpty() && same(l.name, key)) {
            *found = true;
            return unquote(l.value);
        }
    }
    return {};
}

QString Profile::readString(const QString& section, const QString& key, const QString& def) const {
    bool found = false;
    QString v = lookup(load(), section, key, &found);
    return found ? v : def;
}

// "$1F" and "0x1F" give 31 and "-7" gives -7. "$", "1.5" and values outside int range fail and
// leave *value untouched.
bool Profile::parseInteger(const QString& text, int* value) {
    QString t = text.trimmed();
    bool ok = false;
    qlonglong v = 0;
    if (t.startsWith(u'$'))
        v = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    if (!ok || v < INT_MIN || v > INT_MAX)
        return false;
    *value = int(v);
    return true;
}

int Profile::readInteger(const QString& section, const QString& key, int def) const {
    int v = def;
    // A missing key reads as an empty string, which fails to parse, so a missing value and a
    // malformed one both return def.
    return parseInteger(readString(section, key, QString()), &v) ? v : def;
}

bool Profile::readBool(const QString& section, const QString& key, bool def) const {
    // "0" is false and any other integer is true; text such as "true" falls back to def.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

QStringList Profile::sections() const {
    QStringList out;
    const QString text = load();
    for (QStringView raw : QStringView(text).split(u'\n')) {
        Line l = classify(raw);
        if (l.isSection)
            out << l.name.toString();
    }
    return out;
}

QStringList Profile::keys(const QString& section) const {
    QStringList out;
    const QString text = load();
    bool inSection = false;
    for (QStringView raw : QStringView(text).split(u'\n')) {
        Line l = classify(raw);
        if (l.isSection)
            inSection = same(l.name, section);
        else if (inSection && !l.name.isEmpty())
            out << l.name.toString();
    }
    return out;
}

QString Profile::update(const QString& text, const QString& section, const QString& key, const QString& value) {
    const bool crlf = text.contains(QLatin1String("\r\n"));
    QStringList lines;
    for (QStringView raw : QStringView(text).split(u'\n'))
        lines << (raw.endsWith(u'\r') ? raw.chopped(1) : raw).toString();
    // Dropping the piece after the final newline stops a blank line from being added on each
    // write.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();

    int sectionAt = -1;
    int lastContent = -1; // last non-blank line of the section
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        Line l = classify(lines[i]);
        if (l.isSection) {
            // Stopping at the next header means a new key goes into the first block of the
            // section.
            if (inSection)
                break; // the section ended: the key is not in it
            inSection = same(l.name, section);
            if (inSection) {
                sectionAt = i;
                lastContent = i;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (!lines[i].trimmed().isEmpty())
            lastContent = i;
        if (!l.name.isEmpty() && same(l.name, key)) {
            // The line is rebuilt as name=value, so the old spacing and quotes are lost.
            lines[i] = l.name.toString() + QLatin1Char('=') + value;
            return lines.join(crlf ? QStringLiteral("\r\n") : QStringLiteral("\n")) +
                   (crlf ? QStringLiteral("\r\n") : QStringLiteral("\n"));
        }
    }
    const QString entry = key + QLatin1Char('=') + value;
    if (sectionAt < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
    } else {
        // For "[a]\nx=1\n\n[b]\n" with a.y=2, lastContent is 1, so the result is
        // "[a]\nx=1\ny=2\n\n[b]\n". An empty or missing file gives "[a]\ny=2\n".
        lines.insert(lastContent + 1, entry);
    }
    const QString nl = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    return lines.join(nl) + nl;
}

bool Profile::writeString(const QString& section, const QString& key, const QString& value) const {
    // A line break inside the value would create new keys on the next read.
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString text = update(load(), section, key, v);
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(text.toUtf8());
    // The file is replaced only on a successful commit; a failed open or commit returns false and
    // leaves the old file.
    return f.commit();
}

bool Profile::writeInteger(const QString& section, const QString& key, int value) const {
    return writeString(section, key, QString::number(value));
}

bool Profile::writeBool(const QString& section, const QString& key, bool value) const {
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace ledsmith
