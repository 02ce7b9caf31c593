/*
 * Mirrors the editor session's model as a three-level tree: a screen item, its programs, and each
 * program's windows, where an item's child position is its node index. The session's changed
 * signal drives it: a reset rebuilds everything, an insert or removal touches one item, and a name
 * change retitles one. The tree follows the session's selection, and the operator's picks go back
 * through onCurrentItemChanged. A Following guard raises m_following around every change made from
 * the session, so those changes are not sent back as picks.
 */
#include "ui/main_window/program_tree.h"

#include "ui/icons.h"
#include "ui/object_names.h"

#include <QPainter>
#include <QSet>
#include <QStyledItemDelegate>

namespace ledsmith {

namespace {

// The selected node's text is red, on a light highlight so that it reads.
class RedSelectionDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->state & QStyle::State_Selected) {
            // Both roles are set to red, so the selected text is red whichever one the style
            // paints with.
            option->palette.setColor(QPalette::HighlightedText, Qt::red);
            option->palette.setColor(QPalette::Text, Qt::red);
        }
    }
};

// Guards a flag for the length of a scope.
struct Following {
    bool& flag;
    // The previous value is restored rather than false. Example: rebuild's guard sets the flag,
    // and onSelectionChanged inside it guards again; the inner guard's end leaves it raised until
    // rebuild's guard ends.
    bool old;
    explicit Following(bool& f) : flag(f), old(f) { flag = true; }
    ~Following() { flag = old; }
};

} // namespace

ProgramTree::ProgramTree(EditorSession& session, QWidget* parent) : QTreeWidget(parent), m_session(session) {
    setObjectName(names::treeView);
    setHeaderHidden(true);
    setColumnCount(1);
    setIndentation(20);
    setIconSize(QSize(20, 20));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMouseTracking(true); // the node under the mouse is highlighted
    setItemDelegate(new RedSelectionDelegate(this));
    QPalette pal = palette();
    pal.setColor(QPalette::Highlight, QColor(0xDD, 0xE8, 0xF6));
    // The inactive highlight matches the active one, so the selection looks the same when the tree
    // lacks focus.
    pal.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xDD, 0xE8, 0xF6));
    setPalette(pal);

    connect(&m_session, &EditorSession::changed, this, &ProgramTree::onChanged);
    connect(&m_session, &EditorSession::selectionChanged, this, &ProgramTree::onSelectionChanged);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { onCurrentItemChanged(current); });
}

QIcon ProgramTree::kindIcon(int panel_type) {
    switch (panel_type) {
    case PanelSubtitle:
        return uiIcon(QStringLiteral("subtitle"));
    case PanelClock:
        return uiIcon(QStringLiteral("clock"));
    case PanelDial:
        return uiIcon(QStringLiteral("dial"));
    // Any panel type other than subtitle, clock and dial gets the image-and-text icon.
    default:
        return uiIcon(QStringLiteral("imagetext"));
    }
}

// Without a play list or program at that index, the item gets only the icon and no text; rebuild
// still adds it, keeping positions in step with indexes.
QTreeWidgetItem* ProgramTree::makeProgramItem(int program) const {
    auto* item = new QTreeWidgetItem;
    if (play_list_struct* pl = m_session.root().playList())
        if (program_struct* p = pl->programAt(program))
            item->setText(0, p->program_name.text());
    item->setIcon(0, uiIcon(QStringLiteral("program")));
    return item;
}

// When no such window exists, the item carries neither text nor icon.
QTreeWidgetItem* ProgramTree::makeWindowItem(int program, int window) const {
    auto* item = new QTreeWidgetItem;
    if (play_list_struct* pl = m_session.root().playList())
        if (program_struct* p = pl->programAt(program))
            if (panel_struct* w = p->windowAt(window)) {
                item->setText(0, w->panel_name.text());
                item->setIcon(0, kindIcon(w->panel_type));
            }
    return item;
}

void ProgramTree::rebuild() {
    Following guard(m_following);
    // Undo and redo build the tree again: the programs the operator had open stay open.
    QSet<int> collapsed;
    // Collapse is remembered by position. Example: if program 2 was collapsed and an undo removes
    // program 0, the program now at position 2 opens collapsed.
    if (QTreeWidgetItem* old = screenItem())
        for (int i = 0; i < old->childCount(); ++i)
            if (!old->child(i)->isExpanded())
                collapsed.insert(i);
    clear();
    auto* screen = new QTreeWidgetItem;
    // With no current screen, the top item reads 显示屏1.
    screen->setText(0, m_session.root().current_screen ? screenName(m_session.root()) : QStringLiteral("显示屏1"));
    screen->setIcon(0, uiIcon(QStringLiteral("screen")));
    addTopLevelItem(screen);
    if (play_list_struct* pl = m_session.root().playList())
        for (int i = 0; i < pl->program_count; ++i) {
            QTreeWidgetItem* p = makeProgramItem(i);
            screen->addChild(p);
            for (int j = 0; j < pl->programAt(i)->window_count; ++j)
                p->addChild(makeWindowItem(i, j));
            p->setExpanded(!collapsed.contains(i));
        }
    screen->setExpanded(true);
    // clear dropped the current item, so the session's selection is applied again to the new
    // items.
    onSelectionChanged(m_session.selection());
}

