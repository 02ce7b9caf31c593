// Fonts and painting set-up for LED rasters.
//
// Documents and clock windows name Windows faces ("宋体", "Tahoma", ...). They are mapped onto
// the faces Debian installs, and every LED font is drawn without antialiasing so that a lit
// pixel is a lit LED.
//
// Sizes: the card software rendered at 96 DPI and asked for a character height of
// -MulDiv(points, 96, 72) pixels, so 12 points is 16 pixels. LED fonts here always carry that
// pixel size, never a point size, so the result does not depend on the DPI Qt assumes for an
// image or a screen (the offscreen platform and a QImage each have their own idea of it).
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>

class QPainter;

namespace ledsmith {

constexpr int kLedDpi = 96;
constexpr int kLedDotsPerMeter = 3780; // 96 DPI

// Registers the substitutions from Windows face names to installed faces. Safe to call any
// number of times; ledFont calls it itself.
void installFontSubstitutions();

// The installed faces LED text in `face` is drawn with: the table's first installed face for a
// Windows face (whatever else is installed, so the same set-up gives the same bytes), the face
// itself when installed, else the default face; then the CJK face for glyphs it lacks.
// Resolving a face that had to fall back records a note for takeFontFallbackNotes().
QStringList pinnedFamilies(const QString& face);

// The fallbacks noted since the last call, each face once per run, as log lines ("字体 Arial ...").
QStringList takeFontFallbackNotes();

// Pixel height for a size in points at 96 DPI, rounded as MulDiv rounds (12 -> 16, 10 -> 13,
// 8 -> 11). Never below 1, since a font of 0 pixels has no meaning.
int pointsToPixels(int points);

// A font for LED rasters: no antialiasing, full hinting, no kerning (the card places glyphs by
// their advance widths, one after the other).
QFont ledFont(const QString& family, int points, bool bold = false, bool italic = false, bool underline = false);
QFont ledFontPixels(const QString& family, int pixels, bool bold = false, bool italic = false, bool underline = false);

// A black RGB32 image of w x h (negative sizes count as 0) at 96 DPI.
QImage ledImage(int width, int height);

// Turns off every kind of antialiasing on a painter.
void setLedRenderHints(QPainter& painter);

// QColor of a colour written 0x00BBGGRR.
QColor bgrColor(uint32_t bgr);

} // namespace ledsmith
