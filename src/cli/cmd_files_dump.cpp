// ledsmith-cli inspect: decodes a program file, package or data file and shows every header,
// record, frame and glyph; --png writes the frames, glyphs, layers and border as pictures.
#include "cli/cli.h"
#include "controller_files/decoded_dump.h"
#include "render/led_view.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

namespace ledsmith::cli {

namespace {

// Options are taken out of args first, so exactly one argument, the file, must remain. Returns 2
// on bad usage and 1 when the PNG folder cannot be made. Otherwise it returns 0 only when decoding
// reported ok and every picture was saved.
int runInspect(Context& ctx, QStringList args) {
    const bool json = takeFlag(args, QStringLiteral("--json"));
    const bool dots = takeFlag(args, QStringLiteral("--dots"));
    const QString png = takeOption(args, QStringLiteral("--png"));
    const QString scaleText = takeOption(args, QStringLiteral("--scale"));
    if (args.size() != 1) {
        ctx.err << "usage: ledsmith-cli inspect [--json] [--png DIR [--scale N] [--dots]] FILE\n";
        return 2;
    }
    // With no --scale, the scale is 8 with --dots and 1 without. A given value is clamped to
    // 1..32, so "--scale 100" gives 32, and text that is not a number (toInt gives 0) gives 1.
    const int scale = scaleText.isEmpty() ? (dots ? 8 : 1) : std::clamp(scaleText.toInt(), 1, 32);
    const QString path = args.front();
    const DecodedFile decoded = readControllerFile(path);

    // The decoded contents are printed even when decoding failed, so a damaged file still shows
    // what could be read.
    if (json)
        ctx.out << QJsonDocument(decodedToJson(decoded)).toJson(QJsonDocument::Indented);
    else
        ctx.out << path << "\n" << dumpDecoded(decoded);

    // A failed picture clears this flag but does not stop the loop, so the other pictures are
    // still written and the exit status becomes 1.
    bool written = true;
    if (!png.isEmpty()) {
        if (!QDir().mkpath(png)) {
            ctx.err << "ledsmith-cli: cannot create " << png << "\n";
            return 1;
        }
        // Picture names come from decodedImages, given the file name without its folder or last
        // extension, e.g. "show" for "show.prg".
        for (const NamedImage& image : decodedImages(decoded, QFileInfo(path).completeBaseName())) {
            const QString out = QDir(png).filePath(image.name);
            const QImage shown = enlargeLeds(image.image, scale, dots);
            if (shown.isNull() || !shown.save(out)) {
                ctx.err << "ledsmith-cli: cannot write " << out << "\n";
                written = false;
            } else if (!json) {
                ctx.out << "  " << out << "  (" << image.image.width() << "x" << image.image.height() << ")\n";
            }
        }
    }
    ctx.out.flush();
    // Both the decode and every write must have succeeded for exit status 0.
    return decoded.ok() && written ? 0 : 1;
}

Registration reg({QStringLiteral("inspect"), QStringLiteral("inspect [--json] [--png DIR [--scale N] [--dots]] FILE"),
                  QStringLiteral("decode a .prg, .prz or .pnl file: headers, check byte, records, frames and glyphs"),
                  runInspect});

} // namespace
} // namespace ledsmith::cli
