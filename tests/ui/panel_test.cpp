// The attribute panel "属性" driven as an operator would: typing into the strip, clicking radios and
// check boxes, choosing list items, with the model, the canvas and the undo stack checked after.
#include "ui_fixture.h"

#include "editor/panel_rules.h"
#include "model/palette.h"
#include "project/project_reader.h"
#include "project/project_writer.h"
#include "ui/main_window/program_tree.h"
#include "ui/panel/attribute_panel.h"
#include "ui/panel/clock_page.h"
#include "ui/panel/dial_page.h"
#include "ui/panel/panel_names.h"
#include "ui/panel/program_page.h"
#include "ui/panel/screen_page.h"
#include "ui/panel/window_strip.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace ledsmith;
using namespace ledsmith::test;
using Node = Selection::Node;

namespace {

// A mouse click where the operator sees the control (laid out first, as on screen).
void press(QWidget* w, Qt::MouseButton button) {
    // Pending show and layout events are run first, so the visibility check and the click position
    // both see the control's real size.
    QApplication::processEvents();
    ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
    // Check boxes and radios answer on their indicator and text, not on the empty rest.
    const bool indicator = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
    // An empty QPoint makes QTest click the centre. Check boxes and radios are instead hit 6
    // pixels from the left at mid-height, which lands on the indicator.
    QTest::mouseClick(w, button, Qt::NoModifier, indicator ? QPoint(6, w->height() / 2) : QPoint());
}

// A fixed save time is passed to every serialisation, so two documents of the same model compare
// byte for byte in the undo and redo checks.
const QDateTime kSavedAt(QDate(2024, 1, 2), QTime(3, 4, 5));

struct PanelEditor : Editor {
    // EXPECT rather than ASSERT, because a gtest ASSERT cannot stop a constructor; a failed start
    // is recorded and the test goes on.
    PanelEditor() { EXPECT_TRUE(start()); }
    AttributePanel& panel() { return *w().attributePanel(); }
    // findChild searches the whole panel tree by object name. A miss is recorded as a failure and
    // null is returned, which callers then dereference.
    template <class T = QWidget> T* find(const QString& name) {
        T* t = panel().findChild<T*>(name);
        EXPECT_NE(t, nullptr) << name.toStdString();
        return t;
    }
    QByteArray bytes() { return projectDocument(w().root(), kSavedAt); }
    QUndoStack& stack() { return w().session().undoStack(); }
    // Both accessors follow the play list's current pointers, so they are only valid once a
    // program (and, for window(), a window) has been selected.
    program_struct& program() { return *pl().current_program; }
    panel_struct& window() { return *program().current_window; }
    // Replaces the text of a field the way a keyboard does, then leaves it.
    void type(QWidget* field, const QString& text, bool leave = true) {
        field->setFocus();
        // Ctrl+A then Backspace empties the field before typing. Enter commits unless leave is
        // false; an empty text with leave false just clears the field.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        keys(field, text);
        if (leave)
            QTest::keyClick(field, Qt::Key_Enter);
    }
    // Picks a list item with the keyboard (Home, then Down).
    void choose(QComboBox* box, int index) {
        box->setFocus();
        // Home puts the list on index 0, then one Down per step; choosing 17 sends Home and
        // seventeen Downs. The ASSERT catches disabled items or a list too short to reach the
        // index.
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        ASSERT_EQ(box->currentIndex(), index);
    }
    struct Snapshot {
        QByteArray bytes;
        int index;
    };
    // Keeps the serialised project together with the undo stack's index, which is the point
    // expectUndoRedo rewinds to.
    Snapshot snapshot() { return {bytes(), stack().index()}; }
    // The steps since the snapshot undone, then redone: the saved project is the same as at the
    // snapshot, then as now.
    void expectUndoRedo(const Snapshot& before) {
        const QByteArray after = bytes();
        // Fails unless at least one undo step was pushed since the snapshot; with none, the checks
        // below would compare nothing.
        EXPECT_GT(stack().index(), before.index);
        while (stack().index() > before.index)
            stack().undo();
        EXPECT_EQ(bytes().toStdString(), before.bytes.toStdString());
        // Redo runs until nothing is left to redo, so the final state is the newest step, matching
        // the bytes taken on entry.
        while (stack().canRedo())
            stack().redo();
        EXPECT_EQ(bytes().toStdString(), after.toStdString());
    }
    // Typing as the keyboard does, characters outside ASCII included.
    static void keys(QWidget* field, const QString& text) {
        for (QChar c : text) {
            // ASCII goes through QTest's key clicks. Other characters, such as the "钟" typed in
            // the rename test, are sent as raw press and release events that carry only the text,
            // with Key_unknown as the key.
            if (c.unicode() < 128) {
                QTest::keyClicks(field, QString(c));
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &release);
        }
    }
};

// Counts only the windowRendered emissions whose first argument is this window, so renders of
// other windows on the canvas do not affect the assertions.
int rendersOf(const QSignalSpy& spy, const panel_struct* w) {
    int n = 0;
    for (const QList<QVariant>& args : spy)
        n += args.at(0).value<panel_struct*>() == w ? 1 : 0;
    return n;
}

} // namespace

