/*
 * Converts text between QString and GBK bytes and cuts it to the limits of fixed buffers.
 * truncateGbk measures the GBK length of one character at a time, so the cut always falls between
 * whole characters. truncateUtf16 only has to step back off a high surrogate left at the end.
 */
#include "model/text.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace ledsmith {

QByteArray toGbk(const QString& s) {
    QStringEncoder enc("GBK", QStringConverter::Flag::Stateless);
    QByteArray out = enc.encode(s);
    return out;
}

QString fromGbk(const QByteArray& bytes) {
    // Only the bytes before the first NUL are decoded, so anything after the terminator is
    // ignored; with no NUL the whole array is used.
    qsizetype n = bytes.indexOf('\0');
    QStringDecoder dec("GBK", QStringConverter::Flag::Stateless);
    return dec.decode(n < 0 ? bytes : bytes.left(n));
}

QString decodeUtf8OrGbk(const QByteArray& bytes) {
    // The prefix checked here is skipped, and the rest is taken as UTF-8 without any GBK fallback.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString s = utf8.decode(bytes);
    // GBK is tried only when the whole input fails as UTF-8; plain ASCII decodes the same either
    // way.
    if (!utf8.hasError())
        return s;
    QStringDecoder gbk("GBK", QStringConverter::Flag::Stateless);
    return gbk.decode(bytes);
}

static int gbkLength(QStringView chunk) {
    QStringEncoder enc("GBK", QStringConverter::Flag::Stateless);
    return int(QByteArray(enc.encode(chunk)).size());
}

QString truncateGbk(const QString& s, int maxBytes) {
    if (maxBytes <= 0)
        return {};
    // Fast path: every character takes at most two bytes in GBK (four for the rare four-byte
    // GB18030 extensions, which GBK does not have: those become '?').
    if (s.size() * 2 <= maxBytes)
        return s;
    int used = 0;
    qsizetype i = 0;
    while (i < s.size()) {
        // A surrogate pair is measured as one character, so its halves are never split; a lone
        // surrogate is measured alone.
        qsizetype step = (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) ? 2 : 1;
        int len = gbkLength(QStringView(s).mid(i, step));
        if (used + len > maxBytes)
            break;
        used += len;
        i += step;
    }
    return s.left(i);
}

QString truncateUtf16(const QString& s, int maxUnits) {
    if (maxUnits <= 0)
        return {};
    if (s.size() <= maxUnits)
        return s;
    qsizetype n = maxUnits;
    // Example: with maxUnits 4 and a high surrogate at index 3, s.left(4) would end on half a
    // pair, so only 3 units are kept.
    if (s.at(n - 1).isHighSurrogate())
        --n;
    return s.left(n);
}

} // namespace ledsmith
