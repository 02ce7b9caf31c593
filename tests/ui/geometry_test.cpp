// Window and screen geometry as the operator types it: a window stays inside its screen and border
// whatever is typed, the canvas only shows what the model holds, and the screen size takes typed
// values on its steps; every change is one undo step.
#include "editor/commands/program_commands.h"
#include "editor/commands/screen_commands.h"
#include "model/border.h"
#include "project/project_reader.h"
#include "project/project_writer.h"
#include "serial/card_channel.h"
#include "ui/delivery/delivery_windows.h"
#include "ui/delivery/screen_parameter_window.h"
#include "ui/main_window/message_log.h"
#include "ui/panel/attribute_panel.h"
#include "ui/panel/window_strip.h"
#include "ui_fixture.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

using namespace ledsmith;
using namespace ledsmith::test;
using Node = Selection::Node;

namespace {

struct GeometryEditor : Editor {
    GeometryEditor() { EXPECT_TRUE(start()); }
    EditorSession& session() { return w().session(); }
    DeliveryWindows& d() { return *w().delivery(); }
    QUndoStack& stack() { return session().undoStack(); }
    QByteArray bytes() { return projectDocument(w().root(), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))); }
    WindowStrip& strip() { return *w().attributePanel()->strip(); }
    // A sign of that size, set as the screen-parameter window stores it.
    void screen(int width, int height) {
        ScreenParameters p = ScreenParameters::load(*w().root().current_screen);
        p.screen_width = width;
        p.screen_height = height;
        session().push(new ScreenParametersCommand(session(), p));
    }
    void border(int program, int style) {
        BorderSettings b = BorderSettings::load(*pl().programAt(program));
        b.frame = 1;
        b.frame_mode = 1;
        b.frame_style = uint8_t(style);
        program_struct scratch;
        b.store(scratch);
        buildFramePattern(scratch, pl().screen_color);
        ASSERT_TRUE(session().push(new BorderCommand(session(), program, BorderSettings::load(scratch))));
    }
    // Replaces a field's text as the keyboard does and presses Enter.
    static void type(QAbstractSpinBox* field, const QString& text) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Enter);
    }
    // Every step since `index` undone, then redone: the project is as it was, then as it is.
    void expectUndoRedo(int index, const QByteArray& before) {
        const QByteArray after = bytes();
        while (stack().index() > index)
            stack().undo();
        EXPECT_EQ(bytes().toStdString(), before.toStdString());
        while (stack().canRedo())
            stack().redo();
        EXPECT_EQ(bytes().toStdString(), after.toStdString());
    }
};

WindowRect rectOf(const panel_struct& w) {
    return {w.panel_left, w.panel_top, w.panel_width, w.panel_height};
}

} // namespace

TEST(WindowGeometry, TypedNumbersAreHeldInsideTheScreenAsADragIs) {
    GeometryEditor ed;
    ed.screen(128, 32);
    ed.click("sbtn_program");
    ed.click("sbtn_imagetext");
    panel_struct& w = *ed.pl().current_program->current_window;
    WindowStrip& strip = ed.strip();
    const int index = ed.stack().index();
    const QByteArray before = ed.bytes();

    struct Step {
        QAbstractSpinBox* field;
        const char* typed;
        WindowRect held;
    };
    const Step steps[] = {
        {strip.widthEdit(), "20", {w.panel_left, 0, 20, w.panel_height}},
        {strip.xEdit(), "100", {100, 0, 20, w.panel_height}},     // fits: as typed
        {strip.widthEdit(), "500", {100, 0, 28, w.panel_height}}, // shrinks to the edge
        {strip.xEdit(), "120", {100, 0, 28, w.panel_height}},     // no room: stays
        {strip.heightEdit(), "40", {100, 0, 28, 32}},
        {strip.yEdit(), "999", {100, 0, 28, 32}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typed);
        ed.type(s.field, QString::fromLatin1(s.typed));
        EXPECT_EQ(rectOf(w), s.held);
        EXPECT_EQ(ed.boxOf(w).ledRect(), s.held);
        // The fields show what the model holds, not what was typed.
        EXPECT_EQ(strip.xEdit()->text().toInt(), s.held.left);
        EXPECT_EQ(strip.widthEdit()->text().toInt(), s.held.width);
        EXPECT_EQ(strip.heightEdit()->text().toInt(), s.held.height);
    }
    EXPECT_FALSE(ed.bytes().contains("Panel_Width=\"500\""));
    ed.expectUndoRedo(index, before);
}

