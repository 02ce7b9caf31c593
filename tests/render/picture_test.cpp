#include "render/picture.h"

#include "picture_files.h"
#include "render/led_raster.h"
#include "test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

using namespace ledsmith;
using ledsmith::test::readAll;
using ledsmith::test::sourceDir;
using ledsmith::test::writeAll;

namespace {

const QRgb kSentinel = qRgb(1, 2, 3);

QString fixture(const QString& name) {
    return sourceDir() + "/tests/render/fixtures/pictures/" + name;
}

QImage sentinelImage(int w, int h) {
    QImage image(w, h, kWorkFormat);
    image.fill(kSentinel);
    return image;
}

bool untouched(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kSentinel)
                return false;
    return true;
}

// What a uniformly coloured picture becomes: its own grey is the mean.
QRgb stretchedUniform(QRgb c) {
    const auto t = levelTable(greyLevel(c));
    return qRgb(t[qRed(c)], t[qGreen(c)], t[qBlue(c)]);
}

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetPictureLoader();
        ASSERT_TRUE(dir.isValid());
    }
    // A copy of a fixture under another name in a scratch folder.
    QString copy(const QString& name, const QString& as) {
        const QString path = dir.filePath(as);
        EXPECT_TRUE(writeAll(path, readAll(fixture(name))));
        return path;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(PictureTest, MissingFileReturnsMinusOne) {
    QImage target = sentinelImage(4, 4);
    EXPECT_EQ(DrawPicture(fixture("no_such_picture.png"), 0, target, 4, 4), -1);
    EXPECT_EQ(DrawPicture(QString(), 0, target, 4, 4), -1);
    EXPECT_EQ(DrawPicture(dir.path(), 0, target, 4, 4), -1); // a folder is no file
    QImage null;
    EXPECT_EQ(DrawPicture(fixture("no_such_picture.png"), 0, null, 4, 4), -1);
    EXPECT_TRUE(untouched(target));
}

TEST_F(PictureTest, ExtensionsAreMatchedIgnoringCase) {
    const struct {
        const char* path;
        const char* format;
    } cases[] = {{"a.gif", "gif"},   {"a.ICO", "ico"},   {"a.Tif", "tiff"}, {"a.tiff", "tiff"}, {"a.JPG", "jpeg"},
                 {"a.jpeg", "jpeg"}, {"x/a.png", "png"}, {"a.bmp", "bmp"},  {"a.webp", ""},     {"a.txt", ""},
                 {"a", ""},          {"dir.png/a", ""},  {"a.png.bak", ""}, {".png", "png"}};
    for (const auto& c : cases)
        EXPECT_EQ(pictureFormat(QString::fromLatin1(c.path)), QByteArray(c.format)) << c.path;
}

TEST_F(PictureTest, StillPicturesOfEveryFormatPaintAndReturnZero) {
    const struct {
        const char* name;
        QRgb colour;
        bool exact;
    } cases[] = {
        {"still.png", qRgb(200, 40, 0), true},  {"still.bmp", qRgb(0, 0, 255), true},
        {"still.jpg", qRgb(0, 255, 0), false},  {"still.tif", qRgb(255, 255, 0), true},
        {"still.ico", qRgb(255, 0, 255), true},
    };
    for (const auto& c : cases) {
        for (const QString& path : {fixture(c.name), copy(c.name, QString::fromLatin1(c.name).toUpper())}) {
            QImage target = sentinelImage(9, 7);
            EXPECT_EQ(DrawPicture(path, 3, target, 9, 7), 0) << path.toStdString();
            if (c.exact)
                EXPECT_EQ(target.pixel(8, 6), stretchedUniform(c.colour)) << path.toStdString();
            else
                EXPECT_NE(target.pixel(8, 6), kSentinel) << path.toStdString();
        }
    }
    // The two longer spellings.
    QImage target = sentinelImage(3, 3);
    EXPECT_EQ(DrawPicture(copy("still.tif", "copy.tiff"), 0, target, 3, 3), 0);
    EXPECT_EQ(target.pixel(0, 0), stretchedUniform(qRgb(255, 255, 0)));
    target = sentinelImage(3, 3);
    EXPECT_EQ(DrawPicture(copy("still.jpg", "copy.JPEG"), 0, target, 3, 3), 0);
    EXPECT_NE(target.pixel(0, 0), kSentinel);
}

TEST_F(PictureTest, AnimatedGifReportsTwelveFramesForEveryIndex) {
    // Frame k of the fixture is uniformly (20k, 255 - 20k, 10k). Forward, then backward, so the
    // loader both continues and restarts its reader.
    std::vector<int> order;
    for (int k = 0; k < 12; ++k)
        order.push_back(k);
    for (int k = 11; k >= 0; --k)
        order.push_back(k);
    for (int k : order) {
        QImage target = sentinelImage(6, 5);
        ASSERT_EQ(DrawPicture(fixture("anim12.gif"), k, target, 6, 5), 12) << k;
        EXPECT_EQ(target.pixel(5, 4), stretchedUniform(qRgb(20 * k, 255 - 20 * k, 10 * k))) << k;
    }
    // Out-of-range indices are held to the first and last frame.
    for (auto [index, frame] : {std::pair{-4, 0}, {12, 11}, {1000, 11}}) {
        QImage target = sentinelImage(2, 2);
        EXPECT_EQ(DrawPicture(fixture("anim12.gif"), index, target, 2, 2), 12) << index;
        EXPECT_EQ(target.pixel(1, 1), stretchedUniform(qRgb(20 * frame, 255 - 20 * frame, 10 * frame))) << index;
    }
}

TEST_F(PictureTest, PicturesThatDoNotDecodeLeaveTheTargetAlone) {
    auto write = [&](const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeAll(path, bytes));
        return path;
    };
    const QString cases[] = {
        fixture("not_a_picture.png"),
        copy("not_a_picture.png", "garbage.gif"),
        copy("not_a_picture.png", "garbage.tif"),
        copy("not_a_picture.png", "garbage.ico"),
        copy("still.png", "still.webp"), // an extension outside the list decodes nothing
        copy("still.png", "noextension"),
        write("cut.gif", readAll(fixture("anim12.gif")).left(10)), // cut inside its header
        write("empty.png", QByteArray()),
        // Formats outside the six are not taken from the content either.
        write("portable.png", QByteArray("P6\n2 2\n255\n") + QByteArray(12, char(0xC8))),
        write("vector.bmp", QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'>"
                                       "<rect width='4' height='4' fill='red'/></svg>")),
    };
    for (const QString& path : cases) {
        QImage target = sentinelImage(5, 5);
        EXPECT_EQ(DrawPicture(path, 0, target, 5, 5), 0) << path.toStdString();
        EXPECT_TRUE(untouched(target)) << path.toStdString();
    }
}