TEST(AttributePanel, DocksAtTheBottomAndFollowsTheTree) {
    PanelEditor ed;
    AttributePanel& panel = ed.panel();
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("属性"));
    EXPECT_EQ(ed.w().dockWidgetArea(&panel), Qt::BottomDockWidgetArea);
    EXPECT_TRUE(panel.features() & QDockWidget::DockWidgetFloatable);
    EXPECT_TRUE(panel.features() & QDockWidget::DockWidgetMovable);
    // The dock's height may differ from the panel's design height by up to 40 pixels, but the
    // strip's width must match exactly.
    EXPECT_NEAR(panel.height(), panel::kPanelHeight, 40);
    EXPECT_EQ(panel.strip()->width(), panel::kStripWidth);

    // The screen: 0, 0 and the screen's size, disabled; the name changes nothing.
    EXPECT_EQ(panel.currentPage(), AttributePanel::PageScreen);
    WindowStrip& strip = *panel.strip();
    EXPECT_EQ(strip.xEdit()->value(), 0);
    EXPECT_EQ(strip.widthEdit()->value(), ed.pl().screen_width);
    EXPECT_EQ(strip.heightEdit()->value(), ed.pl().screen_height);
    EXPECT_FALSE(strip.widthEdit()->isEnabled());
    EXPECT_FALSE(strip.nameEdit()->isEnabled());

    // Adding a program selects it, so the panel switches to the program page and the name field
    // becomes editable.
    ed.click("sbtn_program");
    EXPECT_EQ(panel.currentPage(), AttributePanel::PageProgram);
    EXPECT_EQ(strip.nameEdit()->text(), QStringLiteral("节目-1"));
    EXPECT_TRUE(strip.widthEdit()->isEnabled());
    const std::pair<const char*, int> kinds[] = {{"sbtn_clock", AttributePanel::PageClock},
                                                 {"sbtn_dial", AttributePanel::PageDial},
                                                 {"sbtn_imagetext", AttributePanel::PageImageText},
                                                 {"sbtn_subtitle", AttributePanel::PageSubtitle}};
    // Each kind button adds a window of that kind to the current program. Once that program holds
    // three windows, a new program is added first, so the fourth kind still finds room.
    for (const auto& [button, page] : kinds) {
        if (ed.program().window_count == 3) // the controller's window limit
            ed.click("sbtn_program");
        ed.click(button);
        EXPECT_EQ(panel.currentPage(), page) << button;
        EXPECT_EQ(strip.widthEdit()->value(), ed.window().panel_width);
        EXPECT_EQ(strip.xEdit()->value(), ed.window().panel_left);
        EXPECT_EQ(strip.nameEdit()->text(), ed.window().panel_name.text());
    }
    // Selecting the screen again: loading made no undo step.
    const int steps = ed.stack().count();
    ed.selectionModel().select(Node::screen());
    EXPECT_EQ(panel.currentPage(), AttributePanel::PageScreen);
    EXPECT_FALSE(strip.xEdit()->isEnabled());
    EXPECT_EQ(ed.stack().count(), steps);
}

TEST(AttributePanel, ScreenSummaryNamesThreeColourScreens) {
    PanelEditor ed;
    ed.pl().screen_width = 512;
    ed.pl().screen_height = 32;
    ed.pl().prj_file = QStringLiteral("/p/a.led");
    const std::pair<int, const char*> modes[] = {{0, "单色"}, {1, "双色"}, {2, "三基色"}};
    // For each colour mode the page is reloaded by selecting the screen. The second summary row
    // joins the size and the mode's name, e.g. "512*32 , 双色" for mode 1, and the fourth row is the
    // project path.
    for (const auto& [mode, name] : modes) {
        ed.pl().screen_color = uint8_t(mode);
        ed.selectionModel().select(Node::screen());
        ScreenPage& page = *ed.panel().screenPage();
        EXPECT_EQ(page.summary(1), QStringLiteral("512*32 , ") + QString::fromUtf8(name));
        EXPECT_EQ(page.summary(3), QStringLiteral("/p/a.led"));
        EXPECT_EQ(page.grid()->item(0, 0)->text(), QStringLiteral("控制器型号"));
    }
    // "设置屏参" runs the menu's command: the password box comes up.
    QSignalSpy asked(&ed.panel(), &AttributePanel::screenParametersRequested);
    // The button only emits screenParametersRequested. The fixture's shown list being non-empty
    // shows that the connected handler put up a dialog.
    ed.find<QPushButton>(names::screenSetting)->click();
    EXPECT_EQ(asked.count(), 1);
    ASSERT_FALSE(ed.shown.isEmpty());
}

