// The attribute panel "属性": a dock at the bottom of the main window with the left strip (name and
// geometry) and one page per kind of selected element, switched by the tree's selection. Pages load
// under their `updating` guard; every change the operator makes is a command on the session.
#pragma once

#include "editor/editor_session.h"

#include <QDockWidget>

#include <array>
#include <functional>

class QStackedWidget;

namespace ledsmith {

class PanelPage;
class WindowStrip;
class ScreenPage;
class ProgramPage;
class ClockPage;
class DialPage;
class ImageTextPage;
class SubtitlePage;

class AttributePanel : public QDockWidget {
    Q_OBJECT
public:
    // Page indices, as the original page control numbered them.
    enum Page { PageScreen = 0, PageProgram, PageImageText, PageClock, PageSubtitle, PageDial, PageCount };

    explicit AttributePanel(EditorSession& session, QWidget* parent = nullptr);

    WindowStrip* strip() const { return m_strip; }
    // Made on first use.
    PanelPage* page(Page p) const;
    ScreenPage* screenPage() const;
    ProgramPage* programPage() const;
    ClockPage* clockPage() const;
    DialPage* dialPage() const;
    ImageTextPage* imageTextPage() const;
    SubtitlePage* subtitlePage() const;
    int currentPage() const;
    // Runs for every page as it is made (and at once for those already made).
    void setPageSetup(std::function<void(Page, PanelPage&)> setup);

    // The page a node shows (-1: none).
    static int pageFor(Selection::Node node, const screen_list_struct& root);

Q_SIGNALS:
    // "设置屏参" on the screen page: the main window's screen-parameter command.
    void screenParametersRequested();
    // An image-text window's box was double-clicked: its content is to be edited.
    void imageTextEditRequested(ledsmith::ModelAddress window);

private:
    PanelPage* makePage(Page p);
    void onSelectionChanged(Selection::Node node);
    void reload();
    void onChanged(ModelAddress where, EditorSession::Change what);

    EditorSession& m_session;
    WindowStrip* m_strip = nullptr;
    QStackedWidget* m_stack = nullptr;
    mutable std::array<PanelPage*, PageCount> m_pages{};
    std::function<void(Page, PanelPage&)> m_pageSetup;
};

} // namespace ledsmith
