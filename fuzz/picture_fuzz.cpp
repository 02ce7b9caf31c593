// libFuzzer harness for the picture loader: the first four bytes choose the extension, the frame
// index and the target size; the rest is the file's content.
#include "render/led_raster.h"
#include "render/picture.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// Drops every Qt message, so decoder warnings do not flood the fuzzer's output.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

struct Environment {
    // The constructor body runs after argc, name and argv are initialised, so the application gets
    // live arguments, with the offscreen platform set before it exists.
    Environment() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(quiet);
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    int argc = 1;
    char name[16] = "picture_fuzz";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> app;
    QTemporaryDir dir;
};

Environment& environment() {
    // Being static, it makes one application and one temporary folder on the first input and
    // shares them with every later input.
    static Environment env;
    return env;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Environment& env = environment();
    // Inputs shorter than the four header bytes are skipped.
    if (size < 4 || !env.dir.isValid())
        return 0;
    static const char* const kExtensions[] = {".gif", ".ico", ".tif", ".jpg", ".png", ".bmp", ".tiff", ".jpeg"};
    // data[0] % 8 picks the extension, so 12 gives index 4, ".png".
    const QString path = env.dir.filePath(QStringLiteral("input") + QLatin1String(kExtensions[data[0] % 8]));
    const int frame = data[1] % 16;
    // Sizes fall in 1..64, so data[2] = 200 gives 200 % 64 + 1 = 9.
    const int width = 1 + data[2] % 64;
    const int height = 1 + data[3] % 64;
    {
        // The inner block closes the file, so the content is on disk before DrawPicture reads it.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data + 4), qint64(size - 4));
    }
    QImage target = ledsmith::makeWorkImage(width, height);
    const int frames = ledsmith::DrawPicture(path, frame, target, width, height);
    if (frames < 0)
        __builtin_trap(); // the file was just written
    // A frame is packed only when at least one frame was drawn.
    if (frames > 0)
        ledsmith::packFrame(target, width, height, ledsmith::ContentKind::PicturePage, 2);
    return 0;
}
