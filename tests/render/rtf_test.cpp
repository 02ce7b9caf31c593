/*
 * Tests the RTF reader and writer against QTextDocument. Reader tests feed fixture files, small
 * inline RTF bodies and damaged input through readRtf or readRtfFile, then check the text, block
 * count or a full description of the result. Writer tests build a document through the editor's
 * API, write it with writeRtf, read it back and compare. Most comparisons go through describe,
 * which flattens every block and run into one string. Each round-trip test also requires that
 * writing the reread document gives the same bytes as the first write, so the writer's output is
 * stable.
 */
#include "render/rtf_reader.h"
#include "render/rtf_writer.h"
#include "test_support.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

using namespace ledsmith;

// Readable failure messages for QString comparisons.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Resolves a file under the source tree's fixture folder; the name is read as Latin-1, so fixture
// names must be ASCII.
QString fixture(const char* name) {
    return test::sourceDir() + QStringLiteral("/tests/render/fixtures/") + QString::fromLatin1(name);
}

// One line per paragraph: alignment and indents, then each run as text{family size styles colour}.
// Comparing whole descriptions shows every property of a document in one failure message.
QString describe(const QTextDocument& doc) {
    // Builds one line per block, then joins the lines with '\n' so the expected strings can be
    // written as adjacent literals.
    QStringList lines;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        // Masking to the horizontal bits drops vertical flags, so AlignCenter still reads as
        // centred; anything matching none of the three checks, including AlignLeft or no
        // alignment, prints L.
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        QString line = a & Qt::AlignHCenter   ? QStringLiteral("C")
                       : a & Qt::AlignRight   ? QStringLiteral("R")
                       : a & Qt::AlignJustify ? QStringLiteral("J")
                                              : QStringLiteral("L");
        // Indents appear only when one is non-zero, which keeps most expected lines short; a
        // WordPad bullet paragraph, for example, prints "li48 fi-24".
        if (bf.leftMargin() || bf.textIndent())
            line += QStringLiteral(" li%1 fi%2").arg(bf.leftMargin()).arg(bf.textIndent());
        line += QLatin1Char('|');
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            QString text = it.fragment().text();
            // Line separators and tabs become visible markers so each paragraph stays on a single
            // line of the description.
            text.replace(QChar::LineSeparator, QStringLiteral("<br>")).replace(u'\t', QStringLiteral("<tab>"));
            // The run's first family is used, or an empty string if it has none; QString::number
            // prints 12 as "12" and 10.5 as "10.5".
            QStringList props{f.fontFamilies().toStringList().value(0), QString::number(f.fontPointSize())};
            // Any weight above Medium counts as bold, so both DemiBold and Bold print B.
            if (f.fontWeight() > QFont::Medium)
                props << QStringLiteral("B");
            if (f.fontItalic())
                props << QStringLiteral("I");
            if (f.fontUnderline())
                props << QStringLiteral("U");
            if (f.fontStrikeOut())
                props << QStringLiteral("S");
            // A colour is printed only when the format explicitly holds the brush, so
            // default-coloured text and explicitly coloured text describe differently.
            if (f.hasProperty(QTextFormat::ForegroundBrush))
                props << f.foreground().color().name();
            // The "bg" prefix tells the highlight colour apart from the text colour in the same
            // list.
            if (f.hasProperty(QTextFormat::BackgroundBrush))
                props << QStringLiteral("bg") + f.background().color().name();
            line += text + QLatin1Char('{') + props.join(QLatin1Char(' ')) + QLatin1Char('}');
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

// Uses EXPECT rather than ASSERT because the helper returns a value; on failure it still returns
// whatever the document holds.
QString readText(const QByteArray& rtf) {
    QTextDocument doc;
    QString error;
    EXPECT_TRUE(readRtf(rtf, doc, &error)) << error.toStdString();
    // Raw text keeps no-break spaces and line separators; paragraphs become '\n'.
    return doc.toRawText().replace(QChar::ParagraphSeparator, u'\n');
}

} // namespace

