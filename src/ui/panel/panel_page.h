// One page of the attribute panel "属性" (screen, program, image-text, subtitle, clock, dial). A page
// is filled from the model for the selected node with its `updating` flag set, so loading creates no
// commands; every change the operator makes is pushed on the session as a command.
#pragma once

#include "editor/editor_session.h"

#include <QWidget>

namespace ledsmith {

class PanelPage : public QWidget {
    Q_OBJECT
public:
    explicit PanelPage(EditorSession& session, QWidget* parent = nullptr) : QWidget(parent), m_session(session) {}

    // Fills the page for the node (the screen, a program or a window of the page's kind).
    void load(Selection::Node node) {
        const bool was = m_updating;
        m_updating = true;
        m_node = node;
        fill(node);
        m_updating = was;
    }
    bool updating() const { return m_updating; }
    Selection::Node node() const { return m_node; }
    EditorSession& session() { return m_session; }

protected:
    virtual void fill(Selection::Node node) = 0;

    // Sets `updating` for a scope (a refresh of a control while the page follows the model).
    struct Updating {
        PanelPage& page;
        bool was;
        explicit Updating(PanelPage& p) : page(p), was(p.m_updating) { page.m_updating = true; }
        ~Updating() { page.m_updating = was; }
    };

    EditorSession& m_session;

private:
    bool m_updating = false;
    Selection::Node m_node;
};

} // namespace ledsmith
