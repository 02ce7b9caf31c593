// The editor driven as an operator would: command buttons, tree clicks, mouse on the canvas.
#include "ui_fixture.h"

#include "controller_files/compile_job.h"
#include "ui/document/left_modifiers.h"
#include "ui/main_window/input_box.h"
#include "ui/main_window/message_log.h"
#include "ui/main_window/preview_launcher.h"
#include "ui/main_window/program_tree.h"
#include "ui/main_window/progress_window.h"

#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace ledsmith;
using namespace ledsmith::test;
using Node = Selection::Node;

namespace {

int visibleBoxes(DisplayCanvas& c) {
    int n = 0;
    for (int i = 0; i < BoxPool::kSize; ++i)
        n += c.box(i)->isHidden() ? 0 : 1;
    return n;
}

WindowRect modelRect(const panel_struct& w) {
    return {w.panel_left, w.panel_top, w.panel_width, w.panel_height};
}

void wheel(QWidget* w, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPointF at(5, 5);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// A program with windows at fixed places, made through the command buttons.
void buildProgram(Editor& ed, const std::vector<std::pair<const char*, WindowRect>>& windows) {
    ed.click("sbtn_program");
    for (const auto& [button, r] : windows) {
        ed.click(button);
        const program_struct& p = *ed.pl().current_program;
        ed.w().session().setGeometry(ModelAddress::ofWindow(ed.pl().current_program_index, p.current_window_index),
                                     {r.left, r.top, r.width, r.height});
    }
    // The new sizes are rendered after the canvas's pause: the tests start from a quiet canvas.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ed.canvas().renderTimer().isActive(); }));
}

} // namespace

TEST(Editor, StartUpStopsWithoutControllerDefinitions) {
    Editor ed(false);
    EXPECT_FALSE(ed.start());
    EXPECT_EQ(ed.shown, QStringList{QStringLiteral("找不到 led.ctl  ,请重新安装!")});
    // Nothing is saved for an editor that never started.
    ed.window->close();
    EXPECT_FALSE(QFileInfo::exists(ed.dir.filePath(QStringLiteral("prj"))));
}

TEST(Editor, CommandsBuildTheTreeAndTheBoxes) {
    Editor ed;
    ASSERT_TRUE(ed.start());
    ProgramTree& tree = *ed.w().tree();
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.currentItem(), tree.screenItem());
    // The default model offers four window kinds, not the multifunction one.
    EXPECT_TRUE(ed.button("sbtn_subtitle")->isEnabled());
    EXPECT_TRUE(ed.button("sbtn_dial")->isEnabled());
    EXPECT_FALSE(ed.button("sbtn_multi")->isEnabled());

    ed.click("sbtn_program");
    ASSERT_EQ(tree.screenItem()->childCount(), 1);
    EXPECT_EQ(tree.currentItem()->text(0), QStringLiteral("节目-1"));

    ed.click("sbtn_subtitle");
    ed.click("sbtn_imagetext");
    QTreeWidgetItem* program = tree.screenItem()->child(0);
    ASSERT_EQ(program->childCount(), 2);
    EXPECT_EQ(program->child(0)->text(0), QStringLiteral("字幕-1"));
    EXPECT_EQ(program->child(1)->text(0), QStringLiteral("图文-1"));
    EXPECT_EQ(tree.currentItem(), program->child(1));
    // The log got the subtitle's name (added from the program node) and its extra line.
    const QStringList log = ed.w().messageLog()->lines();
    EXPECT_TRUE(log.last().endsWith(QStringLiteral("  单行文本窗")));
    EXPECT_TRUE(log.at(log.size() - 2).endsWith(QStringLiteral("  字幕-1")));

    panel_struct& subtitle = *ed.pl().current_program->windowAt(0);
    panel_struct& image = *ed.pl().current_program->windowAt(1);
    EXPECT_EQ(visibleBoxes(ed.canvas()), 2);
    EXPECT_TRUE(ed.boxOf(image).selected());
    EXPECT_TRUE(ed.boxOf(image).handlesVisible());
    EXPECT_FALSE(ed.boxOf(subtitle).selected());
    // Boxes sit where the windows are, at the zoom.
    EXPECT_EQ(ed.boxOf(image).geometry(),
              QRect(image.panel_left * 2, image.panel_top * 2, image.panel_width * 2, image.panel_height * 2));

