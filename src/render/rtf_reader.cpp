#include "render/rtf_reader.h"

#include <QColor>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <map>
#include <vector>

namespace ledsmith {
namespace {

constexpr int kMaxDepth = kMaxRtfDepth;
// All letters of a longer word are still consumed, so only the name compared is cut short.
constexpr int kMaxWordLength = 32; // longer control words are read but truncated
constexpr int kMaxFontNameLength = 256;
constexpr int kMaxTableEntries = 32768; // fonts and colours
// Half-points: 24 is 12 pt.
constexpr int kDefaultHalfPoints = 24;
constexpr int kMaxHalfPoints = 3276; // 1638 pt, the largest size Word accepts
// Indents and spacings are clamped to plus or minus this many twips (1440 twips make an inch).
constexpr int kMaxTwips = 31680;     // 22 inches: beyond any page
constexpr qint64 kMaxFileSize = 256 * 1024 * 1024;

// What the text of the current group feeds: the document, the font table, the colour table, or
// nothing.
enum class Dest { Text, FontTable, ColorTable, Skip };

// `fg` and `bg` index the colour table; 0 or an index without a valid entry leaves the default
// colour.
struct CharProps {
    int font = -1; // -1: the document's default font
    int halfPoints = kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int fg = 0;
    int bg = 0;
    // Associated properties of double-byte text (\dbch with \af \afs \ab \ai): LibreOffice
    // gives CJK runs their font and size only this way. -1: same as the plain property.
    bool dbch = false;
    // While set, \af, \afs, \ab and \ai are ignored, so right-to-left properties cannot override
    // the double-byte ones.
    bool rtlAssoc = false; // \af and friends after \rtlch describe right-to-left text
    // These four hold -1 until a matching word sets them; they take effect only while `dbch` is
    // set.
    int dbFont = -1;
    int dbHalfPoints = -1;
    int dbBold = -1;
    int dbItalic = -1;
};

struct ParaProps {
    Qt::Alignment align = Qt::AlignLeft;
    // Left, right and first-line indents, then space before and after.
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0; // twips
};

// Copied whole onto the stack at each '{', so a group's changes vanish at its '}'.
struct GroupState {
    Dest dest = Dest::Text;
    CharProps chr;
    ParaProps para;
    int uc = 1;
};

struct FontDef {
    QString name;
    int charset = -1;
    int codePage = 0;
    // Set once the name has ended (';', a closing brace or the end of the table); later name bytes
    // are then ignored.
    bool nameDone = false;
};

// Maps an \fcharset number to a Windows code page; 0 means the font adds nothing and the
// document's code page is used. For example \fcharset134 gives 936.
int charsetCodePage(int charset) {
    switch (charset) {
    case 0:
    case 2: // symbol fonts: their bytes are glyph indices, keep them one to one
        return 1252;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0; // 1 (default) and unknown: the document's code page
    }
}

// The codec name QStringDecoder is asked for. 874 and 1250-1258 become "windows-N", so 1251 gives
// "windows-1251"; any other unlisted page becomes "cpN", which may not name a valid decoder, and
// decode then falls back.
QByteArray codePageName(int cp) {
    switch (cp) {
    case 936:
        return "GBK";
    case 20936:
        return "GB2312";
    case 54936:
        return "GB18030";
    case 950:
        return "Big5";
    case 932:
        return "Shift_JIS";
    case 949:
        return "windows-949";
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 10000:
        return "macintosh";
    case 65001:
        return "UTF-8";
    default:
        if (cp == 874 || (cp >= 1250 && cp <= 1258))
            return "windows-" + QByteArray::number(cp);
        return "cp" + QByteArray::number(cp);
    }
}

// Characters QTextDocument gives a structural meaning (frames, paragraph breaks, objects)
// or that would break the page model must not come in from a file's text.
bool isStructuralChar(char16_t c) {
    return (c < 0x20 && c != u'\t') || c == 0x7f || c == 0x2029 || c == 0xfdd0 || c == 0xfdd1 || c == 0xfffc ||
           c == 0xfeff;
}

// Font names are single-line labels: no tabs or controls either.
bool keepInFontName(char16_t c) {
    // Unlike document text, a tab is also refused here because of the 0x20 floor.
    return c >= 0x20 && !isStructuralChar(c);
}

// One parse of one input: the group stack, font and colour tables, pending bytes and the current
// text run all live here, and the cursor writes into the document given at construction.
class Reader {
public:
    Reader(const QByteArray& in, QTextDocument& doc) : in_(in), cursor_(&doc) {}

