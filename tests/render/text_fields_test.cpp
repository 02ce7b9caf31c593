// Fields in texts: "{{name}}" filled from the values as a document is read, in the format of the
// field's first character, never expanding or interpreting a value.
#include "model/field_values.h"
#include "model/records.h"
#include "render/rtf_reader.h"
#include "render/text_fields.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace ledsmith;

namespace {

// Builds field values from UTF-8 pairs; a rejected name fails the test but the helper carries on
// with the rest.
FieldValues values(std::initializer_list<std::pair<const char*, const char*>> list) {
    FieldValues v;
    for (const auto& [name, value] : list)
        EXPECT_TRUE(v.set(QString::fromUtf8(name), QString::fromUtf8(value)));
    return v;
}

// Each run as text{colour,bold}, so a test sees which format every character has.
QString runs(const QTextDocument& doc) {
    // Blocks are separated by '|', and each fragment is followed by its colour name plus ",b" when
    // its weight is at least Bold.
    QString out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b != doc.begin())
            out += QLatin1Char('|');
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            out += it.fragment().text() + QLatin1Char('{') + f.foreground().color().name() +
                   (f.fontWeight() >= QFont::Bold ? QStringLiteral(",b") : QString()) + QLatin1Char('}');
        }
    }
    return out;
}

} // namespace

TEST(TextFields, PlainTextTable) {
    // The values include one that looks like a field, one holding RTF markup, an empty one and a
    // name in Chinese, to show that values are inserted as literal text.
    const FieldValues v = values({{"price", "9.99"},
                                  {"unit", "元"},
                                  {"x", "X"},
                                  {"nested", "{{x}}"},
                                  {"rtf", "\\par {\\b bold}"},
                                  {"empty", ""},
                                  {"价格", "3"}});
    struct Case {
        const char* name;
        const char* text;
        const char* filled;
        QStringList missing;
    };
    // A field needs a name that is exactly a run of allowed characters between "{{" and "}}", with
    // no blanks. Anything else stays as written and is not reported. In "{{{x}}}" the field is the
    // inner "{{x}}", so one brace is left on each side. An unknown name is reported once, however
    // often it appears.
    const Case cases[] = {
        {"plain", "今日 {{price}} 元", "今日 9.99 元", {}},
        {"adjacent", "{{price}}{{unit}}", "9.99元", {}},
        {"twice", "{{x}}-{{x}}", "X-X", {}},
        {"unknown stays as written", "a {{nope}} b {{nope}}", "a {{nope}} b {{nope}}", {"nope"}},
        {"open braces alone", "{{ and {{price", "{{ and {{price", {}},
        {"blanks inside", "{{ price }}", "{{ price }}", {}},
        {"bad characters in the name", "{{pr.ice}} {{a b}} {{a/b}} {{}}", "{{pr.ice}} {{a b}} {{a/b}} {{}}", {}},
        {"a third brace stays around", "{{{x}}}", "{X}", {}},
        {"a value is not searched again", "{{nested}}", "{{x}}", {}},
        {"markup in a value is text", "{{rtf}}", "\\par {\\b bold}", {}},
        {"empty value", "[{{empty}}]", "[]", {}},
        {"letters of any script", "{{价格}}", "3", {}},
        {"names are case-sensitive", "{{Price}}", "{{Price}}", {"Price"}},
        {"per paragraph", "{{x}}\n{{unit}}", "X\n元", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        doc.setPlainText(QString::fromUtf8(c.text));
        QStringList missing;
        fillFields(doc, &v, &missing);
        EXPECT_EQ(doc.toPlainText(), QString::fromUtf8(c.filled));
        EXPECT_EQ(missing, c.missing);
        // Filling never adds or removes paragraphs, even when a value contains \par as text.
        EXPECT_EQ(doc.blockCount(), QString::fromUtf8(c.text).count(QLatin1Char('\n')) + 1);
    }
    // Without values every field is missing and nothing changes.
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("{{a}} {{b}} {{a}}"));
    QStringList missing;
    // With no values every field is missing. The names are reported once each, in order of first
    // appearance.
    fillFields(doc, nullptr, &missing);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("{{a}} {{b}} {{a}}"));
    EXPECT_EQ(missing, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // fieldNamesIn lists distinct names in order of first appearance and ignores "{{ c }}", which
    // is not a field.
    EXPECT_EQ(fieldNamesIn(QStringLiteral("{{b}}{{a}} {{b}} {{ c }}")), (QStringList{"b", "a"}));
}