TEST(WindowGeometry, ShowingAProgramNeverEditsTheModel) {
    GeometryEditor ed;
    ed.screen(128, 32);
    ed.click("sbtn_program");
    ed.click("sbtn_program");
    // The first program gets a border 7 wide (area 114 x 18) and then a window, 70 % of the
    // screen: 22 high, taller than the area.
    ed.border(0, 17);
    ASSERT_EQ(ed.pl().programAt(0)->frame_width, 7);
    ed.selectionModel().select(Node::programNode(0));
    ed.click("sbtn_imagetext");
    const panel_struct& w = *ed.pl().programAt(0)->windowAt(0);
    EXPECT_LE(w.panel_top + w.panel_height, 18);
    EXPECT_LE(w.panel_left + w.panel_width, 114);

    // Going to the other program and back changes the window area twice: the model stays as it is.
    const QByteArray shown = ed.bytes();
    const int index = ed.stack().index();
    ed.selectionModel().select(Node::programNode(1));
    ed.selectionModel().select(Node::programNode(0));
    EXPECT_EQ(ed.canvas().areaRect(), QRect(7, 7, 114, 18));
    EXPECT_EQ(ed.bytes().toStdString(), shown.toStdString());
    EXPECT_EQ(ed.stack().index(), index);

    // Whatever the model holds, the canvas shows it and leaves it alone.
    panel_struct& stale = *ed.pl().programAt(0)->windowAt(0);
    stale.panel_height = 30;
    const QByteArray held = ed.bytes();
    ed.selectionModel().select(Node::programNode(1));
    ed.selectionModel().select(Node::programNode(0));
    EXPECT_EQ(ed.bytes().toStdString(), held.toStdString());
}

TEST(WindowGeometry, TheScreenSizeCanBeTypedAndTakesItsSteps) {
    GeometryEditor ed;
    ed.click("sbtn_program");
    ed.click("sbtn_imagetext");
    const panel_struct& w = *ed.pl().current_program->current_window;
    ed.session().setGeometry(ModelAddress::ofWindow(0, 0), {200, 0, 264, 32});
    ed.screen(264, 32);
    const int index = ed.stack().index();
    const QByteArray before = ed.bytes();

    ScreenParameterWindow& dialog = *ed.d().parameterWindow();
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QSpinBox* width = dialog.widthBox();
    ASSERT_EQ(width->value(), 264);
    const int maximum = width->maximum();
    ASSERT_GE(maximum, 512);
    const qsizetype dialogs = ed.shown.size();
    struct Step {
        const char* typed;
        int taken;
    };
    const Step steps[] = {{"130", 128}, {"3", 8}, {"99999", maximum}, {"1000000", maximum}, {"132", 136}, {"128", 128}};
    for (const Step& s : steps) {
        GeometryEditor::type(width, QString::fromLatin1(s.typed));
        EXPECT_EQ(width->value(), s.taken) << s.typed;
        EXPECT_EQ(width->text().toInt(), s.taken) << s.typed;
        EXPECT_EQ(dialog.limits().width, s.taken) << s.typed;
    }
    // Enter took the value; it pressed no button (none sent anything to a card or asked anything).
    EXPECT_EQ(ed.shown.size(), dialogs);
    EXPECT_FALSE(ed.d().channel().busy());
    EXPECT_TRUE(dialog.isVisible());
    // The arrows still move by 8.
    QTest::keyClick(width, Qt::Key_Up);
    EXPECT_EQ(width->value(), 136);
    QTest::keyClick(width, Qt::Key_Down);

    // Closing stores it as one step; the window is pulled inside the narrower screen with it.
    ed.answers = {pressOk()};
    dialog.saveAndClose();
    EXPECT_EQ(ed.pl().screen_width, 128);
    EXPECT_EQ(ed.stack().index(), index + 1);
    EXPECT_LE(w.panel_left + w.panel_width, 128);
    ed.expectUndoRedo(index, before);
}

TEST(WindowGeometry, OpeningAProjectWithAWindowOutsideTheScreenTakesItInside) {
    GeometryEditor ed;
    const QString path = ed.dir.filePath(QStringLiteral("outside.led"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<Media Version="1.0.0">
  <Screen Screen_Width="128" Screen_Height="32" Screen_Color="2" Screen_W_Max="4">
    <Program Program_Name="节目1">
      <Panel Panel_Name="宽窗" Panel_Left="100" Panel_Top="0" Panel_Width="500" Panel_Height="16" Panel_Type="66"/>
    </Program>
  </Screen>
</Media>
)");
    file.close();
    ASSERT_EQ(ed.session().open(path), OpenResult::Opened);
    ed.selectionModel().select(Node::programNode(0));
    const panel_struct& w = *ed.pl().programAt(0)->windowAt(0);
    EXPECT_EQ(rectOf(w), (WindowRect{100, 0, 28, 16}));
    EXPECT_EQ(ed.boxOf(w).ledRect(), (WindowRect{100, 0, 28, 16}));
    EXPECT_TRUE(ed.w().messageLog()->lines().join(u'\n').contains(QStringLiteral("窗口 [ 宽窗 ] 超出显示区域")));
    EXPECT_EQ(ed.stack().count(), 0);
}
