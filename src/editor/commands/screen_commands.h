// The screen's parameters (controller, line, size, colours, polarities): the screen-parameter
// window stores them as one step. A smaller screen pulls every program's windows inside it, and
// undo puts them back.
#pragma once

#include "editor/commands/fields_command.h"

#include <vector>

namespace ledsmith {

class ScreenParametersCommand : public FieldsCommand<ScreenParameters, screen_struct> {
public:
    ScreenParametersCommand(EditorSession& session, const ScreenParameters& after);
    int id() const override { return int(CommandId::ScreenParameters); }

protected:
    void store(const ScreenParameters& g) override;
    void stored() override;

private:
    std::vector<std::vector<WindowGeometry>> m_geometries; // per program, before the change
};

} // namespace ledsmith
