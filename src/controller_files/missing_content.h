// Content files that were added to a window and are gone from disk since. Compiling skips them and
// their window shows nothing; the windows that send or preview name them to the operator first.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace ledsmith {

struct play_list_struct;

struct MissingContent {
    int program = 0; // 1-based position in the play list
    QString programName;
    QString window; // `panel_name`
    QString path;
};

// The missing files of the subtitle and image-text windows, in list order; `program` 0: every
// program, else only that one (1-based).
std::vector<MissingContent> missingContent(const play_list_struct& pl, int program = 0);
// The same for the programs of `programs` (1-based), the ones chosen to go out.
std::vector<MissingContent> missingContent(const play_list_struct& pl, const std::vector<int>& programs);
// One line each: "节目名 / 窗口名: path".
QStringList missingContentLines(const std::vector<MissingContent>& missing);

} // namespace ledsmith
