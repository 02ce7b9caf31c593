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
    s->commands = std::make_unique<EditorCommands>(s->root, s->reporter);
    s->opened = openProject(*s->commands, path) == OpenResult::Opened;
    return s;
}

ScreenGenerationResult compileSample(OpenedSample& sample, const QString& tmpDir) {
    return GenerateScreen(sample.pl(), tmpDir, GenerationContext::withRenderers(&sample.reporter));
}

} // namespace ledsmith::test
