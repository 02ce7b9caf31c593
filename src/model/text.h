// Bounded text fields of the display model.
//
// Narrow text is what the card and the ANSI-era files carry: code page 936 (GBK) bytes with a NUL
// terminator in a fixed buffer. Wide text is UTF-16 with a terminator. Both are held here as QString
// so that nothing outside GBK is lost in the editor, but are truncated exactly as the fixed buffers
// would be: whole characters only, so that the terminator fits.
#pragma once

#include <QByteArray>
#include <QString>

namespace ledsmith {

// GBK bytes of s; characters outside GBK become '?'.
QByteArray toGbk(const QString& s);
// Text from GBK bytes (stops at the first NUL).
QString fromGbk(const QByteArray& bytes);
// Text from bytes that may be UTF-8 or GBK (a vendor's file is usually GBK); a BOM is honoured.
QString decodeUtf8OrGbk(const QByteArray& bytes);

// Longest prefix of s whose GBK encoding takes at most maxBytes bytes, never splitting a character.
QString truncateGbk(const QString& s, int maxBytes);
// Longest prefix of s of at most maxUnits UTF-16 units, never splitting a surrogate pair.
QString truncateUtf16(const QString& s, int maxUnits);

// A narrow text buffer of Size bytes: at most Size - 1 bytes of GBK text.
template <int Size> class NarrowText {
public:
    static constexpr int capacity = Size - 1;
    NarrowText() = default;
    NarrowText(const QString& s) { set(s); } // NOLINT: assignment from text is the natural use
    void set(const QString& s) { m_text = truncateGbk(s, capacity); }
    NarrowText& operator=(const QString& s) {
        set(s);
        return *this;
    }
    const QString& text() const { return m_text; }
    operator const QString&() const { return m_text; } // NOLINT
    QByteArray bytes() const { return toGbk(m_text); }
    bool isEmpty() const { return m_text.isEmpty(); }
    bool operator==(const NarrowText&) const = default;

private:
    QString m_text;
};

// A wide text buffer of Size UTF-16 units: at most Size - 1 units of text.
template <int Size> class WideText {
public:
    static constexpr int capacity = Size - 1;
    WideText() = default;
    WideText(const QString& s) { set(s); } // NOLINT
    void set(const QString& s) { m_text = truncateUtf16(s, capacity); }
    WideText& operator=(const QString& s) {
        set(s);
        return *this;
    }
    const QString& text() const { return m_text; }
    operator const QString&() const { return m_text; } // NOLINT
    bool isEmpty() const { return m_text.isEmpty(); }
    bool operator==(const WideText&) const = default;

private:
    QString m_text;
};

} // namespace ledsmith
