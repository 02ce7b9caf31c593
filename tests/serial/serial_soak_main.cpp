// serial_soak [--transfers N] [--queries N] [--seed S] [--max-size BYTES] [--latency MS]: the faulty-line
// soak at length; --latency makes the line a network port.
// Prints the figures; exits 1 when a program was reported as sent with a different slot, a transfer
// was counted wrongly or took longer than its tries and pauses allow, or a search or status query
// showed values the card never sent or outlasted its two tries.
#include "serial_soak.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int transfers = 1000;
    int queries = 0;
    uint32_t seed = 1;
    int maxSize = ledsmith::wire::MaxPackageSize;
    ledsmith::test::SoakFaults faults;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--transfers"))
            transfers = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--queries"))
            queries = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seed"))
            seed = uint32_t(std::strtoul(argv[i + 1], nullptr, 10));
        else if (!std::strcmp(argv[i], "--max-size"))
            maxSize = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--latency"))
            faults.latency = std::atoi(argv[i + 1]);
        else {
            std::fprintf(stderr, "usage: serial_soak [--transfers N] [--queries N] [--seed S] [--max-size BYTES] "
                                 "[--latency MS]\n");
            return 2;
        }
    }
    QTemporaryDir dir;
    QElapsedTimer clock;
    clock.start();
    const ledsmith::test::SoakStats s =
        ledsmith::test::runSerialSoak(transfers, seed, std::max(32, maxSize), dir.path(), faults);
    std::printf("seed %u: %d transfers (%d with a port, card or storm fault), %d programs offered, %d reported "
                "sent, %d transfers reported failed, %d wrong slots reported as sent, %d miscounted, %d over "
                "time, %d written after a drop; line time %.1f h (longest transfer %.1f s), run %.1f s\n",
                seed, s.transfers, s.faultedTransfers, s.programs, s.reportedSent, s.reportedFailed, s.wrongSlots,
                s.inconsistent, s.overTime, s.writesAfterDrop, double(s.virtualMs) / 3.6e6, double(s.longestMs) / 1000,
                double(clock.elapsed()) / 1000);
    for (const QString& p : s.problems)
        std::printf("  %s\n", qPrintable(p));
    int failed = s.wrongSlots || s.inconsistent || s.overTime || s.writesAfterDrop;
    if (queries > 0) {
        clock.restart();
        const ledsmith::test::QuerySoakStats q = ledsmith::test::runQuerySoak(queries, seed, faults);
        std::printf("seed %u: %d queries (%d searches, %d status reads), %d showed the card's values, %d found "
                    "nothing, %d showed values the card never sent, %d over time (longest %.2f s), run %.1f s\n",
                    seed, q.queries, q.searches, q.statusReads, q.answered, q.nothing, q.wrongValues, q.overTime,
                    double(q.longestMs) / 1000, double(clock.elapsed()) / 1000);
        for (const QString& p : q.problems)
            std::printf("  %s\n", qPrintable(p));
        failed = failed || q.wrongValues || q.overTime;
    }
    return failed ? 1 : 0;
}
