// Clock windows (时间): the layout code language, the digit table, line placement, the preview,
// and the glyph font and layout program that the clock data file carries.
//
// The card keeps the time itself: it receives one bitmap per line of the glyph list
// (`custom_str`) and, per line of the layout (`custom_com`), a position and the 32-bit codes
// that say which glyph to draw, which digit of the time selects it and which colour to use.
#pragma once

#include "model/clock_source.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace ledsmith {

struct panel_struct;

// ---- Codes ------------------------------------------------------------------------------------

// Kinds of a compiled code, told apart by its leading one bits.
enum class ClockCodeKind { Dynamic, Static, Colour, DigitColour };

// Takes the next bracketed code off the front of `text`. Returns 0 when no complete "[...]" pair
// is left, -1 for an invalid code (consumed all the same) and 1 with `code` set on success.
int ParseClockCode(QString& text, uint32_t& code);

// Every valid code of one layout line, in order (invalid ones skipped).
std::vector<uint32_t> parseClockLine(const QString& line);

ClockCodeKind clockCodeKind(uint32_t code);
// Fields of the codes: S n / D r c b / C k / E r c.
inline int clockStaticGlyph(uint32_t code) {
    return int(code & 0xFFFF);
}
inline int clockDigitRow(uint32_t code) {
    return int((code >> 16) & 0x0F);
}
inline int clockDigitColumn(uint32_t code) {
    return int((code >> 24) & 0x07);
}
inline int clockBaseGlyph(uint32_t code) {
    return int(code & 0xFFFF);
}
inline int clockColourCode(uint32_t code) {
    return int(code & 0x07);
}

// The lines of `custom_com` or `custom_str`. Lines end with CR LF, LF or CR; a final line break
// does not start another line, so "a\r\nb\r\n" is two lines and "" none.
QStringList splitClockLines(const QString& text);

// ---- Digit table ------------------------------------------------------------------------------

struct ClockDigits {
    std::array<std::array<int, 8>, 16> d{};
    // Entry (r, c); 0 outside the table.
    int at(int r, int c) const { return r >= 0 && r < 16 && c >= 0 && c < 8 ? d[r][c] : 0; }
};

// Row 0 date digits, row 1 weekday (Monday 0), half-day and time digits; row 5 columns 4-7 hold
// the fixed digits 0, 2, 7, 9 the preview has always shown there; every other entry is 0.
ClockDigits clockDigits(const QDateTime& t);

// ---- Placement --------------------------------------------------------------------------------

// Top of each of `lineCount` lines in a window `height` high. `textHeight` is the height of
// "高度", `lineHeight` the height of "h". The gap between lines is clamped at 0 when the lines are
// together taller than the window, so the lines then simply stack from the top.
std::vector<int> clockLineTops(int height, int lineCount, int textHeight, int lineHeight);

// Left edge of a line `lineWidth` wide in a window `width` wide: 0x80 of `font_para` left, else
// 0x40 centre, else right; a line as wide as the window or wider starts at 0.
int clockLineX(int width, int lineWidth, uint8_t font_para);

// ---- Layout presets of the clock page ---------------------------------------------------------

// The seven weekday names of a weekday style 0..4 (Monday first); style 0 for any other value.
QStringList clockWeekdayNames(int week_style);

// `custom_str` with lines 14-20 replaced by the names of `week_style`; unchanged when the list
// has 20 lines or fewer. Lines are joined with CR LF, as the page's editor writes them.
QString replaceWeekdayNames(const QString& custom_str, int week_style);

// The layout the clock page generates from `show_type`, the show flags, the styles and the
// colour indices (colour codes taken from the palette of `colorMode`). `show_type` 2 (custom)
// keeps the window's `custom_com`.
QString buildClockFormat(const panel_struct& window, int colorMode);

// ---- Preview ----------------------------------------------------------------------------------

// The texts of the layout's lines at time `digits` (what the preview draws and measures).
QStringList clockLineTexts(const panel_struct& window, const ClockDigits& digits);

// Paints the clock window at the time of `clock` onto `box` (the window's box image, already
// black) at the box's size. Returns false, painting nothing, when the layout has no line.
bool paintClockPreview(const panel_struct& window, QImage& box, const ClockSource& clock);

// A black window-sized image with the preview painted in.
QImage clockPreviewImage(const panel_struct& window, const ClockSource& clock);

// ---- Generator inputs for the clock data file -------------------------------------------------

struct ClockLineHead {
    int x = 0;
    int y = 0;
    std::vector<uint32_t> codes; // m = codes.size()
};

struct ClockGlyph {
    int width = 0;   // text width of the glyph's text
    int height = 0;  // text height
    int bpr = 0;     // (width + 7) div 8
    QByteArray bits; // height rows of bpr bytes, layout B, lit where red >= 101
};

struct ClockData {
    std::vector<ClockLineHead> lines; // Lc
    std::vector<ClockGlyph> glyphs;   // G
    int codeCount = 0;                // T, the valid codes of the whole layout

    // Offsets in the data file of the glyph table (e) and of the first glyph bitmap (f).
    int glyphTableOffset() const { return int(lines.size()) * 16 + codeCount * 4 + 144; }
    int firstBitmapOffset() const { return int(glyphs.size()) * 16 + glyphTableOffset() + 16; }
};

// Measures, places and draws everything the clock data file needs. Dynamic codes are measured
// with their base glyph, since the time is the card's.
ClockData generateClockData(const panel_struct& window);

} // namespace ledsmith