TEST(TextFields, AFieldSplitAcrossRtfRunsTakesTheFormatOfItsFirstCharacter) {
    // The writer split the field into three runs: red "{{pr", bold green "ic", blue "e}}".
    const QByteArray rtf = "{\\rtf1\\ansi{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green255\\blue0;"
                           "\\red0\\green0\\blue255;}"
                           "\\cf3 A \\cf1\\{\\{pr{\\cf2\\b ic}\\cf3 e\\}\\}{{\\cf2 \\{\\{x\\}\\}}}\\cf3  B\\par}";
    QTextDocument doc;
    ASSERT_TRUE(readRtf(rtf, doc));
    // The RTF escapes read back as literal braces, giving two complete fields in the plain text.
    ASSERT_EQ(doc.toPlainText(), QStringLiteral("A {{price}}{{x}} B"));
    const FieldValues v = values({{"price", "9.99"}, {"x", "{\\b Y}"}});
    // The "price" field starts on a red character, so 9.99 is red and not bold even though "ic"
    // was bold green. The whole "{{x}}" is green, so its value is green, and its markup is not
    // interpreted.
    fillFields(doc, &v);
    EXPECT_EQ(runs(doc), QStringLiteral("A {#0000ff}9.99{#ff0000}{\\b Y}{#00ff00} B{#0000ff}"));
}

TEST(TextFields, UsesPerWindowAndWhatHasNoValue) {
    QTemporaryDir dir;
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    play_list_struct pl;
    // The program is handed to the play list's list; the back pointer is set separately because
    // the window setup below reaches the list through the program.
    auto* program = new program_struct;
    program->program_name = QStringLiteral("节目1");
    ProgramList::addAfterCurrent(pl.programs(), program);
    program->play_list = &pl;
    // Each window gets its files in order and is appended to the program's window list.
    const auto addWindow = [&](const char* name, int kind, QStringList files) {
        auto* w = new panel_struct;
        w->panel_name = QString::fromUtf8(name);
        w->panel_type = kind;
        w->program = program;
        for (const QString& f : files)
            w->addFileAfterCurrent(f);
        WindowList::addAfterCurrent(program->windows(), w);
    };
    addWindow("字幕-1", PanelSubtitle, {write("s.txt", "{{price}} {{unit}}")});
    addWindow("图文-1", PanelImageText,
              {write("a.rtf", "{\\rtf1 \\{\\{unit\\}\\}\\par}"), write("b.txt", "{{name}} {{price}}"),
               dir.filePath(QStringLiteral("gone.txt")), write("p.PNG", "{{not}}")});
    addWindow("时间-1", PanelClock, {});
    // The clock window has no files and so gets no entry, which leaves two windows. The second
    // lists "unit" from a.rtf, then names from b.txt, following file order. Its program number
    // starts at 1.
    const std::vector<WindowFields> uses = fieldUses(pl);
    ASSERT_EQ(uses.size(), 2u);
    EXPECT_EQ(uses[0].windowName, QStringLiteral("字幕-1"));
    EXPECT_EQ(uses[0].names, (QStringList{"price", "unit"}));
    EXPECT_EQ(uses[1].names, (QStringList{"unit", "name", "price"}));
    EXPECT_EQ(uses[1].program, 1);

    FieldValues v = values({{"price", "1"}, {"unit", "元"}});
    // Each missing name is tagged "(program/window)". Without values all 5 uses count: 2 in the
    // subtitle window and 3 in the image-text window.
    EXPECT_EQ(missingFields(uses, &v), (QStringList{QStringLiteral("{{name}} (1/图文-1)")}));
    EXPECT_EQ(missingFields(uses, nullptr).size(), 5);
    pl.field_values = std::make_shared<FieldValues>(v);
    // The refusal text is built from the values attached to the play list; asking about a program
    // number that does not exist gives an empty refusal.
    const QString refusal = missingFieldsRefusal(pl);
    EXPECT_TRUE(refusal.contains(QStringLiteral("{{name}} (1/图文-1)"))) << refusal.toStdString();
    EXPECT_TRUE(missingFieldsRefusal(pl, 2).isEmpty()); // no program 2

    // PROJECT.vars beside the project, under the values given.
    write("shop.vars", "name=张三\nprice=2\n");
    QString error;
    // shop.led picks up shop.vars beside it. The given values win over the file, so price is 3,
    // unit comes only from the given values, and name comes only from the file.
    EXPECT_TRUE(attachFieldValues(pl, dir.filePath(QStringLiteral("shop.led")),
                                  values({{"unit", "kg"}, {"price", "3"}}), &error))
        << error.toStdString();
    EXPECT_EQ(pl.field_values->all(),
              (std::map<QString, QString>{{"name", QStringLiteral("张三")}, {"price", "3"}, {"unit", "kg"}}));
    // With nothing given, shop.vars has no unit, so the call fails and the error names the window
    // that uses it.
    EXPECT_FALSE(attachFieldValues(pl, dir.filePath(QStringLiteral("shop.led")), {}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("{{unit}} (1/字幕-1)"))) << error.toStdString();
    write("bad.vars", "name\n");
    // A line without '=' makes the file unreadable, and the error names that file.
    EXPECT_FALSE(attachFieldValues(pl, dir.filePath(QStringLiteral("bad.led")), v, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("bad.vars"))) << error.toStdString();
}