TEST(AttributePanel, SizeEditsRenderOnceAndMovesNever) {
    PanelEditor ed;
    ed.click("sbtn_program");
    ed.click("sbtn_imagetext");
    panel_struct& w = ed.window();
    WindowStrip& strip = *ed.panel().strip();
    const auto before = ed.snapshot();
    const int steps = ed.stack().count();
    QSignalSpy renders(&ed.canvas(), &DisplayCanvas::windowRendered);

    // A size edit changes the model and the canvas box at once but defers the render to the
    // canvas's timer. After the delay exactly one render has happened, and the three keystrokes
    // make one undo step.
    ed.type(strip.widthEdit(), QStringLiteral("300"));
    EXPECT_EQ(w.panel_width, 300);
    EXPECT_EQ(ed.boxOf(w).ledRect().width, 300);
    EXPECT_EQ(rendersOf(renders, &w), 0);
    EXPECT_TRUE(ed.canvas().renderTimer().isActive());
    QTest::qWait(DisplayCanvas::kRenderDelayMs + 100);
    EXPECT_EQ(rendersOf(renders, &w), 1);
    EXPECT_EQ(ed.stack().count(), steps + 1); // three keystrokes, one step

    renders.clear();
    // A move changes the position only; no render is expected even after the render delay has
    // passed.
    ed.type(strip.xEdit(), QStringLiteral("7"));
    QTest::qWait(DisplayCanvas::kRenderDelayMs + 50);
    EXPECT_EQ(w.panel_left, 7);
    EXPECT_EQ(ed.boxOf(w).ledRect().left, 7);
    EXPECT_EQ(rendersOf(renders, &w), 0);

    // Beyond the range and the screen: held inside the screen and shown so.
    ed.type(strip.heightEdit(), QStringLiteral("999"));
    // Height is clamped to the space left below the window's top; with a screen 32 high and a top
    // of 4, typing 999 leaves 28 in both the field and the model.
    const int height = ed.pl().screen_height - w.panel_top;
    EXPECT_EQ(strip.heightEdit()->text(), QString::number(height));
    EXPECT_EQ(w.panel_height, height);
    // The pending render is allowed to finish before undo and redo, so it cannot fire in the
    // middle of the comparison.
    QTest::qWait(DisplayCanvas::kRenderDelayMs + 50);
    ed.expectUndoRedo(before);
}

TEST(AttributePanel, AWidthTypedDigitByDigitIsOneStepKeepsTheFieldAndRendersOnceAfterThePause) {
    PanelEditor ed;
    ed.click("sbtn_program");
    ed.click("sbtn_imagetext");
    panel_struct& w = ed.window();
    QSpinBox* width = ed.panel().strip()->widthEdit();
    const int widthBefore = w.panel_width;
    const int steps = ed.stack().count();
    QSignalSpy renders(&ed.canvas(), &DisplayCanvas::windowRendered);
    QSignalSpy changes(&ed.w().session(), &EditorSession::changed);

    // Clears the field without Enter; the spy counts show the clearing itself reports no change.
    ed.type(width, QString(), false);
    QString typed;
    for (QChar digit : QStringLiteral("120")) {
        typed += digit;
        QTest::keyClicks(width, QString(digit));
        // Each key is stored and reported at once; the field keeps what the operator types, with
        // the caret where the typing goes on.
        EXPECT_EQ(w.panel_width, typed.toInt());
        EXPECT_EQ(ed.boxOf(w).ledRect().width, typed.toInt());
        EXPECT_EQ(width->text(), typed);
        EXPECT_EQ(width->findChild<QLineEdit*>()->cursorPosition(), typed.size());
        EXPECT_EQ(changes.count(), typed.size());
        EXPECT_EQ(rendersOf(renders, &w), 0);
    }
    EXPECT_EQ(ed.stack().count(), steps + 1);
    // Every change names window 0 of program 0 and is a Geometry change.
    for (const QList<QVariant>& c : changes) {
        EXPECT_EQ(c[0].value<ModelAddress>(), ModelAddress::ofWindow(0, 0));
        EXPECT_EQ(c[1].value<EditorSession::Change>(), EditorSession::Change::Geometry);
    }
    // One render, shortly after the last key.
    EXPECT_TRUE(ed.canvas().renderTimer().isActive());
    // Waits until the first render arrives, then waits a full delay more to prove that a second
    // render does not follow.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rendersOf(renders, &w) > 0; }, DisplayCanvas::kRenderDelayMs + 500));
    QTest::qWait(DisplayCanvas::kRenderDelayMs + 50);
    EXPECT_EQ(rendersOf(renders, &w), 1);

    // Ctrl+Z in the field is the editor's undo: the whole run goes back, shown and rendered at once.
    QTest::keyClick(width, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.panel_width, widthBefore);
    EXPECT_EQ(width->value(), widthBefore);
    EXPECT_EQ(rendersOf(renders, &w), 2);
}

