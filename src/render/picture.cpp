#include "render/picture.h"

#include "model/shown_text.h"
#include "render/file_kinds.h"
#include "render/led_raster.h"

#include <QBuffer>
#include <QColorSpace>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace ledsmith {

namespace {

// A GIF whose frame count the reader cannot tell is counted by decoding; past this we stop.
constexpr int kMaxCountedFrames = 10000;

// Formats a picture file may hold, whatever its extension says.
bool pictureContentFormat(const QByteArray& format) {
    static const QByteArray kAllowed[] = {"gif", "ico", "tiff", "tif", "jpeg", "jpg", "png", "bmp"};
    return std::find(std::begin(kAllowed), std::end(kAllowed), format.toLower()) != std::end(kAllowed);
}

// The one decoded-picture object of the application. It keeps the file's bytes and a reader
// positioned after the last frame it decoded, so generating frame 0, 1, 2, ... of a GIF decodes
// each frame once instead of restarting from frame 0 for every page. A file already loaded is not
// read again unless its size or time changed, or it changed so recently that its time cannot tell.
class PictureLoader {
public:
    // Makes the file loaded and decodes its first frame; false with error() set when it cannot be
    // read or decoded within the limits.
    bool load(const QFileInfo& info, const QByteArray& hint) {
        const QString path = info.absoluteFilePath();
        const qint64 size = info.size();
        const QDateTime modified = info.lastModified();
        if (path == path_ && hint == hint_ && size == size_ && modified == modified_ && !racy())
            return error_.isEmpty();
        if (size > kMaxPictureFileBytes)
            return fail(path, hint, size, modified, tooLargeFile());
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return fail(path, hint, size, modified, shownError(file));
        // In pieces: asking for the whole limit at once reserves 256 MB for every picture.
        QByteArray bytes;
        while (bytes.size() <= kMaxPictureFileBytes) {
            const QByteArray piece =
                file.read(std::min<qint64>(qint64(1) << 20, kMaxPictureFileBytes + 1 - bytes.size()));
            if (piece.isEmpty())
                break;
            bytes += piece;
        }
        file.close();
        if (bytes.size() > kMaxPictureFileBytes)
            return fail(path, hint, size, modified, tooLargeFile());
        const QDateTime readAt = QDateTime::currentDateTimeUtc();
        if (path == path_ && hint == hint_ && bytes == bytes_) {
            // Touched but unchanged: keep the reader where it is.
            size_ = size;
            modified_ = modified;
            readAt_ = readAt;
            return error_.isEmpty();
        }
        reset();
        path_ = path;
        hint_ = hint;
        size_ = size;
        modified_ = modified;
        readAt_ = readAt;
        bytes_ = std::move(bytes);
        format_ = chooseFormat();
        if (format_.isEmpty()) {
            error_ = QCoreApplication::translate("Picture", "不是可识别的图片");
            return false;
        }
        if (format_ == "png" && !pngChunksFit(bytes_)) {
            error_ = QCoreApplication::translate("Picture", "图片已损坏: 数据块超出文件末尾");
            return false;
        }
        openReader();
        // The declared size decides before anything is allocated: the work raster takes 4 bytes
        // a pixel whatever the file's own depth.
        const QSize declared = declaredSize();
        if (declared.isValid() && !sizeAllowed(declared)) {
            error_ = tooManyPixels(declared);
            return false;
        }
        if (format_ == "gif" && declared.isValid() &&
            qint64(frameCount()) * declared.width() * declared.height() > kMaxAnimationPixels) {
            error_ = tooLongAnimation(declared, frameCount());
            return false;
        }
        if (frame(0).isNull()) {
            error_ = pictureReadError(reader_->error());
            return false;
        }
        return true;
    }

    // Frame `index` of the loaded file, the last frame that decodes when a later one is damaged;
    // null when nothing decodes.
    QImage frame(int index) {
        if (format_.isEmpty())
            return {};
        if (decodable_ >= 0)
            index = std::min(index, decodable_ - 1);
        if (index < 0)
            return {};
        if (index == currentIndex_ && !current_.isNull())
            return current_;
        if (!reader_ || nextFrame_ > index)
            openReader();
        while (nextFrame_ <= index) {
            // The decoder composes the next frame on its own copy of this one; while we still
            // share that copy, it would duplicate the whole screen first.
            current_ = QImage();
            QImage image = reader_->read();
            if (image.isNull() || !sizeAllowed(image.size())) {
                // Frames from here on do not decode: decode up to the last good one again.
                decodable_ = nextFrame_;
                return frame(index);
            }
            current_ = std::move(image);
            currentIndex_ = nextFrame_++;
        }
        return current_;
    }

