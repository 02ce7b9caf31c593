/*
 * Interprets and draws clock window layouts. A layout line (custom_com) is a run of bracketed
 * tokens compiled into 32-bit codes. Colour codes change the pen, and glyph codes index lines of
 * the glyph text (custom_str), with dynamic codes adding a digit taken from the time. The same
 * line split, code parsing, vertical spacing and horizontal alignment feed both the painted
 * preview and generateClockData. generateClockData also renders every glyph line to a packed
 * bitmap. buildClockFormat and replaceWeekdayNames produce the layout and glyph texts from the
 * window's date, week and time settings.
 */
#include "render/clock_render.h"

#include "model/palette.h"
#include "model/records.h"
#include "render/fonts.h"
#include "render/led_raster.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <optional>

namespace ledsmith {

namespace {

// A decimal number of digits only (no sign, no blanks) not above `max`.
std::optional<uint32_t> parseNumber(QStringView s, uint32_t max) {
    // Limiting input to ten digits keeps the accumulated value far inside uint64_t before it is
    // compared with `max`.
    if (s.isEmpty() || s.size() > 10)
        return std::nullopt;
    uint64_t v = 0;
    for (QChar ch : s) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return std::nullopt;
        v = v * 10 + uint64_t(ch.unicode() - u'0');
    }
    if (v > max)
        return std::nullopt;
    return uint32_t(v);
}

// Compiles one token into a code whose top bits are read back by clockCodeKind. "S" sets only bit
// 31, so it reads back as Static. "C" sets bits 31 and 30 with k ≤ 7, so bit 28 stays clear and it
// reads back as Colour. "E" adds bit 28, so it reads back as DigitColour. "D" leaves bit 31 clear,
// so it reads back as Dynamic. Any other first letter, a missing field or an out-of-range number
// gives nullopt.
std::optional<uint32_t> compileToken(QStringView token) {
    if (token.isEmpty())
        return std::nullopt;
    const QChar letter = token.front();
    const QStringView rest = token.mid(1);
    if (letter == QLatin1Char('C')) {
        const auto k = parseNumber(rest, 7);
        if (!k)
            return std::nullopt;
        return 0xC0000000u + *k;
    }
    if (letter == QLatin1Char('S')) {
        const auto n = parseNumber(rest, 65535);
        if (!n)
            return std::nullopt;
        return 0x80000000u + *n;
    }
    if (letter == QLatin1Char('D')) {
        const qsizetype u1 = rest.indexOf(QLatin1Char('_'));
        const qsizetype u2 = u1 < 0 ? -1 : rest.indexOf(QLatin1Char('_'), u1 + 1);
        if (u2 < 0)
            return std::nullopt;
        const auto r = parseNumber(rest.left(u1), 15);
        const auto c = parseNumber(rest.mid(u1 + 1, u2 - u1 - 1), 7);
        const auto b = parseNumber(rest.mid(u2 + 1), 65535);
        if (!r || !c || !b)
            return std::nullopt;
        // Each field has its own bits: b in 0-15, r in 16-19 and c in 24-26. For example,
        // "D1_0_14" gives r = 1, c = 0, b = 14, so the code is 0x0001000E.
        return (*c << 24) + (*r << 16) + *b;
    }
    if (letter == QLatin1Char('E')) {
        const qsizetype u1 = rest.indexOf(QLatin1Char('_'));
        if (u1 < 0)
            return std::nullopt;
        const auto r = parseNumber(rest.left(u1), 15);
        const auto c = parseNumber(rest.mid(u1 + 1), 7);
        if (!r || !c)
            return std::nullopt;
        return 0xD0000000u + (*c << 24) + (*r << 16);
    }
    return std::nullopt;
}

// The glyph a code draws: S its glyph, D its base glyph plus the digit; -1 for colour codes.
int glyphOf(uint32_t code, const ClockDigits* digits) {
    switch (clockCodeKind(code)) {
    case ClockCodeKind::Static:
        return clockStaticGlyph(code);
    case ClockCodeKind::Dynamic:
        return clockBaseGlyph(code) + (digits ? digits->at(clockDigitRow(code), clockDigitColumn(code)) : 0);
    default:
        return -1;
    }
}

// An index outside the glyph list yields empty text, so it adds no width and draws nothing.
QString glyphText(const QStringList& glyphs, int index) {
    return index >= 0 && index < glyphs.size() ? glyphs[index] : QString();
}

// Colour codes give glyph -1 and so add nothing. The string is exactly the glyphs that will be
// drawn, which is what the alignment measures.
QString lineText(const std::vector<uint32_t>& codes, const QStringList& glyphs, const ClockDigits* digits) {
    QString text;
    for (uint32_t code : codes)
        text += glyphText(glyphs, glyphOf(code, digits));
    return text;
}

struct ClockFont {
    QFont font;
    QFontMetrics fm;
    explicit ClockFont(const panel_struct& w) : font(ledFont(w.font_name, w.font_size)), fm(font) {}
    int width(const QString& s) const { return fm.horizontalAdvance(s); }
    // The cell height of any text: ascent plus descent, as the card software measured it.
    int height(const QString&) const { return fm.height(); }
};

// Draws `text` with its cell's top left at (x, y) over a black cell, as an opaque text output does.
void drawCell(QPainter& p, const ClockFont& f, int x, int y, const QString& text, const QColor& colour) {
    // The black background is only filled for text of nonzero width. The pen is placed on the
    // baseline, one ascent below the cell's top.
    const int w = f.width(text);
    if (w > 0)
        p.fillRect(x, y, w, f.height(text), Qt::black);
    p.setPen(colour);
    p.drawText(QPoint(x, y + f.fm.ascent()), text);
}

const char* const kWeekNames[5][7] = {
    {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"},
    {"礼拜一", "礼拜二", "礼拜三", "礼拜四", "礼拜五", "礼拜六", "礼拜日"},
    {"周一", "周二", "周三", "周四", "周五", "周六", "周日"},
    {" Monday  ", " Tuesday ", "Wednesday", " Thursday", " Friday  ", " Saturday", " Sunday  "},
    {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"},
};

const char* const kDateTemplates[5] = {
    "[D0_0_0][D0_1_0][D0_2_0][D0_3_0][S22][D0_4_0][D0_5_0][S23][D0_6_0][D0_7_0][S24]",
    "[D0_2_0][D0_3_0][S22][D0_4_0][D0_5_0][S23][D0_6_0][D0_7_0][S24]",
    "[D0_4_0][D0_5_0][S23][D0_6_0][D0_7_0][S24]",
    "[D0_0_0][D0_1_0][D0_2_0][D0_3_0][S10][D0_4_0][D0_5_0][S10][D0_6_0][D0_7_0]",
    "[D0_4_0][D0_5_0][S21][D0_6_0][D0_7_0][S21][D0_0_0][D0_1_0][D0_2_0][D0_3_0]",
};

const char* const kTimeTemplates[2] = {
    "[D1_2_0][D1_3_0][S11][D1_4_0][D1_5_0][S11][D1_6_0][D1_7_0]",
    "[D1_2_0][D1_3_0][S25][D1_4_0][D1_5_0][S26][D1_6_0][D1_7_0][S27]",
};

} // namespace

// Returns 1 with `code` set, -1 for a bracketed token that does not compile, or 0 once no "[" and
// "]" pair remains. Text outside brackets is dropped along with each consumed token. For example,
// "[S10]x[Q]" gives 1, then -1, then 0.
int ParseClockCode(QString& text, uint32_t& code) {
    qsizetype a = text.indexOf(QLatin1Char('['));
    qsizetype f = text.indexOf(QLatin1Char(']'));
    if (a < 0 || f < 0)
        return 0;
    // A closing bracket before the opening one belongs to nothing: drop the text up to it.
    while (f < a) {
        text.remove(0, f + 1);
        a = text.indexOf(QLatin1Char('['));
        f = text.indexOf(QLatin1Char(']'));
        if (a < 0 || f < 0)
            return 0;
    }
    const QString token = text.mid(a + 1, f - a - 1);
    text.remove(0, f + 1);
    const auto value = compileToken(token);
    if (!value)
        return -1;
    code = *value;
    return 1;
}

std::vector<uint32_t> parseClockLine(const QString& line) {
    std::vector<uint32_t> codes;
    QString rest = line;
    uint32_t code = 0;
    int r;
    // Bad tokens return -1 and are skipped, so one bad token does not end the line.
    while ((r = ParseClockCode(rest, code)) != 0)
        if (r > 0)
            codes.push_back(code);
    return codes;
}

// Bit 31 clear means Dynamic. Bit 31 set with bit 30 clear means Static. Otherwise bit 28
// separates DigitColour from Colour.
ClockCodeKind clockCodeKind(uint32_t code) {
    if ((code & 0x80000000u) == 0)
        return ClockCodeKind::Dynamic;
    if ((code & 0x40000000u) == 0)
        return ClockCodeKind::Static;
    return (code & 0x10000000u) ? ClockCodeKind::DigitColour : ClockCodeKind::Colour;
}

// "\r\n", a lone "\r" and a lone "\n" each end a line. A final terminator adds no empty line, but
// empty lines between terminators are kept: "a\n\nb" gives "a", "", "b". Empty text gives an empty
// list.
QStringList splitClockLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype i = start;
        while (i < n && text[i] != QLatin1Char('\n') && text[i] != QLatin1Char('\r'))
            ++i;
        lines << text.mid(start, i - start);
        if (i < n && text[i] == QLatin1Char('\r'))
            ++i;
        if (i < n && text[i] == QLatin1Char('\n'))
            ++i;
        start = i;
    }
    return lines;
}

