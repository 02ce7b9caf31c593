// The shutdown save: an unnamed project gets the first free name led_0.led .. led_100.led in prj/,
// the path is remembered as the last project, and the project is saved there.
#pragma once

#include <QString>

namespace ledsmith {

struct AppPaths;
struct screen_list_struct;

// The first of prjDir/led_0.led .. led_100.led that does not exist (led_100.led when all do).
// Creates prjDir when missing.
QString autosaveName(const QString& prjDir);

// Runs the shutdown sequence. Returns false (with a reason) when the project could not be saved.
bool shutdownSave(screen_list_struct& root, const AppPaths& paths, QString* error = nullptr);

} // namespace ledsmith