// Documents written by LibreOffice (converted from the .html/.txt beside them) and RTF in the
// shapes WordPad and Word write, with GBK font names and text.
TEST(RtfReader, ReadsFixturesFromOtherPrograms) {
    struct Case {
        const char* file;
        const char* expected;
    };
    // Each expected string is the whole describe output for that file, so a single failure shows
    // every differing property at once.
    const Case cases[] = {
        {"lo_styles.rtf", "L|欢迎光临{SimSun 12 #ff0000} {DejaVu Serif 12}Welcome{Arial 12}\n"
                          "C|居中粗体{SimSun 24 B #00ff00}\n"
                          "R|Right italic{Arial 9 I #0000ff}\n"
                          "L|下划线 underline{SimSun 16 U #ffff00}\n"
                          "J|Tab<tab>and € sign, “quotes” — dash{Arial 10}"},
        {"wordpad_gbk.rtf", "L|欢迎光临{宋体 12 #ff0000} Welcome{Arial 12 #ff0000}\n"
                            "C|居中粗体{黑体 18 B #00ff00}\n"
                            "R|右对齐{宋体 9 I #ffff00} italic{Arial 9 I #ffff00}\n"
                            "L|下划线{宋体 24 U #ff0000} 完{宋体 24 #ff0000}\n"
                            "L li48 fi-24|·<tab>{Symbol 24 #ff0000}bullet{Arial 10}\n"
                            "L|"},
        {"word_gbk.rtf", "C|中文标题{宋体 22 B #ff0000}\n"
                         "R|Right {Arial 14 I #0000ff}右边{宋体 14 I #0000ff}\n"
                         "L|链接{宋体 12 U #00ff00}example{Times New Roman 12 #0000ff}图后—“Q”{宋体 12}"},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the file name to any failure inside this iteration.
        SCOPED_TRACE(c.file);
        QTextDocument doc;
        QString error;
        ASSERT_TRUE(readRtfFile(fixture(c.file), doc, &error)) << error.toStdString();
        // These fixtures must read without any repair, so the error text stays empty even on
        // success.
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(describe(doc), QString::fromUtf8(c.expected));
    }
}

TEST(RtfReader, PlainTextConvertedByLibreOfficeReadsBackAsTheSameText) {
    QTextDocument doc;
    ASSERT_TRUE(readRtfFile(fixture("lo_plain.rtf"), doc));
    // toPlainText drops the final newline that the .txt file ends with, so one is added before
    // comparing.
    EXPECT_EQ(doc.toPlainText() + QLatin1Char('\n'), QString::fromUtf8(test::readAll(fixture("lo_plain.txt"))));
}

TEST(RtfReader, UnicodeEscapesSkipTheirFallbacks) {
    struct Case {
        const char* body;
        const char* text;
    };
    const Case cases[] = {
        {R"(\u20013?\u25991?)", "中文"},
        {R"(\uc2\u20013\'d6\'d0x)", "中x"},       // two escaped fallback bytes
        {R"(\uc2\u20013ab c)", "中 c"},           // two plain fallback characters
        {R"(\uc0\u20013\u25991)", "中文"},        // no fallback at all
        {R"({\uc0\u20013}\u25991?)", "中文"},     // \uc is restored with the group
        {R"(\uc3\u20013{x}y)", "中xy"},           // skipping stops at a group boundary
        {R"(\uc1\u20013\par x)", "中x"},          // a control word can be the fallback...
        {R"(\u20013\'3fz)", "中z"},               // ...and so can an escape
        {R"(\u-27?)", "￥"},                      // negative: +65536
        {R"(\uc0\u-10179\u-8694)", "\U0001F60A"}, // surrogate pair
        {R"(\uc0\u-10179 x)", "\xEF\xBF\xBDx"},   // lone surrogate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // The body is wrapped in a minimal header whose trailing space ends the \ansi control
        // word.
        EXPECT_EQ(readText(QByteArray("{\\rtf1\\ansi ") + c.body + "}"), QString::fromUtf8(c.text));
    }
}

