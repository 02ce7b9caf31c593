/*
 * Collects content files that no longer exist on disk: it walks the play list's programs, their
 * subtitle and image-text windows and those windows' files, recording the program's 1-based number
 * and name and the window's name. The second overload filters that full list by program numbers,
 * and the line builder turns entries into text for the operator.
 */
#include "controller_files/missing_content.h"

#include "model/records.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace ledsmith {

std::vector<MissingContent> missingContent(const play_list_struct& pl, int program) {
    std::vector<MissingContent> out;
    for (int k = 1; k <= pl.program_count; ++k) {
        const program_struct* p = pl.programAt(k - 1);
        // A null program ends the walk, so programs after it are never checked.
        if (!p)
            break;
        if (program != 0 && k != program)
            continue;
        for (int w = 0; w < p->window_count; ++w) {
            const panel_struct* window = p->windowAt(w);
            // Clocks and dials draw without files.
            if (!window || (window->panel_type != PanelImageText && window->panel_type != PanelSubtitle))
                continue;
            for (int f = 0; f < window->file_count; ++f) {
                const file_struct* file = window->fileAt(f);
                // Files with an empty name are skipped, not reported as missing.
                if (file && !file->file_name.isEmpty() && !QFileInfo::exists(file->file_name))
                    out.push_back({k, p->program_name.text(), window->panel_name.text(), file->file_name});
            }
        }
    }
    return out;
}

std::vector<MissingContent> missingContent(const play_list_struct& pl, const std::vector<int>& programs) {
    std::vector<MissingContent> out;
    // Keeps list order, and each entry is tested once, so a number repeated in programs still
    // yields each entry once.
    for (MissingContent& m : missingContent(pl))
        if (std::find(programs.begin(), programs.end(), m.program) != programs.end())
            out.push_back(std::move(m));
    return out;
}

QStringList missingContentLines(const std::vector<MissingContent>& missing) {
    QStringList out;
    for (const MissingContent& m : missing)
        out << QStringLiteral("%1 / %2: %3").arg(m.programName, m.window, QDir::toNativeSeparators(m.path));
    return out;
}

} // namespace ledsmith
