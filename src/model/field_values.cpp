/*
 * Checks field names and values and keeps a project's field values in a map sorted by name. set is
 * the one way values enter, so every stored pair has passed isFieldName and fieldValueProblem.
 * parse feeds each NAME=VALUE line through set, and readFile bounds the file size before handing
 * its bytes to parse.
 */
#include "model/field_values.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace ledsmith {

namespace {

bool isNameCharacter(char32_t c) {
    return QChar::isLetter(c) || QChar::isDigit(c) || c == U'_' || c == U'-';
}

// Line breaks and other controls would break a sign's text line, or a paragraph out of it.
bool isRefusedCharacter(char32_t c) {
    // Covers the C0 controls (tab and line feed included), DEL, the C1 range, and the Unicode line
    // and paragraph separators.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

} // namespace

bool isFieldName(const QString& name) {
    if (name.isEmpty())
        return false;
    for (char32_t c : name.toUcs4())
        if (!isNameCharacter(c))
            return false;
    return true;
}

QString fieldValueProblem(const QString& name, const QString& value) {
    const QList<uint> chars = value.toUcs4();
    // The limit counts code points, not UTF-16 units, so a character outside the Basic
    // Multilingual Plane counts as one.
    if (chars.size() > kMaxFieldValueLength)
        return QCoreApplication::translate("FieldValues", "字段 %1 的值有 %2 个字符, 最多 %3 个")
            .arg(name)
            .arg(chars.size())
            .arg(kMaxFieldValueLength);
    for (char32_t c : chars)
        if (isRefusedCharacter(c))
            return QCoreApplication::translate("FieldValues", "字段 %1 的值含有换行或控制字符, 值只能是一行文字")
                .arg(name);
    return {};
}

const QString* FieldValues::find(const QString& name) const {
    const auto it = m_values.find(name);
    return it == m_values.end() ? nullptr : &it->second;
}

bool FieldValues::set(const QString& name, const QString& value, QString* error) {
    QString why;
    if (!isFieldName(name))
        why = QCoreApplication::translate("FieldValues", "字段名 \"%1\" 无效: 只能含字母、数字、_ 和 -").arg(name);
    else
        why = fieldValueProblem(name, value);
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    // Reached only when both checks pass, so a refused pair leaves the map untouched; an existing
    // name is replaced.
    m_values[name] = value;
    return true;
}

void FieldValues::overlay(const FieldValues& over) {
    for (const auto& [name, value] : over.m_values)
        m_values[name] = value;
}

bool FieldValues::parse(const QByteArray& bytes, const QString& source, FieldValues& out, QString* error) {
    // out is also cleared in fail, so a caller never sees values from a file refused part way
    // through.
    out = {};
    const auto fail = [&](int line, const QString& why) {
        if (error)
            *error = QCoreApplication::translate("FieldValues", "%1 第 %2 行: %3").arg(source).arg(line).arg(why);
        out = {};
        return false;
    };
    QByteArray text = bytes;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    // Splitting on LF and chopping one trailing CR accepts both line endings. A final newline
    // leaves an empty last piece, which is skipped as blank.
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = int(i + 1);
        QByteArray raw = lines[i];
        if (raw.endsWith('\r'))
            raw.chop(1);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString line = decoder.decode(raw);
        if (decoder.hasError())
            return fail(number, QCoreApplication::translate("FieldValues", "不是有效的 UTF-8"));
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        // The first '=' splits the line, so a value may contain '=': "a = b=c" gives name a and
        // value b=c. "=x" fails isFieldName inside set.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            return fail(number, QCoreApplication::translate("FieldValues", "应为 名称=值"));
        const QString name = line.left(eq).trimmed();
        // Checked here because set on its own would quietly replace the earlier value.
        if (out.contains(name))
            return fail(number, QCoreApplication::translate("FieldValues", "字段 %1 已有值").arg(name));
        QString why;
        if (!out.set(name, line.mid(eq + 1).trimmed(), &why)) {
            return fail(number, why);
        }
    }
    return true;
}

bool FieldValues::readFile(const QString& path, FieldValues& out, QString* error) {
    out = {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QCoreApplication::translate("FieldValues", "无法读取 %1: %2")
                         .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    if (file.size() > kMaxValuesFileBytes) {
        if (error)
            *error = QCoreApplication::translate("FieldValues", "%1 太大, 最多 %2 字节")
                         .arg(QDir::toNativeSeparators(path))
                         .arg(kMaxValuesFileBytes);
        return false;
    }
    return parse(file.readAll(), QDir::toNativeSeparators(path), out, error);
}

QString valuesFileFor(const QString& projectPath) {
    if (projectPath.isEmpty())
        return {};
    const QFileInfo info(projectPath);
    // The suffix "led" is matched case-insensitively and replaced; any other name keeps its
    // suffix. dir/a.b.LED gives dir/a.b.vars, and dir/show.txt gives dir/show.txt.vars.
    const QString base = info.suffix().compare(QLatin1String("led"), Qt::CaseInsensitive) == 0 ? info.completeBaseName()
                                                                                               : info.fileName();
    return info.dir().filePath(base + QStringLiteral(".vars"));
}

} // namespace ledsmith