TEST(RtfReader, HexBytesDecodeThroughTheRunsCodePage) {
    struct Case {
        const char* rtf;
        const char* text;
    };
    // A run's bytes decode through its font's charset. When the font has no charset, or there is
    // no font, the document's \ansicpg is used instead. In the last case the lead byte is dropped
    // at the group end instead of pairing with the 'x' after it.
    const Case cases[] = {
        // GBK pairs, as two escapes or an escaped lead byte with a literal trail byte.
        {R"({\rtf1\ansi\ansicpg936{\fonttbl{\f0\fcharset134 x;}}\f0 \'d6\'d0\'ce\'c4abc})", "中文abc"},
        {R"({\rtf1\ansi\ansicpg936{\fonttbl{\f0\fcharset134 x;}}\f0 \'b0@})", "癅"},
        // The font's character set decides, whatever the document's code page.
        {R"({\rtf1\ansi\ansicpg936{\fonttbl{\f0\fcharset134 a;}{\f1\fcharset0 b;}}\f0\'d6\'d0{\f1 \'e9}})", "中é"},
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset136 a;}}\f0\'a4\'a4})", "中"},
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset128 a;}}\f0\'92\'86})", "中"},
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset129 a;}}\f0\'f1\'e9})", "中"},
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset204 a;}}\f0\'c4})", "Д"},
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset161 a;}}\f0\'d9})", "Ω"},
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset222 a;}}\f0\'a1})", "ก"},
        // Fonts without a character set, and text without a font, use the document's code page.
        {R"({\rtf1\ansi\ansicpg936{\fonttbl{\f0 a;}}\f0\'d6\'d0})", "中"},
        {R"({\rtf1\ansi\ansicpg936\'d6\'d0})", "中"},
        {R"({\rtf1\ansi\'e9})", "é"},
        // Raw 8-bit text is read like escaped bytes.
        {"{\\rtf1\\ansi\\ansicpg936 \xd6\xd0}", "中"},
        // A lead byte cut off by the end of its group.
        {R"({\rtf1\ansi\ansicpg936{\'d6}x})", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        EXPECT_EQ(readText(c.rtf), QString::fromUtf8(c.text));
    }
}

TEST(RtfReader, SymbolsEscapesAndSkippedDestinations) {
    struct Case {
        const char* body;
        const char* text;
    };
    // \line reads as U+2028, and a field keeps only its \fldrslt text. A \bin payload is skipped
    // by length, so the braces and backslashes inside it are not parsed. CR and LF are ignored,
    // but a backslash before a newline acts as \par.
    const Case cases[] = {
        {R"(a\~b\-c\_d \{\}\\)", "a\u00a0b\u00adc\u2011d {}\\"},
        {R"(\emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote)", "—–•‘’“”"},
        {R"(a\tab b\line c)", "a\tb\u2028c"},
        {R"({\field{\*\fldinst HYPERLINK "x"}{\fldrslt shown}})", "shown"},
        {R"(a{\*\unknowndest hidden {nested}}b{\pict\pngblip 89504e47}c)", "abc"},
        {R"(a{\pict\bin6 }{}\\x}b)", "ab"}, // binary data may hold braces and backslashes
        {R"({\stylesheet{\s0 Normal;}}{\info{\title t}}{\header h}{\footer f}a)", "a"},
        {R"(\foo\bar42 a\zzz-3 b)", "ab"}, // unknown words vanish with their delimiter
        {"a\r\nb\\\nc", "ab\nc"},          // line ends are not text; backslash-newline is \par
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(readText(QByteArray("{\\rtf1\\ansi ") + c.body + "}"), QString::fromUtf8(c.text));
    }
}

