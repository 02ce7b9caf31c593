/*
 * Hosts the attributes dock: a window strip beside a stack of pages, one page per kind of
 * selection. Each page is made on first use and kept in m_pages. A selection change picks the page
 * through pageFor(), switches the stack to it and loads the node; a model change reloads the shown
 * page only when the change touches what it displays. An optional setup callback runs for each
 * page, both those already made and those made later, so outside code can wire pages without
 * creating them all.
 */
#include "ui/panel/attribute_panel.h"

#include "editor/panel_rules.h"
#include "ui/object_names.h"
#include "ui/panel/clock_page.h"
#include "ui/panel/dial_page.h"
#include "ui/panel/image_text_page.h"
#include "ui/panel/panel_names.h"
#include "ui/panel/program_page.h"
#include "ui/panel/screen_page.h"
#include "ui/panel/subtitle_page.h"
#include "ui/panel/window_strip.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QSplitter>
#include <QStackedWidget>

#include <utility>

namespace ledsmith {

using Level = Selection::Level;
using Node = Selection::Node;

AttributePanel::AttributePanel(EditorSession& session, QWidget* parent)
    : QDockWidget(tr("属性"), parent), m_session(session) {
    setObjectName(names::panelDock);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setAllowedAreas(Qt::AllDockWidgetAreas);

    auto* body = new QSplitter(Qt::Horizontal, this);
    body->setObjectName(names::panelBody);
    body->setChildrenCollapsible(false);
    m_strip = new WindowStrip(session, body);
    m_stack = new QStackedWidget(body);
    m_stack->setObjectName(names::pages);
    body->addWidget(m_strip);
    body->addWidget(m_stack);
    // Index 1 is the stack, so extra width goes to the pages while the strip keeps its size.
    body->setStretchFactor(1, 1);
    body->setMinimumHeight(panel::kPanelHeight - 30);
    setWidget(body);

    // The screen's page shows first; the others are made when first shown or asked for, which
    // spares the editor's start most of the panel.
    page(PageScreen);

    // A double click on an image-text box edits its document, as 编辑 on its page does.
    connect(this, &AttributePanel::imageTextEditRequested, this, [this](ModelAddress window) {
        m_session.select(window.node());
        // imageTextPage() creates the page if it has not been made yet.
        imageTextPage()->editDocument();
    });
    connect(&session, &EditorSession::selectionChanged, this, &AttributePanel::onSelectionChanged);
    connect(&session, &EditorSession::changed, this, &AttributePanel::onChanged);
}

PanelPage* AttributePanel::page(Page p) const {
    // A reference into m_pages, so a page made here is stored in place, even though it is written
    // from a const getter.
    PanelPage*& made = m_pages[size_t(p)];
    if (!made)
        made = const_cast<AttributePanel*>(this)->makePage(p);
    return made;
}

// Pages join the stack in the order they are first used, not in Page order, which is why
// currentPage() compares widgets instead of stack indices.
PanelPage* AttributePanel::makePage(Page p) {
    PanelPage* made = nullptr;
    switch (p) {
    case PageScreen: {
        auto* screen = new ScreenPage(m_session);
        connect(screen, &ScreenPage::screenParametersRequested, this, &AttributePanel::screenParametersRequested);
        made = screen;
        break;
    }
    case PageProgram:
        made = new ProgramPage(m_session);
        break;
    case PageImageText:
        made = new ImageTextPage(m_session);
        break;
    case PageClock:
        made = new ClockPage(m_session);
        break;
    case PageSubtitle:
        made = new SubtitlePage(m_session);
        break;
    case PageDial:
        made = new DialPage(m_session);
        break;
    case PageCount:
        break;
    }
    // p must name a real page; PageCount leaves made null.
    Q_ASSERT(made);
    m_stack->addWidget(made);
    // The setup runs after the page is in the stack, so it sees the page's final parent.
    if (m_pageSetup)
        m_pageSetup(p, *made);
    return made;
}

void AttributePanel::setPageSetup(std::function<void(Page, PanelPage&)> setup) {
    m_pageSetup = std::move(setup);
    // Pages made later receive the setup from makePage. An empty function stops any further calls.
    for (int i = 0; i < PageCount; ++i)
        if (m_pages[size_t(i)] && m_pageSetup)
            m_pageSetup(Page(i), *m_pages[size_t(i)]);
}

ScreenPage* AttributePanel::screenPage() const {
    return static_cast<ScreenPage*>(page(PageScreen));
}
ProgramPage* AttributePanel::programPage() const {
    return static_cast<ProgramPage*>(page(PageProgram));
}
ClockPage* AttributePanel::clockPage() const {
    return static_cast<ClockPage*>(page(PageClock));
}
DialPage* AttributePanel::dialPage() const {
    return static_cast<DialPage*>(page(PageDial));
}
ImageTextPage* AttributePanel::imageTextPage() const {
    return static_cast<ImageTextPage*>(page(PageImageText));
}
SubtitlePage* AttributePanel::subtitlePage() const {
    return static_cast<SubtitlePage*>(page(PageSubtitle));
}

// Returns the Page value of the widget the stack shows, or -1 if it matches none.
int AttributePanel::currentPage() const {
    for (int i = 0; i < PageCount; ++i)
        if (m_stack->currentWidget() == m_pages[size_t(i)])
            return i;
    return -1;
}

// Maps a node to a page: for example, a window whose panel_type is PanelClock gives PageClock. A
// window kind with no page, a window address that does not resolve, or Level::None gives -1.
int AttributePanel::pageFor(Node node, const screen_list_struct& root) {
    switch (node.level) {
    case Level::Screen:
        return PageScreen;
    case Level::Program:
        return PageProgram;
    case Level::Window: {
        const panel_struct* w = ModelAddress::of(node).windowIn(root);
        if (!w)
            return -1;
        switch (w->panel_type) {
        case PanelImageText:
            return PageImageText;
        case PanelSubtitle:
            return PageSubtitle;
        case PanelClock:
            return PageClock;
        case PanelDial:
            return PageDial;
        default:
            return -1;
        }
    }
    case Level::None:
        break;
    }
    return -1;
}

// The strip loads for every node; with no page for the node, the stack keeps showing its previous
// page without reloading it.
void AttributePanel::onSelectionChanged(Node node) {
    m_strip->load(node);
    const int index = pageFor(node, m_session.root());
    if (index < 0)
        return;
    PanelPage* p = page(Page(index));
    m_stack->setCurrentWidget(p);
    p->load(node);
}

// Reloads only when the selection's page is already the one shown; it never switches pages.
void AttributePanel::reload() {
    const Node node = m_session.selection();
    m_strip->load(node);
    const int index = pageFor(node, m_session.root());
    if (index >= 0 && m_stack->currentWidget() == m_pages[size_t(index)])
        m_pages[size_t(index)]->load(node);
}

void AttributePanel::onChanged(ModelAddress where, EditorSession::Change what) {
    // Structure and shown programs arrive with a new selection, pictures are the canvas's.
    if (!EditorSession::fieldsChanged(what))
        return;
    const Node node = m_session.selection();
    // A negative program means the change is to the screen itself.
    if (where.program < 0) {
        reload(); // the screen
        return;
    }
    // A change in another program, or while the screen is selected, is not on display.
    if (node.level == Level::Screen || node.program != where.program)
        return;
    if (where.window < 0) {
        reload();
        return;
    }
    // A window's change shows when the window is selected, or is its program's current one.
    const play_list_struct* pl = m_session.playList();
    // Example: with program 2 selected, its current_program_index 2 and its current window 1, a
    // change at program 2, window 1 reloads the page; a change at window 0 does nothing.
    const bool shown = (node.level == Level::Window && node.window == where.window) ||
                       (node.level == Level::Program && pl && pl->current_program_index == where.program &&
                        pl->current_program && pl->current_program->current_window_index == where.window);
    if (shown)
        reload();
}

} // namespace ledsmith