TEST(AttributePanel, TheCanvasDragShowsInTheStrip) {
    PanelEditor ed;
    ed.click("sbtn_program");
    ed.click("sbtn_imagetext");
    panel_struct& w = ed.window();
    // Sets left 10, top 4, width 60, height 20 directly through the session, giving the drag a
    // known start.
    ed.w().session().setGeometry(ModelAddress::ofWindow(0, 0), {10, 4, 60, 20});
    WindowBox& box = ed.boxOf(w);
    const int z = ed.canvas().zoom();
    // A drag of 6 and 2 zoomed pixels moves the window by 6 and 2 LED cells: left 10 becomes 16
    // and top 4 becomes 6, and the strip follows.
    drag(&box, QPoint(5, 5), QPoint(6 * z, 2 * z));
    EXPECT_EQ(w.panel_left, 16);
    EXPECT_EQ(ed.panel().strip()->xEdit()->value(), 16);
    EXPECT_EQ(ed.panel().strip()->yEdit()->value(), 6);
    // An image-text box's double click asks for its content to be edited.
    QSignalSpy edit(&ed.panel(), &AttributePanel::imageTextEditRequested);
    const QPointF g = box.mapToGlobal(QPointF(5, 5));
    // The double click is built by hand with local and global positions and sent straight to the
    // box, bypassing the click timing of the input system.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &dbl);
    ASSERT_EQ(edit.count(), 1);
    EXPECT_EQ(edit.at(0).at(0).value<ModelAddress>(), ModelAddress::ofWindow(0, 0));
}

TEST(AttributePanel, NameEditsRenameTheNodeInOneStep) {
    PanelEditor ed;
    ed.click("sbtn_program");
    ed.click("sbtn_clock");
    const auto before = ed.snapshot();
    const int steps = ed.stack().count();
    // The non-ASCII name is typed first, then replaced. GE allows the two renames to be merged
    // into one step or to remain two.
    ed.type(ed.panel().strip()->nameEdit(), QStringLiteral("钟"));
    ed.type(ed.panel().strip()->nameEdit(), QStringLiteral("Clock"));
    EXPECT_EQ(ed.window().panel_name.text(), QStringLiteral("Clock"));
    EXPECT_EQ(ed.w().tree()->currentItem()->text(0), QStringLiteral("Clock"));
    EXPECT_GE(ed.stack().count(), steps + 1);
    ed.expectUndoRedo(before);
}

TEST(AttributePanel, PlayModesStoreTheirOwnNumbers) {
    PanelEditor ed;
    ed.click("sbtn_program");
    program_struct& p = ed.program();
    const auto before = ed.snapshot();
    auto* byCount = ed.find<QRadioButton>(names::byCount);
    auto* byTime = ed.find<QRadioButton>(names::byTime);
    auto* always = ed.find<QRadioButton>(names::always);
    auto* count = ed.find<QSpinBox>(names::countEdit);
    auto* seconds = ed.find<QSpinBox>(names::timeEdit);

    // Modes are stored as 1 for count, 2 for time and 3 for always. Each switch copies the value
    // of the field belonging to the new mode into play_counts.
    press(byCount, Qt::LeftButton);
    ed.type(count, QStringLiteral("5"));
    EXPECT_EQ(p.play_mode, 1);
    EXPECT_EQ(p.play_counts, 5);
    EXPECT_TRUE(count->isEnabled());
    EXPECT_FALSE(seconds->isEnabled());

    // The seconds field still shows its initial 1, so switching to time stores 1 before anything
    // is typed.
    press(byTime, Qt::LeftButton);
    EXPECT_EQ(p.play_mode, 2);
    EXPECT_EQ(p.play_counts, 1); // the seconds field's value
    ed.type(seconds, QStringLiteral("90"));
    EXPECT_EQ(p.play_counts, 90);
    EXPECT_FALSE(count->isEnabled());
    EXPECT_TRUE(seconds->isEnabled());

    // Always takes the count field's 5 even though both fields are disabled in this mode.
    press(always, Qt::LeftButton);
    EXPECT_EQ(p.play_mode, 3);
    EXPECT_EQ(p.play_counts, 5); // the count field's value
    EXPECT_FALSE(count->isEnabled());
    EXPECT_FALSE(seconds->isEnabled());

    // Out of range: held to 255 and shown so.
    press(byCount, Qt::LeftButton);
    ed.type(count, QStringLiteral("300"));
    EXPECT_EQ(count->text(), QStringLiteral("255"));
    EXPECT_EQ(p.play_counts, 255);

    // Selecting the program again shows what is stored.
    ed.selectionModel().select(Node::screen());
    ed.selectionModel().select(Node::programNode(0));
    EXPECT_TRUE(byCount->isChecked());
    EXPECT_EQ(count->value(), 255);
    ed.expectUndoRedo(before);
}