    // A press on a box selects its window in the tree; a press on the empty area its program.
    ed.w().session().setGeometry(ModelAddress::ofWindow(0, 1), {300, 0, 50, 10});
    clickAt(&ed.boxOf(subtitle), {3, 3});
    EXPECT_EQ(tree.currentItem(), program->child(0));
    EXPECT_TRUE(ed.boxOf(subtitle).selected());
    EXPECT_FALSE(ed.boxOf(image).selected());
    clickAt(ed.canvas().area(), {1020, 60});
    EXPECT_EQ(tree.currentItem(), program);
    EXPECT_FALSE(ed.boxOf(subtitle).selected());

    // The operator's tree click selects the window and its box.
    tree.setCurrentItem(program->child(1));
    EXPECT_EQ(ed.selectionModel().selection(), Node::windowNode(0, 1));
    EXPECT_TRUE(ed.boxOf(image).selected());
}

TEST(Editor, WindowBoxesAreMadeOnFirstUseAndStackInPoolOrder) {
    Editor ed;
    ASSERT_TRUE(ed.start()); // the zoom is chosen before any box exists
    for (int i = 0; i < BoxPool::kSize; ++i)
        EXPECT_FALSE(ed.canvas().hasBox(i)) << i;

    buildProgram(ed, {{"sbtn_subtitle", {0, 0, 50, 10}}, {"sbtn_clock", {60, 0, 50, 10}}});
    const program_struct& p = *ed.pl().current_program;
    const panel_struct& subtitle = *p.windowAt(0);
    const panel_struct& clock = *p.windowAt(1);
    ASSERT_TRUE(ed.canvas().hasBox(subtitle.view));
    ASSERT_TRUE(ed.canvas().hasBox(clock.view));
    EXPECT_FALSE(ed.canvas().hasBox(std::max(subtitle.view, clock.view) + 1));
    // Made late, a box still takes the zoom and shows its window's picture.
    ed.w().chooseZoom(3);
    EXPECT_EQ(ed.boxOf(clock).geometry(), QRect(60 * 3, 0, 50 * 3, 10 * 3));
    EXPECT_FALSE(ed.boxOf(clock).isHidden());
    EXPECT_EQ(ed.boxOf(clock).image().size(), QSize(50, 10));

    // A lower pool number lies under a higher one, whatever the order they were made in.
    const int low = std::min(subtitle.view, clock.view);
    ASSERT_FALSE(ed.canvas().hasBox(low + 5));
    WindowBox* late = ed.canvas().box(low + 5);
    WindowBox* early = ed.canvas().box(low + 3);
    const QObjectList order = ed.canvas().area()->children();
    EXPECT_LT(order.indexOf(ed.canvas().box(low)), order.indexOf(early));
    EXPECT_LT(order.indexOf(early), order.indexOf(late));
    EXPECT_TRUE(late->isHidden());
}

TEST(Editor, NewProjectRestartsNumberingWithTheScreenSelected) {
    Editor ed;
    ASSERT_TRUE(ed.start());
    ed.click("sbtn_program");
    ed.click("sbtn_program");
    ed.click("sbtn_clock");
    ed.click("sbtn_new");
    ProgramTree& tree = *ed.w().tree();
    EXPECT_EQ(tree.screenItem()->childCount(), 0);
    EXPECT_EQ(visibleBoxes(ed.canvas()), 0);
    EXPECT_EQ(tree.currentItem(), tree.screenItem());
    // A window command works at once: it makes the program first.
    ed.click("sbtn_dial");
    ASSERT_EQ(tree.screenItem()->childCount(), 1);
    EXPECT_EQ(tree.screenItem()->child(0)->text(0), QStringLiteral("节目-1"));
    EXPECT_EQ(tree.screenItem()->child(0)->child(0)->text(0), QStringLiteral("表盘-1"));
}

