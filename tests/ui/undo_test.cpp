// Undo and redo in the editor: the tree, the canvas and the title follow the model.
#include "controller_files/compile_job.h"
#include "ui/main_window/preview_launcher.h"
#include "ui/main_window/program_tree.h"
#include "ui/object_names.h"
#include "ui_fixture.h"

#include <QAction>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

using namespace ledsmith;
using namespace ledsmith::test;
using Node = Selection::Node;

namespace {
// Checks every one of the BoxPool::kSize slots and counts the boxes that are visible; the tests
// read this as the number of windows the canvas draws.
int visible(DisplayCanvas& c) {
    int n = 0;
    for (int i = 0; i < BoxPool::kSize; ++i)
        n += c.box(i)->isVisible() ? 1 : 0;
    return n;
}
// Finds the action by object name, so a renamed action makes this return nullptr.
QAction* action(Editor& ed, const QString& name) {
    return ed.w().findChild<QAction*>(name);
}
// The tree's nodes, name by name, are the model's programs and windows.
void expectTreeShowsModel(ProgramTree& tree, const play_list_struct& pl) {
    // This ASSERT ends only this helper, not the calling test, so the checks after each call still
    // run when the tree and model disagree.
    ASSERT_EQ(tree.screenItem()->childCount(), pl.program_count);
    for (int p = 0; p < pl.program_count; ++p) {
        const program_struct& program = *pl.programAt(p);
        QTreeWidgetItem* item = tree.screenItem()->child(p);
        EXPECT_EQ(item->text(0), program.program_name.text());
        ASSERT_EQ(item->childCount(), program.window_count);
        for (int w = 0; w < program.window_count; ++w)
            EXPECT_EQ(item->child(w)->text(0), program.windowAt(w)->panel_name.text());
    }
}
// Counts only the changed emissions whose second argument is Change::Reset, because each spied
// entry holds the signal's arguments in order.
int resets(const QSignalSpy& changes) {
    int n = 0;
    for (const QList<QVariant>& c : changes)
        n += c[1].value<EditorSession::Change>() == EditorSession::Change::Reset ? 1 : 0;
    return n;
}
} // namespace