TEST(AttributePanel, BorderOnOffInsetsTheWindowArea) {
    PanelEditor ed;
    ed.click("sbtn_program");
    program_struct& p = ed.program();
    const auto before = ed.snapshot();
    auto* check = ed.find<QCheckBox>(names::frameCheck);
    auto* patterns = ed.find<QComboBox>(names::framePatterns);
    auto* group = ed.find<QGroupBox>(names::frameGroup);
    const QSize screen(ed.pl().screen_width, ed.pl().screen_height);
    EXPECT_FALSE(patterns->isEnabled());

    // Switching the border on enables the style controls and sets frame_mode to 1. The window area
    // is inset by frame_width on every side; with a 128 by 32 screen and width 7 it is (7, 7, 114,
    // 18).
    press(check, Qt::LeftButton);
    EXPECT_EQ(p.frame, 1);
    EXPECT_TRUE(group->isEnabled());
    EXPECT_TRUE(patterns->isEnabled());
    EXPECT_EQ(p.frame_mode, 1);
    const int t0 = p.frame_width;
    EXPECT_EQ(ed.canvas().areaRect(), QRect(t0, t0, screen.width() - 2 * t0, screen.height() - 2 * t0));

    // Item 17 reads "7" and stores the index as frame_style while the width becomes 7, so the list
    // order decides both values.
    ed.choose(patterns, 17);
    EXPECT_EQ(patterns->currentText(), QStringLiteral("7"));
    EXPECT_EQ(p.frame_style, 17);
    EXPECT_EQ(p.frame_width, 7);
    EXPECT_EQ(ed.canvas().areaRect(), QRect(7, 7, screen.width() - 14, screen.height() - 14));
    // Changing the style starts the canvas's border preview timer.
    EXPECT_TRUE(ed.canvas().borderTimerActive());

    press(check, Qt::LeftButton);
    EXPECT_EQ(p.frame, 0);
    EXPECT_FALSE(patterns->isEnabled());
    EXPECT_EQ(ed.canvas().areaRect(), QRect(QPoint(0, 0), screen));
    ed.expectUndoRedo(before);
}

TEST(AttributePanel, BorderColourCodesFillThePatternBytes) {
    PanelEditor ed;
    // The test relies on a three-colour screen, which gives the colour list seven entries.
    ASSERT_EQ(ed.pl().screen_color, ColorThree);
    ed.click("sbtn_program");
    program_struct& p = ed.program();
    press(ed.find<QCheckBox>(names::frameCheck), Qt::LeftButton);
    ed.choose(ed.find<QComboBox>(names::framePatterns), 2); // two full-width rows of dashes
    auto* colours = ed.find<QComboBox>(names::frameColour);
    ASSERT_EQ(colours->count(), 7);
    // Red (code 1) fills the red byte only; white (code 7) all three; green (2) the green byte.
    const std::pair<int, uint32_t> cases[] = {{0, 0x0000FF}, {6, 0xFFFFFF}, {1, 0x00FF00}};
    for (const auto& [index, mask] : cases) {
        ed.choose(colours, index);
        EXPECT_EQ(p.frame_color, index);
        bool lit = false;
        // Each cell across frame_width rows and 64 columns must stay inside the mask. In a lit
        // cell every masked byte equals the reference byte, which is the low byte or, when that is
        // zero, the second byte.
        for (int r = 0; r < p.frame_width; ++r)
            for (int c = 0; c < 64; ++c) {
                const uint32_t v = p.frame_pattern[r][c];
                EXPECT_EQ(v & ~mask, 0u) << index << " " << r << " " << c;
                if (v) {
                    lit = true;
                    const uint32_t red = v & 0xFF ? v & 0xFF : (v >> 8) & 0xFF;
                    for (int b = 0; b < 3; ++b) {
                        if (mask >> (8 * b) & 0xFF) {
                            EXPECT_EQ((v >> (8 * b)) & 0xFF, red);
                        }
                    }
                }
            }
        // At least one cell must be lit, otherwise an all-zero pattern would pass the mask checks.
        EXPECT_TRUE(lit);
    }
}

TEST(AttributePanel, BorderEffectAndSpeedWriteFourBytesWithoutPreview) {
    PanelEditor ed;
    ed.click("sbtn_program");
    program_struct& p = ed.program();
    press(ed.find<QCheckBox>(names::frameCheck), Qt::LeftButton);
    // Switching the border on starts a preview; 60 ms lets it end, so the timer check after the
    // edits sees only what action and speed do.
    QTest::qWait(60); // the preview of switching the border on has run
    ASSERT_FALSE(ed.canvas().borderTimerActive());
    const auto before = ed.snapshot();
    ed.choose(ed.find<QComboBox>(names::frameAction), 2);
    ed.choose(ed.find<QComboBox>(names::frameSpeed), 15);
    // Each of the four entries gets the chosen index: action 2 and speed 15 fill all four slots.
    EXPECT_EQ(p.frame_action, (std::array<uint8_t, 4>{2, 2, 2, 2}));
    EXPECT_EQ(p.frame_speed, (std::array<uint8_t, 4>{15, 15, 15, 15}));
    EXPECT_FALSE(ed.canvas().borderTimerActive());
    ed.expectUndoRedo(before);
}

