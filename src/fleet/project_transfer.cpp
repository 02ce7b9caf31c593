/*
 * Compiles a play list's programs into a work folder and turns each generated package into a
 * transfer line, in generation order.
 */
#include "fleet/project_transfer.h"

#include "controller_files/screen_generation.h"

#include <algorithm>

namespace ledsmith {

int ProjectTransfer::offered() const {
    return int(std::count_if(lines.begin(), lines.end(), [](const TransferLine& l) { return l.checked; }));
}

ProjectTransfer compileForTransfer(play_list_struct& pl, const QString& workDir, Reporter* reporter,
                                   const std::function<bool(int)>& chosen) {
    ProjectTransfer t;
    const ScreenGenerationResult generated = generateScreen(pl, workDir, GenerationContext::withRenderers(reporter));
    for (const ProgramPackage& p : generated.programs) {
        t.report << p.line;
        if (!p.ok)
            t.notCompiled.push_back(p.number);
        // A failed package still gets a line. A line is checked only when the package was checked
        // and any chosen callback accepts its number.
        t.lines.push_back({p.line, p.przPath, p.checked && (!chosen || chosen(p.number))});
    }
    return t;
}

} // namespace ledsmith