    bool run(QString* error);

private:
    // Tokens
    void controlWord(const QByteArray& word, bool hasParam, int param);
    void controlSymbol(char c);
    void textByte(char c);
    void hexByte(uchar b);
    void unicodeChar(int value);

    bool consumeFallback();
    void finishFontName(FontDef& f);
    void flushBytes();
    void appendText(const QString& s);
    void appendChar(char16_t c) { appendText(QString(QChar(c))); }
    void flushText();
    void materializeParagraph();
    void endParagraph();
    void finishLastParagraph();

    QTextCharFormat charFormat();
    QTextBlockFormat blockFormat() const;
    int codePageForCurrentRun() const;
    int codePageForFont(const FontDef& f) const;
    QString decode(const QByteArray& bytes, int codePage);

    GroupState& st() { return state_; }
    void setChar() { charDirty_ = true; }

    // A reference, so the input bytes must outlive the Reader.
    const QByteArray& in_;
    QTextCursor cursor_;
    qsizetype pos_ = 0;

    // Properties of the innermost open group; `stack_` holds those of the groups around it.
    GroupState state_;
    std::vector<GroupState> stack_;
    QHash<int, FontDef> fonts_;
    // Number of the font-table entry whose name is being read, or -1 when none is open.
    int currentFontDef_ = -1;
    std::vector<QColor> colors_;
    // Colour components seen since the last ';' of the colour table; `colorHasComponent_` tells a
    // real colour from an empty entry.
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorHasComponent_ = false;

    int defaultFont_ = 0;
    int docCodePage_ = 0; // 0 until \ansicpg or a character-set word names one
    int skipChars_ = 0;   // fallback characters still to skip after \uN

    // Raw bytes waiting to be decoded together, so that a lead byte and its trail byte reach the
    // decoder as one character.
    QByteArray pendingBytes_;
    // The current text run and its single format; the run is inserted when the format changes or a
    // boundary forces a flush.
    QString textBuf_;
    QTextCharFormat bufFormat_;
    QTextCharFormat cachedFormat_;
    // Set whenever character properties may have changed, so charFormat rebuilds `cachedFormat_`.
    bool charDirty_ = true;
    // Set after \par: the next block is created only when text arrives, so a final \par adds no
    // empty line.
    bool pendingParagraph_ = false;

