// Feeds arbitrary bytes to the fleet-file parser: a bad file gives a problem with a reason, never a
// crash; a good one gives signs with names, ports and projects, no two alike.
#include "fleet/fleet_file.h"

#include <QByteArray>
#include <QSet>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    ledsmith::Fleet fleet;
    ledsmith::FleetProblem problem;
    if (!ledsmith::parseFleet(bytes, QStringLiteral("/fleet"), false, fleet, problem)) {
        if (problem.text.isEmpty() || problem.line < 0 || !fleet.signs.empty())
            std::abort();
        problem.describe(QStringLiteral("fleet.toml"));
        return 0;
    }
    QSet<QString> names, ports;
    for (const ledsmith::FleetSign& s : fleet.signs) {
        if (s.name.isEmpty() || s.port.trimmed().isEmpty() || !s.project.startsWith(u'/') || names.contains(s.name) ||
            ports.contains(s.port))
            std::abort();
        names.insert(s.name);
        ports.insert(s.port);
    }
    if (fleet.signs.empty())
        std::abort();
    return 0;
}