    // Frames of the loaded file as a second reader reports them (a scan of the file, leaving the
    // decoding reader where it is), else counted by decoding.
    int frameCount() {
        if (frameCount_ >= 0)
            return frameCount_;
        if (format_.isEmpty())
            return frameCount_ = 0;
        QBuffer buffer(&bytes_);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format_);
        configure(reader);
        int n = reader.imageCount();
        if (n <= 0) {
            n = 0;
            while (n < kMaxCountedFrames && !reader.read().isNull())
                ++n;
        }
        frameCount_ = n;
        return n;
    }

    const QString& error() const { return error_; }

    void reset() {
        reader_.reset();
        buffer_.reset();
        path_.clear();
        bytes_.clear();
        hint_.clear();
        format_.clear();
        error_.clear();
        size_ = -1;
        modified_ = QDateTime();
        readAt_ = QDateTime();
        nextFrame_ = 0;
        frameCount_ = -1;
        decodable_ = -1;
        current_ = QImage();
        currentIndex_ = -1;
    }

private:
    // The size the file declares. A GIF's frames are composed on its logical screen, whatever the
    // frames' own sizes, so the screen is what the decoder allocates.
    QSize declaredSize() const {
        if (format_ == "gif" && bytes_.size() >= 10) {
            const auto u16 = [&](int at) { return int(uchar(bytes_[at])) | (int(uchar(bytes_[at + 1])) << 8); };
            return QSize(u16(6), u16(8));
        }
        return reader_->size();
    }

    // The PNG decoder reserves a text or other side chunk whole, at the length the file declares:
    // a few hundred bytes could ask for gigabytes. Such a chunk running past the end of the file
    // is damage; image data may be cut short, as a partly copied file is.
    static bool pngChunksFit(const QByteArray& png) {
        const auto u32 = [&](qsizetype at) {
            return quint32(uchar(png[at])) << 24 | quint32(uchar(png[at + 1])) << 16 |
                   quint32(uchar(png[at + 2])) << 8 | quint32(uchar(png[at + 3]));
        };
        qsizetype at = 8;
        while (at + 8 <= png.size()) {
            const qint64 length = u32(at);
            const bool imageData = png.mid(at + 4, 4) == "IDAT";
            if (!imageData && at + 12 + length > png.size())
                return false;
            at += 12 + length;
        }
        return true;
    }

    static bool sizeAllowed(QSize size) { return qint64(size.width()) * qint64(size.height()) <= kMaxPicturePixels; }
    static QString tooLargeFile() {
        return QCoreApplication::translate("Picture", "文件超过 %1 MB").arg(kMaxPictureFileBytes >> 20);
    }
    static QString tooManyPixels(QSize size) {
        return QCoreApplication::translate("Picture", "图片 %1×%2 像素, 超过 %3 像素的上限")
            .arg(size.width())
            .arg(size.height())
            .arg(kMaxPicturePixels);
    }

    static QString tooLongAnimation(QSize size, int frames) {
        return QCoreApplication::translate("Picture", "动画 %1 帧 × %2×%3 像素, 超过 %4 像素的上限")
            .arg(frames)
            .arg(size.width())
            .arg(size.height())
            .arg(kMaxAnimationPixels);
    }

    // File times are coarse (two seconds on a FAT stick): a file changed shortly before or after
    // it was read may have changed again without its time showing it.
    bool racy() const { return !modified_.isValid() || !readAt_.isValid() || modified_.secsTo(readAt_) < kRacySeconds; }

    bool fail(const QString& path, const QByteArray& hint, qint64 size, const QDateTime& modified, const QString& why) {
        reset();
        path_ = path;
        hint_ = hint;
        size_ = size;
        modified_ = modified;
        readAt_ = QDateTime::currentDateTimeUtc();
        error_ = why;
        return false;
    }

