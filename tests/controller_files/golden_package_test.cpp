// The sample compiles to the same bytes on every machine set up with scripts/setup-debian.sh: each
// package's SHA-256 is pinned here. Font packages installed beyond the set-up must not move them
// (the faces are pinned by name, see src/render/fonts.cpp).
//
// When the output changes on purpose (a renderer, the file format, the sample or the font table),
// check the new files (ledsmith-cli compile / inspect), then run
//   build/tests/test_controller_files --gtest_filter='GoldenPackages.*'
// and copy the digests it prints into kDigests.
#include "render/fonts.h"
#include "sample_support.h"
#include "test_support.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ledsmith {
namespace {

// Program number -> SHA-256 of tmp/prgK/prgK.prz.
const std::pair<int, const char*> kDigests[] = {
    {1, "3fb1ce73d0de10f843724612789e3c7b61a352668555dbd87091f6be80465f75"},
    {2, "10be66c7575a3281bf5e9095dbbd5e0f8bbd579224f3f6cda631f087436b6760"},
};

TEST(GoldenPackages, TheSampleCompilesToThePinnedBytes) {
    auto sample = test::openSample();
    ASSERT_TRUE(sample->opened);
    QTemporaryDir tmp;
    const ScreenGenerationResult result = test::compileSample(*sample, tmp.path());
    ASSERT_TRUE(result.ok);

    // A fallback face is the first suspect when the digests move: name it.
    QStringList fallbacks;
    for (const auto& line : sample->reporter.lines)
        if (line.color == LogColor::Yellow)
            fallbacks << line.text;
    EXPECT_TRUE(fallbacks.isEmpty()) << "faces fell back (run scripts/setup-debian.sh): "
                                     << fallbacks.join(QLatin1Char('\n')).toStdString();

    QString actual;
    for (const ProgramPackage& p : result.programs) {
        const QByteArray digest =
            QCryptographicHash::hash(test::readAll(p.przPath), QCryptographicHash::Sha256).toHex();
        actual += QStringLiteral("    {%1, \"%2\"},\n").arg(p.number).arg(QString::fromLatin1(digest));
    }
    QString expected;
    for (const auto& [number, digest] : kDigests)
        expected += QStringLiteral("    {%1, \"%2\"},\n").arg(number).arg(QString::fromLatin1(digest));
    EXPECT_EQ(actual.toStdString(), expected.toStdString()) << "the packages' digests, for kDigests:\n"
                                                            << actual.toStdString();
}

} // namespace
} // namespace ledsmith
