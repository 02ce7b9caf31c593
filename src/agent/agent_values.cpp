/*
 * Checks what the broker sends before it reaches a sign. Names are limited to a fixed ASCII set,
 * and payloads are decoded as strict UTF-8, then refused with a reason when they are too long or
 * hold control characters. GlyphCheck finds the first character that none of its faces can draw.
 */
#include "agent/agent_values.h"

#include "render/fonts.h"

#include <QStringDecoder>

#include <algorithm>

namespace ledsmith {

bool isTopicName(const QString& name) {
    if (name.isEmpty() || name.size() > 64)
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool ok =
            (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-';
        if (!ok)
            return false;
    }
    return true;
}

QString decodeValue(const QByteArray& payload, QString* why) {
    why->clear();
    // Four bytes at most per character: longer payloads are refused before they are decoded.
    if (payload.size() > 4 * kMaxAgentValueLength) {
        *why = QStringLiteral("longer than %1 characters").arg(kMaxAgentValueLength);
        return {};
    }
    // Stateless: nothing is carried between calls, so a sequence cut off at the payload's end is
    // reported now instead of waiting for more input.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString value = decode(payload);
    if (decode.hasError()) {
        *why = QStringLiteral("not UTF-8 text");
        return {};
    }
    if (value.startsWith(QChar(0xFEFF)))
        value.remove(0, 1);
    // Checked again after decoding: 1001 ASCII bytes pass the 4000-byte bound but are refused
    // here. size() counts UTF-16 units, so a character outside the BMP counts twice.
    if (value.size() > kMaxAgentValueLength) {
        *why = QStringLiteral("longer than %1 characters").arg(kMaxAgentValueLength);
        return {};
    }
    // U+2028 and U+2029 are named because their category is not Other_Control. The reason names
    // the first offender; a tab gives U+0009.
    for (const QChar c : value)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            *why = QStringLiteral("holds a control character (U+%1)")
                       .arg(QStringLiteral("%1").arg(uint(c.unicode()), 4, 16, QChar(u'0')).toUpper());
            return {};
        }
    return value;
}

GlyphCheck::GlyphCheck(const std::vector<QString>& families) {
    for (const QString& f : families) {
        // A face that does not yield a valid raw font is skipped. With none left, missing()
        // accepts every text.
        const QRawFont font = QRawFont::fromFont(ledFontPixels(f, 16));
        if (font.isValid())
            m_fonts.push_back(font);
    }
}

QString GlyphCheck::missing(const QString& text) const {
    std::lock_guard lock(m_mutex);
    if (m_fonts.empty())
        return {};
    for (const char32_t c : text.toUcs4()) {
        // The two spaces, U+0020 and U+3000, are never reported, whatever the faces hold.
        if (c == U' ' || c == 0x3000)
            continue;
        bool found = false;
        for (const QRawFont& f : m_fonts)
            if (f.supportsCharacter(c)) {
                found = true;
                break;
            }
        if (!found)
            return QStringLiteral("U+%1").arg(uint(c), 4, 16, QChar(u'0')).toUpper();
    }
    return {};
}

std::vector<QString> fallbackFamilies() {
    std::vector<QString> out;
    for (const QString& face : {QStringLiteral("宋体"), QStringLiteral("Arial")})
        for (const QString& f : pinnedFamilies(face))
            if (std::find(out.begin(), out.end(), f) == out.end())
                out.push_back(f);
    return out;
}

} // namespace ledsmith