    static void configure(QImageReader& reader) {
        // Orientation tags are not applied: the card software never did.
        reader.setAutoDetectImageFormat(false);
        reader.setAutoTransform(false);
        reader.setAllocationLimit(kPictureAllocationLimitMiB);
    }

    // The extension's decoder when it recognises the content; otherwise the content decides, but
    // only among the picture formats, so garbage is not taken for a headerless format such as
    // WBMP or TGA, nor text for SVG. Empty when nothing fits.
    QByteArray chooseFormat() {
        QBuffer buffer(&bytes_);
        buffer.open(QIODevice::ReadOnly);
        {
            QImageReader reader(&buffer, hint_);
            configure(reader);
            if (reader.canRead())
                return hint_;
        }
        buffer.seek(0);
        const QByteArray detected = QImageReader::imageFormat(&buffer);
        return pictureContentFormat(detected) ? detected : QByteArray();
    }

    void openReader() {
        reader_.reset();
        buffer_ = std::make_unique<QBuffer>(&bytes_);
        buffer_->open(QIODevice::ReadOnly);
        reader_ = std::make_unique<QImageReader>(buffer_.get(), format_);
        configure(*reader_);
        nextFrame_ = 0;
        current_ = QImage();
        currentIndex_ = -1;
    }

    static constexpr qint64 kRacySeconds = 3;

    QString path_;
    qint64 size_ = -1;
    QDateTime modified_;
    QDateTime readAt_;
    QByteArray bytes_;
    QByteArray hint_;
    QByteArray format_; // the decoder chosen for bytes_
    QString error_;     // why the loaded file does not decode; empty when it does
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QImageReader> reader_;
    int nextFrame_ = 0;
    int frameCount_ = -1;
    int decodable_ = -1; // frames that decode, once a damaged one was met; else -1
    QImage current_;
    int currentIndex_ = -1;
};

// Programs compile on several threads; the one loader (and its decoded file) is theirs in turn.
std::mutex& loaderMutex() {
    static std::mutex m;
    return m;
}

PictureLoader& loader() {
    static PictureLoader instance;
    static const bool registered = [] {
        // Image handlers live in plugins; drop ours while the application still has them.
        qAddPostRoutine([] { loader().reset(); });
        return true;
    }();
    Q_UNUSED(registered);
    return instance;
}

// Source positions of target positions 0 .. n - 1: trunc(i x (s / n)), ratio and product in single
// precision, held inside the source against rounding at the last position.
std::vector<int> nearestMap(int s, int n) {
    std::vector<int> map(static_cast<size_t>(n));
    const float ratio = float(s) / float(n);
    for (int i = 0; i < n; ++i) {
        const float f = float(i) * ratio;
        map[size_t(i)] = std::min(int(f), s - 1);
    }
    return map;
}

struct Run {
    int position;
    int count;
};

std::vector<Run> runsOf(const std::vector<int>& map) {
    std::vector<Run> runs;
    for (int p : map) {
        if (!runs.empty() && runs.back().position == p)
            ++runs.back().count;
        else
            runs.push_back({p, 1});
    }
    return runs;
}

// The source pixels at the runs' positions, one per pair of runs, in the source's own format:
// converting these alone gives what converting the whole source and then picking them does, as
// every conversion to the work format goes pixel by pixel. Formats of less than a byte a pixel
// are converted whole first.
QImage takenPixels(const QImage& source, const std::vector<Run>& runsX, const std::vector<Run>& runsY) {
    if (source.depth() % 8 != 0) {
        const QImage work = toWorkFormat(source);
        return work.isNull() ? work : takenPixels(work, runsX, runsY);
    }
    QImage taken(int(runsX.size()), int(runsY.size()), source.format());
    if (taken.isNull())
        return taken;
    taken.setColorTable(source.colorTable());
    taken.setColorSpace(source.colorSpace());
    const size_t bytes = size_t(source.depth() / 8);
    for (size_t j = 0; j < runsY.size(); ++j) {
        const uchar* line = source.constScanLine(runsY[j].position);
        uchar* dst = taken.scanLine(int(j));
        if (bytes == 4) {
            const auto* from = reinterpret_cast<const quint32*>(line);
            auto* to = reinterpret_cast<quint32*>(dst);
            for (size_t i = 0; i < runsX.size(); ++i)
                to[i] = from[runsX[i].position];
        } else {
            for (size_t i = 0; i < runsX.size(); ++i)
                std::memcpy(dst + i * bytes, line + size_t(runsX[i].position) * bytes, bytes);
        }
    }
    return taken;
}

