// Feeds arbitrary text to the settings-file parser: lookups and in-place updates.
#include "app/profile.h"
#include "model/text.h"

#include <cstdint>

using namespace ledsmith;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = decodeUtf8OrGbk(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    bool found = false;
    const QString v = Profile::lookup(text, QStringLiteral("setting"), QStringLiteral("last_prj"), &found);
    int n = 0;
    Profile::parseInteger(v, &n);
    const QString updated =
        Profile::update(text, QStringLiteral("setting"), QStringLiteral("last_prj"), QStringLiteral("/p.led"));
    // An update must be readable back.
    Profile::lookup(updated, QStringLiteral("setting"), QStringLiteral("last_prj"), &found);
    if (!found)
        __builtin_trap();
    return 0;
}
