// Text documents of image-text and subtitle windows: loading (.rtf through our RTF reader, .txt as
// UTF-8 or GBK plain text) and the page layout that slices one layout into window-sized pages.
#pragma once

#include <QString>
#include <QTextCharFormat>
#include <QTextDocument>

#include <vector>

class QImage;

namespace ledsmith {

// Loads a ".rtf" or ".txt" file and prepares it for LED painting: sizes in pixels at 96 DPI, no
// antialiasing, red where the document sets no colour of its own. False when it cannot be read.
// The document is left without a page size, so it is laid out only once paginate gives it a width.
bool loadTextDocument(const QString& path, QTextDocument& doc, QString* error = nullptr);
// The plain text loadTextDocument would give, without the fonts and the layout it prepares for
// painting, which cost far more than the reading: enough to look for fields.
bool readDocumentText(const QString& path, QString& text, QString* error = nullptr);
// Prepares a document that came from elsewhere (the subtitle editor) the same way.
void prepareLedDocument(QTextDocument& doc);

// The colour of text that carries none: text on a sign is never black.
QColor defaultTextColour();

// One page of a laid-out document.
struct PageSlice {
    int firstChar = 0; // position of the first character on the page
    double top = 0;    // document y of the page's first line
    double bottom = 0; // document y below its last line
};

// Lays the document out once at the page width and cuts the layout into pages of the given height.
// A page holds whole lines; a line taller than a page gets a page of its own (clipped), so every
// page makes progress. An empty document, or a page without area, has no pages.
std::vector<PageSlice> paginate(QTextDocument& doc, int width, int height);

// Paints one page at the top left of `target`, without a background.
void paintPage(QTextDocument& doc, const PageSlice& page, QImage& target);

// Largest preview or work raster side and area we paint; beyond that a window renders nothing.
constexpr int kMaxRasterSide = 65535;
constexpr qint64 kMaxRasterPixels = qint64(1) << 25;
bool rasterSizeOk(int width, int height);

} // namespace ledsmith