// Grey levels of a row of taken pixels, each counted as often as its run repeats it; `once` when
// every run is one pixel long. Blocks of eight become a few vector instructions.
int greySum(const QRgb* line, const std::vector<Run>& runs, bool once) {
    const int n = int(runs.size());
    int sum = 0; // at most the window's width x 255
    int i = 0;
    if (once) {
        for (; i + 8 <= n; i += 8) {
            int block = 0;
            for (int k = 0; k < 8; ++k)
                block += greyLevel(line[i + k]);
            sum += block;
        }
    }
    for (; i < n; ++i)
        sum += runs[size_t(i)].count * greyLevel(line[i]);
    return sum;
}

// The level stretch as one table a channel, entries already in place in a pixel.
struct LevelTables {
    explicit LevelTables(const std::array<uint8_t, 256>& table) {
        for (size_t v = 0; v < 256; ++v) {
            red[v] = 0xff000000u | (QRgb(table[v]) << 16);
            green[v] = QRgb(table[v]) << 8;
            blue[v] = table[v];
        }
    }
    QRgb red[256], green[256], blue[256];
};

// Out of line on purpose: where the compiler sees that the tables cannot overlap the image it
// gathers from them with vector instructions, slower than this plain loop.
[[gnu::noinline]] void stretchLevels(QImage& image, const LevelTables& tables) {
    const int w = image.width(), h = image.height();
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb p = line[x];
            line[x] = tables.red[qRed(p)] | tables.green[qGreen(p)] | tables.blue[qBlue(p)];
        }
    }
}

// The logical rectangle of the painter's device: what painting at (0, 0) can reach.
QRect reachable(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    if (!device || device->width() <= 0 || device->height() <= 0)
        return {};
    bool invertible = false;
    const QTransform inverse = painter.combinedTransform().inverted(&invertible);
    if (!invertible)
        return {};
    return inverse.mapRect(QRectF(0, 0, device->width(), device->height())).toAlignedRect();
}

} // namespace

QString pictureReadError(QImageReader::ImageReaderError error) {
    switch (error) {
    case QImageReader::FileNotFoundError:
        return QCoreApplication::translate("Picture", "找不到图片文件");
    case QImageReader::DeviceError:
        return QCoreApplication::translate("Picture", "无法读取图片文件");
    case QImageReader::UnsupportedFormatError:
        return QCoreApplication::translate("Picture", "图片格式不受支持");
    case QImageReader::InvalidDataError:
        return QCoreApplication::translate("Picture", "图片数据已损坏");
    case QImageReader::UnknownError:
        break;
    }
    return QCoreApplication::translate("Picture", "无法解码");
}

QByteArray pictureFormat(const QString& path) {
    static const char* const kFormats[][2] = {{"gif", "gif"}, {"ico", "ico"}, {"tif", "tiff"},  {"jpg", "jpeg"},
                                              {"png", "png"}, {"bmp", "bmp"}, {"tiff", "tiff"}, {"jpeg", "jpeg"}};
    for (const auto& f : kFormats)
        if (hasExtension(path, QLatin1String(f[0])))
            return QByteArray(f[1]);
    return {};
}

std::array<uint8_t, 256> levelTable(double mean) {
    const double brightness = std::trunc((128.0 - mean) * 0.25);
    const double contrast = (120.0 + 100.0) / 100.0;
    std::array<uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) {
        const double t = std::trunc((v - 128) * contrast + 128.0 + brightness + 0.5);
        table[size_t(v)] = uint8_t(std::clamp(t, 0.0, 255.0));
    }
    return table;
}