    // One decoder per code page, kept even when invalid so a failed lookup is not repeated.
    std::map<int, QStringDecoder> decoders_;
};

// Returns false only for a missing {\rtf header or nesting beyond kMaxDepth; otherwise true, with
// the first warning found (or an empty string) written to `error`.
bool Reader::run(QString* error) {
    auto fail = [&](const QString& msg) {
        if (error)
            *error = msg;
    };
    qsizetype start = 0;
    // Leading spaces, tabs and line breaks before the header are allowed.
    while (start < in_.size() && (in_[start] == ' ' || in_[start] == '\r' || in_[start] == '\n' || in_[start] == '\t'))
        ++start;
    if (!in_.mid(start, 5).startsWith("{\\rtf")) {
        fail(QStringLiteral("not an RTF document: it does not begin with {\\rtf"));
        return false;
    }
    pos_ = start;
    int depth = 0;
    bool ended = false;
    QString warning;

    // Parsing stops at the brace that closes the outermost group; anything after it is only
    // checked for the warning below.
    while (pos_ < in_.size() && !ended) {
        const char c = in_[pos_];
        if (c == '{') {
            ++pos_;
            flushBytes();
            skipChars_ = 0;
            if (depth >= kMaxDepth) {
                // Text read so far stays in the document even though the parse fails.
                flushText();
                fail(QStringLiteral("groups nested deeper than %1 levels at byte %2").arg(kMaxDepth).arg(pos_ - 1));
                return false;
            }
            stack_.push_back(state_);
            ++depth;
        } else if (c == '}') {
            ++pos_;
            flushBytes();
            skipChars_ = 0;
            if (depth == 0)
                break;
            const bool closesFontGroup = state_.dest == Dest::FontTable;
            state_ = stack_.back();
            stack_.pop_back();
            // A closing brace ends a font name even without its ';', and leaving the table
            // (whatever the group had turned into) ends the last one.
            if (currentFontDef_ >= 0 && (closesFontGroup || state_.dest != Dest::FontTable)) {
                finishFontName(fonts_[currentFontDef_]);
                if (state_.dest != Dest::FontTable)
                    currentFontDef_ = -1;
            }
            --depth;
            // The restored character properties may differ from the closed group's, so the cached
            // format is dropped.
            setChar();
            if (depth == 0)
                ended = true;
        } else if (c == '\\') {
            ++pos_;
            if (pos_ >= in_.size())
                break;
            const char n = in_[pos_];
            if ((n >= 'a' && n <= 'z') || (n >= 'A' && n <= 'Z')) {
                QByteArray word;
                while (pos_ < in_.size() &&
                       ((in_[pos_] >= 'a' && in_[pos_] <= 'z') || (in_[pos_] >= 'A' && in_[pos_] <= 'Z'))) {
                    if (word.size() < kMaxWordLength)
                        word.append(in_[pos_]);
                    ++pos_;
                }
                bool neg = false;
                bool hasParam = false;
                qint64 value = 0;
                // A minus sign counts only when a digit follows; otherwise it is left to be read
                // as text.
                if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() && in_[pos_ + 1] >= '0' &&
                    in_[pos_ + 1] <= '9') {
                    neg = true;
                    ++pos_;
                }
                while (pos_ < in_.size() && in_[pos_] >= '0' && in_[pos_] <= '9') {
                    hasParam = true;
                    // Saturates instead of overflowing: \fs99999999999 gives 2147483647, which the
                    // \fs handler then cuts to 3276.
                    value = std::min<qint64>(value * 10 + (in_[pos_] - '0'), 0x7fffffff);
                    ++pos_;
                }
                // One space after a control word is its delimiter and not text.
                if (pos_ < in_.size() && in_[pos_] == ' ')
                    ++pos_;
                const int param = int(neg ? -value : value);
                if (word == "bin") {
                    // Raw binary data of `param` bytes, never text.
                    flushBytes();
                    // The byte count is clamped to what remains, so a huge or negative \bin cannot
                    // move past the end. \bin is handled before the fallback check and does not
                    // use up a fallback character.
                    const qint64 n = std::clamp<qint64>(param, 0, in_.size() - pos_);
                    pos_ += n;
                    continue;
                }
                if (word != "u" && consumeFallback())
                    continue;
                flushBytes();
                controlWord(word, hasParam, param);
            } else if (n == '\'') {
                ++pos_;
                auto hex = [](char h) {
                    if (h >= '0' && h <= '9')
                        return h - '0';
                    if (h >= 'a' && h <= 'f')
                        return h - 'a' + 10;
                    if (h >= 'A' && h <= 'F')
                        return h - 'A' + 10;
                    return -1;
                };
                const int hi = pos_ < in_.size() ? hex(in_[pos_]) : -1;
                const int lo = pos_ + 1 < in_.size() ? hex(in_[pos_ + 1]) : -1;
                // pos_ has not moved past the two bad characters, so they are read next as
                // ordinary input; the warning's byte is the backslash.
                if (hi < 0 || lo < 0) {
                    // A broken escape: drop it and carry on with what follows.
                    if (warning.isEmpty())
                        warning = QStringLiteral("bad \\' escape at byte %1").arg(pos_ - 2);
                    continue;
                }
                pos_ += 2;
                if (consumeFallback())
                    continue;
                hexByte(uchar(hi * 16 + lo));
            } else {
                ++pos_;
                if (n == '\r' || n == '\n') {
                    // "\<newline>" is an old spelling of \par.
                    if (consumeFallback())
                        continue;
                    flushBytes();
                    controlWord("par", false, 0);
                    continue;
                }
                if (consumeFallback())
                    continue;
                flushBytes();
                controlSymbol(n);
            }
        } else {
            ++pos_;
            // Bare line breaks and NUL bytes in RTF text are layout of the file, not content.
            if (c == '\r' || c == '\n' || c == '\0')
                continue;
            if (consumeFallback())
                continue;
            textByte(c);
        }
    }

