// Rules of the content pages and the document editor that need no widgets: the grid's cell texts,
// the typed font size, the colour a screen can show, the frame range, new-document names and
// whether a chosen file can be read at all.
#pragma once

#include "editor/documents.h"
#include "model/records.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>

#include <cstdint>
#include <optional>

class QTextDocument;

namespace ledsmith {

// The seven cells of a file grid row: "序号", "文件", "特技", "速度", "停留(秒)", "总帧数", "当前帧".
QStringList fileGridRow(const file_struct& f, int index);
QStringList fileGridHeaders();
// The speed cell shows the list item: stored 0..15, shown 1..16.
inline QString speedCellText(int in_speed) {
    return QString::number(in_speed + 1);
}

// "当前帧" runs 1..frame_count; a file that has not been counted yet still has frame 1.
struct FrameRange {
    int minimum = 1;
    int maximum = 1;
};
inline FrameRange frameRange(int frame_count) {
    return {1, frame_count > 1 ? frame_count : 1};
}

// Font sizes typed into a size edit: a number below 1 becomes 1, above 96 becomes 96; text that
// is not a number changes nothing.
constexpr int kMinTypedFontSize = 1;
constexpr int kMaxTypedFontSize = 96;
std::optional<int> typedFontSize(const QString& text);

// Colours are kept 0x00BBGGRR in the model; text formats use QColor.
QColor colourFromBgr(uint32_t bgr);
uint32_t bgrFromColour(const QColor& c);
// The colour names of a screen colour mode (mod 3): "红"; "红", "绿", "黄"; or all seven.
QStringList colourNames(int colorMode);

// Where a colour list of `items` entries puts a text colour: the item to show and whether the
// text must be recoloured to the list's first colour because the screen cannot show it. An item
// count other than 1, 3 or 7 leaves the list as it is (item -1, no recolour).
struct ColourSnap {
    int item = -1;
    bool recolour = false;
    bool operator==(const ColourSnap&) const = default;
};
ColourSnap snapColour(int items, uint32_t bgr);

// Ctrl + Alt + wheel steps a colour red → green → yellow → red; any other colour becomes red.
uint32_t nextWheelColour(uint32_t bgr);

// Only documents (".rtf" and ".txt", in any case) are edited.
bool isEditableDocument(const QString& path);

// The format new text starts in (宋体, 12 pt, red): the document editor, the subtitle editor and
// scripted subtitle texts alike.
QTextCharFormat newTextFormat();

// A new empty document for a window of `programIndex`: the first free name in `docDir`, written
// empty. On failure returns empty with the operator's message in `message` (every name taken,
// the folder or the file cannot be made); nothing is written then.
QString createNewDocument(const QString& docDir, DocumentKind kind, int programIndex, QString* message);

// Whether a chosen file can be shown at all: a document that our readers load, or a picture of a
// supported kind that decodes. `message` receives the operator's text when not.
bool checkContentFile(const QString& path, QString* message);

// Loads a document for editing: RTF through our reader, anything else as plain UTF-8 or GBK text.
// Sizes stay in points (the editor's own), unlike the LED preparation of the renderer.
bool readEditableDocument(const QString& path, QTextDocument& doc, QString* message);

} // namespace ledsmith
