// The readable dump and the JSON come from one walk over the decoded records: every field the JSON
// holds is in the dump, for every window kind of the sample.
#include "controller_files/decoded_dump.h"
#include "sample_support.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ledsmith;

namespace {
// Walks objects and arrays to any depth and adds every object key it meets; scalar values add
// nothing. Because keys goes into a set, a key repeated across records is kept once.
void collectKeys(const QJsonValue& v, QSet<QString>& keys) {
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            keys.insert(it.key());
            collectKeys(it.value(), keys);
        }
    } else if (v.isArray()) {
        for (const QJsonValue& x : v.toArray())
            collectKeys(x, keys);
    }
}
} // namespace

TEST(DecodedDump, TheDumpAndTheJsonShowTheSameFields) {
    const auto sample = test::openSample();
    ASSERT_TRUE(sample->opened);
    QTemporaryDir dir;
    ASSERT_TRUE(test::compileSample(*sample, dir.path()).ok);
    QSet<QString> kinds;
    // Only programs 1 and 2 are read, and between them their records must cover all five kinds
    // checked at the end.
    for (int k = 1; k <= 2; ++k) {
        const DecodedFile f = readControllerFile(dir.filePath(QStringLiteral("prg%1/prg%1.prz").arg(k)));
        ASSERT_TRUE(f.ok());
        const QJsonObject json = decodedToJson(f);
        const QString text = dumpDecoded(f);
        EXPECT_TRUE(text.contains(QStringLiteral("(check byte good)")));
        QSet<QString> keys;
        collectKeys(json, keys);
        // A key counts as shown when the dump has it followed by a colon or by a space, so both
        // "name: x" and "name x" styles pass.
        for (const QString& key : keys)
            EXPECT_TRUE(text.contains(key + QLatin1Char(':')) || text.contains(key + QLatin1Char(' ')))
                << key.toStdString();
        for (const QJsonValue& r : json[QStringLiteral("records")].toArray())
            kinds.insert(r[QStringLiteral("data")][QStringLiteral("kind")].toString());
    }
    // The set comparison fails both when a kind never appeared and when an unexpected kind turned
    // up.
    EXPECT_EQ(kinds, (QSet<QString>{QStringLiteral("border"), QStringLiteral("image-text"), QStringLiteral("subtitle"),
                                    QStringLiteral("clock"), QStringLiteral("dial")}))
        << "every record kind walked";
}