    flushBytes();
    if (!ended) {
        if (pos_ >= in_.size() && depth > 0)
            warning = QStringLiteral("unexpected end of document: %1 group(s) left open").arg(depth);
    } else if (pos_ < in_.size()) {
        for (qsizetype i = pos_; i < in_.size(); ++i) {
            const char t = in_[i];
            if (t != ' ' && t != '\r' && t != '\n' && t != '\t' && t != '\0') {
                warning = QStringLiteral("data after the end of the document at byte %1").arg(i);
                break;
            }
        }
    }
    // A file cut off inside the font table leaves its last name open.
    for (FontDef& f : fonts_)
        finishFontName(f);
    // Font names may have been trimmed just now, so the format is rebuilt before the last
    // paragraph uses it.
    setChar();
    finishLastParagraph();
    // Overwrites any earlier message, leaving it empty when nothing was wrong.
    if (error)
        *error = warning;
    return true;
}

void Reader::finishFontName(FontDef& f) {
    if (f.nameDone)
        return;
    f.name = f.name.trimmed();
    f.nameDone = true;
}

bool Reader::consumeFallback() {
    if (skipChars_ <= 0)
        return false;
    --skipChars_;
    return true;
}

// Order matters: a skipped group ignores every word, including \par; destination words come next,
// then table contents, then words that only apply to document text.
void Reader::controlWord(const QByteArray& w, bool hasParam, int p) {
    GroupState& s = st();
    auto on = [&] { return !hasParam || p != 0; };

    // Destinations first: they decide what the rest of the group means.
    static const QSet<QByteArray> skipped = {"pict",
                                             "stylesheet",
                                             "info",
                                             "header",
                                             "headerl",
                                             "headerr",
                                             "headerf",
                                             "footer",
                                             "footerl",
                                             "footerr",
                                             "footerf",
                                             "footnote",
                                             "fldinst",
                                             "object",
                                             "themedata",
                                             "colorschememapping",
                                             "latentstyles",
                                             "datastore",
                                             "listtable",
                                             "listoverridetable",
                                             "rsidtbl",
                                             "generator",
                                             "xmlnstbl",
                                             "mmathPr",
                                             "filetbl",
                                             "revtbl",
                                             "pn",
                                             "pgdsctbl",
                                             "defchp",
                                             "defpap",
                                             "nonshppict",
                                             "sp",
                                             "sn",
                                             "sv",
                                             "template",
                                             "userprops",
                                             "docvar",
                                             "comment",
                                             "ftnsep",
                                             "ftnsepc",
                                             "ftncn",
                                             "aftnsep",
                                             "aftnsepc",
                                             "aftncn",
                                             "annotation",
                                             "atnid",
                                             "atnauthor",
                                             "private",
                                             "xe",
                                             "tc",
                                             "txe",
                                             "bkmkstart",
                                             "bkmkend",
                                             "protusertbl",
                                             "passwordhash",
                                             "blipuid",
                                             "objdata",
                                             "fontemb",
                                             "fontfile",
                                             "panose",
                                             "falt",
                                             "listpicture",
                                             "wgrffmtfilter",
                                             "shpinst"};
    if (s.dest == Dest::Skip)
        return;
    if (skipped.contains(w)) {
        flushText();
        s.dest = Dest::Skip;
        return;
    }
    if (w == "fonttbl") {
        flushText();
        s.dest = Dest::FontTable;
        if (currentFontDef_ >= 0)
            finishFontName(fonts_[currentFontDef_]);
        currentFontDef_ = -1;
        return;
    }
    if (w == "colortbl") {
        flushText();
        s.dest = Dest::ColorTable;
        red_ = green_ = blue_ = 0;
        colorHasComponent_ = false;
        return;
    }
    // \f opens an entry and replaces any earlier one of the same number; once 32768 entries exist,
    // new numbers are ignored but existing ones can still be redefined.
    if (s.dest == Dest::FontTable) {
        if (w == "f") {
            if (currentFontDef_ >= 0)
                finishFontName(fonts_[currentFontDef_]);
            if (fonts_.size() >= kMaxTableEntries && !fonts_.contains(p)) {
                currentFontDef_ = -1;
                return;
            }
            currentFontDef_ = p;
            fonts_[p] = FontDef{};
        } else if (currentFontDef_ >= 0) {
            // These words count only while an entry is open.
            if (w == "fcharset")
                fonts_[currentFontDef_].charset = p;
            else if (w == "cpg")
                fonts_[currentFontDef_].codePage = p;
            else if (w == "u")
                unicodeChar(p);
            else if (w == "uc")
                s.uc = std::clamp(p, 0, 16);
        }
        return;
    }
    // Every word in the colour table is absorbed; unknown ones have no effect.
    if (s.dest == Dest::ColorTable) {
        const int v = std::clamp(p, 0, 255);
        if (w == "red") {
            red_ = v;
            colorHasComponent_ = true;
        } else if (w == "green") {
            green_ = v;
            colorHasComponent_ = true;
        } else if (w == "blue") {
            blue_ = v;
            colorHasComponent_ = true;
        }
        return;
    }

    // Document-level words.
    if (w == "ansicpg") {
        // Unlike the words below, \ansicpg always wins: in "\ansi\ansicpg1251" 1251 replaces 1252.
        if (p > 0)
            docCodePage_ = p;
        return;
    }
    if (w == "ansi" || w == "mac" || w == "pc" || w == "pca") {
        if (docCodePage_ == 0)
            docCodePage_ = w == "ansi" ? 1252 : w == "mac" ? 10000 : w == "pc" ? 437 : 850;
        return;
    }
    if (w == "deff") {
        defaultFont_ = p;
        setChar();
        return;
    }

    // Character formatting.
    if (w == "plain") {
        // Also returns the font to -1, the document's default font.
        s.chr = CharProps{};
        setChar();
    } else if (w == "f") {
        s.chr.font = p;
        setChar();
    } else if (w == "fs") {
        // A missing or non-positive size gives 24 half-points (12 pt).
        s.chr.halfPoints = (hasParam && p > 0) ? std::min(p, kMaxHalfPoints) : kDefaultHalfPoints;
        setChar();
    } else if (w == "b") {
        // on() is true for a bare word or a non-zero parameter: \b and \b1 turn bold on, \b0 turns
        // it off.
        s.chr.bold = on();
        setChar();
    } else if (w == "i") {
        s.chr.italic = on();
        setChar();
    } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "ulth" || w == "uldash" || w == "uldashd" ||
               w == "uldashdd" || w == "ulwave" || w == "ulhwave" || w == "ululdbwave" || w == "ulldash" ||
               w == "ulthd" || w == "ulthdash" || w == "ulthdashd" || w == "ulthdashdd" || w == "ulthldash") {
        s.chr.underline = on();
        setChar();
    } else if (w == "ulnone") {
        s.chr.underline = false;
        setChar();
    } else if (w == "strike" || w == "striked") {
        s.chr.strike = on();
        setChar();
    } else if (w == "cf") {
        s.chr.fg = std::max(p, 0);
        setChar();
    } else if (w == "highlight" || w == "cb" || w == "chcbpat") {
        s.chr.bg = std::max(p, 0);
        setChar();
    } else if (w == "loch" || w == "hich" || w == "dbch") {
        // Picks which properties the following text uses: the associated double-byte ones after
        // \dbch, the plain ones after \loch or \hich.
        s.chr.dbch = w == "dbch";
        s.chr.rtlAssoc = false;
        setChar();
    } else if (w == "rtlch") {
        // No setChar: the direction only decides which later \af-family words are taken.
        s.chr.rtlAssoc = true;
    } else if (w == "ltrch") {
        s.chr.rtlAssoc = false;
    } else if (w == "af" || w == "afs" || w == "ab" || w == "ai") {
        if (s.chr.dbch && !s.chr.rtlAssoc) {
            if (w == "af")
                s.chr.dbFont = std::max(p, 0);
            else if (w == "afs")
                s.chr.dbHalfPoints = (hasParam && p > 0) ? std::min(p, kMaxHalfPoints) : kDefaultHalfPoints;
            else if (w == "ab")
                s.chr.dbBold = on();
            else
                s.chr.dbItalic = on();
            setChar();
        }
    } else if (w == "uc") {
        s.uc = std::clamp(p, 0, 16);
    } else if (w == "u") {
        unicodeChar(p);
    }
    // Paragraph formatting.
    else if (w == "pard") {
        // Paragraph properties are applied when the paragraph ends, so \pard anywhere before \par
        // affects the whole paragraph.
        s.para = ParaProps{};
    } else if (w == "ql") {
        s.para.align = Qt::AlignLeft;
    } else if (w == "qc") {
        s.para.align = Qt::AlignHCenter;
    } else if (w == "qr") {
        s.para.align = Qt::AlignRight;
    } else if (w == "qj" || w == "qd") {
        s.para.align = Qt::AlignJustify;
    } else if (w == "li" || w == "lin") {
        s.para.li = std::clamp(p, -kMaxTwips, kMaxTwips);
    } else if (w == "ri" || w == "rin") {
        s.para.ri = std::clamp(p, -kMaxTwips, kMaxTwips);
    } else if (w == "fi") {
        s.para.fi = std::clamp(p, -kMaxTwips, kMaxTwips);
    } else if (w == "sb") {
        s.para.sb = std::clamp(p, 0, kMaxTwips);
    } else if (w == "sa") {
        s.para.sa = std::clamp(p, 0, kMaxTwips);
    }
    // Breaks and special characters.
    else if (w == "par" || w == "sect" || w == "page" || w == "row") {
        if (s.dest == Dest::Text)
            endParagraph();
    } else if (w == "line") {
        // A line break inside the paragraph, not a new block.
        appendChar(QChar::LineSeparator);
    } else if (w == "tab" || w == "cell" || w == "nestcell") {
        // Table cells become tabs, so a table row reads as one tab-separated paragraph.
        appendChar(u'\t');
    } else if (w == "emdash") {
        appendChar(u'\u2014');
    } else if (w == "endash") {
        appendChar(u'\u2013');
    } else if (w == "bullet") {
        appendChar(u'\u2022');
    } else if (w == "lquote") {
        appendChar(u'\u2018');
    } else if (w == "rquote") {
        appendChar(u'\u2019');
    } else if (w == "ldblquote") {
        appendChar(u'\u201c');
    } else if (w == "rdblquote") {
        appendChar(u'\u201d');
    } else if (w == "emspace") {
        appendChar(u'\u2003');
    } else if (w == "enspace") {
        appendChar(u'\u2002');
    } else if (w == "qmspace") {
        appendChar(u'\u2005');
    } else if (w == "zwj") {
        appendChar(u'\u200d');
    } else if (w == "zwnj") {
        appendChar(u'\u200c');
    }
}

