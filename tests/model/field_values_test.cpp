// Values files (NAME=VALUE lines) and the rules for field names and values.
#include "model/field_values.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ledsmith;

// Each case is parsed under the name t.vars, and its whole name-to-value map is compared, so an
// extra or missing entry also fails. The cases show that a leading BOM and CR LF endings are
// dropped and blanks around names and values are trimmed. Only the first '=' splits, braces and
// backslashes stay literal text, and an empty file gives an empty map.
TEST(FieldValues, ValuesFilesReadAsWritten) {
    struct Case {
        const char* name;
        QByteArray bytes;
        std::map<QString, QString> expected;
    };
    const Case cases[] = {
        {"plain", "price=9.99\nname=鸡蛋\n", {{"price", "9.99"}, {"name", QStringLiteral("鸡蛋")}}},
        {"comments, blank lines, CR LF, BOM, blanks around",
         "\xEF\xBB\xBF# prices\r\n\r\n  price = 9.99 \r\n\tunit=元\r\n",
         {{"price", "9.99"}, {"unit", QStringLiteral("元")}}},
        {"first '=' splits, markup stays text",
         "a=b=c\nb={{x}} \\par {\\b y}\n",
         {{"a", "b=c"}, {"b", "{{x}} \\par {\\b y}"}}},
        {"empty value, digits, '-' and '_' in names, letters of any script",
         "x-1=\n_y=1\n价格=3\n",
         {{"x-1", ""}, {"_y", "1"}, {QStringLiteral("价格"), "3"}}},
        {"no last newline", "a=1", {{"a", "1"}}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldValues v;
        QString error;
        ASSERT_TRUE(FieldValues::parse(c.bytes, QStringLiteral("t.vars"), v, &error)) << error.toStdString();
        EXPECT_EQ(v.all(), c.expected);
    }
}

TEST(FieldValues, BadLinesAreRefusedWithTheirNumber) {
    struct Case {
        QByteArray bytes;
        const char* says; // a part of the message
    };
    const Case cases[] = {
        {"a=1\njust text\n", "第 2 行"}, {"a=1\nb c=2\n", "b c"},
        {"{{a}}=1\n", "{{a}}"},          {"=1\n", "第 1 行"},
        {"a=1\nb=2\na=3\n", "第 3 行"},  {"a=\xFF\xFE\n", "UTF-8"},
        {"a=caf\xC3\n", "UTF-8"},        {"a=x\x01y\n", "控制字符"},
        {"a=x\ry\n", "控制字符"},        {"a=" + QByteArray(1001, 'x') + "\n", "1001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.left(40).toStdString());
        FieldValues v;
        QString error;
        EXPECT_FALSE(FieldValues::parse(c.bytes, QStringLiteral("t.vars"), v, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
        EXPECT_TRUE(error.startsWith(QStringLiteral("t.vars"))) << error.toStdString();
        // A bad line anywhere leaves v empty, even when the lines before it were good.
        EXPECT_TRUE(v.isEmpty()); // nothing half-read
    }
    // 1000 characters, counted as characters and not UTF-16 units, are fine.
    FieldValues v;
    // 1000 ideographs are 1000 UTF-16 units, while the 1000 astral characters below are 2000
    // units. Both pass and one more character fails, so the limit counts characters. An empty file
    // name and a null error pointer are accepted.
    EXPECT_TRUE(FieldValues::parse("a=" + QString(1000, QChar(0x4E00)).toUtf8(), {}, v, nullptr));
    QString astral;
    for (int i = 0; i < 1000; ++i)
        astral += QString::fromUcs4(U"\U0001F600", 1);
    EXPECT_TRUE(v.set(QStringLiteral("b"), astral));
    EXPECT_FALSE(v.set(QStringLiteral("b"), astral + QStringLiteral("x")));
    // A line or paragraph separator would break a text line too.
    EXPECT_FALSE(v.set(QStringLiteral("c"), QStringLiteral("a\u2028b")));
}

TEST(FieldValues, OverlayTakesTheNewValuesNameByName) {
    FieldValues base, over;
    ASSERT_TRUE(base.set(QStringLiteral("a"), QStringLiteral("1")));
    ASSERT_TRUE(base.set(QStringLiteral("b"), QStringLiteral("2")));
    ASSERT_TRUE(over.set(QStringLiteral("b"), QStringLiteral("3")));
    // overlay keeps a from base, replaces b with over's value, and adds no name that neither has.
    base.overlay(over);
    EXPECT_EQ(*base.find(QStringLiteral("a")), QStringLiteral("1"));
    EXPECT_EQ(*base.find(QStringLiteral("b")), QStringLiteral("3"));
    EXPECT_EQ(base.find(QStringLiteral("c")), nullptr);
}

TEST(FieldValues, FilesBesideTheProjectAndTooLargeFiles) {
    // The last suffix is replaced whatever its case, '.LED' included, and earlier dots stay. A
    // name without a suffix gets '.vars' appended, and an empty path gives an empty result.
    EXPECT_EQ(valuesFileFor(QStringLiteral("/p/shop.led")), QStringLiteral("/p/shop.vars"));
    EXPECT_EQ(valuesFileFor(QStringLiteral("/p/shop.v2.LED")), QStringLiteral("/p/shop.v2.vars"));
    EXPECT_EQ(valuesFileFor(QStringLiteral("/p/shop")), QStringLiteral("/p/shop.vars"));
    EXPECT_EQ(valuesFileFor(QString()), QString());

    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.vars"));
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is one byte over kMaxValuesFileBytes. Both the oversized read and the missing file
    // must fail with the file's name in the error.
    f.write(QByteArray(kMaxValuesFileBytes + 1, '#'));
    f.close();
    FieldValues v;
    QString error;
    EXPECT_FALSE(FieldValues::readFile(big, v, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("big.vars")));
    EXPECT_FALSE(FieldValues::readFile(dir.filePath(QStringLiteral("none.vars")), v, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("none.vars")));
}
