// The tree "显示屏列表": the screen, its programs and their windows, in list order. It follows the
// command layer's signals and hands the operator's selection to it; it never edits the model.
#pragma once

#include "editor/editor_commands.h"

#include <QTreeWidget>

namespace ledsmith {

class ProgramTree : public QTreeWidget {
    Q_OBJECT
public:
    using Node = EditorCommands::Node;

    ProgramTree(EditorCommands& commands, QWidget* parent = nullptr);

    // Builds the tree again from the model (start-up, and as a fallback).
    void rebuild();

    QTreeWidgetItem* screenItem() const { return topLevelItem(0); }
    QTreeWidgetItem* itemFor(Node node) const;
    Node nodeOf(const QTreeWidgetItem* item) const;

    static QIcon kindIcon(int panel_type);

private:
    void onTreeReset();
    void onProgramInserted(int program);
    void onWindowInserted(int program, int window);
    void onNodeRemoved(Node node);
    void onNodeTextChanged(Node node);
    void onSelectionChanged(Node node);
    void onCurrentItemChanged(QTreeWidgetItem* current);
    QTreeWidgetItem* makeProgramItem(int program) const;
    QTreeWidgetItem* makeWindowItem(int program, int window) const;

    EditorCommands& m_commands;
    bool m_following = false; // set while the tree follows the command layer
};

} // namespace ledsmith