void Reader::controlSymbol(char c) {
    GroupState& s = st();
    // Any group marked with \* is skipped whole, even when its destination word would be
    // recognised.
    if (c == '*') {
        // Optional destinations: we know none of them well enough to show their content.
        if (s.dest != Dest::Skip) {
            flushText();
            s.dest = Dest::Skip;
        }
        return;
    }
    if (s.dest == Dest::Skip || s.dest == Dest::ColorTable)
        return;
    switch (c) {
    case '\\':
    case '{':
    case '}':
        // Escaped braces and backslashes go through textByte, so in the font table they become
        // part of the name.
        textByte(c);
        break;
    case '~':
        appendChar(u'\u00a0');
        break;
    case '-':
        appendChar(u'\u00ad');
        break;
    case '_':
        appendChar(u'\u2011');
        break;
    case '|': // formula character
    case ':': // index sub-entry
    default:
        break;
    }
}

// Interprets one plain byte for the current destination: colour-table separators, font-name
// characters, or document text.
void Reader::textByte(char c) {
    GroupState& s = st();
    if (s.dest == Dest::Skip)
        return;
    if (s.dest == Dest::ColorTable) {
        if (c == ';') {
            if (int(colors_.size()) < kMaxTableEntries)
                colors_.push_back(colorHasComponent_ ? QColor(red_, green_, blue_) : QColor());
            red_ = green_ = blue_ = 0;
            colorHasComponent_ = false;
        }
        return;
    }
    if (s.dest == Dest::FontTable) {
        if (currentFontDef_ < 0)
            return;
        FontDef& f = fonts_[currentFontDef_];
        if (f.nameDone)
            return;
        if (c == ';') {
            // Pending name bytes are decoded before the name is closed so they are not lost.
            flushBytes();
            finishFontName(f);
            return;
        }
        if (uchar(c) >= 0x80 || !pendingBytes_.isEmpty()) {
            pendingBytes_.append(c);
            return;
        }
        // Only ASCII reaches here, and it is taken as Latin-1; names stop growing at 256
        // characters.
        if (f.name.size() < kMaxFontNameLength && keepInFontName(uchar(c)))
            f.name.append(QLatin1Char(c));
        return;
    }
    // A double-byte character may be written as an escaped lead byte and a literal trail
    // byte, so once bytes are pending the plain ones join them.
    if (uchar(c) >= 0x80 || !pendingBytes_.isEmpty()) {
        pendingBytes_.append(c);
        return;
    }
    if (c == '\t') {
        appendChar(u'\t');
        return;
    }
    appendChar(char16_t(uchar(c)));
}

