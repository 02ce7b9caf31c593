// A change of one group of fields of one element (see field_groups.h): the group is loaded before
// the change and kept whole, so undo stores back exactly what was there. Subclasses say what the
// element is and what follows a store (a render, the canvas inset, a view refresh).
#pragma once

#include "editor/commands/edit_command.h"
#include "editor/editor_session.h"

#include <type_traits>

namespace ledsmith {

template <class Element> Element* elementAt(screen_list_struct& root, const ModelAddress& a) {
    if constexpr (std::is_same_v<Element, program_struct>)
        return a.programIn(root);
    else if constexpr (std::is_same_v<Element, panel_struct>)
        return a.windowIn(root);
    else if constexpr (std::is_same_v<Element, file_struct>)
        return a.fileIn(root);
    else
        return root.current_screen;
}

template <class Group, class Element> class FieldsCommand : public EditCommand {
public:
    FieldsCommand(EditorSession& session, ModelAddress target, Group after, const QString& text)
        : EditCommand(session, target, text), m_after(std::move(after)) {}

    bool execute() override {
        Element* e = element();
        if (!e)
            return false;
        m_before = Group::load(*e);
        if (m_before == m_after)
            return false;
        store(m_after);
        return true;
    }

    bool mergeWith(const QUndoCommand* other) override {
        auto* o = dynamic_cast<const FieldsCommand*>(other);
        if (!o || !canMerge(*o))
            return false;
        m_after = o->m_after;
        if (m_after == m_before)
            setObsolete(true);
        return true;
    }

    const Group& before() const { return m_before; }
    const Group& after() const { return m_after; }

protected:
    Element* element() { return elementAt<Element>(m_session.root(), m_target); }
    void redoChange() override {
        m_session.reveal(m_target);
        store(m_after);
    }
    void undoChange() override {
        m_session.reveal(m_target);
        store(m_before);
    }
    // Writes the group into the element and tells the views.
    virtual void store(const Group& g) {
        if (Element* e = element()) {
            g.store(*e);
            stored();
        }
    }
    virtual void stored() = 0;

    Group m_before;
    Group m_after;
};

} // namespace ledsmith
