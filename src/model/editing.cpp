/*
 * Implements the model edits: adding and deleting programs, windows and files, plus the detach and
 * attach pairs used for undo. Each edit walks down through screen, program and window with the
 * ...OrRefuse helpers, which log a red refusal at the first missing level. Linking goes through
 * the CircularList functions on each owner's list state. Windows reach the release hook before
 * they are freed or detached.
 */
#include "model/editing.h"

#include "model/catalogue.h"
#include "model/reporter.h"

#include <QCoreApplication>

#include <algorithm>

namespace ledsmith {

namespace {
QString noScreenText() {
    return QCoreApplication::translate("Editing", "请先创建显示屏!");
}
QString noProgramText() {
    return QCoreApplication::translate("Editing", "请先创建节目!");
}
QString noWindowText() {
    return QCoreApplication::translate("Editing", "请先创建窗口!");
}
} // namespace

// Empties the program list first, setting the index to -1 and restarting program numbers at 1. A
// present definition file then overrides model, id and module, with fixed fallbacks for an empty
// model or module, and sets da and oe to 2.
void applyControllerDefaults(play_list_struct& pl, const ControllerDefaults& d) {
    pl.first_program = nullptr;
    pl.current_program = nullptr;
    pl.program_count = 0;
    pl.current_program_index = -1;
    pl.next_program_number = 1;
    pl.controller_id = 161;
    pl.screen_control = QStringLiteral("RK-V7");
    pl.color_modes = 2;
    pl.screen_color = ColorThree;
    if (d.present) {
        pl.screen_control = d.model.isEmpty() ? QStringLiteral("ZN-4H8") : d.model;
        pl.controller_id = d.id;
        pl.screen_type = d.module.isEmpty() ? QStringLiteral("通用P10单红") : d.module;
        pl.screen_da = 2;
        pl.screen_oe = 2;
    }
    pl.screen_b_mode = 0;
    pl.screen_b[0] = 16;
    pl.screen_width = 512;
    pl.screen_height = 32;
}

// Does nothing when a screen already exists, so a second call keeps the first screen and its
// programs.
void createRootScreen(screen_list_struct& root, const ControllerDefaults& defaults) {
    if (root.first_screen)
        return;
    auto* screen = new screen_struct;
    screen->play_list = new play_list_struct;
    root.first_screen = screen;
    root.current_screen = screen;
    root.screen_count = 1;
    applyControllerDefaults(*screen->play_list, defaults);
}

void initialiseWindow(panel_struct& w, const play_list_struct& pl, const program_struct& program, int kind) {
    w.panel_type = kind;
    w.panel_width = seventyPercent(pl.screen_width);
    w.panel_height = seventyPercent(pl.screen_height);
    w.panel_top = 0;
    // Puts the window's right edge at the screen width less both frame borders. With a frame of
    // width 2, the window sits 4 pixels further left.
    w.panel_left = pl.screen_width - w.panel_width - (program.frame ? 2 * program.frame_width : 0);
    if (kind == PanelClock) {
        w.custom_com = defaultClockLayout();
        w.custom_str = defaultClockGlyphs();
        w.font_name = QStringLiteral("宋体");
        w.font_size = 12;
        w.action = 0;
        w.show_type = 0;
        w.date_show = w.week_show = 0;
        w.time_show = 1;
        w.date_color = w.week_color = w.time_color = 0;
        w.date_style = w.week_style = w.time_style = 0;
    } else if (kind == PanelDial) {
        w.dial = dial_bytes{};
    }
}

bool ModelEditor::refuse(const QString& text) {
    m_reporter.log(LogColor::Red, text);
    return false;
}

play_list_struct* ModelEditor::screenOrRefuse() {
    play_list_struct* pl = m_root.playList();
    if (!pl)
        refuse(noScreenText());
    return pl;
}

// A missing screen is reported with the fixed no-screen text; only a missing program uses the
// caller's text.
program_struct* ModelEditor::programOrRefuse(const QString& noProgram) {
    play_list_struct* pl = screenOrRefuse();
    if (!pl)
        return nullptr;
    if (pl->program_count < 1 || !pl->current_program) {
        refuse(noProgram);
        return nullptr;
    }
    return pl->current_program;
}

// A missing program always gets the generic no-program text; noWindow is used only when the
// program has no current window.
panel_struct* ModelEditor::windowOrRefuse(const QString& noWindow) {
    program_struct* p = programOrRefuse(noProgramText());
    if (!p)
        return nullptr;
    if (p->window_count == 0 || !p->current_window) {
        refuse(noWindow);
        return nullptr;
    }
    return p->current_window;
}

bool ModelEditor::addProgram() {
    play_list_struct* pl = screenOrRefuse();
    if (!pl)
        return false;
    if (pl->program_count >= m_root.current_screen->max_programs)
        return refuse(QCoreApplication::translate("Editing", "节目数量已满!"));
    // No delete resets next_program_number, so program names keep climbing after deletes.
    const QString name = QStringLiteral("节目-%1").arg(pl->next_program_number);
    ++pl->next_program_number;
    auto* p = new program_struct;
    ProgramList::addAfterCurrent(pl->programs(), p);
    p->play_list = pl;
    p->program_name = name;
    return true;
}

void ModelEditor::releaseWindow(panel_struct& w) {
    if (m_release)
        m_release(w);
}

bool ModelEditor::deleteProgram() {
    program_struct* p = programOrRefuse(QCoreApplication::translate("Editing", "无节目可删!"));
    if (!p)
        return false;
    // Every window is released while still alive, before the program is unlinked and freed.
    for (int i = 0; i < p->window_count; ++i)
        releaseWindow(*p->windowAt(i));
    delete ProgramList::removeCurrent(m_root.playList()->programs());
    return true;
}

bool ModelEditor::addWindow(int kind) {
    program_struct* p = programOrRefuse(noProgramText());
    if (!p)
        return false;
    // The limit is the smaller of the screen's limit and 16. A refusal is shown as a message and
    // also logged in red.
    if (p->window_count >= std::min(m_root.current_screen->screen_w_max, kMaxWindowsPerProgram)) {
        const QString full = QCoreApplication::translate("Editing", "窗口数量已满!");
        m_reporter.message(full);
        return refuse(full);
    }
    int32_t* counter = nullptr;
    switch (kind) {
    case PanelImageText:
        counter = &p->next_image_number;
        break;
    case PanelClock:
        counter = &p->next_clock_number;
        break;
    case PanelSubtitle:
        counter = &p->next_subtitle_number;
        break;
    case PanelDial:
        counter = &p->next_dial_number;
        break;
    default:
        break;
    }
    QString name = panelKindPrefix(kind);
    // Post-increment: with the counter at 3, the name ends in 3 and the next window of that kind
    // gets 4. Kinds without a counter get only the prefix.
    if (counter)
        name += QString::number((*counter)++);
    auto* w = new panel_struct;
    WindowList::addAfterCurrent(p->windows(), w);
    w->panel_name = name;
    w->program = p;
    // Runs after the window is linked and its program set. The current screen's play list supplies
    // the screen size.
    initialiseWindow(*w, *m_root.playList(), *p, kind);
    return true;
}

bool ModelEditor::deleteWindow() {
    if (!screenOrRefuse())
        return false;
    program_struct* p = m_root.currentProgram();
    // Unlike windowOrRefuse, this reports a missing program with the no-window-to-delete text.
    if (!p || p->window_count == 0 || !p->current_window)
        return refuse(QCoreApplication::translate("Editing", "无窗口可删!"));
    releaseWindow(*p->current_window);
    delete WindowList::removeCurrent(p->windows());
    // Once the program is empty, window names of every kind start again from 1.
    if (p->window_count == 0)
        p->next_image_number = p->next_clock_number = p->next_subtitle_number = p->next_dial_number = 1;
    return true;
}

bool ModelEditor::addFile(const QString& path) {
    panel_struct* w = windowOrRefuse(noWindowText());
    if (!w)
        return false;
    if (w->file_count >= m_root.current_screen->max_files)
        return refuse(QCoreApplication::translate("Editing", "文件数已满!"));
    w->addFileAfterCurrent(path);
    return true;
}

bool ModelEditor::deleteFile() {
    panel_struct* w = windowOrRefuse(noWindowText());
    if (!w)
        return false;
    if (w->file_count == 0 || !w->current_file)
        return refuse(QCoreApplication::translate("Editing", "无文件可删!"));
    delete FileList::removeCurrent(w->files());
    return true;
}

program_struct* ModelEditor::detachProgram(int index) {
    play_list_struct* pl = m_root.playList();
    // Returns the program unfreed after releasing its windows. removeAt makes the following
    // element current, or the previous one when the last element was taken.
    program_struct* p = pl ? pl->programAt(index) : nullptr;
    if (!p)
        return nullptr;
    for (int i = 0; i < p->window_count; ++i)
        releaseWindow(*p->windowAt(i));
    return ProgramList::removeAt(pl->programs(), index);
}

void ModelEditor::attachProgram(program_struct* program, int index) {
    play_list_struct* pl = m_root.playList();
    if (!pl || !program)
        return;
    // The back-pointer is set to the current screen's play list.
    program->play_list = pl;
    ProgramList::insertAt(pl->programs(), program, index);
}

panel_struct* ModelEditor::detachWindow(program_struct& program, int index) {
    panel_struct* w = program.windowAt(index);
    if (!w)
        return nullptr;
    releaseWindow(*w);
    WindowList::removeAt(program.windows(), index);
    // Same counter reset as in deleteWindow; attachWindow does not restore the counters.
    if (program.window_count == 0)
        program.next_image_number = program.next_clock_number = program.next_subtitle_number =
            program.next_dial_number = 1;
    return w;
}

void ModelEditor::attachWindow(program_struct& program, panel_struct* window, int index) {
    if (!window)
        return;
    window->program = &program;
    WindowList::insertAt(program.windows(), window, index);
}

// Files pass through no release hook. attachFile ignores a null file, and insertAt appends when
// the index is out of range.
file_struct* ModelEditor::detachFile(panel_struct& window, int index) {
    return FileList::removeAt(window.files(), index);
}

void ModelEditor::attachFile(panel_struct& window, file_struct* file, int index) {
    if (file)
        FileList::insertAt(window.files(), file, index);
}

} // namespace ledsmith