TEST_F(PictureTest, ContentDecidesWhenTheExtensionIsWrong) {
    QImage target = sentinelImage(4, 3);
    const int n = DrawPicture(fixture("png_content.gif"), 0, target, 4, 3);
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 1); // counted as one frame by the callers either way
    EXPECT_EQ(target.pixel(0, 0), stretchedUniform(qRgb(200, 40, 0)));

    target = sentinelImage(5, 4);
    EXPECT_EQ(DrawPicture(copy("anim12.gif", "gif_inside.bmp"), 0, target, 5, 4), 0);
    EXPECT_EQ(target.pixel(0, 0), stretchedUniform(qRgb(0, 255, 0)));
}

TEST_F(PictureTest, LevelStretchOfAMidGreyPicture) {
    // Mean (140 + 70 + 128 + 174) / 4 = 128: brightness 0.
    QImage target = sentinelImage(2, 2);
    ASSERT_EQ(DrawPicture(fixture("grey_mean128.png"), 0, target, 2, 2), 0);
    EXPECT_EQ(target.pixel(0, 0), qRgb(154, 154, 154));
    EXPECT_EQ(target.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(target.pixel(0, 1), qRgb(128, 128, 128));
    EXPECT_EQ(target.pixel(1, 1), qRgb(229, 229, 229));
}

TEST_F(PictureTest, GreyLevelOfEveryColour) {
    for (QRgb c = 0; c < (1u << 24); ++c)
        if (greyLevel(c) != (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000)
            FAIL() << std::hex << c;
    static_assert(greyLevel(qRgb(255, 255, 255)) == 255 && greyLevel(qRgb(0, 0, 0)) == 0);
}

TEST_F(PictureTest, LevelTable) {
    const struct {
        double mean;
        int v, out;
    } cases[] = {
        {128, 128, 128},   {128, 140, 154}, {128, 70, 0},
        {128, 0, 0},       {128, 255, 255}, {100, 100, 73},    // brightness +7
        {200, 150, 158},                                       // brightness -18
        {200, 200, 255},   {60, 60, 0},     {131.9, 128, 128}, // brightness trunc(-0.975) = 0, not -1
        {132, 128, 127},                                       // brightness -1
        {127.5, 129, 130},
    };
    for (const auto& c : cases)
        EXPECT_EQ(levelTable(c.mean)[size_t(c.v)], c.out) << "mean " << c.mean << " value " << c.v;
}

TEST_F(PictureTest, NearestPixelResamplingAndMean) {
    // A source with distinct columns and rows, in the formats decoders hand out, resampled up,
    // down and to its own size. The reference takes every pixel of the source in the work format.
    QImage source(5, 4, QImage::Format_ARGB32);
    std::mt19937 gen(3);
    std::uniform_int_distribution<int> channel(0, 255);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            source.setPixel(x, y, qRgba(channel(gen), channel(gen), channel(gen), channel(gen)));
    const QImage::Format formats[] = {
        kWorkFormat,           QImage::Format_ARGB32,     QImage::Format_ARGB32_Premultiplied,
        QImage::Format_RGB888, QImage::Format_Indexed8,   QImage::Format_Grayscale8,
        QImage::Format_Mono,   QImage::Format_RGBA64,     QImage::Format_RGBA8888,
        QImage::Format_RGB16,  QImage::Format_Grayscale16};
    for (QImage::Format format : formats) {
        const QImage input = source.convertToFormat(format);
        const QImage work = toWorkFormat(input);
        for (QSize size : {QSize(5, 4), QSize(13, 7), QSize(3, 2), QSize(37, 23), QSize(1, 1), QSize(100, 1)}) {
            const int w = size.width(), h = size.height();
            double mean = -1;
            const QImage out = preparePicture(input, w, h, QRect(0, 0, w, h), &mean);
            ASSERT_EQ(out.size(), size) << format;
            ASSERT_EQ(out.format(), kWorkFormat) << format;
            // The mean of the whole result, counted the slow way.
            const float rx = float(5) / float(w), ry = float(4) / float(h);
            qint64 sum = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    sum += greyLevel(work.pixel(int(float(x) * rx), int(float(y) * ry)));
            EXPECT_DOUBLE_EQ(mean, double(sum) / (w * h)) << format << " " << w << "x" << h;
            const auto table = levelTable(mean);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const QRgb s = work.pixel(int(float(x) * rx), int(float(y) * ry));
                    ASSERT_EQ(out.pixel(x, y), qRgb(table[qRed(s)], table[qGreen(s)], table[qBlue(s)]))
                        << format << " " << w << "x" << h << " at " << x << "," << y;
                }
        }
    }
    // Only the visible part is built, with the mean of the whole, up and down.
    for (auto [size, visible] : {std::pair{QSize(37, 23), QRect(30, 20, 100, 100)},
                                 {QSize(13, 7), QRect(3, 2, 5, 4)},
                                 {QSize(3, 3), QRect(-4, 0, 100, 100)},
                                 {QSize(3, 3), QRect(1, 1, 1, 1)}}) {
        const int w = size.width(), h = size.height();
        double whole = 0, part = 0;
        const QImage full = preparePicture(source, w, h, QRect(0, 0, w, h), &whole);
        const QImage corner = preparePicture(source, w, h, visible, &part);
        EXPECT_EQ(whole, part);
        EXPECT_EQ(corner, full.copy(visible & full.rect())) << w << "x" << h;
    }
}

TEST_F(PictureTest, TransparentPartsAreDark) {
    QImage target = sentinelImage(2, 1);
    ASSERT_EQ(DrawPicture(fixture("alpha.png"), 0, target, 2, 1), 0);
    EXPECT_EQ(target.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(target.pixel(1, 0), qRgb(255, 255, 255));
}

TEST_F(PictureTest, EmptyAndHugeTargets) {
    for (QSize size : {QSize(0, 4), QSize(4, 0), QSize(-5, 4), QSize(4, -1), QSize(kMaxPictureSide + 1, 4)}) {
        QImage target = sentinelImage(4, 4);
        EXPECT_EQ(DrawPicture(fixture("anim12.gif"), 0, target, size.width(), size.height()), 0);
        EXPECT_TRUE(untouched(target));
    }
    QImage null;
    EXPECT_EQ(DrawPicture(fixture("still.png"), 0, null, 4, 4), 0);

    // A window far wider than the target: only what the target holds is built and painted.
    QImage target = sentinelImage(8, 8);
    EXPECT_EQ(DrawPicture(fixture("anim12.gif"), 2, target, 100000, 8), 12);
    EXPECT_EQ(target.pixel(7, 7), stretchedUniform(qRgb(40, 215, 20)));
    target = sentinelImage(8, 8);
    EXPECT_EQ(DrawPicture(fixture("still.png"), 0, target, 100000, 100000), 0);
    EXPECT_EQ(target.pixel(7, 7), stretchedUniform(qRgb(200, 40, 0)));

    // A window smaller than the target paints only its own rectangle.
    target = sentinelImage(8, 8);
    EXPECT_EQ(DrawPicture(fixture("still.png"), 0, target, 3, 2), 0);
    EXPECT_NE(target.pixel(2, 1), kSentinel);
    EXPECT_EQ(target.pixel(3, 1), kSentinel);
    EXPECT_EQ(target.pixel(2, 2), kSentinel);
}

TEST_F(PictureTest, PainterTargetPaintsAtItsOrigin) {
    QImage target = sentinelImage(10, 10);
    {
        QPainter painter(&target);
        painter.translate(4, 5);
        EXPECT_EQ(DrawPicture(fixture("still.bmp"), 0, painter, 3, 3), 0);
    }
    EXPECT_EQ(target.pixel(3, 5), kSentinel);
    EXPECT_EQ(target.pixel(4, 5), stretchedUniform(qRgb(0, 0, 255)));
    EXPECT_EQ(target.pixel(9, 9), kSentinel);
    EXPECT_EQ(target.pixel(6, 7), stretchedUniform(qRgb(0, 0, 255)));
    // Painting into a 24-bit target works the same.
    QImage rgb888(3, 3, QImage::Format_RGB888);
    rgb888.fill(Qt::black);
    EXPECT_EQ(DrawPicture(fixture("still.bmp"), 0, rgb888, 3, 3), 0);
    EXPECT_EQ(rgb888.pixel(2, 2), stretchedUniform(qRgb(0, 0, 255)));
}

TEST_F(PictureTest, ReplacedFileIsDecodedAgain) {
    // Same path, same size, different picture: the loader must not serve the old one.
    const QString path = copy("still.png", "swap.png");
    QImage target = sentinelImage(2, 2);
    ASSERT_EQ(DrawPicture(path, 0, target, 2, 2), 0);
    EXPECT_EQ(target.pixel(0, 0), stretchedUniform(qRgb(200, 40, 0)));
    QImage other(4, 3, QImage::Format_RGB32);
    other.fill(qRgb(0, 0, 200));
    ASSERT_TRUE(other.save(path, "PNG"));
    target = sentinelImage(2, 2);
    ASSERT_EQ(DrawPicture(path, 0, target, 2, 2), 0);
    EXPECT_EQ(target.pixel(0, 0), stretchedUniform(qRgb(0, 0, 200)));
}

TEST_F(PictureTest, PartialGifFramesCompositeOverTheEarlierOnes) {
    // Frame 0 fills the screen, frame 1 paints a square at an offset, frame 2 one pixel with a
    // transparent neighbour: frame 2 must show all three.
    const QVector<QRgb> palette = {qRgb(0, 0, 0), qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200)};
    test::GifFrame full{0, 0, 6, 4, std::vector<uint8_t>(24, 1)};
    test::GifFrame square{2, 1, 2, 2, std::vector<uint8_t>(4, 2)};
    test::GifFrame dot{4, 3, 2, 1, {3, 0}};
    dot.transparent = 0;
    const QString path = dir.filePath("partial.gif");
    ASSERT_TRUE(writeAll(path, test::writeGif(6, 4, palette, {full, square, dot})));

    QImage expected(6, 4, kWorkFormat);
    expected.fill(qRgb(200, 0, 0));
    for (int y = 1; y < 3; ++y)
        for (int x = 2; x < 4; ++x)
            expected.setPixel(x, y, qRgb(0, 200, 0));
    expected.setPixel(4, 3, qRgb(0, 0, 200));
    QImage target = sentinelImage(6, 4);
    ASSERT_EQ(DrawPicture(path, 0, target, 6, 4), 3);
    ASSERT_EQ(DrawPicture(path, 2, target, 6, 4), 3);
    EXPECT_EQ(target, preparePicture(expected, 6, 4, QRect(0, 0, 6, 4)));
}

TEST_F(PictureTest, ManyFrameGifMatchesQtsOwnDecodingFrameByFrame) {
    // As the generator asks: the count first, then every frame in order; then backwards. Qt's
    // reader is kept holding the frame before, so it composes each frame on a copy.
    for (bool transparent : {false, true}) {
        resetPictureLoader();
        const QString path = dir.filePath(QStringLiteral("recording%1.gif").arg(transparent));
        ASSERT_TRUE(writeAll(path, test::terminalRecordingGif(96, 48, 60, transparent)));
        std::vector<QImage> reference;
        QImageReader reader(path, "gif");
        for (QImage f = reader.read(); !f.isNull(); f = reader.read()) {
            EXPECT_EQ(f.hasAlphaChannel(), transparent);
            reference.push_back(preparePicture(f, 96, 48, QRect(0, 0, 96, 48)));
        }
        ASSERT_EQ(reference.size(), 60u);
        EXPECT_EQ(checkPicture(path).frames, 60);
        QImage target = sentinelImage(96, 48);
        for (int k = 0; k < 60; ++k) {
            ASSERT_EQ(DrawPicture(path, k, target, 96, 48), 60);
            ASSERT_EQ(target, reference[size_t(k)]) << "frame " << k << " transparent " << transparent;
        }
        for (int k : {59, 30, 0, 31}) {
            ASSERT_EQ(DrawPicture(path, k, target, 96, 48), 60);
            ASSERT_EQ(target, reference[size_t(k)]) << "frame " << k << " transparent " << transparent;
        }
    }
}

TEST_F(PictureTest, GifWithDisposalsAndTransparencyKeepsItsPinnedFrames) {
    // An editor's GIF: a full first frame, then frames of other sizes and offsets, kept, cleared
    // to transparent and restored to the previous frame, interlaced, with local colour tables.
    // Each window size's frames, in order and then backwards, are pinned by one digest. To renew
    // after a deliberate change, copy the digests the failure prints.
    const QString path = fixture("disposals.gif");
    ASSERT_EQ(checkPicture(path).frames, 7);
    // Cleared parts are transparent (white under zero alpha): the decoder hands out frames with alpha.
    QImageReader reader(path, "gif");
    QImage cleared;
    for (int k = 0; k <= 3; ++k)
        cleared = reader.read();
    ASSERT_TRUE(cleared.hasAlphaChannel());
    EXPECT_EQ(qAlpha(cleared.pixel(20, 10)), 0);
    const std::pair<QSize, const char*> kDigests[] = {
        {QSize(40, 24), "c0fc987c8bafd59b70b7a1e29311ac553de018c3c06b93a0fcaa740260ea2409"},
        {QSize(97, 61), "8a72eb45fae640e53da3da8ff0d6438983b63b56b1ffba05d48b2d2efcb10c19"},
        {QSize(17, 11), "dc295cba190be9ca41d1fb493b4c57411f444463cd5ba50d100752a905ebb346"},
        {QSize(40, 5), "0d19af4f176e7e911c75af94dd7e0174c8db51cf87822a5a043ef13a53948578"},
    };
    QString actual, expected;
    for (const auto& [size, digest] : kDigests) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (int k : {0, 1, 2, 3, 4, 5, 6, 5, 3, 0}) {
            QImage target = sentinelImage(size.width(), size.height());
            ASSERT_EQ(DrawPicture(path, k, target, size.width(), size.height()), 7);
            for (int y = 0; y < target.height(); ++y)
                hash.addData(QByteArrayView(reinterpret_cast<const char*>(target.constScanLine(y)),
                                            qsizetype(target.width()) * 4));
        }
        actual += QStringLiteral("{QSize(%1, %2), \"%3\"},\n")
                      .arg(size.width())
                      .arg(size.height())
                      .arg(QString::fromLatin1(hash.result().toHex()));
        expected += QStringLiteral("{QSize(%1, %2), \"%3\"},\n")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(QString::fromLatin1(digest));
    }
    EXPECT_EQ(actual.toStdString(), expected.toStdString());
}

