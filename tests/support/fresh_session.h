// An editor session on a fresh screen of the default controller, as the editor starts one: the
// base of the tests that drive the session's commands without widgets.
#pragma once

#include "editor/editor_session.h"
#include "model/reporter.h"

#include <memory>

namespace ledsmith::test {

struct FreshSession {
    screen_list_struct root;
    RecordingReporter reporter;
    std::unique_ptr<EditorSession> session;
    FreshSession() {
        createRootScreen(root, ControllerDefaults{true, QStringLiteral("ZN-4H8"), 162, QString()});
        session = std::make_unique<EditorSession>(root, reporter);
    }
};

} // namespace ledsmith::test
