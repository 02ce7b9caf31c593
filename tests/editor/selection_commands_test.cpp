/*
 * Tests EditorCommands on a root screen built from fixed controller defaults. The cases cover
 * program numbering after a new project, creating a program when a window is added from the screen
 * node, and tree order matching list order. They also cover selection switching the current
 * program and its boxes, deletion asking first and moving the selection to a neighbour or the
 * parent, and the sixteen-window limit. Each Fixture starts with the screen selected.
 * RecordingReporter records logs, messages and questions, and its confirmReply answers
 * deleteSelected's question.
 */
#include "editor/editor_commands.h"
#include "model/reporter.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace ledsmith;
using Node = EditorCommands::Node;

namespace {

struct Fixture {
    screen_list_struct root;
    RecordingReporter rep;
    std::unique_ptr<EditorCommands> cmd;
    Fixture() {
        createRootScreen(root, ControllerDefaults{true, QStringLiteral("ZN-4H8"), 162, QString()});
        cmd = std::make_unique<EditorCommands>(root, rep);
        cmd->select(Node::screen());
    }
    play_list_struct& pl() { return *root.playList(); }
    program_struct& current() { return *pl().current_program; }
};

} // namespace

TEST(Commands, NewProjectRestartsNumbering) {
    Fixture f;
    // newProject drops every program, clears the project path and resets the tree once. Numbering
    // restarts, so the next program is 节目-1 again.
    QSignalSpy reset(f.cmd.get(), &EditorCommands::treeReset);
    f.cmd->addProgram();
    f.cmd->addProgram();
    f.pl().prj_file = QStringLiteral("/x.led");
    f.cmd->newProject();
    EXPECT_EQ(f.pl().program_count, 0);
    EXPECT_TRUE(f.pl().prj_file.isEmpty());
    EXPECT_EQ(reset.count(), 1);
    f.cmd->addProgram();
    EXPECT_EQ(f.current().program_name.text(), QStringLiteral("节目-1"));
}

TEST(Commands, WindowFromScreenNodeCreatesProgramFirst) {
    Fixture f;
    QSignalSpy programs(f.cmd.get(), &EditorCommands::programNodeInserted);
    QSignalSpy windows(f.cmd.get(), &EditorCommands::windowNodeInserted);
    // With only the screen selected, adding a window first creates and logs a program. The new
    // window then becomes the selection, and its box is visible and selected.
    ASSERT_TRUE(f.cmd->addWindow(PanelSubtitle));
    EXPECT_EQ(programs.count(), 1);
    EXPECT_EQ(windows.count(), 1);
    EXPECT_TRUE(f.rep.logged(LogColor::Blue, QStringLiteral("无节目,自动创建新节目")));
    EXPECT_TRUE(f.rep.logged(LogColor::Blue, QStringLiteral("单行文本窗")));
    EXPECT_EQ(f.rep.logTexts().count(QStringLiteral("字幕-1")), 2); // logged before and after placing
    EXPECT_EQ(f.cmd->selection(), Node::windowNode(0, 0));
    EXPECT_EQ(f.root.currentWindow()->view, 0);
    EXPECT_TRUE(f.cmd->boxes().box(0).visible);
    EXPECT_TRUE(f.cmd->boxes().box(0).selected);
}

TEST(Commands, TreeOrderFollowsListOrder) {
    Fixture f;
    QSignalSpy programs(f.cmd.get(), &EditorCommands::programNodeInserted);
    f.cmd->addProgram();
    f.cmd->addProgram();
    f.cmd->addProgram();
    // With the screen selected and the first program current, the new program is placed after it
    // in the list, and its node at the same position.
    f.cmd->select(Node::programNode(0));
    f.cmd->select(Node::screen());
    f.cmd->addProgram();
    EXPECT_EQ(programs.last().at(0).toInt(), 1);
    EXPECT_EQ(f.pl().programAt(1)->program_name.text(), QStringLiteral("节目-4"));
    EXPECT_EQ(f.cmd->selection(), Node::programNode(1));
}