TEST_F(PictureTest, GifCutShortShowsItsLastFrameThatDecodes) {
    // Six full frames of one colour each, the file cut after the fifth frame's header (the frame
    // is counted but does not decode) or inside its picture data (what arrived of it decodes).
    const QVector<QRgb> palette = {qRgb(200, 0, 0),   qRgb(0, 200, 0),   qRgb(0, 0, 200),
                                   qRgb(200, 200, 0), qRgb(0, 200, 200), qRgb(200, 0, 200)};
    std::vector<test::GifFrame> frames;
    for (int k = 0; k < 6; ++k)
        frames.push_back(test::GifFrame{0, 0, 6, 4, std::vector<uint8_t>(24, uint8_t(k))});
    const QByteArray four = test::writeGif(6, 4, palette, {frames.begin(), frames.begin() + 4});
    const QByteArray five = test::writeGif(6, 4, palette, {frames.begin(), frames.begin() + 5});
    const QByteArray six = test::writeGif(6, 4, palette, frames);
    // Four frames without the trailer, then the fifth's control extension and image descriptor.
    const qsizetype fifthsHeader = four.size() - 1 + 8 + 10;
    const struct {
        qsizetype cut;
        int lastFrame; // what every index from the fifth on shows
    } cases[] = {{fifthsHeader, 3}, {(four.size() + five.size()) / 2, 4}};
    for (const auto& c : cases) {
        resetPictureLoader();
        const QString path = dir.filePath(QStringLiteral("cut%1.gif").arg(c.cut));
        ASSERT_TRUE(writeAll(path, six.left(c.cut)));
        const int count = checkPicture(path).frames;
        EXPECT_EQ(count, 5) << c.cut;
        // In order, the way the generator asks.
        std::vector<QImage> inOrder;
        for (int k = 0; k < 8; ++k) {
            QImage target = sentinelImage(6, 4);
            ASSERT_EQ(DrawPicture(path, k, target, 6, 4), count) << c.cut << " " << k;
            inOrder.push_back(target);
            if (k < 4)
                EXPECT_EQ(target.pixel(5, 3), stretchedUniform(palette[k])) << c.cut << " " << k;
            else
                EXPECT_EQ(target, inOrder[size_t(c.lastFrame)]) << c.cut << " " << k;
        }
        EXPECT_EQ(inOrder[4] == inOrder[3], c.lastFrame == 3) << c.cut;
        // Out of order, restarting and continuing the decoder, from a fresh loader and this one.
        for (bool fresh : {true, false}) {
            if (fresh)
                resetPictureLoader();
            for (int k : {6, 2, 4, 7, 0, 5, 3, 1, 6}) {
                QImage target = sentinelImage(6, 4);
                ASSERT_EQ(DrawPicture(path, k, target, 6, 4), count) << c.cut << " " << k;
                EXPECT_EQ(target, inOrder[size_t(k)]) << c.cut << " " << k << (fresh ? " fresh" : "");
            }
        }
    }
}

