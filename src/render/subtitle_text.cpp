/*
 * Builds the per-character model of a subtitle document and caches what each position measures.
 * The constructor walks every block and fragment of the QTextDocument and emits one SubtitleChar
 * per character, plus a "\r" between blocks and for each line separator. It then appends one empty
 * position per break and records each position's drawn width and height. width, height and
 * MeasureLine only read those caches, so they rely on the constructor having filled both vectors
 * to the length of m_chars.
 */
#include "render/subtitle_text.h"

#include "render/text_document.h"

#include <QFontMetrics>
#include <QTextBlock>
#include <QTextDocument>

namespace ledsmith {

namespace {

// Antialiasing is switched off in the copied font, and a run with no foreground of its own gets
// defaultTextColour().
SubtitleChar charFrom(const QString& text, const QTextCharFormat& format) {
    SubtitleChar c;
    c.text = text;
    c.font = format.font();
    c.font.setStyleStrategy(QFont::NoAntialias);
    c.colour = format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : defaultTextColour();
    return c;
}

} // namespace

SubtitleText::SubtitleText(const QTextDocument& doc) {
    int breaks = 0;
    // Holds the format of the latest fragment, so block breaks and the trailing empty positions
    // take the format of the text just before them.
    QTextCharFormat last;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // Each block but the first is preceded by a CR in the previous block's last format.
        if (b != doc.begin()) {
            m_chars.push_back(charFrom(QStringLiteral("\r"), last));
            ++breaks;
        }
        last = b.charFormat();
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid())
                continue;
            const QString t = f.text();
            last = f.charFormat();
            for (qsizetype i = 0; i < t.size(); ++i) {
                // A high surrogate with a following unit takes two units; a lone high surrogate at
                // the end stays one. For "a😀", i is 0 and then 1, giving two positions.
                qsizetype n = (t.at(i).isHighSurrogate() && i + 1 < t.size()) ? 2 : 1;
                QString ch = t.mid(i, n);
                // Breaks inside a paragraph (line separators) are breaks too.
                if (ch == QChar(QChar::LineSeparator)) {
                    ch = QStringLiteral("\r");
                    ++breaks;
                }
                m_chars.push_back(charFrom(ch, last));
                i += n - 1;
            }
        }
    }
    // Positions past the last character stand for the LF halves of the breaks.
    for (int k = 0; k < breaks; ++k) {
        SubtitleChar c = charFrom(QString(), last);
        m_chars.push_back(c);
    }
    m_width.reserve(m_chars.size());
    m_height.reserve(m_chars.size());
    for (const SubtitleChar& c : m_chars) {
        const QFontMetrics fm(c.font);
        // Breaks and empty positions have zero width but still the font's full height.
        const bool blank = c.text.isEmpty() || c.isBreak();
        m_width.push_back(blank ? 0 : fm.horizontalAdvance(c.text));
        m_height.push_back(fm.height());
    }
}

int SubtitleText::width(int p) const {
    return m_width.at(size_t(p));
}
int SubtitleText::height(int p) const {
    return m_height.at(size_t(p));
}

// For "ab\rc" plus one trailing empty position, MeasureLine(-1) is w(a)+w(b)+0. MeasureLine(2) is
// w(c)+0, because the loop also stops at the end of the text.
int SubtitleText::MeasureLine(int start) const {
    int total = 0;
    for (int p = start + 1; p < length(); ++p) {
        total += width(p);
        if (m_chars[size_t(p)].isBreak())
            break;
    }
    return total;
}

} // namespace ledsmith