TEST(Commands, SelectingWindowsSwitchesProgramsAndBoxes) {
    Fixture f;
    f.cmd->addProgram();
    f.cmd->addWindow(PanelImageText);
    f.cmd->select(Node::programNode(0));
    f.cmd->addWindow(PanelClock);
    f.cmd->select(Node::screen());
    f.cmd->addProgram();
    f.cmd->addWindow(PanelDial);
    // Program 2 is shown: one box.
    EXPECT_EQ(f.cmd->boxes().visibleCount(), 1);
    EXPECT_EQ(f.cmd->boxes().box(0).window, f.pl().programAt(1)->windowAt(0));
    // Selecting a window in another program makes that program current and shows its two boxes,
    // marking only the chosen one.
    f.cmd->select(Node::windowNode(0, 1));
    EXPECT_EQ(f.pl().current_program_index, 0);
    EXPECT_EQ(f.cmd->boxes().visibleCount(), 2);
    EXPECT_EQ(f.current().current_window_index, 1);
    EXPECT_EQ(f.current().current_window->panel_name.text(), QStringLiteral("时间-1"));
    EXPECT_TRUE(f.cmd->boxes().box(1).selected);
    EXPECT_FALSE(f.cmd->boxes().box(0).selected);
    // A press on the empty area selects the window's program.
    f.cmd->clickDisplayArea();
    EXPECT_EQ(f.cmd->selection(), Node::programNode(0));
    EXPECT_FALSE(f.cmd->boxes().box(1).selected);
}

TEST(Commands, DeleteAsksAndSelectsNeighbour) {
    Fixture f;
    for (int i = 0; i < 3; ++i) {
        f.cmd->select(Node::screen());
        f.cmd->addProgram();
    }
    f.cmd->select(Node::programNode(2));
    // With the reply false nothing is deleted, but the question is still asked.
    f.rep.confirmReply = false;
    EXPECT_FALSE(f.cmd->deleteSelected());
    EXPECT_EQ(f.pl().program_count, 3);
    EXPECT_EQ(f.rep.questions.last(), QStringLiteral("确定要删除当前节目 [ 节目-3 ] 吗?"));
    f.rep.confirmReply = true;
    EXPECT_TRUE(f.cmd->deleteSelected());
    EXPECT_EQ(f.cmd->selection(), Node::programNode(1)); // the previous sibling
    EXPECT_EQ(f.pl().current_program_index, 1);
    f.cmd->select(Node::programNode(0));
    EXPECT_TRUE(f.cmd->deleteSelected());
    EXPECT_EQ(f.cmd->selection(), Node::programNode(0)); // the next sibling took its place
    EXPECT_EQ(f.current().program_name.text(), QStringLiteral("节目-2"));
    f.cmd->addWindow(PanelImageText);
    EXPECT_TRUE(f.cmd->deleteSelected());
    EXPECT_EQ(f.rep.questions.last(), QStringLiteral("确定要删除当前窗口 [ 图文-1 ] 吗?"));
    EXPECT_EQ(f.cmd->selection(), Node::programNode(0)); // no sibling: the parent
    EXPECT_EQ(f.cmd->boxes().visibleCount(), 0);
    // Deleting the only program left moves the selection to the screen node.
    EXPECT_TRUE(f.cmd->deleteSelected());
    EXPECT_EQ(f.cmd->selection(), Node::screen());
    EXPECT_FALSE(f.cmd->deleteSelected()); // the screen node: nothing happens
}

TEST(Commands, SixteenWindowsAtMost) {
    Fixture f;
    f.root.current_screen->screen_w_max = 20; // the screen allows more than a program holds
    f.cmd->addProgram();
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(f.cmd->addWindow(PanelImageText)) << i;
    // The seventeenth window is refused with a red log line and one message, and neither the model
    // nor the boxes grow.
    EXPECT_FALSE(f.cmd->addWindow(PanelImageText));
    // The model refuses it, as it refuses a window over the screen's own limit.
    EXPECT_TRUE(f.rep.logged(LogColor::Red, QStringLiteral("窗口数量已满!")));
    EXPECT_EQ(f.rep.messages, QStringList{QStringLiteral("窗口数量已满!")});
    EXPECT_EQ(f.current().window_count, 16);
    EXPECT_EQ(f.cmd->boxes().visibleCount(), 16);
}