// An escaped byte is never interpreted by itself; it waits in the pending buffer to be decoded
// with its neighbours.
void Reader::hexByte(uchar b) {
    const Dest d = st().dest;
    if (d == Dest::Skip || d == Dest::ColorTable)
        return;
    if (d == Dest::FontTable && (currentFontDef_ < 0 || fonts_[currentFontDef_].nameDone))
        return;
    pendingBytes_.append(char(b));
}

void Reader::unicodeChar(int value) {
    GroupState& s = st();
    if (s.dest == Dest::Skip || s.dest == Dest::ColorTable)
        return;
    if (value < 0)
        value += 65536;
    const char16_t c = (value >= 0 && value <= 0xffff) ? char16_t(value) : char16_t(QChar::ReplacementCharacter);
    if (s.dest == Dest::FontTable) {
        if (currentFontDef_ >= 0) {
            FontDef& f = fonts_[currentFontDef_];
            if (!f.nameDone && f.name.size() < kMaxFontNameLength && keepInFontName(c))
                f.name.append(QChar(c));
        }
    } else {
        appendChar(c);
    }
    skipChars_ = s.uc;
}

// Decodes the pending bytes in one go: in the font table with the open entry's code page, keeping
// only name-safe characters within the length cap; in text with the current run's code page; any
// other destination drops them.
void Reader::flushBytes() {
    if (pendingBytes_.isEmpty())
        return;
    const QByteArray bytes = std::move(pendingBytes_);
    // A moved-from QByteArray has no guaranteed content, so it is cleared explicitly.
    pendingBytes_.clear();
    if (st().dest == Dest::FontTable) {
        if (currentFontDef_ < 0)
            return;
        FontDef& f = fonts_[currentFontDef_];
        QString s = decode(bytes, codePageForFont(f));
        s.removeIf([](QChar ch) { return !keepInFontName(ch.unicode()); });
        f.name.append(s.left(std::max<qsizetype>(0, kMaxFontNameLength - f.name.size())));
        return;
    }
    if (st().dest != Dest::Text)
        return;
    appendText(decode(bytes, codePageForCurrentRun()));
}

