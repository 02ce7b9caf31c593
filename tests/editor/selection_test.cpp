// The selection rules and the operator's structural commands as the views see them: each reported
// once by the session's `changed`, with where and what.
#include "editor/editor_session.h"
#include "fresh_session.h"
#include "model/reporter.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace ledsmith;
using Node = Selection::Node;
using Change = EditorSession::Change;

namespace {

struct Fixture : test::FreshSession {
    Fixture() { session->select(Node::screen()); }
    play_list_struct& pl() { return *root.playList(); }
    program_struct& current() { return *pl().current_program; }
    BoxPool& boxes() { return session->boxes(); }
};

// The reports of a spy on `changed` of one kind, as addresses.
QList<ModelAddress> reported(const QSignalSpy& spy, Change what) {
    QList<ModelAddress> out;
    for (const QList<QVariant>& c : spy)
        if (c[1].value<Change>() == what)
            out << c[0].value<ModelAddress>();
    return out;
}

} // namespace

TEST(Selection, NewProjectRestartsNumbering) {
    Fixture f;
    f.session->addProgram();
    f.session->addProgram();
    f.pl().prj_file = QStringLiteral("/x.led");
    QSignalSpy changes(f.session.get(), &EditorSession::changed);
    f.session->newProject();
    EXPECT_EQ(f.pl().program_count, 0);
    EXPECT_TRUE(f.pl().prj_file.isEmpty());
    EXPECT_EQ(reported(changes, Change::Reset), QList<ModelAddress>{ModelAddress::screen()});
    f.session->addProgram();
    EXPECT_EQ(f.current().program_name.text(), QStringLiteral("节目-1"));
}

TEST(Selection, WindowFromScreenNodeCreatesProgramFirst) {
    Fixture f;
    QSignalSpy changes(f.session.get(), &EditorSession::changed);
    ASSERT_TRUE(f.session->addWindow(PanelSubtitle));
    EXPECT_EQ(reported(changes, Change::Inserted),
              (QList<ModelAddress>{ModelAddress::ofProgram(0), ModelAddress::ofWindow(0, 0)}));
    EXPECT_TRUE(f.reporter.logged(LogColor::Blue, QStringLiteral("无节目,自动创建新节目")));
    EXPECT_TRUE(f.reporter.logged(LogColor::Blue, QStringLiteral("单行文本窗")));
    EXPECT_EQ(f.reporter.logTexts().count(QStringLiteral("字幕-1")), 2); // logged before and after placing
    EXPECT_EQ(f.session->selection(), Node::windowNode(0, 0));
    EXPECT_EQ(f.root.currentWindow()->view, 0);
    EXPECT_TRUE(f.boxes().box(0).visible);
    EXPECT_TRUE(f.boxes().box(0).selected);
}

TEST(Selection, TreeOrderFollowsListOrderAndOnlyTheOperatorsAdditionSaysWhere) {
    Fixture f;
    QSignalSpy changes(f.session.get(), &EditorSession::changed);
    f.session->addProgram();
    EXPECT_FALSE(f.reporter.logged(LogColor::Blue, QStringLiteral("在当前节目后添加新节目!"))); // the first
    f.session->addProgram();
    f.session->addProgram();
    EXPECT_EQ(f.reporter.logTexts().count(QStringLiteral("在当前节目后添加新节目!")), 2);
    // With the screen selected and the first program current, the new program is placed after it
    // in the list, and its node at the same position.
    f.session->select(Node::programNode(0));
    f.session->select(Node::screen());
    f.session->addProgram();
    EXPECT_EQ(reported(changes, Change::Inserted).last(), ModelAddress::ofProgram(1));
    EXPECT_EQ(f.pl().programAt(1)->program_name.text(), QStringLiteral("节目-4"));
    EXPECT_EQ(f.session->selection(), Node::programNode(1));
    // Undo and redo do not say it again.
    f.session->undoStack().undo();
    f.session->undoStack().redo();
    EXPECT_EQ(f.reporter.logTexts().count(QStringLiteral("在当前节目后添加新节目!")), 3);
}

TEST(Selection, SelectingWindowsSwitchesProgramsAndBoxes) {
    Fixture f;
    f.session->addProgram();
    f.session->addWindow(PanelImageText);
    f.session->select(Node::programNode(0));
    f.session->addWindow(PanelClock);
    f.session->select(Node::screen());
    f.session->addProgram();
    f.session->addWindow(PanelDial);
    // Program 2 is shown: one box.
    EXPECT_EQ(f.boxes().visibleCount(), 1);
    EXPECT_EQ(f.boxes().box(0).window, f.pl().programAt(1)->windowAt(0));
    QSignalSpy changes(f.session.get(), &EditorSession::changed);
    QSignalSpy selected(f.session.get(), &EditorSession::selectionChanged);
    f.session->select(Node::windowNode(0, 1));
    // Switching programs is no change of the model, but the canvas shows another program.
    EXPECT_EQ(reported(changes, Change::Shown), QList<ModelAddress>{ModelAddress::ofProgram(0)});
    EXPECT_EQ(changes.count(), 1);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected[0][0].value<Node>(), Node::windowNode(0, 1));
    EXPECT_EQ(f.pl().current_program_index, 0);
    EXPECT_EQ(f.boxes().visibleCount(), 2);
    EXPECT_EQ(f.current().current_window_index, 1);
    EXPECT_EQ(f.current().current_window->panel_name.text(), QStringLiteral("时间-1"));
    EXPECT_TRUE(f.boxes().box(1).selected);
    EXPECT_FALSE(f.boxes().box(0).selected);
    // A press on the empty area selects the window's program.
    f.session->selectionModel().clickDisplayArea();
    EXPECT_EQ(f.session->selection(), Node::programNode(0));
    EXPECT_FALSE(f.boxes().box(1).selected);
}

