/*
 * Checks the LED font helpers: point-to-pixel conversion, installing substitutes for Windows face
 * names, the two pinned families for each face with their fallback notes, and rendering that
 * leaves only pure colours at any image resolution. All tests run in one process and share Qt's
 * global substitution table and the queue of fallback notes. For that reason the pinning test
 * first drains any notes that earlier tests left before checking its own.
 */
#include "render/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QSet>

#include "test_support.h"

#include <gtest/gtest.h>

namespace ledsmith {
namespace {

// The cases fit pixels = points * 96 / 72, rounded to nearest: 8 points gives 10.67, so 11, and 11
// points gives 14.67, so 15. Zero and negative sizes give 1. ledFont must carry the same pixel
// size, so its size does not depend on the display's DPI.
TEST(FontTest, PointsMapToPixelsAsAt96Dpi) {
    const struct {
        int points, pixels;
    } cases[] = {{8, 11}, {9, 12}, {10, 13}, {11, 15}, {12, 16}, {18, 24}, {24, 32}, {0, 1}, {-5, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(pointsToPixels(c.points), c.pixels) << c.points << " points";
        EXPECT_EQ(ledFont(QStringLiteral("宋体"), c.points).pixelSize(), c.pixels) << c.points;
    }
}

TEST(FontTest, WindowsFaceNamesResolveToInstalledFaces) {
    installFontSubstitutions();
    installFontSubstitutions(); // a second call adds nothing
    const QStringList installed = QFontDatabase::families();
    const QString cjk = QStringLiteral("星期日年月时分秒");
    const struct {
        const char* face;
        bool needsCjk;
    } cases[] = {
        {"宋体", true},           {"SimSun", true}, {"新宋体", true},
        {"黑体", true},           {"SimHei", true}, {"Tahoma", false},
        {"MS Sans Serif", false}, {"Arial", false}, {"Times New Roman", false},
    };
    // Each face must have substitutes with no duplicates; the set comparison catches any repeated
    // entry.
    for (const auto& c : cases) {
        const QString face = QString::fromUtf8(c.face);
        const QStringList subs = QFont::substitutes(face);
        ASSERT_FALSE(subs.isEmpty()) << c.face;
        EXPECT_EQ(subs.size(), QSet<QString>(subs.begin(), subs.end()).size()) << c.face << ": duplicated substitutes";

        const QFont font = ledFont(face, 12);
        const QString resolved = QFontInfo(font).family();
        EXPECT_TRUE(installed.contains(resolved)) << c.face << " -> " << resolved.toStdString();
        // The Windows face itself is expected to be absent, so the family Qt resolves must differ
        // from it.
        EXPECT_NE(resolved, face) << c.face << " is not installed, so it must have been replaced";
        if (c.needsCjk) {
            const QFontMetrics fm(font);
            // Every sample CJK character must have a glyph in the resolved font, not only in some
            // other fallback.
            for (QChar ch : cjk)
                EXPECT_TRUE(fm.inFont(ch))
                    << c.face << " -> " << resolved.toStdString() << " lacks U+" << std::hex << int(ch.unicode());
        }
    }
}

TEST(FontTest, FacesArePinnedToTheTableWhateverElseIsInstalled) {
    takeFontFallbackNotes(); // what earlier tests left
    // The faces scripts/setup-debian.sh installs; any other installed face (Nimbus Sans, a real
    // Arial) must not take their place.
    const struct {
        const char* face;
        const char* first;
    } cases[] = {
        {"宋体", "AR PL UMing CN"},         {"SimSun", "AR PL UMing CN"},
        {"黑体", "WenQuanYi Zen Hei"},      {"Tahoma", "DejaVu Sans"},
        {"MS Sans Serif", "DejaVu Sans"},   {"Arial", "Liberation Sans"},
        {"arial", "Liberation Sans"},       {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"}, {"DejaVu Serif", "DejaVu Serif"}, // installed and outside the table: itself
    };
    for (const auto& c : cases) {
        const QString face = QString::fromUtf8(c.face);
        const QStringList pinned = pinnedFamilies(face);
        // Exactly two families: the face's own replacement first and a CJK face second.
        ASSERT_EQ(pinned.size(), 2) << c.face;
        EXPECT_EQ(pinned.front(), QString::fromUtf8(c.first)) << c.face;
        // Chinese text in a Latin face finds its glyphs in a pinned CJK face, not in fontconfig's pick.
        EXPECT_TRUE(pinned.back() == QStringLiteral("WenQuanYi Zen Hei") ||
                    pinned.back() == QStringLiteral("AR PL UMing CN"))
            << c.face;
        // ledFont must resolve to the first pinned family rather than to whatever the system would
        // choose.
        EXPECT_EQ(QFontInfo(ledFont(face, 12)).family(), pinned.front()) << c.face;
    }
    EXPECT_EQ(takeFontFallbackNotes(), QStringList()) << "the set-up's faces are all installed";

    // A face nobody has: the default face, said once.
    const QStringList unknown = pinnedFamilies(QStringLiteral("No Such Face 7"));
    EXPECT_EQ(unknown, (QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Zen Hei")}));
    const QStringList notes = takeFontFallbackNotes();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes.front().contains(QStringLiteral("No Such Face 7")) &&
                notes.front().contains(QStringLiteral("DejaVu Sans")))
        << notes.front().toStdString();
    // The same unknown face in different case adds no second note.
    pinnedFamilies(QStringLiteral("no such face 7"));
    EXPECT_TRUE(takeFontFallbackNotes().isEmpty());
}

TEST(FontTest, LedTextHasOnlyPureColours) {
    // Every face and size the clock page offers; any antialiasing would leave a blend of red
    // or green with black.
    for (const char* face : {"宋体", "黑体", "Tahoma", "Arial"}) {
        for (int points : {8, 12, 24}) {
            QImage img = ledImage(200, 40);
            QPainter p(&img);
            setLedRenderHints(p);
            // Only the 24-point font is requested bold, so bold glyphs are checked too.
            p.setFont(ledFont(QString::fromUtf8(face), points, points == 24));
            p.setPen(QColor(255, 0, 0));
            p.drawText(QPoint(1, 30), QStringLiteral("星期日 09:05"));
            p.setPen(QColor(0, 255, 0));
            p.drawText(QPoint(120, 30), QStringLiteral("Wg"));
            p.end();
            const QSet<QRgb> colours = test::coloursOf(img);
            EXPECT_TRUE(colours.contains(qRgb(255, 0, 0))) << face << ' ' << points;
            const QSet<QRgb> pure{qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0)};
            EXPECT_TRUE((colours - pure).isEmpty())
                << face << ' ' << points << ": " << (colours - pure).size() << " blended colours";
        }
    }
}

TEST(FontTest, TextIsTheSameWhateverTheImageResolution) {
    // A 12-point LED font is 16 pixels on a 96 DPI image and on a 72 DPI one alike.
    auto paint = [](int dotsPerMeter) {
        QImage img = ledImage(80, 24);
        img.setDotsPerMeterX(dotsPerMeter);
        img.setDotsPerMeterY(dotsPerMeter);
        QPainter p(&img);
        setLedRenderHints(p);
        p.setFont(ledFont(QStringLiteral("宋体"), 12));
        p.setPen(Qt::red);
        p.drawText(QPoint(0, 18), QStringLiteral("12:37高"));
        return img;
    };
    const QImage at96 = paint(kLedDotsPerMeter);
    // 2835 dots per metre is about 72 DPI (72 / 0.0254). QImage equality compares every pixel, so
    // any change in glyph size would show.
    EXPECT_EQ(at96, paint(2835));
    EXPECT_EQ(at96.dotsPerMeterX(), kLedDotsPerMeter);
}

// ledImage must give an RGB32 image filled with black, and a null image for a negative width.
TEST(FontTest, LedImageIsBlackAndNeverNegative) {
    const QImage img = ledImage(3, 2);
    EXPECT_EQ(img.format(), QImage::Format_RGB32);
    EXPECT_EQ(test::coloursOf(img), QSet<QRgb>{qRgb(0, 0, 0)});
    EXPECT_TRUE(ledImage(-4, 10).isNull());
    EXPECT_EQ(bgrColor(0x00FFFF), QColor(255, 255, 0)); // 0x00BBGGRR: yellow
    EXPECT_EQ(bgrColor(0xFF0000), QColor(0, 0, 255));
}

} // namespace
} // namespace ledsmith