TEST(Editor, DraggingABoxStaysInsideAndResizingRendersOnceOnRelease) {
    Editor ed;
    ASSERT_TRUE(ed.start()); // 512 x 32 at zoom 2
    buildProgram(ed, {{"sbtn_imagetext", {10, 5, 40, 20}}});
    panel_struct& w = *ed.pl().current_program->windowAt(0);
    WindowBox& box = ed.boxOf(w);
    QSignalSpy renders(&ed.canvas(), &DisplayCanvas::windowRendered);

    // Dragged far beyond the bottom left: stops at the edges, no re-render.
    drag(&box, {10, 10}, {-100, 200});
    EXPECT_EQ(modelRect(w), (WindowRect{0, 12, 40, 20}));
    EXPECT_EQ(box.ledRect(), modelRect(w));
    EXPECT_EQ(renders.count(), 0);
    EXPECT_TRUE(box.handlesVisible());

    // The right handle dragged past the area's right edge: the box stops at the edge. While the
    // handle is held the box shows its placeholder; the release renders once.
    SizeHandle* right = box.handle(3);
    const QPointF start = right->mapToGlobal(QPointF(1, 2));
    mouse(right, QEvent::MouseButtonPress, start, Qt::LeftButton);
    mouse(right, QEvent::MouseMove, start + QPointF(2000, 0), Qt::LeftButton);
    EXPECT_TRUE(box.showingPlaceholder());
    EXPECT_EQ(box.placeholderText(), QStringLiteral("图文-1 w:512 , h:20"));
    EXPECT_EQ(w.panel_width, 40); // committed only on release
    mouse(right, QEvent::MouseButtonRelease, start + QPointF(2000, 0), Qt::LeftButton);
    EXPECT_EQ(modelRect(w), (WindowRect{0, 12, 512, 20}));
    EXPECT_EQ(renders.count(), 1);
    EXPECT_FALSE(box.showingPlaceholder());

    // The left handle past the right edge leaves 2 pixels; the top handle stops at the top.
    drag(box.handle(7), {1, 2}, {5000, 0});
    EXPECT_EQ(modelRect(w), (WindowRect{510, 12, 2, 20}));
    drag(box.handle(1), {2, 1}, {0, -500});
    EXPECT_EQ(modelRect(w), (WindowRect{510, 0, 2, 32}));
    EXPECT_EQ(renders.count(), 3);
}

TEST(Editor, WheelSnapsAndRightClickMaximises) {
    Editor ed;
    ASSERT_TRUE(ed.start());
    buildProgram(ed, {{"sbtn_imagetext", {0, 0, 100, 32}}, {"sbtn_clock", {200, 0, 50, 16}}});
    panel_struct& clock = *ed.pl().current_program->windowAt(1);
    QSignalSpy renders(&ed.canvas(), &DisplayCanvas::windowRendered);

    wheel(&ed.canvas(), 120); // left, up to the neighbour
    EXPECT_EQ(modelRect(clock), (WindowRect{100, 0, 50, 16}));
    wheel(&ed.canvas(), 120); // touching already: stays
    EXPECT_EQ(clock.panel_left, 100);
    wheel(&ed.canvas(), -120, Qt::ControlModifier); // down
    EXPECT_EQ(modelRect(clock), (WindowRect{100, 16, 50, 16}));
    wheel(&ed.canvas(), -120); // right, to the edge
    EXPECT_EQ(modelRect(clock), (WindowRect{462, 16, 50, 16}));
    EXPECT_EQ(ed.boxOf(clock).ledRect(), modelRect(clock));
    EXPECT_EQ(renders.count(), 0); // snapping moves, it does not re-render
    const int zoom = ed.canvas().zoom();
    wheel(&ed.canvas(), 120, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ed.canvas().zoom(), zoom + 1);
    EXPECT_EQ(modelRect(clock), (WindowRect{462, 16, 50, 16}));

    clickAt(&ed.boxOf(clock), {4, 4}, Qt::RightButton);
    EXPECT_EQ(modelRect(clock), (WindowRect{100, 0, 412, 32}));
    EXPECT_EQ(renders.count(), 1);
}

TEST(Editor, DeleteAsksAndTheTreeFollows) {
    Editor ed;
    ASSERT_TRUE(ed.start());
    buildProgram(ed, {{"sbtn_subtitle", {0, 0, 50, 10}}, {"sbtn_clock", {60, 0, 50, 10}}});
    ProgramTree& tree = *ed.w().tree();
    QTreeWidgetItem* program = tree.screenItem()->child(0);
    tree.setCurrentItem(program->child(0));

    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    ed.answers = {pressCancel()};
    QApplication::sendEvent(&ed.canvas(), &del);
    EXPECT_EQ(ed.shown.last(), QStringLiteral("确定要删除当前窗口 [ 字幕-1 ] 吗?"));
    EXPECT_EQ(program->childCount(), 2);

    ed.answers = {pressOk()};
    QApplication::sendEvent(&ed.canvas(), &del);
    ASSERT_EQ(program->childCount(), 1);
    EXPECT_EQ(ed.pl().current_program->window_count, 1);
    EXPECT_EQ(visibleBoxes(ed.canvas()), 1);
    // The next sibling took the deleted node's place and is selected.
    EXPECT_EQ(tree.currentItem(), program->child(0));
    EXPECT_EQ(program->child(0)->text(0), QStringLiteral("时间-1"));

    tree.setCurrentItem(program);
    ed.answers = {pressOk()};
    ed.click("sbtn_delete");
    EXPECT_EQ(ed.shown.last(), QStringLiteral("确定要删除当前节目 [ 节目-1 ] 吗?"));
    EXPECT_EQ(tree.screenItem()->childCount(), 0);
    EXPECT_EQ(tree.currentItem(), tree.screenItem());
    EXPECT_EQ(visibleBoxes(ed.canvas()), 0);
}