TEST(EditorUndo, TheEditMenuUndoesAndRedoesWhatTheCommandBarDid) {
    Editor ed;
    ASSERT_TRUE(ed.start());
    ed.w().show();
    QAction* undo = action(ed, names::undoItem);
    QAction* redo = action(ed, names::redoItem);
    ASSERT_TRUE(undo && redo);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(ed.w().isWindowModified());

    // A program, then a clock and a dial in it: two windows and two undo steps after the program's
    // own step.
    ed.click("sbtn_program");
    ed.click("sbtn_clock");
    ed.click("sbtn_dial");
    ProgramTree& tree = *ed.w().tree();
    ASSERT_EQ(tree.screenItem()->child(0)->childCount(), 2);
    EXPECT_EQ(visible(ed.canvas()), 2);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_TRUE(ed.w().isWindowModified());
    // The undo action's text names the step it would undo.
    EXPECT_TRUE(undo->text().contains(QStringLiteral("添加窗口")));

    // Undoing the dial leaves the clock at (0, 0) as the current item, and its program stays
    // expanded.
    undo->trigger();
    EXPECT_EQ(tree.screenItem()->child(0)->childCount(), 1);
    EXPECT_EQ(visible(ed.canvas()), 1);
    EXPECT_EQ(tree.currentItem(), tree.itemFor(Node::windowNode(0, 0)));
    EXPECT_TRUE(tree.screenItem()->child(0)->isExpanded());

    // Ctrl+Z reaches the window's shortcut wherever the focus is; Ctrl+Y and Ctrl+Shift+Z redo.
    QTest::keyClick(&ed.w(), Qt::Key_Z, Qt::ControlModifier);
    // The second undo removes the clock; the program itself remains, because adding it was a
    // separate, earlier step.
    EXPECT_EQ(tree.screenItem()->child(0)->childCount(), 0);
    EXPECT_EQ(visible(ed.canvas()), 0);
    // One redo by Ctrl+Y and one by Ctrl+Shift+Z bring back both windows in their order.
    QTest::keyClick(&ed.w(), Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(&ed.w(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tree.screenItem()->child(0)->childCount(), 2);
    EXPECT_EQ(visible(ed.canvas()), 2);
    EXPECT_EQ(ed.pl().current_program->windowAt(1)->panel_name.text(), QStringLiteral("表盘-1"));
    // Redo is disabled again because both undone steps have been redone.
    EXPECT_FALSE(redo->isEnabled());
}

TEST(EditorUndo, ADragIsOneStepAndSavingClearsTheUnsavedMark) {
    Editor ed;
    ASSERT_TRUE(ed.start());
    ed.click("sbtn_program");
    ed.click("sbtn_imagetext");
    panel_struct& w = *ed.pl().current_program->current_window;
    const int left = w.panel_left;
    // Clearing the stack first means the count below measures the drag alone.
    ed.w().session().undoStack().clear();
    WindowBox& box = ed.boxOf(w);
    // The drag sends a press, four moves and a release, yet the stack must gain exactly one step.
    drag(&box, QPoint(10, 10), QPoint(-40, 6));
    ASSERT_NE(w.panel_left, left);
    EXPECT_EQ(ed.w().session().undoStack().count(), 1);
    ed.w().session().undoStack().undo();
    EXPECT_EQ(w.panel_left, left);
    // Undo also puts back the selection model's copy of the box geometry, not only the model's
    // panel_left.
    EXPECT_EQ(ed.canvas().selectionModel().boxes().box(w.view).left, left);

    // The file chooser returns this path when save-as asks for a file.
    ed.chosenFile = ed.dir.filePath(QStringLiteral("saved.led"));
    ed.click("sbtn_saveas");
    EXPECT_FALSE(ed.w().isWindowModified());
    EXPECT_TRUE(ed.w().windowTitle().contains(QStringLiteral("saved.led")));
    // Redoing after the save moves the stack away from the point that was saved, so the mark
    // returns.
    ed.w().session().undoStack().redo();
    EXPECT_TRUE(ed.w().isWindowModified());
}

TEST(EditorUndo, DeletingAndUndoingBringsTheWindowBackWithItsBox) {
    Editor ed;
    ASSERT_TRUE(ed.start(ed.sample()));
    ProgramTree& tree = *ed.w().tree();
    tree.setCurrentItem(tree.itemFor(Node::windowNode(0, 2)));
    ed.answers = {pressOk()};
    // The pressOk answer confirms the deletion dialog; without it the dialog is cancelled. Program
    // 0 of the sample goes from 4 windows to 3.
    ed.click("sbtn_delete");
    EXPECT_EQ(ed.pl().programAt(0)->window_count, 3);
    EXPECT_EQ(visible(ed.canvas()), 3);
    expectTreeShowsModel(tree, ed.pl());
    // Undo and redo of the deletion, and of an addition: one Reset report each, from which the tree
    // is built again.
    QSignalSpy changes(&ed.w().session(), &EditorSession::changed);
    ed.w().session().undoStack().undo();
    EXPECT_EQ(resets(changes), 1);
    EXPECT_EQ(ed.pl().programAt(0)->window_count, 4);
    EXPECT_EQ(visible(ed.canvas()), 4);
    EXPECT_EQ(ed.pl().programAt(0)->windowAt(2)->panel_name.text(), QStringLiteral("表盘-1"));
    // After the undo, the restored window at index 2 is current again.
    EXPECT_EQ(tree.currentItem(), tree.itemFor(Node::windowNode(0, 2)));
    expectTreeShowsModel(tree, ed.pl());
    ed.w().session().undoStack().redo();
    EXPECT_EQ(resets(changes), 2);
    expectTreeShowsModel(tree, ed.pl());

    // Selecting the screen first makes the program button add a program rather than act inside
    // one.
    ed.w().session().select(Node::screen());
    ed.click("sbtn_program");
    expectTreeShowsModel(tree, ed.pl());
    // Emptying the spy restarts the Reset count for the addition's undo and redo.
    changes.clear();
    ed.w().session().undoStack().undo();
    EXPECT_EQ(resets(changes), 1);
    expectTreeShowsModel(tree, ed.pl());
    ed.w().session().undoStack().redo();
    EXPECT_EQ(resets(changes), 2);
    expectTreeShowsModel(tree, ed.pl());
    EXPECT_EQ(tree.currentItem(), tree.itemFor(ed.w().session().selection()));
}

TEST(EditorPreview, ExportPreviewWritesAnAnimatedGifOfTheWholeScreen) {
    Editor ed;
    ASSERT_TRUE(ed.start(ed.sample()));
    const QString out = ed.dir.filePath(QStringLiteral("preview.gif"));
    ed.w().setPreviewFileChooser([&] { return out; });
    action(ed, names::exportPreviewItem)->trigger();
    // The export compiles on the compile job's thread, so the test waits for the job before
    // reading the file.
    ASSERT_TRUE(ed.w().preview()->compileJob().waitDone(60000));
    const QByteArray gif = test::readAll(out);
    // On failure, the message lists every dialog text shown, which tells why no GIF was written.
    ASSERT_GT(gif.size(), 1000) << ed.shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(gif.startsWith("GIF89a"));

    // An empty path counts as a cancelled chooser: no compile runs and no dialog is shown.
    ed.w().setPreviewFileChooser([] { return QString(); }); // cancelled: nothing happens
    action(ed, names::exportPreviewItem)->trigger();
    EXPECT_TRUE(ed.shown.isEmpty());
}