ClockDigits clockDigits(const QDateTime& t) {
    ClockDigits g;
    const QDate d = t.date();
    const QTime tm = t.time();
    const int year = d.year();
    // Row 0 holds the four year digits (thousands first), then month tens, month units, day tens
    // and day units.
    g.d[0] = {year / 1000 % 10, year % 1000 / 100, year % 100 / 10, year % 10,
              d.month() / 10,   d.month() % 10,    d.day() / 10,    d.day() % 10};
    // Row 1 starts with the weekday counted from Monday = 0, then hour/12 (0 or 1). For 14:05:07,
    // columns 1 to 7 are 1, 1, 4, 0, 5, 0, 7.
    g.d[1] = {d.dayOfWeek() - 1, tm.hour() / 12,   tm.hour() / 10,   tm.hour() % 10,
              tm.minute() / 10,  tm.minute() % 10, tm.second() / 10, tm.second() % 10};
    g.d[5][4] = 0;
    g.d[5][5] = 2;
    g.d[5][6] = 7;
    g.d[5][7] = 9;
    return g;
}

std::vector<int> clockLineTops(int height, int lineCount, int textHeight, int lineHeight) {
    std::vector<int> tops;
    if (lineCount <= 0)
        return tops;
    // The spare height is computed in long long so a large count times height cannot overflow. It
    // is split into lineCount + 1 equal gaps. For example, height 32, two lines and text height 12
    // give a gap of 8/3 = 2, so with line height 12 the tops are 2 and 16. With no spare room the
    // gap is 0 and lines stack from the top.
    const long long free = (long long)height - (long long)lineCount * textHeight;
    const int gap = free > 0 ? int(free / (lineCount + 1)) : 0;
    int y = gap;
    for (int i = 0; i < lineCount; ++i) {
        tops.push_back(y);
        y += lineHeight + gap;
    }
    return tops;
}

