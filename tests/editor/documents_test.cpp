/*
 * Checks that newDocumentPath picks the first unused number n in <kind>_<program>_n.rtf under the
 * document folder, and returns an empty path once 0 through 200 are taken. It also checks that
 * createEmptyDocument refuses a file that already exists.
 */
#include "editor/documents.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ledsmith;

TEST(Documents, NewNamesTakeTheFirstFreeNumberAndNeverOverwrite) {
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("doc"));
    const QString first = newDocumentPath(doc, DocumentKind::Subtitle, 2);
    EXPECT_TRUE(first.endsWith(QStringLiteral("/doc/字幕_2_0.rtf"))) << first.toStdString();
    ASSERT_TRUE(createEmptyDocument(first));
    EXPECT_FALSE(createEmptyDocument(first)); // taken meanwhile: not replaced
    EXPECT_TRUE(newDocumentPath(doc, DocumentKind::Subtitle, 2).endsWith(QStringLiteral("字幕_2_1.rtf")));
    EXPECT_TRUE(newDocumentPath(doc, DocumentKind::ImageText, 0).endsWith(QStringLiteral("文本_0_0.rtf")));

    // These 201 files fill every number for program 1.
    for (int n = 0; n <= 200; ++n) {
        QFile f(QStringLiteral("%1/文本_1_%2.rtf").arg(doc).arg(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(newDocumentPath(doc, DocumentKind::ImageText, 1).isEmpty());
}
