// libFuzzer harness for values files (NAME=VALUE lines): any byte string must read or fail cleanly,
// what reads must keep the rules of names and values, and writing it out again must read the same.
#include "model/field_values.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    ledsmith::FieldValues values;
    QString error;
    if (!ledsmith::FieldValues::parse(input, QStringLiteral("fuzz.vars"), values, &error)) {
        if (error.isEmpty() || !values.isEmpty())
            std::abort(); // a refusal says why and keeps nothing
        return 0;
    }
    QByteArray written;
    for (const auto& [name, value] : values.all()) {
        if (!ledsmith::isFieldName(name) || !ledsmith::fieldValueProblem(name, value).isEmpty())
            std::abort();
        written += (name + QLatin1Char('=') + value + QLatin1Char('\n')).toUtf8();
    }
    ledsmith::FieldValues back;
    if (!ledsmith::FieldValues::parse(written, QStringLiteral("fuzz.vars"), back, &error) || !(back == values))
        std::abort();
    return 0;
}