// Bit 0x80 forces left alignment, as does a line at least as wide as the box. Otherwise bit 0x40
// centres the line and its absence aligns it right. For width 64 and a 40-pixel line, that gives
// 12 when centred and 24 when right-aligned.
int clockLineX(int width, int lineWidth, uint8_t font_para) {
    if (font_para & 0x80)
        return 0;
    if (lineWidth >= width)
        return 0;
    if (font_para & 0x40)
        return (width - lineWidth) / 2;
    return width - lineWidth;
}

QStringList clockWeekdayNames(int week_style) {
    // A style outside 0 to 4 falls back to the first name set.
    const int s = week_style >= 0 && week_style < 5 ? week_style : 0;
    QStringList names;
    for (const char* n : kWeekNames[s])
        names << QString::fromUtf8(n);
    return names;
}

QString replaceWeekdayNames(const QString& custom_str, int week_style) {
    QStringList lines = splitClockLines(custom_str);
    if (lines.size() <= 20)
        return custom_str;
    const QStringList names = clockWeekdayNames(week_style);
    for (int i = 0; i < 7; ++i)
        lines[14 + i] = names[i];
    return lines.join(QStringLiteral("\r\n"));
}

QString buildClockFormat(const panel_struct& w, int colorMode) {
    // Only show types 0 (one line) and 1 (one line per part) are built. Any other value keeps the
    // user's own layout.
    if (w.show_type != 0 && w.show_type != 1)
        return w.custom_com;
    const bool single = w.show_type == 0;
    const QString spaces = QStringLiteral("[S13][S13]");
    const QString brk = QStringLiteral("\r\n");
    // Each part starts with a colour token built from the palette entry for the chosen index under
    // the colour mode.
    auto colour = [&](int index) { return QStringLiteral("[C%1]").arg(color_code(paletteColor(colorMode, index))); };
    QString f;
    if (w.date_show) {
        f += colour(w.date_color);
        // A date or time style beyond its template table still emits the colour token and
        // separator but no digits.
        if (w.date_style < 5)
            f += QString::fromLatin1(kDateTemplates[w.date_style]);
        f += single ? spaces : brk;
    }
    if (w.week_show) {
        f += colour(w.week_color) + QStringLiteral("[D1_0_14]");
        f += single ? spaces : brk;
    }
    if (w.time_show) {
        f += colour(w.time_color);
        if (w.time_style < 2)
            f += QString::fromLatin1(kTimeTemplates[w.time_style]);
    }
    return f;
}

