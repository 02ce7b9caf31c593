/*
 * Stores the screen parameters as one undoable step. Before a forward store it records every
 * program's window geometries and then lets the session pull windows inside the new screen; an
 * undo instead writes the recorded geometries back, and both paths end by telling the session.
 */
#include "editor/commands/screen_commands.h"

#include <QCoreApplication>

namespace ledsmith {

ScreenParametersCommand::ScreenParametersCommand(EditorSession& session, const ScreenParameters& after)
    : FieldsCommand(session, ModelAddress::screen(), after, QCoreApplication::translate("ScreenCommands", "屏参")) {}

void ScreenParametersCommand::store(const ScreenParameters& g) {
    screen_struct* s = element();
    play_list_struct* pl = m_session.playList();
    if (!s || !pl)
        return;
    // Undo is recognised by being handed the command's own before-value object, not an equal copy;
    // execute and redo re-record the geometries each time.
    const bool undoing = &g == &m_before;
    if (!undoing) {
        m_geometries.clear();
        for (int i = 0; i < pl->program_count; ++i)
            m_geometries.push_back(m_session.windowGeometries(i));
    }
    g.store(*s);
    for (int i = 0; i < pl->program_count; ++i) {
        if (undoing && size_t(i) < m_geometries.size())
            m_session.setWindowGeometries(i, m_geometries[size_t(i)]);
        else if (!undoing)
            m_session.pullWindowsInside(i);
    }
    stored();
}

void ScreenParametersCommand::stored() {
    m_session.screenParametersChanged();
}

} // namespace ledsmith
