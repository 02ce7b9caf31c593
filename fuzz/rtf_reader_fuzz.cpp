// libFuzzer harness for the RTF reader: any byte string must load or fail cleanly, and what
// loads must survive our own writer and a second read.
#include "render/rtf_reader.h"
#include "render/rtf_writer.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void ensureApplication() {
    static int argc = 1;
    static char name[] = "rtf_reader_fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ensureApplication();
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument doc;
    QString error;
    if (!ledsmith::readRtf(input, doc, &error))
        return 0;
    const QByteArray written = ledsmith::writeRtf(doc);
    QTextDocument back;
    if (!ledsmith::readRtf(written, back, &error) || !error.isEmpty())
        std::abort(); // our own output must always read cleanly
    if (back.toRawText() != doc.toRawText() || ledsmith::writeRtf(back) != written)
        std::abort(); // and give the same text and bytes again
    return 0;
}
