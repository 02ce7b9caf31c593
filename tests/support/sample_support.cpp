/*
 * Opens the sample project the way the editor does, on a root screen made from the data folder's
 * controller definitions, and compiles it with renderers that report into the same recorder.
 */
#include "sample_support.h"

#include "app/controller_definitions.h"
#include "project/project_reader.h"
#include "test_support.h"

namespace ledsmith::test {

QString samplePath() {
    return dataDir() + QStringLiteral("/sample/sample.led");
}

std::unique_ptr<OpenedSample> openSample(const QString& path) {
    auto s = std::make_unique<OpenedSample>();
    const ControllerDefinitions defs(dataDir() + QStringLiteral("/led.ctl"));
    createRootScreen(s->root, defs.defaults());
    ReadProject read = readProject(path, s->root, s->reporter);
    // Any result other than Opened leaves opened false; the root is still kept for inspection.
    s->opened = read.result == OpenResult::Opened;
    // Without a read model, root stays the fresh screen that createRootScreen made.
    if (read.model)
        swap(s->root, *read.model);
    return s;
}

ScreenGenerationResult compileSample(OpenedSample& sample, const QString& tmpDir) {
    return generateScreen(sample.pl(), tmpDir, GenerationContext::withRenderers(&sample.reporter));
}

} // namespace ledsmith::test