// \cpg comes first, then the charset's page, then the document's, then 1252: "\f1\fcharset134"
// with no \cpg decodes as 936, GBK.
int Reader::codePageForFont(const FontDef& f) const {
    if (f.codePage > 0)
        return f.codePage;
    const int cp = charsetCodePage(f.charset);
    if (cp > 0)
        return cp;
    return docCodePage_ > 0 ? docCodePage_ : 1252;
}

int Reader::codePageForCurrentRun() const {
    const CharProps& c = state_.chr;
    // The double-byte font counts only while \dbch is in force; otherwise the run's font, or the
    // default font when none is set.
    const int font = (c.dbch && c.dbFont >= 0) ? c.dbFont : c.font >= 0 ? c.font : defaultFont_;
    auto it = fonts_.constFind(font);
    if (it != fonts_.cend())
        return codePageForFont(*it);
    return docCodePage_ > 0 ? docCodePage_ : 1252;
}

// Tries the requested code page, then the document's, then 1252, and finally plain Latin-1 when no
// decoder is valid. With the Stateless flag each call stands alone, so bytes of one character
// split across two flushes are not joined.
QString Reader::decode(const QByteArray& bytes, int codePage) {
    auto decoderFor = [&](int cp) -> QStringDecoder* {
        auto it = decoders_.find(cp);
        if (it == decoders_.end())
            it = decoders_.emplace(cp, QStringDecoder(codePageName(cp).constData(), QStringConverter::Flag::Stateless))
                     .first;
        return it->second.isValid() ? &it->second : nullptr;
    };
    QStringDecoder* d = decoderFor(codePage);
    if (!d && docCodePage_ > 0)
        d = decoderFor(docCodePage_);
    if (!d)
        d = decoderFor(1252);
    if (!d)
        return QString::fromLatin1(bytes);
    return d->decode(bytes);
}

void Reader::appendText(const QString& s) {
    if (st().dest != Dest::Text || s.isEmpty())
        return;
    // The block that a previous \par deferred is created now that it has content.
    if (pendingParagraph_)
        materializeParagraph();
    const QTextCharFormat& fmt = charFormat();
    // Formats are compared as values, so a run is only broken where the visible format really
    // changes.
    if (!textBuf_.isEmpty() && fmt != bufFormat_)
        flushText();
    if (textBuf_.isEmpty())
        bufFormat_ = fmt;
    textBuf_.append(s);
}

// Inserts the buffered run with the format it was started with; a run that cleans to nothing
// inserts nothing.
void Reader::flushText() {
    if (textBuf_.isEmpty())
        return;
    // Unpaired surrogates (from \u escapes) and structural characters would confuse the
    // layout; replace or drop them here, where whole runs are at hand.
    QString clean;
    clean.reserve(textBuf_.size());
    for (qsizetype i = 0; i < textBuf_.size(); ++i) {
        const QChar ch = textBuf_[i];
        if (ch.isHighSurrogate() && i + 1 < textBuf_.size() && textBuf_[i + 1].isLowSurrogate()) {
            clean.append(ch);
            clean.append(textBuf_[++i]);
        } else if (ch.isSurrogate()) {
            clean.append(QChar(QChar::ReplacementCharacter));
        } else if (!isStructuralChar(ch.unicode())) {
            clean.append(ch);
        }
    }
    textBuf_.clear();
    if (!clean.isEmpty())
        cursor_.insertText(clean, bufFormat_);
}