TEST(RtfReader, FontTableEntriesInTheirManySpellings) {
    struct Case {
        const char* fonts;
        const char* family;
    };
    // Each case defines \f1 somewhere in its table, and the test then reads the family of the text
    // "x" written in \f1. Other entries, such as Helvetica as \f0, are parsed but not checked.
    const Case cases[] = {
        {R"({\fonttbl{\f1\fswiss Liberation Sans{\*\falt Arial};}})", "Liberation Sans"},
        {R"({\fonttbl\f0\fswiss Helvetica;\f1\fmodern Courier New;})", "Courier New"}, // entries without groups
        {R"({\fonttbl{\f1\fcharset134 \'cb\'ce\'cc\'e5;}})", "宋体"},
        {R"({\fonttbl{\f1\fcharset0\cpg936 \'cb\'ce\'cc\'e5;}})", "宋体"}, // \cpg beats the charset
        {R"({\fonttbl{\f1 \u23435?\u20307?;}})", "宋体"},
        {R"({\fonttbl{\f1   Spaced Name  }})", "Spaced Name"}, // no ';', trimmed
        {R"({\fonttbl{\f1 A\tab\'7fB\'09\'3b;}})", "AB;"},     // controls dropped, ';' by hex
        {R"({\fonttbl\f1  Name \generator x})", "Name"},       // table left through a skipped word
        {R"({\fonttbl{\f1 A;}}{\fonttbl{\f1 B;}})", "B"},      // a later table redefines
        {R"({\fonttbl{\f1 A{\field{\fldrslt y}}B;}})", "Ay"},  // a nested group ends the name; nothing leaks out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fonts);
        QTextDocument doc;
        // The table is followed by "\f1 x", so the document's only run uses the font under test.
        ASSERT_TRUE(readRtf(QByteArray("{\\rtf1\\ansi") + c.fonts + "\\f1 x}", doc));
        EXPECT_EQ(doc.toPlainText(), QStringLiteral("x"));
        // Reads the first family of the first fragment of the first block.
        EXPECT_EQ(doc.begin().begin().fragment().charFormat().fontFamilies().toStringList().value(0),
                  QString::fromUtf8(c.family));
    }
}

TEST(RtfReader, FormattingFollowsGroupsPlainAndPard) {
    // \deff1 makes One the default font, and font sizes are given in half-points.
    const QByteArray rtf =
        R"({\rtf1\ansi\deff1{\fonttbl{\f0 Zero;}{\f1 One;}}{\colortbl;\red1\green2\blue3;\red255\green0\blue0;}
\qc\b a{\i\cf2\fs40 b}c\plain d\par
\qr e\pard f\par
\ul g\ul0 h\ulnone\strike i\striked0 j\highlight1 k\par
\f0\fs0 l\cf9 m\cf0 n\fs99999999 o\par})";
    QTextDocument doc;
    ASSERT_TRUE(readRtf(rtf, doc));
    EXPECT_EQ(describe(doc), QStringLiteral("C|a{One 12 B}b{One 20 B I #ff0000}c{One 12 B}d{One 12}\n"
                                            "L|ef{One 12}\n" // the last alignment before \par wins
                                            "L|g{One 12 U}h{One 12}i{One 12 S}j{One 12}k{One 12 bg#010203}\n"
                                            "L|lmn{Zero 12 bg#010203}o{Zero 1638 bg#010203}"));
}