TEST_F(PictureTest, HugeDeclaredPicturesAreRefusedWithAReason) {
    // 8-bit grey, 1-bit grey and 8-bit RGB PNGs of 30000 x 30000, and a GIF screen of 65535 x 65535.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"grey8.png", test::declaredPng(30000, 30000, 8, 0)},
        {"mono1.png", test::declaredPng(30000, 30000, 1, 0)},
        {"rgb8.png", test::declaredPng(30000, 30000, 8, 2)},
        {"screen.gif", test::writeGif(65535, 65535, {qRgb(0, 0, 0)}, {test::GifFrame{0, 0, 1, 1, {0}}})},
        // A screen within the limit, but 129 one-dot frames each composed on all of it: 4.3 G pixels.
        {"long.gif", test::writeGif(8192, 4096, {qRgb(0, 0, 0)},
                                    std::vector<test::GifFrame>(129, test::GifFrame{0, 0, 1, 1, {0}}))},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(writeAll(path, c.bytes));
        const PictureStatus status = checkPicture(path);
        EXPECT_EQ(status.frames, 0) << c.name;
        EXPECT_TRUE(status.error.contains(QStringLiteral("像素"))) << c.name << " " << status.error.toStdString();
        QImage target = sentinelImage(4, 4);
        EXPECT_EQ(DrawPicture(path, 0, target, 4, 4), 0) << c.name;
        EXPECT_TRUE(untouched(target)) << c.name;
    }
    // A 4 x 3 PNG whose text chunk declares a gigabyte: refused before the decoder reserves it.
    QByteArray text = test::declaredPng(4, 3, 8, 0);
    text.chop(12); // IEND
    text += QByteArray::fromHex("40000000") + "tEXt" + "Comment";
    const QString textPath = dir.filePath("text.png");
    ASSERT_TRUE(writeAll(textPath, text));
    EXPECT_TRUE(checkPicture(textPath).error.contains(QStringLiteral("损坏")))
        << checkPicture(textPath).error.toStdString();
    // Pictures that decode say nothing; missing ones are -1 without a reason.
    EXPECT_EQ(checkPicture(fixture("still.png")).error, QString());
    EXPECT_EQ(checkPicture(fixture("anim12.gif")).frames, 12);
    EXPECT_EQ(checkPicture(dir.filePath("gone.png")).frames, -1);
    EXPECT_FALSE(checkPicture(fixture("not_a_picture.png")).error.isEmpty());
}
