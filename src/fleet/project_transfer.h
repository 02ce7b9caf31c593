// A project made ready for a card, as every serial send does it: every program compiled and packed
// into a work folder's prgK/, then the transfer list (line k - 1 goes to slot k - 1).
#pragma once

#include "serial/program_transfer.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace ledsmith {

class Reporter;
struct play_list_struct;

struct ProjectTransfer {
    std::vector<TransferLine> lines; // one per program; checked when it compiled and was chosen
    std::vector<int> notCompiled;    // program numbers whose package could not be made
    QStringList report;              // the size report, a line per program
    // Checked lines: the programs offered to the card.
    int offered() const;
};

// chosen(k) says whether program k (from 1) goes to the card; none: every program.
ProjectTransfer compileForTransfer(play_list_struct& pl, const QString& workDir, Reporter* reporter,
                                   const std::function<bool(int)>& chosen = {});

} // namespace ledsmith
