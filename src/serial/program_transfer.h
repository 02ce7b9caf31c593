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
    std::function<void(int value, int maximum)> progress;
    std::function<void(const QString& percent)> percent; // "%d%"
    std::function<void(int line)> sent;                  // the line's slot was ended and acknowledged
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
};

// What the log says about an interrupted transfer: which program stopped at which block.
QString interruptionText(const TransferOutcome& outcome, const std::vector<TransferLine>& lines);

// Percentage shown after s of size bytes; an empty file counts as complete.
int transferPercent(qint64 sent, qint64 size);

// The whole transfer: port switch, optional clear-all, then every checked line. Log lines go to log
// (black progress, red problems); messages too.
TransferOutcome SendPrograms(SerialLink& link, Reporter& log, const QString& port,
                             const std::vector<TransferLine>& lines, bool autoClear, const TransferView& view = {});

} // namespace ledsmith