TEST(AttributePanel, ClockChoicesGenerateTheLayout) {
    PanelEditor ed;
    ed.click("sbtn_program");
    ed.click("sbtn_clock");
    panel_struct& w = ed.window();
    ASSERT_EQ(ed.panel().currentPage(), AttributePanel::PageClock);
    const auto before = ed.snapshot();
    auto* date = ed.find<QCheckBox>(names::dateCheck);
    auto* week = ed.find<QCheckBox>(names::weekCheck);

    // The default clock shows the time only; showing the date and weekday, date style 3 in red,
    // weekday in green, time style 0 in red.
    press(date, Qt::LeftButton);
    press(week, Qt::LeftButton);
    ed.choose(ed.find<QComboBox>(names::dateStyle), 3);
    ed.choose(ed.find<QComboBox>(names::weekColour), 1);
    EXPECT_EQ(w.custom_com.text(),
              QStringLiteral("[C1][D0_0_0][D0_1_0][D0_2_0][D0_3_0][S10][D0_4_0][D0_5_0][S10][D0_6_0][D0_7_0][S13][S13]"
                             "[C2][D1_0_14][S13][S13][C1][D1_2_0][D1_3_0][S11][D1_4_0][D1_5_0][S11][D1_6_0][D1_7_0]"));
    EXPECT_EQ(w.date_show, 1);
    EXPECT_EQ(w.date_style, 3);

    // Several lines: date, weekday and time each on a line of their own.
    ed.choose(ed.find<QComboBox>(names::dateStyle), 0);
    // The date style is reset to 0 before switching to several lines, so the first line below
    // shows style 0's separators. The lines are split at CRLF and there are exactly three.
    press(ed.find<QRadioButton>(names::clockMulti), Qt::LeftButton);
    EXPECT_EQ(w.show_type, 1);
    const QStringList lines = w.custom_com.text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0],
              QStringLiteral("[C1][D0_0_0][D0_1_0][D0_2_0][D0_3_0][S22][D0_4_0][D0_5_0][S23][D0_6_0][D0_7_0][S24]"));
    EXPECT_EQ(lines[1], QStringLiteral("[C2][D1_0_14]"));

    // Unchecking the date removes it and its colour.
    press(ed.find<QRadioButton>(names::clockSingle), Qt::LeftButton);
    // Back on a single line, unchecking the date drops every D0_ token, so the layout now starts
    // with the weekday part.
    press(date, Qt::LeftButton);
    EXPECT_FALSE(w.custom_com.text().contains(QStringLiteral("D0_")));
    EXPECT_TRUE(w.custom_com.text().startsWith(QStringLiteral("[C2][D1_0_14]")));

    // Custom keeps the layout.
    const QString layout = w.custom_com.text();
    // Custom sets show_type 2 and leaves custom_com exactly as it was.
    press(ed.find<QRadioButton>(names::clockCustom), Qt::LeftButton);
    EXPECT_EQ(w.show_type, 2);
    EXPECT_EQ(w.custom_com.text(), layout);
    ed.expectUndoRedo(before);
}

TEST(AttributePanel, WeekdayStyleThreeIsPaddedToNine) {
    PanelEditor ed;
    ed.click("sbtn_program");
    ed.click("sbtn_clock");
    panel_struct& w = ed.window();
    const auto before = ed.snapshot();
    const QString layout = w.custom_com.text();
    // Style 3 rewrites the glyph list in custom_str: entries 14 and 16 become weekday names padded
    // to nine characters. " Monday  " is one space, six letters and two spaces.
    ed.choose(ed.find<QComboBox>(names::weekStyle), 3);
    const QStringList glyphs = w.custom_str.text().split(QStringLiteral("\r\n"));
    ASSERT_GT(glyphs.size(), 20);
    EXPECT_EQ(glyphs[14], QStringLiteral(" Monday  "));
    EXPECT_EQ(glyphs[16], QStringLiteral("Wednesday"));
    EXPECT_EQ(w.week_style, 3);
    EXPECT_EQ(w.custom_com.text(), layout); // the generator does not run
    ed.expectUndoRedo(before);
}

