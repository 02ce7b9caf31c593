/*
 * Widget-free rules for the content pages and the document editor: file grid texts, clamping of
 * typed font sizes, conversion between the model's BGR colour words and QColor, the colour lists a
 * screen mode offers and how a text colour snaps to them, creation of new empty documents, and
 * checks that a chosen file can be read. Documents are checked with the same reader the editor
 * loads them with; pictures are size-limited and their first image is decoded. Failures return
 * false or empty and put an operator message behind an optional pointer.
 */
#include "editor/content_rules.h"

#include "model/catalogue.h"
#include "model/palette.h"
#include "model/shown_text.h"
#include "model/text.h"
#include "render/file_kinds.h"
#include "render/picture.h"
#include "render/rtf_reader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTextCursor>
#include <QTextDocument>

namespace ledsmith {

namespace {
// 16 << 20 bytes, that is 16 MiB; larger documents are refused before reading.
constexpr qint64 kMaxEditableBytes = qint64(16) << 20;
} // namespace

QStringList fileGridHeaders() {
    return {
        QCoreApplication::translate("ContentRules", "序号"),     QCoreApplication::translate("ContentRules", "文件"),
        QCoreApplication::translate("ContentRules", "特技"),     QCoreApplication::translate("ContentRules", "速度"),
        QCoreApplication::translate("ContentRules", "停留(秒)"), QCoreApplication::translate("ContentRules", "总帧数"),
        QCoreApplication::translate("ContentRules", "当前帧")};
}

QStringList fileGridRow(const file_struct& f, int index) {
    // An in_action above 254 shows the random-effect text; every other value is looked up by name
    // in the catalogue.
    const QString effect = f.in_action > 254 ? QCoreApplication::translate("Catalogue", "随机")
                                             : shown("Catalogue", effectName(f.in_action));
    // Counts are shown 1-based: index 0 and current_frame 0 both show as "1".
    return {QString::number(index + 1),
            f.file_name,
            effect,
            speedCellText(f.in_speed),
            QString::number(f.stay),
            QString::number(f.frame_count),
            QString::number(f.current_frame + 1)};
}

// The text is parsed as a 64-bit integer after trimming, so " 500 " clamps to 96 and "0" to 1,
// while "", "abc" or "12.5" give nullopt.
std::optional<int> typedFontSize(const QString& text) {
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    if (n < kMinTypedFontSize)
        return kMinTypedFontSize;
    if (n > kMaxTypedFontSize)
        return kMaxTypedFontSize;
    return int(n);
}

// Red sits in the low byte: 0x0000FF00 gives pure green, and bgrFromColour below drops alpha and
// leaves the high byte zero.
QColor colourFromBgr(uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

uint32_t bgrFromColour(const QColor& c) {
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

QStringList colourNames(int colorMode) {
    // Adding 3 before the second modulo keeps negative modes in 0..2: mode -1 gives 2, which
    // selects all seven names.
    switch (((colorMode % 3) + 3) % 3) {
    case 0:
        return {QCoreApplication::translate("ContentRules", "红")};
    case 1:
        return {QCoreApplication::translate("ContentRules", "红"), QCoreApplication::translate("ContentRules", "绿"),
                QCoreApplication::translate("ContentRules", "黄")};
    default:
        return {QCoreApplication::translate("ContentRules", "红"), QCoreApplication::translate("ContentRules", "绿"),
                QCoreApplication::translate("ContentRules", "蓝"), QCoreApplication::translate("ContentRules", "黄"),
                QCoreApplication::translate("ContentRules", "青"), QCoreApplication::translate("ContentRules", "紫"),
                QCoreApplication::translate("ContentRules", "白")};
    }
}

// The item count selects the palette mode, and the first palette index with an exactly equal
// colour wins. With 3 items, a colour outside that mode's first three gives item 0 with recolour
// set.
ColourSnap snapColour(int items, uint32_t bgr) {
    int mode;
    switch (items) {
    case 1:
        mode = ColorSingle;
        break;
    case 3:
        mode = ColorDual;
        break;
    case 7:
        mode = ColorThree;
        break;
    default:
        return {};
    }
    for (int i = 0; i < items; ++i)
        if (paletteColor(mode, i) == bgr)
            return {i, false};
    return {0, true};
}

uint32_t nextWheelColour(uint32_t bgr) {
    if (bgr == kRed)
        return kGreen;
    if (bgr == kGreen)
        return kYellow;
    return kRed;
}

bool isEditableDocument(const QString& path) {
    return contentFileKind(path) == ContentFileKind::Document;
}

QString createNewDocument(const QString& docDir, DocumentKind kind, int programIndex, QString* message) {
    if (!QFileInfo(docDir).isDir() && !QDir().mkpath(docDir)) {
        if (message)
            *message = QCoreApplication::translate("ContentRules", "无法创建文档文件夹 %1").arg(docDir);
        return {};
    }
    const QString path = newDocumentPath(docDir, kind, programIndex);
    // The 201 in this message matches the numbers 0..200 that newDocumentPath tries; the two must
    // change together.
    if (path.isEmpty()) {
        if (message)
            *message = QCoreApplication::translate("ContentRules",
                                                   "文档文件夹 %1 中节目 %2 的 201 个文档名都已占用, 未创建新文档; "
                                                   "请先移走不用的文档")
                           .arg(docDir)
                           .arg(programIndex);
        return {};
    }
    QString error;
    if (!createEmptyDocument(path, &error)) {
        if (message)
            *message = QCoreApplication::translate("ContentRules", "无法创建文档 %1: %2").arg(path, error);
        return {};
    }
    return path;
}

bool checkContentFile(const QString& path, QString* message) {
    auto fail = [&](const QString& why) {
        if (message)
            *message = QCoreApplication::translate("ContentRules", "无法打开 %1: %2").arg(path, why);
        return false;
    };
    const QFileInfo info(path);
    if (!info.exists())
        return fail(QCoreApplication::translate("ContentRules", "文件不存在"));
    if (!info.isFile())
        return fail(QCoreApplication::translate("ContentRules", "不是文件"));
    // The document is read in full into a throwaway QTextDocument, so the editor's size limit, RTF
    // parsing and text decoding decide the result.
    if (isEditableDocument(path)) {
        QTextDocument doc;
        QString why;
        if (!readEditableDocument(path, doc, &why))
            return fail(why);
        return true;
    }
    // Non-documents need a picture format from pictureFormat; the byte limit is checked against
    // the file size before any decoding.
    const QByteArray format = pictureFormat(path);
    if (format.isEmpty())
        return fail(QCoreApplication::translate("ContentRules", "不支持的文件类型"));
    if (info.size() > kMaxPictureFileBytes)
        return fail(QCoreApplication::translate("ContentRules", "图片文件太大"));
    // Letting the content decide the format means a mislabelled picture can still decode; only the
    // first image is read.
    QImageReader reader(path, format);
    reader.setDecideFormatFromContent(true);
    const QImage first = reader.read();
    if (first.isNull())
        return fail(pictureReadError(reader.error()));
    return true;
}

// doc is cleared first, so a failure before parsing leaves it empty.
bool readEditableDocument(const QString& path, QTextDocument& doc, QString* message) {
    doc.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (message)
            *message = shownError(file);
        return false;
    }
    if (file.size() > kMaxEditableBytes) {
        if (message)
            *message = QCoreApplication::translate("ContentRules", "文档太大");
        return false;
    }
    const QByteArray bytes = file.readAll();
    // RTF is recognised by its content after trimming, whatever the extension, so a .txt file
    // starting with {\rtf is also read as RTF.
    if (bytes.trimmed().startsWith("{\\rtf")) {
        QString why;
        if (!readRtf(bytes, doc, &why)) {
            if (message)
                *message = QCoreApplication::translate("ContentRules", "文档已损坏 (%1)").arg(why);
            return false;
        }
        return true;
    }
    // A non-RTF file named .rtf is refused, except an empty one, which falls through and loads as
    // empty plain text.
    if (hasExtension(path, QLatin1String("rtf")) && !bytes.isEmpty()) {
        if (message)
            *message = QCoreApplication::translate("ContentRules", "不是 RTF 文档");
        return false;
    }
    // CRLF is replaced before lone CR, so "a\r\nb\rc" becomes three lines and not four.
    QString text = decodeUtf8OrGbk(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    doc.setPlainText(text);
    return true;
}

QTextCharFormat newTextFormat() {
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("宋体")});
    f.setFontPointSize(12);
    f.setForeground(QColor(255, 0, 0));
    return f;
}

} // namespace ledsmith