TEST(Selection, DeleteAsksAndSelectsNeighbour) {
    Fixture f;
    for (int i = 0; i < 3; ++i) {
        f.session->select(Node::screen());
        f.session->addProgram();
    }
    f.session->select(Node::programNode(2));
    f.reporter.confirmReply = false;
    QSignalSpy changes(f.session.get(), &EditorSession::changed);
    EXPECT_FALSE(f.session->deleteSelected());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(f.pl().program_count, 3);
    EXPECT_EQ(f.reporter.questions.last(), QStringLiteral("确定要删除当前节目 [ 节目-3 ] 吗?"));
    f.reporter.confirmReply = true;
    EXPECT_TRUE(f.session->deleteSelected());
    EXPECT_EQ(reported(changes, Change::Removed), QList<ModelAddress>{ModelAddress::ofProgram(2)});
    EXPECT_EQ(f.session->selection(), Node::programNode(1)); // the previous sibling
    EXPECT_EQ(f.pl().current_program_index, 1);
    f.session->select(Node::programNode(0));
    EXPECT_TRUE(f.session->deleteSelected());
    EXPECT_EQ(f.session->selection(), Node::programNode(0)); // the next sibling took its place
    EXPECT_EQ(f.current().program_name.text(), QStringLiteral("节目-2"));
    f.session->addWindow(PanelImageText);
    changes.clear();
    EXPECT_TRUE(f.session->deleteSelected());
    EXPECT_EQ(f.reporter.questions.last(), QStringLiteral("确定要删除当前窗口 [ 图文-1 ] 吗?"));
    EXPECT_EQ(reported(changes, Change::Removed), QList<ModelAddress>{ModelAddress::ofWindow(0, 0)});
    EXPECT_EQ(f.session->selection(), Node::programNode(0)); // no sibling: the parent
    EXPECT_EQ(f.boxes().visibleCount(), 0);
    EXPECT_TRUE(f.session->deleteSelected());
    EXPECT_EQ(f.session->selection(), Node::screen());
    EXPECT_FALSE(f.session->deleteSelected()); // the screen node: nothing happens
}

TEST(Selection, UndoOfAdditionsAndDeletionsReportsOneReset) {
    Fixture f;
    f.session->addProgram();
    f.session->addWindow(PanelClock);
    f.session->select(Node::programNode(0));
    ASSERT_TRUE(f.session->deleteSelected());
    QSignalSpy changes(f.session.get(), &EditorSession::changed);
    QUndoStack& stack = f.session->undoStack();
    // Each walk of the history restores the lists under the views: the tree is built again from
    // one Reset report, the canvas shows the restored program.
    for (auto walk : {&QUndoStack::undo, &QUndoStack::undo, &QUndoStack::redo, &QUndoStack::redo}) {
        changes.clear();
        (stack.*walk)();
        EXPECT_EQ(reported(changes, Change::Reset), QList<ModelAddress>{ModelAddress::screen()});
        EXPECT_TRUE(reported(changes, Change::Inserted).isEmpty());
        EXPECT_TRUE(reported(changes, Change::Removed).isEmpty());
    }
    EXPECT_EQ(f.pl().program_count, 0);
    stack.undo();
    EXPECT_EQ(f.pl().program_count, 1);
    EXPECT_EQ(f.session->selection(), Node::programNode(0));
    EXPECT_EQ(f.boxes().visibleCount(), 1);
}

TEST(Selection, SixteenWindowsAtMost) {
    Fixture f;
    f.root.current_screen->screen_w_max = 20; // the screen allows more than a program holds
    f.session->addProgram();
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(f.session->addWindow(PanelImageText)) << i;
    EXPECT_FALSE(f.session->addWindow(PanelImageText));
    // The model refuses it, as it refuses a window over the screen's own limit.
    EXPECT_TRUE(f.reporter.logged(LogColor::Red, QStringLiteral("窗口数量已满!")));
    EXPECT_EQ(f.reporter.messages, QStringList{QStringLiteral("窗口数量已满!")});
    EXPECT_EQ(f.current().window_count, 16);
    EXPECT_EQ(f.boxes().visibleCount(), 16);
}