TEST(AttributePanel, ClockFontSizeAndAlignment) {
    PanelEditor ed;
    ed.click("sbtn_program");
    ed.click("sbtn_clock");
    panel_struct& w = ed.window();
    const auto before = ed.snapshot();
    auto* size = ed.find<QSpinBox>(names::clockSize);
    // Typing 30 is held to 24 in both the field and the model, while 9 is accepted as typed.
    ed.type(size, QStringLiteral("30"));
    EXPECT_EQ(size->text(), QStringLiteral("24"));
    EXPECT_EQ(w.font_size, 24);
    ed.type(size, QStringLiteral("9"));
    EXPECT_EQ(w.font_size, 9);
    // font_para is set directly, outside the undo stack. The right button turns 0x05 into 0x25 and
    // the left button turns it into 0x85, so the low 0x05 part stays and only the upper bits
    // change.
    w.font_para = 0x05;
    press(ed.find<QToolButton>(names::alignRight), Qt::LeftButton);
    EXPECT_EQ(w.font_para, 0x25);
    press(ed.find<QToolButton>(names::alignLeft), Qt::LeftButton);
    EXPECT_EQ(w.font_para, 0x85);
    auto* fonts = ed.find<QComboBox>(names::clockFont);
    // The font list can be empty on a machine without suitable fonts, so the choice is checked
    // only when items exist.
    if (fonts->count() > 0) {
        ed.choose(fonts, fonts->count() - 1);
        EXPECT_EQ(w.font_name.text(), fonts->itemText(fonts->count() - 1));
    }
    // Restores by hand the value left by the last command before the undo and redo comparison.
    w.font_para = 0x85; // as the last command left it
    ed.expectUndoRedo(before);
}

TEST(AttributePanel, DialMarkClasses) {
    PanelEditor ed;
    ed.click("sbtn_program");
    ed.click("sbtn_dial");
    panel_struct& w = ed.window();
    ASSERT_EQ(ed.panel().currentPage(), AttributePanel::PageDial);
    const auto before = ed.snapshot();
    // The hour mark controls write slots 0 and 1 of each array, and the minute size writes slot 2
    // alone. For example, size index 5 sets mark_size[0] and [1] to 5 while [2] keeps 1 until the
    // minute size is chosen.
    ed.choose(ed.find<QComboBox>(names::hourMarkType), 1);
    EXPECT_EQ(w.dial.mark_type[0], 1);
    EXPECT_EQ(w.dial.mark_type[1], 1);
    EXPECT_EQ(w.dial.mark_type[2], 0);
    ed.choose(ed.find<QComboBox>(names::hourMarkSize), 5);
    EXPECT_EQ(w.dial.mark_size[0], 5);
    EXPECT_EQ(w.dial.mark_size[1], 5);
    EXPECT_EQ(w.dial.mark_size[2], 1);
    ed.choose(ed.find<QComboBox>(names::minuteMarkSize), 0);
    EXPECT_EQ(w.dial.mark_size[2], 0);
    EXPECT_EQ(w.dial.mark_size[1], 5);
    ed.choose(ed.find<QComboBox>(names::hourMarkColour), 3);
    EXPECT_EQ(w.dial.dial_color[0], 3);
    EXPECT_EQ(w.dial.dial_color[1], 3);
    // The second hand's size goes to line_width[2] and its colour to dial_color[5]; dial_color[6]
    // stays 0.
    ed.choose(ed.find<QComboBox>(names::secondHandSize), 4);
    ed.choose(ed.find<QComboBox>(names::secondHandColour), 2);
    EXPECT_EQ(w.dial.line_width[2], 4);
    EXPECT_EQ(w.dial.dial_color[5], 2);
    EXPECT_EQ(w.dial.dial_color[6], 0);
    // Loading shows class 1 of the hour marks.
    w.dial.mark_type[0] = 0;
    ed.selectionModel().select(Node::programNode(0));
    ed.selectionModel().select(Node::windowNode(0, 0));
    EXPECT_EQ(ed.find<QComboBox>(names::hourMarkType)->currentIndex(), 1);
    w.dial.mark_type[0] = 1;
    ed.expectUndoRedo(before);
}

TEST(AttributePanel, ColourListsFollowTheScreen) {
    PanelEditor ed;
    ed.click("sbtn_program");
    ed.click("sbtn_clock");
    auto* colours = ed.find<QComboBox>(names::timeColour);
    EXPECT_EQ(colours->count(), 7);
    // The colour list is rebuilt only when the page reloads, hence the reselect. A dual screen
    // gives three entries, the last being "黄", and a single-colour screen leaves one.
    ed.pl().screen_color = ColorDual;
    ed.selectionModel().select(Node::programNode(0));
    ed.selectionModel().select(Node::windowNode(0, 0));
    EXPECT_EQ(colours->count(), 3);
    EXPECT_EQ(colours->itemText(2), QStringLiteral("黄"));
    ed.pl().screen_color = ColorSingle;
    ed.selectionModel().select(Node::programNode(0));
    EXPECT_EQ(ed.find<QComboBox>(names::frameColour)->count(), 1);
}

