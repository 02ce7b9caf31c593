/*
 * Provides the commands on the play list's programs: a new project, adding or deleting a program,
 * and the play, border and border-motion settings. The structural commands detach whole
 * program_struct objects and keep them while the change stands, deleting them in their
 * destructors. They also record the session's view state before and after. Redo and undo then
 * restore the view with restoreView instead of working the selection out again. The settings
 * commands are FieldsCommands whose stored() reports the matching change.
 */
#include "editor/commands/program_commands.h"

#include "editor/documents.h"
#include "model/reporter.h"

#include <QCoreApplication>

namespace ledsmith {

using Node = Selection::Node;

NewProjectCommand::NewProjectCommand(EditorSession& session)
    : EditCommand(session, ModelAddress::screen(), QCoreApplication::translate("ProgramCommands", "新建")) {}

NewProjectCommand::~NewProjectCommand() {
    // The programs are owned only while the project stands emptied; after undo they are back in
    // the play list.
    if (m_owning)
        for (program_struct* p : m_programs)
            delete p;
}

bool NewProjectCommand::execute() {
    play_list_struct* pl = m_session.playList();
    if (!pl)
        return false;
    m_before = m_session.viewState();
    m_nextNumber = pl->next_program_number;
    m_prjFile = pl->prj_file;
    // An empty list whose counter is still 1 and that has no project file is already a new
    // project, so no step is made.
    if (pl->program_count == 0 && m_nextNumber == 1 && m_prjFile.isEmpty())
        return false;
    redoChange();
    return true;
}

void NewProjectCommand::redoChange() {
    play_list_struct* pl = m_session.playList();
    ModelEditor& editor = m_session.editor();
    m_programs.clear();
    // Detaching from the end keeps the other indices stable, and inserting at the front keeps
    // m_programs in list order. For example, with 3 programs, 2 is detached, then 1 goes in front
    // of it, then 0, giving [0, 1, 2].
    while (pl->program_count > 0)
        m_programs.insert(m_programs.begin(), editor.detachProgram(pl->program_count - 1));
    m_owning = true;
    pl->next_program_number = 1;
    pl->prj_file.clear();
    // The screen is selected, with -1 as the current program, since no program is left.
    m_session.restoreView({Node::screen(), -1});
}

void NewProjectCommand::undoChange() {
    play_list_struct* pl = m_session.playList();
    ModelEditor& editor = m_session.editor();
    for (size_t i = 0; i < m_programs.size(); ++i)
        editor.attachProgram(m_programs[i], int(i));
    m_owning = false;
    pl->next_program_number = m_nextNumber;
    pl->prj_file = m_prjFile;
    m_session.restoreView(m_before);
}

void NewProjectCommand::visitDocuments(const std::function<void(QString&)>& visit) {
    // Undone, the programs are the model's again.
    if (m_owning)
        for (program_struct* p : m_programs)
            visitFileNames(*p, visit);
}

void AddProgramCommand::visitDocuments(const std::function<void(QString&)>& visit) {
    if (m_detached)
        visitFileNames(*m_detached, visit);
}

void DeleteProgramCommand::visitDocuments(const std::function<void(QString&)>& visit) {
    if (m_detached)
        visitFileNames(*m_detached, visit);
}

AddProgramCommand::AddProgramCommand(EditorSession& session)
    : EditCommand(session, ModelAddress::screen(), QCoreApplication::translate("ProgramCommands", "添加节目")) {}

AddProgramCommand::~AddProgramCommand() {
    delete m_detached;
}

bool AddProgramCommand::execute() {
    play_list_struct* pl = m_session.playList();
    if (!pl)
        return false;
    // With nothing selected, the screen is selected first, so m_before records the screen and undo
    // returns to it.
    if (m_session.selection().level == Selection::Level::None)
        m_session.select(Node::screen());
    m_before = m_session.viewState();
    m_numberBefore = pl->next_program_number;
    // Taken before addProgram: it tells whether a program already existed, which alone decides the
    // blue log line.
    const bool after = pl->program_count > 0;
    Selection& selection = m_session.selectionModel();
    selection.showProgramWindows(true);
    if (!m_session.editor().addProgram()) {
        selection.showProgramWindows(false);
        return false;
    }
    // The operator's 节目 says where the program went; a file being read adds its programs quietly.
    if (after)
        m_session.reporter().log(LogColor::Blue,
                                 QCoreApplication::translate("ProgramCommands", "在当前节目后添加新节目!"));
    // Right after the current program: the tree's order is always the list's order.
    m_index = pl->current_program_index;
    m_session.report(ModelAddress::ofProgram(m_index), EditorSession::Change::Inserted);
    m_session.select(Node::programNode(m_index));
    // The counter and the view are captured after the new program is selected, so redo restores
    // them exactly. m_target is then moved to the new program, since the constructor could only
    // name the screen.
    m_numberAfter = pl->next_program_number;
    m_after = m_session.viewState();
    m_target = ModelAddress::ofProgram(m_index);
    return true;
}

void AddProgramCommand::undoChange() {
    play_list_struct* pl = m_session.playList();
    // Undo also rolls back next_program_number, so the number the add used is handed out again.
    m_detached = m_session.editor().detachProgram(m_index);
    pl->next_program_number = m_numberBefore;
    m_session.restoreView(m_before);
}

void AddProgramCommand::redoChange() {
    play_list_struct* pl = m_session.playList();
    m_session.editor().attachProgram(m_detached, m_index);
    m_detached = nullptr;
    pl->next_program_number = m_numberAfter;
    m_session.restoreView(m_after);
}

DeleteProgramCommand::DeleteProgramCommand(EditorSession& session, int program)
    : EditCommand(session, ModelAddress::ofProgram(program),
                  QCoreApplication::translate("ProgramCommands", "删除节目")) {}

DeleteProgramCommand::~DeleteProgramCommand() {
    delete m_detached;
}

bool DeleteProgramCommand::execute() {
    play_list_struct* pl = m_session.playList();
    if (!pl || !pl->programAt(m_target.program))
        return false;
    m_before = m_session.viewState();
    // The first time the tree loses just the node, keeping the rest as the operator left it.
    m_detached = m_session.editor().detachProgram(m_target.program);
    m_session.report(m_target, EditorSession::Change::Removed);
    // nodeAfterRemoval gets the count after the detach.
    m_session.select(Selection::nodeAfterRemoval(Node::programNode(m_target.program), pl->program_count));
    m_after = m_session.viewState();
    return true;
}

void DeleteProgramCommand::redoChange() {
    play_list_struct* pl = m_session.playList();
    m_detached = m_session.editor().detachProgram(m_target.program);
    const Node next = Selection::nodeAfterRemoval(Node::programNode(m_target.program), pl->program_count);
    // When the next node is not a program, the last program becomes current, or -1 once the list
    // is empty; for example, deleting the only program gives 0 - 1 = -1.
    const int current = next.level == Selection::Level::Program ? next.program : pl->program_count - 1;
    m_after = {next, current};
    m_session.restoreView(m_after);
}

void DeleteProgramCommand::undoChange() {
    // The program goes back at the same index, and the view from before the first deletion is
    // restored.
    m_session.editor().attachProgram(m_detached, m_target.program);
    m_detached = nullptr;
    m_session.restoreView(m_before);
}

PlaySettingsCommand::PlaySettingsCommand(EditorSession& session, int program, const PlaySettings& after)
    : FieldsCommand(session, ModelAddress::ofProgram(program), after,
                    QCoreApplication::translate("ProgramCommands", "播放方式")) {}

void PlaySettingsCommand::stored() {
    m_session.report(m_target, EditorSession::Change::Play);
}

BorderCommand::BorderCommand(EditorSession& session, int program, const BorderSettings& after)
    : FieldsCommand(session, ModelAddress::ofProgram(program), after,
                    QCoreApplication::translate("ProgramCommands", "边框")) {}

void BorderCommand::store(const BorderSettings& g) {
    program_struct* p = element();
    if (!p)
        return;
    // undoChange passes m_before itself and the forward runs pass m_after, so identity tells an
    // undo apart even when both groups compare equal.
    const bool undoing = &g == &m_before;
    if (!undoing)
        m_geometries = m_session.windowGeometries(m_target.program);
    g.store(*p);
    // A thicker border shrinks the window area: windows are pulled inside it with the change, and
    // put back where they were by its undo.
    if (undoing)
        m_session.setWindowGeometries(m_target.program, m_geometries);
    else
        m_session.pullWindowsInside(m_target.program);
    stored();
}

void BorderCommand::stored() {
    m_session.report(m_target, EditorSession::Change::Border);
}

BorderMotionCommand::BorderMotionCommand(EditorSession& session, int program, const panel::BorderMotion& after)
    : FieldsCommand(session, ModelAddress::ofProgram(program), after,
                    QCoreApplication::translate("ProgramCommands", "边框特效")) {}

void BorderMotionCommand::stored() {
    m_session.report(m_target, EditorSession::Change::BorderMotion);
}

} // namespace ledsmith
