// Sending the packed programs to a card's program slots in 512-byte blocks.
#pragma once

#include "serial/link_result.h"
#include "serial/serial_link.h"

#include <QString>

#include <functional>
#include <vector>

namespace ledsmith {

// One line of the program list: line i goes to slot i.
struct TransferLine {
    QString text; // "%s   ( %d 字节 )"
    QString path; // the package file
    bool checked = true;
};

QString transferLineText(const QString& programName, qint64 size);
// tmp/prgN/prgN.prz of line index (N = index + 1).
QString packagePath(const QString& tmpDir, int index);

// What the window shows while the transfer runs; every hook is optional.
struct TransferView {
    std::function<void(int line)> selectLine;
    // The program under way: `done` of `total` blocks acknowledged; (0, total) when it begins.
    std::function<void(int done, int total)> progress;
    std::function<void(int percent)> percent; // of its bytes, after each block
    std::function<void(int line)> sent;       // the line's slot was ended and acknowledged
    // Asked before each program and between blocks (on the transfer's thread): true ends the transfer
    // after the block just acknowledged.
    std::function<bool()> stopRequested;
};

struct TransferOutcome {
    LinkResult result = LinkResult::Done;
    int sent = 0;    // programs acknowledged to the end of their slot
    int skipped = 0; // checked programs not sent (too large, not readable, or the card stopped answering)
    // Where an unacknowledged request stopped the transfer: the line (-1: the clear-all request) and
    // the block (-1: the begin-slot request, `blocks`: the end-slot request).
    int stoppedLine = -1;
    int stoppedBlock = -1;
    int blocks = 0; // blocks of the stopped line's package
    // The operator stopped the transfer: stoppedLine/stoppedBlock say where, as for a failure.
    bool stopped = false;
};

// A checked line that cannot go to the card, known before the line is opened.
struct TransferRefusal {
    int line = 0;
    bool tooLarge = false; // else the package is missing or cannot be read
    qint64 size = 0;
};

// Every checked line whose package is missing, unreadable or larger than a slot. Any of them refuses
// the whole transfer: clearing the card, or sending the rest, would leave the sign with part of
// what the operator chose.
std::vector<TransferRefusal> transferRefusals(const std::vector<TransferLine>& lines);
// Says what is refused (one message naming every program and what to do, a red log line each);
// true when nothing is.
bool reportTransferRefusals(const std::vector<TransferLine>& lines, const std::vector<TransferRefusal>& refusals,
                            Reporter& log);
// Where the operator stopped the transfer, for the log.
QString stopText(const TransferOutcome& outcome, const std::vector<TransferLine>& lines);
// "%1 个节目已发送, %2 个未发送".
QString transferCountText(const TransferOutcome& outcome);

// What the log says about an interrupted transfer: which program stopped at which block.
QString interruptionText(const TransferOutcome& outcome, const std::vector<TransferLine>& lines);

// Percentage shown after s of size bytes; an empty file counts as complete.
int transferPercent(qint64 sent, qint64 size);

// The whole transfer: the refusals above, port switch, optional clear-all, then every checked line.
// Log lines go to log (black progress, red problems); messages too. Whatever was checked and did not
// reach the end of its slot counts as skipped, a refused or unopened transfer included.
TransferOutcome sendPrograms(SerialLink& link, Reporter& log, const QString& port,
                             const std::vector<TransferLine>& lines, bool autoClear, const TransferView& view = {});

} // namespace ledsmith
