// Where a change applies: the screen, a program, a window of a program, or a content file of a
// window, by list position. Commands keep positions rather than pointers: the undo stack replays
// changes in order, so a position names the same element every time the command runs.
#pragma once

#include "editor/selection.h"
#include "model/records.h"

namespace ledsmith {

struct ModelAddress {
    int program = -1;
    int window = -1;
    int file = -1;

    static ModelAddress screen() { return {}; }
    static ModelAddress ofProgram(int p) { return {p, -1, -1}; }
    static ModelAddress ofWindow(int p, int w) { return {p, w, -1}; }
    static ModelAddress ofFile(int p, int w, int f) { return {p, w, f}; }
    bool operator==(const ModelAddress&) const = default;

    program_struct* programIn(const screen_list_struct& root) const {
        const play_list_struct* pl = root.playList();
        return pl ? pl->programAt(program) : nullptr;
    }
    panel_struct* windowIn(const screen_list_struct& root) const {
        const program_struct* p = programIn(root);
        return p ? p->windowAt(window) : nullptr;
    }
    file_struct* fileIn(const screen_list_struct& root) const {
        const panel_struct* w = windowIn(root);
        return w ? w->fileAt(file) : nullptr;
    }
    // The tree node that shows the element (a file's node is its window's).
    Selection::Node node() const {
        if (program < 0)
            return Selection::Node::screen();
        if (window < 0)
            return Selection::Node::programNode(program);
        return Selection::Node::windowNode(program, window);
    }
    static ModelAddress of(Selection::Node n) {
        switch (n.level) {
        case Selection::Level::Program:
            return ofProgram(n.program);
        case Selection::Level::Window:
            return ofWindow(n.program, n.window);
        default:
            return screen();
        }
    }
};

} // namespace ledsmith
