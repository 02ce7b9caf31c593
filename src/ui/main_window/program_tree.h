// The tree "显示屏列表": the screen, its programs and their windows, in list order. It follows the
// session's changes and hands the operator's selection to it; it never edits the model.
#pragma once

#include "editor/editor_session.h"

#include <QTreeWidget>

namespace ledsmith {

class ProgramTree : public QTreeWidget {
    Q_OBJECT
public:
    using Node = Selection::Node;

    ProgramTree(EditorSession& session, QWidget* parent = nullptr);

    // Builds the tree again from the model (start-up, and as a fallback).
    void rebuild();

    QTreeWidgetItem* screenItem() const { return topLevelItem(0); }
    QTreeWidgetItem* itemFor(Node node) const;
    Node nodeOf(const QTreeWidgetItem* item) const;

    static QIcon kindIcon(int panel_type);

private:
    void onChanged(ModelAddress where, EditorSession::Change what);
    void onInserted(ModelAddress where);
    void onNodeTextChanged(Node node);
    void onSelectionChanged(Node node);
    void onCurrentItemChanged(QTreeWidgetItem* current);
    QTreeWidgetItem* makeProgramItem(int program) const;
    QTreeWidgetItem* makeWindowItem(int program, int window) const;

    EditorSession& m_session;
    bool m_following = false; // set while the tree follows the session
};

} // namespace ledsmith