// Rebuilt only after setChar. The double-byte properties, when set, replace the plain ones before
// the format is built.
QTextCharFormat Reader::charFormat() {
    if (!charDirty_)
        return cachedFormat_;
    CharProps c = state_.chr;
    if (c.dbch) {
        if (c.dbFont >= 0)
            c.font = c.dbFont;
        if (c.dbHalfPoints > 0)
            c.halfPoints = c.dbHalfPoints;
        if (c.dbBold >= 0)
            c.bold = c.dbBold;
        if (c.dbItalic >= 0)
            c.italic = c.dbItalic;
    }
    QTextCharFormat f;
    const int font = c.font >= 0 ? c.font : defaultFont_;
    auto it = fonts_.constFind(font);
    // A font without a name, or an unknown font number, leaves the family unset.
    if (it != fonts_.cend() && !it->name.isEmpty())
        f.setFontFamilies(QStringList{it->name});
    // Half-points to points: \fs24 gives 12 pt.
    f.setFontPointSize(c.halfPoints / 2.0);
    if (c.bold)
        f.setFontWeight(QFont::Bold);
    if (c.italic)
        f.setFontItalic(true);
    if (c.underline)
        f.setFontUnderline(true);
    if (c.strike)
        f.setFontStrikeOut(true);
    if (c.fg > 0 && c.fg < int(colors_.size()) && colors_[c.fg].isValid())
        f.setForeground(colors_[c.fg]);
    if (c.bg > 0 && c.bg < int(colors_.size()) && colors_[c.bg].isValid())
        f.setBackground(colors_[c.bg]);
    cachedFormat_ = f;
    charDirty_ = false;
    return f;
}

// 15 twips make one pixel at 96 dpi: \li720 (half an inch) gives a 48-pixel margin.
QTextBlockFormat Reader::blockFormat() const {
    // Twips to document pixels at 96 dpi.
    const ParaProps& p = state_.para;
    QTextBlockFormat b;
    b.setAlignment(p.align);
    if (p.li)
        b.setLeftMargin(p.li / 15.0);
    if (p.ri)
        b.setRightMargin(p.ri / 15.0);
    if (p.fi)
        b.setTextIndent(p.fi / 15.0);
    if (p.sb)
        b.setTopMargin(p.sb / 15.0);
    if (p.sa)
        b.setBottomMargin(p.sa / 15.0);
    return b;
}

void Reader::materializeParagraph() {
    pendingParagraph_ = false;
    // The new block gets an empty block format; its paragraph properties are set when it ends.
    cursor_.insertBlock(QTextBlockFormat(), charFormat());
}

// Applies the paragraph properties in force at \par to the block being closed, since RTF may set
// them anywhere before the break.
void Reader::endParagraph() {
    flushText();
    if (pendingParagraph_)
        materializeParagraph();
    cursor_.setBlockFormat(blockFormat());
    cursor_.setBlockCharFormat(charFormat());
    // The paragraph after this one exists only once something is written into it: RTF ends
    // the last paragraph with \par as well, which must not add an empty line.
    pendingParagraph_ = true;
}

void Reader::finishLastParagraph() {
    flushText();
    // With a deferred paragraph pending, the last \par already formatted the final block and
    // nothing more is done.
    if (!pendingParagraph_) {
        cursor_.setBlockFormat(blockFormat());
        // A block of length 1 holds only its separator, so an empty paragraph still receives the
        // character format it would have been typed in.
        if (cursor_.block().length() <= 1)
            cursor_.setBlockCharFormat(charFormat());
    }
}

} // namespace

// The document is cleared before parsing, so on a failed header it is left empty, and on too-deep
// nesting it keeps the text read up to that point. Undo is restored to its previous setting, and
// the document is marked unmodified either way.
bool readRtf(const QByteArray& rtf, QTextDocument& doc, QString* error) {
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    bool ok = false;
    {
        // One edit block: outside it every insert re-lays out the whole paragraph to place the
        // cursor, which makes long runs of formatting changes quadratic.
        QTextCursor block(&doc);
        block.beginEditBlock();
        Reader reader(rtf, doc);
        ok = reader.run(error);
        block.endEditBlock();
    }
    doc.setUndoRedoEnabled(undo);
    doc.setModified(false);
    return ok;
}

bool readRtfFile(const QString& path, QTextDocument& doc, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(path, f.errorString());
        return false;
    }
    // Checked on the opened file before reading, so a file over 256 MiB is never loaded into
    // memory.
    if (f.size() > kMaxFileSize) {
        if (error)
            *error = QStringLiteral("%1 is too large for a text document").arg(path);
        return false;
    }
    return readRtf(f.readAll(), doc, error);
}

} // namespace ledsmith