QImage preparePicture(const QImage& source, int width, int height, const QRect& visible, double* mean) {
    if (mean)
        *mean = 0.0;
    if (source.isNull() || width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
        return {};
    const std::vector<int> mapX = nearestMap(source.width(), width);
    const std::vector<int> mapY = nearestMap(source.height(), height);
    // The maps never decrease, so equal positions form runs: one taken pixel per pair of runs.
    const std::vector<Run> runsX = runsOf(mapX);
    const std::vector<Run> runsY = runsOf(mapY);
    QImage taken = toWorkFormat(takenPixels(source, runsX, runsY));
    if (taken.isNull())
        return {};

    // Mean grey of the full width x height result without building it: each taken pixel counts
    // as often as the target repeats it.
    const bool columnsOnce = int(runsX.size()) == width;
    qint64 sum = 0;
    for (size_t j = 0; j < runsY.size(); ++j)
        sum += qint64(greySum(reinterpret_cast<const QRgb*>(taken.constScanLine(int(j))), runsX, columnsOnce)) *
               runsY[j].count;
    const double m = double(sum) / (double(width) * double(height));
    if (mean)
        *mean = m;

    const QRect area = visible & QRect(0, 0, width, height);
    if (area.isEmpty())
        return {};
    stretchLevels(taken, LevelTables(levelTable(m)));
    if (area == QRect(QPoint(0, 0), taken.size()))
        return taken; // no pixel repeated, all of it visible

    // Spread the taken pixels over the visible area: run indices of its columns and rows.
    std::vector<int> column(size_t(area.width()));
    for (int x = 0, i = 0, end = runsX[0].count; x < area.right() + 1; ++x) {
        while (x >= end)
            end += runsX[size_t(++i)].count;
        if (x >= area.left())
            column[size_t(x - area.left())] = i;
    }
    QImage out(area.size(), kWorkFormat);
    if (out.isNull())
        return {};
    int previous = -1;
    for (int y = 0, j = 0, end = runsY[0].count; y < area.bottom() + 1; ++y) {
        while (y >= end)
            end += runsY[size_t(++j)].count;
        if (y < area.top())
            continue;
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y - area.top()));
        if (j == previous) {
            std::memcpy(dst, out.constScanLine(y - area.top() - 1), size_t(area.width()) * sizeof(QRgb));
            continue;
        }
        const QRgb* line = reinterpret_cast<const QRgb*>(taken.constScanLine(j));
        for (int x = 0; x < area.width(); ++x)
            dst[x] = line[column[size_t(x)]];
        previous = j;
    }
    return out;
}

PictureStatus checkPicture(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return {-1, {}};
    const QByteArray format = pictureFormat(path);
    if (format.isEmpty())
        return {0, QCoreApplication::translate("Picture", "不是可识别的图片")};
    const std::lock_guard lock(loaderMutex());
    PictureLoader& pictures = loader();
    if (!pictures.load(info, format))
        return {0, pictures.error()};
    return {format == "gif" ? pictures.frameCount() : 0, {}};
}

int DrawPicture(const QString& path, int frame_index, QPainter& target, int width, int height) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return -1;
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
        return 0;
    if (!target.isActive())
        return 0;
    const QRect reach = reachable(target);
    if (reach.isEmpty())
        return 0;
    const QByteArray format = pictureFormat(path);
    if (format.isEmpty())
        return 0;

    const bool gif = format == "gif";
    int frames = 0;
    QImage decoded;
    {
        const std::lock_guard lock(loaderMutex());
        PictureLoader& pictures = loader();
        if (!pictures.load(info, format))
            return 0;
        int index = 0;
        if (gif) {
            frames = pictures.frameCount();
            index = std::clamp(frame_index, 0, std::max(frames - 1, 0));
        }
        decoded = pictures.frame(index);
    }
    if (decoded.isNull())
        return 0;

    const QImage picture = preparePicture(decoded, width, height, reach);
    if (!picture.isNull()) {
        target.save();
        target.setCompositionMode(QPainter::CompositionMode_Source);
        target.drawImage((reach & QRect(0, 0, width, height)).topLeft(), picture);
        target.restore();
    }
    return frames;
}

int DrawPicture(const QString& path, int frame_index, QImage& target, int width, int height) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return -1;
    if (target.isNull())
        return 0;
    QPainter painter(&target);
    return DrawPicture(path, frame_index, painter, width, height);
}

void resetPictureLoader() {
    const std::lock_guard lock(loaderMutex());
    loader().reset();
}

} // namespace ledsmith