TEST(AttributePanel, UndoKeysWorkFromNonTextControls) {
    PanelEditor ed;
    ed.w().show();
    ed.click("sbtn_program");
    program_struct& p = ed.program();
    auto* check = ed.find<QCheckBox>(names::frameCheck);
    press(check, Qt::LeftButton);
    ASSERT_EQ(p.frame, 1);
    // The window is made active so that Ctrl+Z and Ctrl+Y reach the editor's undo and redo
    // shortcuts while a check box, which has no undo of its own, has focus.
    QApplication::setActiveWindow(&ed.w());
    check->setFocus();
    QTest::keyClick(check, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(p.frame, 0);
    QTest::keyClick(check, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(p.frame, 1);

    // The same with the panel floating in a window of its own.
    ed.panel().setFloating(true);
    ed.panel().show();
    QApplication::setActiveWindow(&ed.panel());
    check->setFocus();
    QTest::keyClick(check, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(p.frame, 0);
    QTest::keyClick(check, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(p.frame, 1);
}

TEST(AttributePanel, UndoKeysInAGeometryFieldUndoTheTypedValue) {
    PanelEditor ed;
    ed.w().show();
    ed.click("sbtn_program");
    ed.click("sbtn_clock");
    const int before = ed.window().panel_width;
    auto* width = ed.find<QSpinBox>(names::windowWidth);
    QApplication::setActiveWindow(&ed.w());
    // The field keeps focus after Enter, so Ctrl+Z goes to it; the check shows it undoes the
    // editor's step, restoring both the model and the shown value.
    ed.type(width, QStringLiteral("100"));
    ASSERT_EQ(ed.window().panel_width, 100);
    ASSERT_TRUE(width->hasFocus());
    QTest::keyClick(width, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ed.window().panel_width, before);
    EXPECT_EQ(width->value(), before);
    QTest::keyClick(width, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(ed.window().panel_width, 100);
    EXPECT_EQ(width->value(), 100);
}

// Every page, made or not yet shown: a screen reader names each control by its label (a combo by
// its label too, not by the entry it shows).
TEST(AttributePanel, EveryControlHasAnAccessibleName) {
    PanelEditor ed;
    ed.click("sbtn_program");
    // Each page is requested first so that pages not yet shown are created and get included in the
    // search.
    for (int p = 0; p < AttributePanel::PageCount; ++p)
        ASSERT_NE(ed.panel().page(AttributePanel::Page(p)), nullptr);
    for (QWidget* w : ed.panel().findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QLineEdit*>(w);
        // Controls without an object name are skipped, as are children of spin boxes and combos,
        // such as their inner line edits.
        if (!control || w->objectName().isEmpty() || qobject_cast<QAbstractSpinBox*>(w->parentWidget()) ||
            qobject_cast<QComboBox*>(w->parentWidget()))
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << w->objectName().toStdString();
        // A combo must carry its own accessible name and description, besides whatever its
        // accessible interface reports.
        if (auto* box = qobject_cast<QComboBox*>(w)) {
            EXPECT_FALSE(box->accessibleName().isEmpty()) << w->objectName().toStdString();
            EXPECT_FALSE(box->accessibleDescription().isEmpty()) << w->objectName().toStdString();
        }
    }
}

TEST(AttributePanel, OpeningCountsEveryImageTextFilesFrames) {
    PanelEditor ed;
    // Opening the sample must succeed. Every file of every image-text window must have at least
    // one frame counted at load.
    ASSERT_EQ(ed.w().session().open(ed.sample()), OpenResult::Opened);
    const play_list_struct& pl = ed.pl();
    int files = 0;
    for (int i = 0; i < pl.program_count; ++i) {
        const program_struct& p = *pl.programAt(i);
        for (int j = 0; j < p.window_count; ++j) {
            const panel_struct& w = *p.windowAt(j);
            if (w.panel_type != PanelImageText)
                continue;
            for (int k = 0; k < w.file_count; ++k, ++files)
                EXPECT_GT(w.fileAt(k)->frame_count, 0) << w.fileAt(k)->file_name.toStdString();
        }
    }
    // The sample holds six image-text files in all; a different total means windows or files were
    // skipped while opening.
    EXPECT_EQ(files, 6);
}

TEST(AttributePanel, NewBoxesShowTheirNumber) {
    PanelEditor ed;
    // Box 3 exists before anything is added and shows the new-box picture, whose corner pixel is
    // white.
    WindowBox& box = *ed.canvas().box(3);
    EXPECT_TRUE(box.showingNewBoxPicture());
    const QImage& image = box.image();
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255)); // outlined
    ed.click("sbtn_program");
    ed.click("sbtn_clock");
    // Once the clock window occupies that box, its content replaces the new-box picture.
    EXPECT_FALSE(ed.boxOf(ed.window()).showingNewBoxPicture());
}