TEST(Editor, OpensTheSampleSwitchesProgramsAndSaves) {
    Editor ed;
    ASSERT_TRUE(ed.start());
    ed.chosenFile = ed.sample();
    ed.click("sbtn_open");
    ProgramTree& tree = *ed.w().tree();
    QTreeWidgetItem* screen = tree.screenItem();
    ASSERT_EQ(screen->childCount(), 2);
    EXPECT_EQ(screen->child(0)->text(0), QStringLiteral("欢迎光临"));
    EXPECT_EQ(screen->child(0)->childCount(), 4);
    EXPECT_EQ(screen->child(1)->childCount(), 2);
    EXPECT_EQ(ed.canvas().screenSize(), QSize(256, 64));
    // The first program's windows are on the canvas, each rendered at its size.
    EXPECT_EQ(visibleBoxes(ed.canvas()), 4);
    for (int i = 0; i < 4; ++i) {
        panel_struct& w = *ed.pl().programAt(0)->windowAt(i);
        EXPECT_EQ(ed.boxOf(w).image().size(), QSize(w.panel_width, w.panel_height)) << i;
    }

    // Choosing a window of the second program brings its program, its border and its boxes.
    tree.setCurrentItem(screen->child(1)->child(1));
    EXPECT_EQ(ed.pl().current_program_index, 1);
    EXPECT_EQ(visibleBoxes(ed.canvas()), 2);
    EXPECT_EQ(ed.canvas().areaRect(), QRect(3, 3, 250, 58));
    EXPECT_TRUE(ed.boxOf(*ed.pl().programAt(1)->windowAt(1)).selected());
    ed.canvas().borderPreviewTick();
    const QImage& bg = ed.canvas().background();
    int litInTopBand = 0;
    for (int x = 0; x < bg.width(); ++x)
        litInTopBand += bg.pixel(x, 1) != QColor(Qt::black).rgb() ? 1 : 0;
    EXPECT_GT(litInTopBand, 0);
    EXPECT_EQ(bg.pixel(128, 32), QColor(Qt::black).rgb());

    ed.chosenFile = ed.dir.filePath(QStringLiteral("copy.led"));
    ed.click("sbtn_saveas");
    EXPECT_TRUE(QFileInfo::exists(ed.chosenFile));
    EXPECT_EQ(ed.pl().prj_file, ed.chosenFile);
    EXPECT_TRUE(ed.shown.isEmpty());
}

TEST(Editor, EveryCloseSavesAndTheNextStartReopens) {
    Editor ed;
    ASSERT_TRUE(ed.start());
    buildProgram(ed, {{"sbtn_imagetext", {4, 2, 30, 20}}});
    ed.window->close();
    const QString saved = ed.dir.filePath(QStringLiteral("prj/led_0.led"));
    EXPECT_TRUE(QFileInfo::exists(saved));
    EXPECT_EQ(QSettings(ed.dir.filePath(QStringLiteral("config.cfg")), QSettings::IniFormat)
                  .value(QStringLiteral("setting/last_prj"))
                  .toString(),
              saved);

    ed.makeWindow();
    ASSERT_TRUE(ed.start());
    ProgramTree& tree = *ed.w().tree();
    ASSERT_EQ(tree.screenItem()->childCount(), 1);
    EXPECT_EQ(tree.screenItem()->child(0)->child(0)->text(0), QStringLiteral("图文-1"));
    EXPECT_EQ(modelRect(*ed.pl().programAt(0)->windowAt(0)), (WindowRect{4, 2, 30, 20}));
    // The second close saves to the same file again.
    ed.window->close();
    EXPECT_FALSE(QFileInfo::exists(ed.dir.filePath(QStringLiteral("prj/led_1.led"))));
}

