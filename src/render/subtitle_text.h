// The character model of subtitle documents: one position per character, a line break is a CR,
// and the loops run to L, in which every line break counts twice (CR LF), so a text with k breaks
// ends with k empty positions.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <vector>

class QTextDocument;

namespace ledsmith {

struct SubtitleChar {
    QString text; // one character (a surrogate pair stays whole), "\r" for a break, empty past the end
    QFont font;   // LED font of the character (no antialiasing, pixel size)
    QColor colour;
    bool isBreak() const { return text == QLatin1String("\r"); }
};

class SubtitleText {
public:
    explicit SubtitleText(const QTextDocument& doc);

    int length() const { return int(m_chars.size()); } // L
    const SubtitleChar& at(int p) const { return m_chars.at(size_t(p)); }

    // Width and height of a character's text as drawn.
    int width(int p) const;
    int height(int p) const;
    // Width of the text after position `start` up to and including the next line break
    // (`start` -1 measures the first line).
    int MeasureLine(int start) const;

private:
    std::vector<SubtitleChar> m_chars;
    std::vector<int> m_width, m_height;
};

} // namespace ledsmith
