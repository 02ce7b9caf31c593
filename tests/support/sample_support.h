// The sample project as many tests start from it: read as the editor reads it, and compiled into
// controller files.
#pragma once

#include "controller_files/screen_generation.h"
#include "model/editing.h"
#include "model/records.h"
#include "model/reporter.h"

#include <memory>

namespace ledsmith::test {

struct OpenedSample {
    screen_list_struct root;
    RecordingReporter reporter;
    bool opened = false;
    play_list_struct& pl() { return *root.playList(); }
};

// The sample's project file in the build's data folder.
QString samplePath();
// Opens a project (the sample by default) on a root screen made from the build's led.ctl.
std::unique_ptr<OpenedSample> openSample(const QString& path = samplePath());
// Generates every program of an opened project into tmpDir/prgK.
ScreenGenerationResult compileSample(OpenedSample& sample, const QString& tmpDir);

} // namespace ledsmith::test
