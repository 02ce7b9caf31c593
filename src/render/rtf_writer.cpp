#include "render/rtf_writer.h"

#include <QColor>
#include <QFont>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ledsmith {
namespace {

QString familyOf(const QTextCharFormat& f, const QTextDocument& doc) {
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    return doc.defaultFont().family();
}

int halfPointsOf(const QTextCharFormat& f, const QTextDocument& doc) {
    qreal pt = f.fontPointSize();
    if (pt <= 0)
        pt = doc.defaultFont().pointSizeF();
    if (pt <= 0)
        pt = 12;
    return std::clamp(int(std::lround(pt * 2)), 1, 3276);
}

bool isAscii(const QString& s) {
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

int twips(qreal px) {
    return int(std::lround(px * 15));
}

class Writer {
public:
    explicit Writer(const QTextDocument& doc) : doc_(doc) {}
    QByteArray run();

private:
    int fontIndex(const QString& family);
    int colorIndex(const QColor& c);
    void collect();
    void writeFontTable(QByteArray& out) const;
    void writeColorTable(QByteArray& out) const;
    void writeRunProps(QByteArray& out, const QTextCharFormat& f);
    static void writeText(QByteArray& out, const QString& text);

    const QTextDocument& doc_;
    QStringList fonts_;
    std::vector<QColor> colors_;
};

int Writer::fontIndex(const QString& family) {
    const qsizetype i = fonts_.indexOf(family);
    if (i >= 0)
        return int(i);
    fonts_.append(family);
    return int(fonts_.size() - 1);
}

int Writer::colorIndex(const QColor& c) {
    const QRgb rgb = c.rgb();
    for (size_t i = 0; i < colors_.size(); ++i)
        if (colors_[i].rgb() == rgb)
            return int(i) + 1; // entry 0 of the table is "auto"
    colors_.push_back(c);
    return int(colors_.size());
}

// Tables list fonts and colours in order of first use, so the output depends only on content.
void Writer::collect() {
    fontIndex(doc_.defaultFont().family());
    QByteArray scratch;
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
        if (b.length() <= 1)
            writeRunProps(scratch, b.charFormat());
        for (auto it = b.begin(); !it.atEnd(); ++it)
            writeRunProps(scratch, it.fragment().charFormat());
    }
}

// Chinese face names go as WordPad writes them, code page 936 bytes under charset 134; any other
// name as ASCII with \u escapes. ';' ends a name in the table, so it goes as a hex byte.
void Writer::writeFontTable(QByteArray& out) const {
    QStringEncoder toGbk("GBK");
    QStringDecoder fromGbk("GBK");
    out += "{\\fonttbl";
    for (qsizetype i = 0; i < fonts_.size(); ++i) {
        const QString& name = fonts_[i];
        out += "{\\f" + QByteArray::number(i) + "\\fnil";
        QByteArray gbk;
        if (!isAscii(name) && toGbk.isValid() && fromGbk.isValid()) {
            gbk = toGbk.encode(name);
            if (QString(fromGbk.decode(gbk)) != name)
                gbk.clear(); // not all of it is in GBK
            toGbk.resetState();
            fromGbk.resetState();
        }
        if (!gbk.isEmpty()) {
            out += "\\fcharset134 ";
            for (char c : gbk) {
                if (uchar(c) >= 0x80 || c == ';' || c == '\\' || c == '{' || c == '}')
                    out += "\\'" + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
                else
                    out += c;
            }
        } else {
            out += "\\fcharset0 ";
            for (QChar qc : name) {
                const char16_t c = qc.unicode();
                if (c == u';' || c == u'\\' || c == u'{' || c == u'}')
                    out += "\\'" + QByteArray::number(int(c), 16);
                else if (c >= 0x20 && c < 0x7f)
                    out += char(c);
                else
                    out += "\\u" + QByteArray::number(int(c) > 32767 ? int(c) - 65536 : int(c)) + '?';
            }
        }
        out += ";}";
    }
    out += "}";
}

void Writer::writeColorTable(QByteArray& out) const {
    out += "{\\colortbl ;";
    for (const QColor& c : colors_)
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
               QByteArray::number(c.blue()) + ";";
    out += "}";
}

// Every run restates all its properties after \plain, so a run never depends on the one before.
// The font goes in twice: LibreOffice takes the face of CJK text only from \dbch\af.
void Writer::writeRunProps(QByteArray& out, const QTextCharFormat& f) {
    const QByteArray font = QByteArray::number(fontIndex(familyOf(f, doc_)));
    out += "\\plain\\dbch\\af" + font + "\\loch\\f" + font + "\\fs" + QByteArray::number(halfPointsOf(f, doc_));
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        out += "\\cf" + QByteArray::number(colorIndex(f.foreground().color()));
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        out += "\\highlight" + QByteArray::number(colorIndex(f.background().color()));
    if (f.fontWeight() > QFont::Medium)
        out += "\\b";
    if (f.fontItalic())
        out += "\\i";
    if (f.fontUnderline())
        out += "\\ul";
    if (f.fontStrikeOut())
        out += "\\strike";
    out += ' ';
}

void Writer::writeText(QByteArray& out, const QString& text) {
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += char(c);
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c == QChar::LineSeparator) {
            out += "\\line ";
        } else if (c == 0x00a0) {
            out += "\\~";
        } else if (c < 0x20 || c == 0x7f || c == QChar::ObjectReplacementCharacter || c == 0xfdd0 || c == 0xfdd1 ||
                   c == QChar::ParagraphSeparator) {
            // Embedded objects and frame markers have no text form here.
        } else {
            // Signed 16-bit as RTF wants it; '?' is the fallback for readers without \u.
            out += "\\u" + QByteArray::number(int(c) > 32767 ? int(c) - 65536 : int(c)) + '?';
        }
    }
}

QByteArray Writer::run() {
    collect();
    QByteArray body;
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        body += "\\pard";
        const Qt::Alignment h = bf.alignment() & Qt::AlignHorizontal_Mask;
        if (h & Qt::AlignHCenter)
            body += "\\qc";
        else if (h & (Qt::AlignRight))
            body += "\\qr";
        else if (h & Qt::AlignJustify)
            body += "\\qj";
        if (const int v = twips(bf.textIndent()))
            body += "\\fi" + QByteArray::number(v);
        if (const int v = twips(bf.leftMargin()))
            body += "\\li" + QByteArray::number(v);
        if (const int v = twips(bf.rightMargin()))
            body += "\\ri" + QByteArray::number(v);
        if (const int v = twips(bf.topMargin()))
            body += "\\sb" + QByteArray::number(v);
        if (const int v = twips(bf.bottomMargin()))
            body += "\\sa" + QByteArray::number(v);
        // Fragments that differ only in properties we do not write share one run, so that
        // reading our output back and writing it again gives the same bytes.
        bool wroteRun = false;
        QByteArray lastProps;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            QByteArray props;
            writeRunProps(props, frag.charFormat());
            if (!wroteRun || props != lastProps)
                body += props;
            writeText(body, frag.text());
            lastProps = props;
            wroteRun = true;
        }
        // An empty line keeps its own font and size, which set its height.
        if (!wroteRun)
            writeRunProps(body, b.charFormat());
        body += "\\par\n";
    }

    QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0";
    writeFontTable(out);
    writeColorTable(out);
    out += "\n\\viewkind4\\uc1\n";
    out += body;
    out += "}\n";
    return out;
}

} // namespace

QByteArray writeRtf(const QTextDocument& doc) {
    return Writer(doc).run();
}

} // namespace ledsmith