QStringList clockLineTexts(const panel_struct& window, const ClockDigits& digits) {
    const QStringList glyphs = splitClockLines(window.custom_str);
    QStringList texts;
    for (const QString& line : splitClockLines(window.custom_com))
        texts << lineText(parseClockLine(line), glyphs, &digits);
    return texts;
}

bool paintClockPreview(const panel_struct& window, QImage& box, const ClockSource& clock) {
    // Returns false, leaving the image untouched, when there is no layout line or no image.
    const QStringList layout = splitClockLines(window.custom_com);
    if (layout.isEmpty() || box.isNull())
        return false;
    const QStringList glyphs = splitClockLines(window.custom_str);
    const ClockDigits digits = clockDigits(clock.now());
    const ClockFont f(window);
    const int W = box.width();
    // ClockFont::height returns fm.height() for any text, so both sample strings give the same
    // cell height for the gaps and the line step.
    const std::vector<int> tops = clockLineTops(box.height(), int(layout.size()), f.height(QStringLiteral("高度")),
                                                f.height(QStringLiteral("h")));

    QPainter p(&box);
    setLedRenderHints(p);
    p.setFont(f.font);
    // The pen starts red and is not reset between lines. A colour set on one line carries into the
    // next until another colour code appears.
    QColor colour = bgrColor(kRed);
    for (int i = 0; i < layout.size(); ++i) {
        const std::vector<uint32_t> codes = parseClockLine(layout[i]);
        int x = clockLineX(W, f.width(lineText(codes, glyphs, &digits)), window.font_para);
        const int y = tops[size_t(i)];
        for (uint32_t code : codes) {
            switch (clockCodeKind(code)) {
            case ClockCodeKind::Colour:
                colour = bgrColor(code_color(clockColourCode(code)));
                break;
            case ClockCodeKind::DigitColour:
                colour = bgrColor(code_color(digits.at(clockDigitRow(code), clockDigitColumn(code))));
                break;
            default: {
                const int g = glyphOf(code, &digits);
                // A glyph index outside the glyph list is skipped without moving x.
                if (g < 0 || g >= glyphs.size())
                    break;
                drawCell(p, f, x, y, glyphs[g], colour);
                x += f.width(glyphs[g]);
            }
            }
        }
    }
    return true;
}

QImage clockPreviewImage(const panel_struct& window, const ClockSource& clock) {
    QImage img = ledImage(window.panel_width, window.panel_height);
    paintClockPreview(window, img, clock);
    return img;
}

ClockData generateClockData(const panel_struct& window) {
    ClockData data;
    const QStringList glyphs = splitClockLines(window.custom_str);
    const QStringList layout = splitClockLines(window.custom_com);
    const ClockFont f(window);

    const std::vector<int> tops = clockLineTops(window.panel_height, int(layout.size()),
                                                f.height(QStringLiteral("高度")), f.height(QStringLiteral("h")));
    for (int i = 0; i < layout.size(); ++i) {
        ClockLineHead head;
        head.codes = parseClockLine(layout[i]);
        // Lines are measured with null digits, so each dynamic code is measured with its base
        // glyph plus 0, not with the current time's digit.
        head.x = clockLineX(window.panel_width, f.width(lineText(head.codes, glyphs, nullptr)), window.font_para);
        head.y = tops[size_t(i)];
        data.codeCount += int(head.codes.size());
        data.lines.push_back(std::move(head));
    }

    // Every glyph line gets an entry, including empty ones, so entries keep the same indices as
    // the glyph list.
    for (const QString& text : glyphs) {
        ClockGlyph g;
        g.width = f.width(text);
        g.height = f.height(text);
        // The row size is rounded up to whole bytes, e.g. width 13 gives 2 bytes per row.
        g.bpr = (g.width + 7) / 8;
        if (g.width > 0 && g.height > 0) {
            QImage work = ledImage(g.width, g.height);
            QPainter p(&work);
            setLedRenderHints(p);
            p.setFont(f.font);
            drawCell(p, f, 0, 0, text, bgrColor(kRed));
            p.end();
            g.bits = packBitmap(work, QRect(0, 0, g.width, g.height), ContentKind::ClockDial);
        } else {
            g.bits = QByteArray(qsizetype(g.bpr) * std::max(0, g.height), '\0');
        }
        data.glyphs.push_back(std::move(g));
    }
    return data;
}

} // namespace ledsmith
