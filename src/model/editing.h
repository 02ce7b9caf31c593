// The six operations that change the shape of the display model. Each keeps every list's head,
// current element, index and count consistent, names and initialises new elements, and reports
// its refusals through the Reporter. They return true on success, false on refusal.
#pragma once

#include "model/records.h"

#include <functional>

namespace ledsmith {

class Reporter;

// Controller defaults read from the controller definition file for a new screen.
struct ControllerDefaults {
    bool present = false; // the definition file exists
    QString model;        // "TYPE"/"default"
    int32_t id = 162;     // "ID"/<model>
    QString module;       // "TYPE"/"default moudle"
};

// Builds the root: one screen with all defaults, its play list and the controller defaults.
void createRootScreen(screen_list_struct& root, const ControllerDefaults& defaults);
// Applies the controller defaults to a fresh play list.
void applyControllerDefaults(play_list_struct& pl, const ControllerDefaults& defaults);

// The most windows a program holds, whatever the screen allows (`screen_w_max` may say more): the
// card plays no more, and the canvas has a box for each.
inline constexpr int kMaxWindowsPerProgram = 16;

class ModelEditor {
public:
    // Called for every window about to be freed, so its canvas box can be hidden.
    using ReleaseHook = std::function<void(panel_struct&)>;

    ModelEditor(screen_list_struct& root, Reporter& reporter) : m_root(root), m_reporter(reporter) {}
    void setReleaseHook(ReleaseHook hook) { m_release = std::move(hook); }

    bool addProgram();
    bool deleteProgram();
    bool addWindow(int kind);
    bool deleteWindow();
    bool addFile(const QString& path);
    bool deleteFile();

    // Undoable deletes: the element leaves its list without being freed (a window's canvas box is
    // released) so that it can be linked back at the same place; attaching makes it current.
    program_struct* detachProgram(int index);
    void attachProgram(program_struct* program, int index);
    panel_struct* detachWindow(program_struct& program, int index);
    void attachWindow(program_struct& program, panel_struct* window, int index);
    static file_struct* detachFile(panel_struct& window, int index);
    static void attachFile(panel_struct& window, file_struct* file, int index);

    screen_list_struct& root() { return m_root; }
    Reporter& reporter() { return m_reporter; }

private:
    void releaseWindow(panel_struct& w);
    // Each logs its refusal in red and returns null (or false).
    bool refuse(const QString& text);
    play_list_struct* screenOrRefuse();
    program_struct* programOrRefuse(const QString& noProgram);
    panel_struct* windowOrRefuse(const QString& noWindow);

    screen_list_struct& m_root;
    Reporter& m_reporter;
    ReleaseHook m_release;
};

// Geometry and kind defaults of a window created on a play list's screen (70 % of the screen, at the
// top right of the program's inner area).
void initialiseWindow(panel_struct& w, const play_list_struct& pl, const program_struct& program, int kind);

} // namespace ledsmith