TEST(RtfReader, ParagraphMarksMakeBlocksButTheFinalOneAddsNoLine) {
    struct Case {
        const char* body;
        int blocks;
        const char* text;
    };
    // A trailing paragraph mark adds no empty block. \sect and \page end paragraphs like \par, so
    // "a\par\sect b\page c\row" gives a, an empty block, b and c, and the final \row adds nothing.
    const Case cases[] = {
        {"", 1, ""},
        {R"(a)", 1, "a"},
        {R"(a\par)", 1, "a"},
        {R"(a\par b)", 2, "a\nb"},
        {R"(a\par\par)", 2, "a\n"},
        {R"(\par)", 1, ""},
        {R"(a\par\sect b\page c\row)", 4, "a\n\nb\nc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        QTextDocument doc;
        ASSERT_TRUE(readRtf(QByteArray("{\\rtf1\\ansi ") + c.body + "}", doc));
        EXPECT_EQ(doc.blockCount(), c.blocks);
        EXPECT_EQ(doc.toPlainText(), QString::fromUtf8(c.text));
    }
}

TEST(RtfReader, EmptyParagraphKeepsItsSize) {
    QTextDocument doc;
    // \fs72 is 36pt in half-points; the empty middle paragraph must carry that size in its block
    // character format even though it has no text.
    ASSERT_TRUE(readRtf(R"({\rtf1\ansi a\par\fs72\par\fs24 b})", doc));
    ASSERT_EQ(doc.blockCount(), 3);
    EXPECT_EQ(doc.findBlockByNumber(1).charFormat().fontPointSize(), 36);
}

// Reading clears earlier content and undo history, and marks the document unmodified.
TEST(RtfReader, LoadingReplacesTheDocumentAndLeavesItUnmodified) {
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("old"));
    ASSERT_TRUE(readRtf("{\\rtf1 new}", doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("new"));
    EXPECT_FALSE(doc.isModified());
    EXPECT_FALSE(doc.isUndoAvailable());

    QString error;
    // A missing file fails with an error text rather than leaving the error empty.
    EXPECT_FALSE(readRtfFile(fixture("does_not_exist.rtf"), doc, &error));
    EXPECT_FALSE(error.isEmpty());
}

// Damaged and hostile input: every case finishes with a definite result, an error text when it
// fails or is repaired, and a bounded document.
TEST(RtfReader, HostileInputNeverCrashesOrHangs) {
    // Ok means success with an empty error. Repaired means success with an error text describing
    // the repair. Refused means failure.
    enum Outcome { Ok, Repaired, Refused };
    struct Case {
        const char* name;
        QByteArray rtf;
        Outcome outcome;
    };
    // Input that does not open with an RTF header is refused. "Deep nesting closed" reaches
    // kMaxRtfDepth+1 levels counting the outer group and is refused, while kMaxRtfDepth levels are
    // accepted. Since the 3001-level case is Ok, the limit lies above that. A \bin longer than the
    // remaining input counts as repaired, and a negative \bin is ignored.
    const Case cases[] = {
        {"empty", QByteArray(), Refused},
        {"plain text", "hello world", Refused},
        {"html", "<html><body>{\\rtf1</body></html>", Refused},
        {"binary", QByteArray("\x00\xff{\\rtf1\x01", 9), Refused},
        {"header only", "{\\rtf", Repaired},
        {"truncated", "{\\rtf1\\ansi{\\fonttbl{\\f0 Ari", Repaired},
        {"truncated in escape", "{\\rtf1 a\\'d", Repaired},
        {"trailing backslash", "{\\rtf1 a\\", Repaired},
        {"unclosed groups", "{\\rtf1 {\\b a{\\i b", Repaired},
        {"extra closing braces", "{\\rtf1 a}}}}b", Repaired},
        {"bad hex", "{\\rtf1 a\\'zz\\'4g\\'}", Repaired},
        {"deep nesting", "{\\rtf1 " + QByteArray(100000, '{') + "x", Refused},
        {"deep nesting closed", "{\\rtf1 " + QByteArray(kMaxRtfDepth, '{') + QByteArray(kMaxRtfDepth, '}') + "}",
         Refused},
        {"nesting at the limit",
         "{\\rtf1 " + QByteArray(kMaxRtfDepth - 1, '{') + "x" + QByteArray(kMaxRtfDepth - 1, '}') + "}", Ok},
        {"a few thousand deep", "{\\rtf1 " + QByteArray(3000, '{') + "\\b x" + QByteArray(3000, '}') + "}", Ok},
        {"huge numbers", "{\\rtf1\\fs99999999999999999999999 a\\f-99999999999999 b\\cf2147483648 c\\li-999999999 d}",
         Ok},
        {"huge unicode values", "{\\rtf1\\u99999999999 \\u-99999999 \\u65536 x}", Ok},
        {"huge uc", "{\\rtf1\\uc2147483647\\u20013 abc}", Ok},
        {"huge bin", "{\\rtf1 a\\bin2147483647 xyz}", Repaired},
        {"negative bin", "{\\rtf1 a\\bin-5 b}", Ok},
        {"long control word", "{\\rtf1\\" + QByteArray(100000, 'a') + "1 b}", Ok},
        {"long number", "{\\rtf1\\fs" + QByteArray(100000, '9') + " b}", Ok},
        {"structural characters", "{\\rtf1\\uc0\\u0\\u8233\\u-560\\u-559\\u-4\\u-257\\u13\\u10 a}", Ok},
        {"undefined font and colour", "{\\rtf1\\f77\\cf5\\highlight9 a}", Ok},
        {"odd font table", "{\\rtf1{\\fonttbl\\f0 A;\\f1{\\f2 B}{\\f3\\u20013 ;}}{\\colortbl\\red999;;}\\f2 a}", Ok},
        {"many font entries", "{\\rtf1{\\fonttbl" + QByteArray("{\\f1 x;}").repeated(5000) + "}a}", Ok},
        {"many colours", "{\\rtf1{\\colortbl" + QByteArray(100000, ';') + "}\\cf99999 a}", Ok},
        {"long font name", "{\\rtf1{\\fonttbl{\\f0 " + QByteArray(100000, 'n') + ";}}\\f0 a}", Ok},
        {"many paragraphs", "{\\rtf1 " + QByteArray("\\par").repeated(20000) + "}", Ok},
        {"format flood", "{\\rtf1 " + QByteArray("\\b a\\b0 b").repeated(20000) + "}", Ok},
        {"nul bytes", QByteArray("{\\rtf1 a\0b}", 11), Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        QString error;
        const bool ok = readRtf(c.rtf, doc, &error);
        // The reader's result must match the outcome, and the error text must be empty only for
        // Ok.
        EXPECT_EQ(ok, c.outcome != Refused);
        EXPECT_EQ(error.isEmpty(), c.outcome == Ok) << error.toStdString();
        // characterCount includes the final paragraph separator, hence the +1; no input may
        // produce more characters than it has bytes.
        EXPECT_LE(doc.characterCount(), c.rtf.size() + 1);
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                EXPECT_LE(it.fragment().charFormat().fontPointSize(), 1638);
    }
}

TEST(RtfReader, StructuralCharactersNeverReachTheDocument) {
    QTextDocument doc;
    ASSERT_TRUE(readRtf("{\\rtf1\\uc0 a\\u0\\u8233\\u-560\\u-559\\u-4\\u13\\u10 b}", doc));
    EXPECT_EQ(doc.blockCount(), 1);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("ab"));
}

namespace {

// A document with every property the writer keeps, built through the editor's API.
void buildSample(QTextDocument& doc) {
    // The fg argument defaults to an invalid colour, in which case no foreground is set, so
    // describe prints no colour for that run.
    QTextCursor c(&doc);
    auto run = [&](const QString& text, const QString& family, qreal pt, QColor fg = QColor(), bool b = false,
                   bool i = false, bool u = false) {
        QTextCharFormat f;
        f.setFontFamilies({family});
        f.setFontPointSize(pt);
        if (fg.isValid())
            f.setForeground(fg);
        if (b)
            f.setFontWeight(QFont::Bold);
        f.setFontItalic(i);
        f.setFontUnderline(u);
        // Inserting with an explicit format makes each call its own fragment.
        c.insertText(text, f);
    };
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    // The cursor starts in the document's first block, so this centres that block rather than
    // adding a new one.
    c.setBlockFormat(centre);
    run(QStringLiteral("欢迎光临"), QStringLiteral("宋体"), 12, Qt::red);
    // The braces and backslash force the writer to escape them.
    run(QStringLiteral(" Welcome {x}\\y"), QStringLiteral("Arial"), 10.5, Qt::green, true);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    right.setLeftMargin(20);
    right.setTextIndent(-8);
    c.insertBlock(right);
    // Covers a tab, a line separator, a no-break space, Latin-1, a GBK-only character and an
    // astral character that the writer must emit as a surrogate pair.
    run(QStringLiteral("右\t对\u2028齐\u00a0é€\U0001F60A"), QStringLiteral("黑体"), 36, QColor(255, 255, 0), false,
        true, true);
    QTextCharFormat empty;
    empty.setFontPointSize(48);
    // This empty block carries only a 48pt block character format; the round-trip test checks it
    // is read back from block 2.
    c.insertBlock(QTextBlockFormat(), empty);
    QTextBlockFormat justify;
    justify.setAlignment(Qt::AlignJustify);
    c.insertBlock(justify);
    run(QStringLiteral("end"), QStringLiteral("SimSun"), 8, QColor(0, 0, 255), true, true);
}

} // namespace

TEST(RtfWriter, RoundTripKeepsTextAndFormatsAndIsStable) {
    QTextDocument original;
    buildSample(original);
    const QByteArray first = writeRtf(original);

    QTextDocument back;
    QString error;
    ASSERT_TRUE(readRtf(first, back, &error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    // The description and the plain text must survive the round trip, and a second write must give
    // byte-identical output.
    EXPECT_EQ(describe(back), describe(original));
    EXPECT_EQ(back.toPlainText(), original.toPlainText());
    EXPECT_EQ(back.findBlockByNumber(2).charFormat().fontPointSize(), 48);
    EXPECT_EQ(writeRtf(back), first);
}

TEST(RtfWriter, WritesTheAgreedShape) {
    QTextDocument doc;
    buildSample(doc);
    const QByteArray rtf = writeRtf(doc);
    // The output header fixes code page 936 and default font 0 before the font table.
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset")) << rtf.constData();
    // Chinese face names in GBK under charset 134, the way WordPad writes them.
    EXPECT_TRUE(rtf.contains("\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\fcharset0 Arial;}"));
    // The colour table opens with an empty auto entry, so red is index 1.
    EXPECT_TRUE(rtf.contains("{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green255\\blue0;"));
    EXPECT_TRUE(rtf.contains("\\pard\\qc\\plain"));
    EXPECT_TRUE(rtf.contains("\\uc1"));
    EXPECT_TRUE(rtf.contains("\\u27426?\\u-28722?")); // 欢迎: above 32767 goes negative
    EXPECT_TRUE(rtf.contains("\\u-10179?\\u-8694?")); // a surrogate pair, signed
    EXPECT_TRUE(rtf.contains(" Welcome \\{x\\}\\\\y"));
    EXPECT_TRUE(rtf.endsWith("\\par\n}\n"));
    // Pure ASCII apart from the escapes.
    for (char ch : rtf)
        ASSERT_LT(uchar(ch), 0x80);
}

TEST(RtfWriter, FixturesSurviveAWriteAndRead) {
    // Each fixture must give the same description after a write and read, and must write stably a
    // second time.
    for (const char* file : {"lo_styles.rtf", "lo_plain.rtf", "wordpad_gbk.rtf", "word_gbk.rtf"}) {
        SCOPED_TRACE(file);
        QTextDocument doc;
        ASSERT_TRUE(readRtfFile(fixture(file), doc));
        const QByteArray written = writeRtf(doc);
        QTextDocument back;
        ASSERT_TRUE(readRtf(written, back));
        EXPECT_EQ(describe(back), describe(doc));
        EXPECT_EQ(writeRtf(back), written);
    }
}

TEST(RtfWriter, FontNamesOutsideGbkAndWithSeparatorsRoundTrip) {
    // Covers a ';' and RTF specials in a name, a Thai character outside GBK, GBK text with ';',
    // and fullwidth letters; each must read back to the exact family.
    for (const QString& family :
         {QStringLiteral("Font;ก\\x{y}"), QStringLiteral("宋体;新"), QStringLiteral("Ｍｓ 明朝")}) {
        SCOPED_TRACE(family.toStdString());
        QTextDocument doc;
        QTextCharFormat f;
        f.setFontFamilies({family});
        QTextCursor(&doc).insertText(QStringLiteral("x"), f);
        const QByteArray rtf = writeRtf(doc);
        QTextDocument back;
        ASSERT_TRUE(readRtf(rtf, back));
        EXPECT_EQ(back.begin().begin().fragment().charFormat().fontFamilies().toStringList().value(0), family)
            << rtf.constData();
        EXPECT_EQ(writeRtf(back), rtf);
    }
}

TEST(RtfWriter, FragmentsDifferingOnlyInUnwrittenPropertiesShareARun) {
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Arial")});
    f.setFontPointSize(10);
    c.insertText(QStringLiteral("ab"), f);
    // Letter spacing is not written, so the two fragments must be merged into a single run with
    // one \plain.
    f.setFontLetterSpacing(150);
    c.insertText(QStringLiteral("cd"), f);
    int fragments = 0;
    for (auto it = doc.begin().begin(); !it.atEnd(); ++it)
        ++fragments;
    ASSERT_EQ(fragments, 2);
    const QByteArray rtf = writeRtf(doc);
    EXPECT_EQ(rtf.count("\\plain"), 1) << rtf.constData();
    // The merged run appears as one piece of text directly before the paragraph mark.
    EXPECT_TRUE(rtf.contains(" abcd\\par"));
}

TEST(RtfWriter, EmptyDocumentWritesOneEmptyParagraph) {
    QTextDocument doc;
    const QByteArray rtf = writeRtf(doc);
    QTextDocument back;
    // The target starts non-empty to show that reading replaces it, ending with the single empty
    // block.
    back.setPlainText(QStringLiteral("x"));
    ASSERT_TRUE(readRtf(rtf, back));
    EXPECT_TRUE(back.isEmpty());
    EXPECT_EQ(back.blockCount(), 1);
}