TEST(Editor, ScreenParametersAreBehindThePassword) {
    Editor ed;
    ASSERT_TRUE(ed.start());
    auto type = [](const QString& text) -> Answer {
        return [text](QDialog& d) {
            auto* box = qobject_cast<InputBox*>(&d);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->field()->echoMode(), QLineEdit::Password);
            box->field()->setText(text);
            box->okButton()->click();
        };
    };
    ed.answers = {type(QStringLiteral("907 ")), pressOk()};
    ed.w().onScreenParameters();
    EXPECT_EQ(ed.shown, (QStringList{QStringLiteral("提示"), QStringLiteral("密码错误!")}));

    ed.shown.clear();
    ed.answers = {type(QStringLiteral("907")), pressOk()};
    ed.w().onScreenParameters();
    EXPECT_EQ(ed.shown, (QStringList{QStringLiteral("提示"), QStringLiteral("屏参设置")}));

    ed.shown.clear();
    ed.w().onScreenParameters(); // cancelled: nothing more
    EXPECT_EQ(ed.shown, QStringList{QStringLiteral("提示")});
}

TEST(Editor, OnlyTheLeftCtrlOpensScreenParametersWithoutThePassword) {
    Editor ed;
    ASSERT_TRUE(ed.start());
    ed.w().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ed.w()));
    // Through the window system, so the application's modifier state follows (no side given: left).
    QTest::keyPress(ed.w().windowHandle(), Qt::Key_Control, Qt::ControlModifier);
    ed.answers = {pressOk()};
    ed.w().onScreenParameters();
    EXPECT_EQ(ed.shown, QStringList{QStringLiteral("屏参设置")});

    // Ctrl held again, but the right one: the window system names no side, the key event does.
    QTest::keyPress(ed.w().windowHandle(), Qt::Key_Control, Qt::ControlModifier);
    ASSERT_TRUE(QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, 0, LeftModifiers::kControlRight, 0);
    QObject receiver; // not a widget: the event does not touch the application's modifier state
    QApplication::sendEvent(&receiver, &right);
    ed.shown.clear();
    ed.w().onScreenParameters(); // the password box, cancelled
    EXPECT_EQ(ed.shown, QStringList{QStringLiteral("提示")});
    QTest::keyRelease(ed.w().windowHandle(), Qt::Key_Control, Qt::ControlModifier);
}

TEST(Editor, PreviewWritesTheCurrentProgramAndReportsAMissingPlayer) {
    Editor ed;
    ASSERT_TRUE(ed.start(ed.sample()));
    ASSERT_EQ(ed.pl().program_count, 2);
    ed.click("sbtn_stop"); // nothing runs: nothing happens
    EXPECT_TRUE(ed.shown.isEmpty());
    ed.answers = {pressOk()};
    ed.click("sbtn_play");
    ASSERT_TRUE(ed.w().preview()->compileJob().waitDone(60000));
    EXPECT_TRUE(QFileInfo::exists(ed.dir.filePath(QStringLiteral("tmp/prg1/prg1.prg"))));
    EXPECT_EQ(ed.shown, QStringList{QStringLiteral("找不到预览程序 ledsmith-player")});
    EXPECT_FALSE(ed.w().progressWindow()->isVisible());
    EXPECT_FALSE(ed.w().playerRunning());
}

TEST(Editor, AProjectTooLargeToOpenIsRefusedWithItsReason) {
    // Beyond the byte limit, refused by its size (sparse: it costs no disk).
    Editor ed;
    const QString big = ed.dir.filePath(QStringLiteral("big.led"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Media Version=\"1.0.0\"/>\n");
        ASSERT_TRUE(f.resize(qint64(200) * 1024 * 1024));
    }
    auto refusedWithReason = [&] {
        EXPECT_EQ(ed.shown.count(QStringLiteral("项目文件太大, 无法打开")), 1) << ed.shown.join(u'|').toStdString();
        const QStringList log = ed.w().messageLog()->lines();
        ASSERT_FALSE(log.isEmpty());
        EXPECT_TRUE(log.last().contains(QStringLiteral("bytes"))) << log.last().toStdString();
        ed.shown.clear();
    };
    // Named on the command line at start-up ...
    ASSERT_TRUE(ed.start(big));
    refusedWithReason();
    // ... and chosen with 打开.
    ed.chosenFile = big;
    QAction* open = ed.w().findChild<QAction*>(QStringLiteral("act_open"));
    ASSERT_NE(open, nullptr);
    open->trigger();
    refusedWithReason();
}