// QTreeWidgetItem::child returns null for an index out of range, so a node that no longer exists
// yields null.
QTreeWidgetItem* ProgramTree::itemFor(Node node) const {
    QTreeWidgetItem* screen = screenItem();
    if (!screen)
        return nullptr;
    switch (node.level) {
    case Selection::Level::Screen:
        return screen;
    case Selection::Level::Program:
        return screen->child(node.program);
    case Selection::Level::Window: {
        QTreeWidgetItem* p = screen->child(node.program);
        return p ? p->child(node.window) : nullptr;
    }
    default:
        return nullptr;
    }
}

// The level comes from depth: no parent means the screen, one ancestor a program, two a window. A
// null item gives a default Node.
Selection::Node ProgramTree::nodeOf(const QTreeWidgetItem* item) const {
    if (!item)
        return {};
    const QTreeWidgetItem* parent = item->parent();
    if (!parent)
        return Node::screen();
    if (!parent->parent())
        return Node::programNode(parent->indexOfChild(const_cast<QTreeWidgetItem*>(item)));
    const QTreeWidgetItem* screen = parent->parent();
    return Node::windowNode(screen->indexOfChild(const_cast<QTreeWidgetItem*>(parent)),
                            parent->indexOfChild(const_cast<QTreeWidgetItem*>(item)));
}

void ProgramTree::onChanged(ModelAddress where, EditorSession::Change what) {
    using Change = EditorSession::Change;
    switch (what) {
    case Change::Reset:
        rebuild();
        break;
    case Change::Inserted:
        onInserted(where);
        break;
    case Change::Removed: {
        // The first removal loses just the node, keeping the rest as the operator left it.
        Following guard(m_following);
        // Deleting the item detaches it from its parent; a null itemFor makes this a no-op. The
        // guard stops the resulting current-item change from being sent back as a pick.
        delete itemFor(where.node());
        break;
    }
    case Change::Name:
        onNodeTextChanged(where.node());
        break;
    default:
        break;
    }
}

void ProgramTree::onInserted(ModelAddress where) {
    Following guard(m_following);
    // A negative window marks an inserted program. A window insert opens its program so the new
    // window is visible.
    if (where.window < 0) {
        if (QTreeWidgetItem* screen = screenItem())
            screen->insertChild(where.program, makeProgramItem(where.program));
    } else if (QTreeWidgetItem* p = itemFor(Node::programNode(where.program))) {
        p->insertChild(where.window, makeWindowItem(where.program, where.window));
        p->setExpanded(true);
    }
}

void ProgramTree::onNodeTextChanged(Node node) {
    QTreeWidgetItem* item = itemFor(node);
    // The screen is retitled even without a play list; program and window names need both the item
    // and the program.
    if (item && node.level == Selection::Level::Screen) {
        item->setText(0, screenName(m_session.root()));
        return;
    }
    play_list_struct* pl = m_session.root().playList();
    program_struct* p = pl ? pl->programAt(node.program) : nullptr;
    if (!item || !p)
        return;
    if (node.level == Selection::Level::Program)
        item->setText(0, p->program_name.text());
    else if (panel_struct* w = p->windowAt(node.window))
        item->setText(0, w->panel_name.text());
}

void ProgramTree::onSelectionChanged(Node node) {
    Following guard(m_following);
    QTreeWidgetItem* item = itemFor(node);
    // A null item clears the current item. Every ancestor is opened, and a selected program is
    // opened as well to show its windows.
    setCurrentItem(item);
    if (!item)
        return;
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent())
        up->setExpanded(true);
    if (node.level == Selection::Level::Program)
        item->setExpanded(true);
    // A hidden tree scrolls to its current item when it is shown (Qt does); measuring the items
    // now would load their icons and fonts before the editor's window shows.
    if (isVisible())
        scrollToItem(item);
}

void ProgramTree::onCurrentItemChanged(QTreeWidgetItem* current) {
    // Skipped while the tree follows the session, and for a null current item, as during clear.
    if (m_following || !current)
        return;
    m_session.select(nodeOf(current));
    // A node the selection refused must not stay highlighted.
    if (nodeOf(currentItem()) != m_session.selection())
        onSelectionChanged(m_session.selection());
}

} // namespace ledsmith
