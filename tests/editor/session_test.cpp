// Every kind of change, applied through the session and undone, gives back the same saved project
// byte for byte; redone, the same project as after the change.
#include "editor/commands/content_commands.h"
#include "editor/commands/file_commands.h"
#include "editor/commands/program_commands.h"
#include "editor/commands/screen_commands.h"
#include "editor/commands/window_commands.h"
#include "editor/editor_session.h"
#include "fresh_session.h"
#include "model/border.h"
#include "model/field_values.h"
#include "model/reporter.h"
#include "project/project_reader.h"
#include "project/project_writer.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>

using namespace ledsmith;
using Node = Selection::Node;

namespace {

// Every test gets a fresh session opened on its own copy of the sample project inside a temporary
// folder, so saved projects, subtitle documents written to disk and edited variable files never
// reach the shared test data; the copy is removed with the fixture.
struct SessionFixture : test::FreshSession {
    QTemporaryDir dir;

    SessionFixture() {
        // The copy has to exist before `open`, because the session reads the project from the
        // copied path and later file commands resolve paths inside that copy.
        test::copyTree(test::dataDir() + QStringLiteral("/sample"), dir.filePath(QStringLiteral("sample")));
        // EXPECT rather than ASSERT, since a constructor cannot return early; a failed open shows
        // up as the first failure of the test using the fixture.
        EXPECT_EQ(session->open(dir.filePath(QStringLiteral("sample/sample.led"))), OpenResult::Opened);
    }
    play_list_struct& pl() { return *root.playList(); }

    // The saved project, plus what the file does not hold but the next edit depends on.
    QByteArray snapshot() {
        // A fixed time is passed so the document's bytes depend only on the model, and two
        // snapshots of the same state compare equal whenever they are taken.
        QByteArray out = projectDocument(root, QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
        // The naming counters are appended because an addition after an undo would pick another
        // name if they were not restored, and the byte comparison would otherwise miss it.
        out += "\nnext program " + QByteArray::number(pl().next_program_number);
        // One line per program in list order: program 0 with counters 3, 2, 1, 1 adds "0: 3 2 1
        // 1".
        for (int i = 0; i < pl().program_count; ++i) {
            const program_struct& p = *pl().programAt(i);
            out += QStringLiteral("\n%1: %2 %3 %4 %5")
                       .arg(i)
                       .arg(p.next_image_number)
                       .arg(p.next_clock_number)
                       .arg(p.next_subtitle_number)
                       .arg(p.next_dial_number)
                       .toUtf8();
        }
        return out;
    }
};

// One row of the round-trip table: `change` returns whether the session accepted the edit, and the
// test asserts it before comparing snapshots.
struct Case {
    const char* name;
    std::function<bool(SessionFixture&)> change;
    // Setup steps are pushed like any edit but erased by the stack clear that follows, so undo
    // never reaches back into them.
    std::function<void(SessionFixture&)> setup = {}; // runs before the state under test is taken
};

} // namespace

// Each row runs on its own fixture: optional setup, history cleared, snapshot, change, then two
// rounds of undo and redo, each compared with the snapshots from before and after.
TEST(EditorSession, EveryKindOfChangeUndoesToTheSameBytesAndRedoesToTheSame) {
    const Case cases[] = {
        {"add program", [](SessionFixture& f) { return f.session->addProgram(); }},
        {"delete program",
         [](SessionFixture& f) {
             f.session->select(Node::programNode(0));
             // Deletion is asked first; the fixture's reporter is assumed to confirm by default,
             // otherwise this returns false and the row fails.
             return f.session->deleteSelected();
         }},
        {"new project",
         [](SessionFixture& f) {
             f.session->newProject();
             // `newProject` returns nothing, so success is judged by the emptied program list.
             return f.pl().program_count == 0;
         }},
        {"add window to a program",
         [](SessionFixture& f) {
             f.session->select(Node::programNode(1));
             return f.session->addWindow(PanelDial);
         }},
        {"add window from the screen node",
         [](SessionFixture& f) {
             // Starting from the screen node rather than a program node exercises the other path
             // through `addWindow`.
             f.session->select(Node::screen());
             return f.session->addWindow(PanelSubtitle);
         }},
        {"delete window",
         [](SessionFixture& f) {
             f.session->select(Node::windowNode(0, 1));
             return f.session->deleteSelected();
         }},
        {"delete the last window of a program",
         [](SessionFixture& f) {
             f.session->select(Node::windowNode(1, 0));
             return f.session->deleteSelected();
         },
         [](SessionFixture& f) {
             // The setup removes window 1 of program 1, leaving window 0 as the program's only
             // window for the change to delete.
             f.session->select(Node::windowNode(1, 1));
             f.session->deleteSelected();
         }},
        {"move and resize",
         [](SessionFixture& f) {
             return f.session->setGeometry(ModelAddress::ofWindow(0, 0), {5, 6, 70, 20});
         }},
        {"rename window",
         [](SessionFixture& f) { return f.session->rename(ModelAddress::ofWindow(0, 2), QStringLiteral("大钟")); }},
        {"rename program",
         [](SessionFixture& f) { return f.session->rename(ModelAddress::ofProgram(1), QStringLiteral("今日特价")); }},
        {"play settings",
         [](SessionFixture& f) {
             return f.session->push(new PlaySettingsCommand(*f.session, 0, {2, 30}));
         }},
        {"border on, windows pulled inside",
         [](SessionFixture& f) {
             // The border is built on a scratch program so the real one is touched only by the
             // command: `store` writes the settings into it, `buildFramePattern` fills its pattern
             // for the colour mode, and `load` reads back the complete settings the command
             // applies.
             BorderSettings b = BorderSettings::load(*f.pl().programAt(0));
             b.frame = 1;
             b.frame_mode = 1;
             b.frame_style = 17;
             program_struct scratch;
             b.store(scratch);
             buildFramePattern(scratch, ColorThree);
             return f.session->push(new BorderCommand(*f.session, 0, BorderSettings::load(scratch)));
         }},
        {"add file",
         [](SessionFixture& f) {
             // Adds a bitmap from the copied sample to window 0 of program 1.
             return f.session->push(new AddFileCommand(*f.session, ModelAddress::ofWindow(1, 0),
                                                       f.dir.filePath(QStringLiteral("sample/pic/mark.bmp"))));
         },
         [](SessionFixture& f) { // the window is full: make room first
             // The file removed here makes room; because the stack is cleared afterwards, undoing
             // the addition does not bring it back.
             f.session->push(new RemoveFileCommand(*f.session, ModelAddress::ofFile(1, 0, 0)));
         }},
        {"remove file",
         [](SessionFixture& f) {
             return f.session->push(new RemoveFileCommand(*f.session, ModelAddress::ofFile(0, 0, 1)));
         }},
        {"move file",
         [](SessionFixture& f) {
             // Moves the window's first file to position 2 of its list.
             return f.session->push(new MoveFileCommand(*f.session, ModelAddress::ofFile(0, 0, 0), 2));
         }},
        {"file settings",
         [](SessionFixture& f) {
             // The current settings are loaded whole so only the three fields set below differ
             // from what the file already holds.
             FileSettings s = FileSettings::load(*f.pl().programAt(0)->windowAt(0)->fileAt(1));
             s.in_action = 255;
             s.in_speed = 9;
             s.stay = 7;
             return f.session->push(new FileSettingsCommand(*f.session, ModelAddress::ofFile(0, 0, 1), s));
         }},
        {"subtitle settings",
         [](SessionFixture& f) {
             // Window 3 of program 0 is the subtitle window, the same one whose document the
             // subtitle text test rewrites.
             FileSettings s = FileSettings::load(*f.pl().programAt(0)->windowAt(3)->fileAt(0));
             s.align = 2;
             s.v_align = 1;
             s.rotate = 1;
             s.enter_stay = 3;
             return f.session->push(new SubtitleSettingsCommand(*f.session, ModelAddress::ofWindow(0, 3), s));
         }},
        {"clock settings",
         [](SessionFixture& f) {
             ClockSettings c = ClockSettings::load(*f.pl().programAt(0)->windowAt(1));
             c.date_show = 1;
             c.week_style = 3;
             c.custom_com = QStringLiteral("[C1][D1_2_0][D1_3_0]");
             return f.session->push(new ClockSettingsCommand(*f.session, ModelAddress::ofWindow(0, 1), c));
         }},
        {"dial settings",
         [](SessionFixture& f) {
             DialSettings d = DialSettings::load(*f.pl().programAt(0)->windowAt(2));
             d.dial.mark_type[1] = 2;
             d.dial.dial_color[5] = 3;
             return f.session->push(new DialSettingsCommand(*f.session, ModelAddress::ofWindow(0, 2), d));
         }},
        {"screen parameters, a smaller screen",
         [](SessionFixture& f) {
             // The parameters are loaded from the current screen so only the four fields set below
             // differ.
             ScreenParameters p = ScreenParameters::load(*f.root.current_screen);
             p.screen_width = 128;
             p.screen_height = 32;
             p.screen_color = ColorDual;
             p.screen_com = QStringLiteral("/dev/pts/7");
             return f.session->push(new ScreenParametersCommand(*f.session, p));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionFixture f;
        if (c.setup)
            c.setup(f);
        // Clearing the stack also makes the state after setup the clean state, which is why
        // `isClean` is false once the change is pushed.
        f.session->undoStack().clear();
        const QByteArray before = f.snapshot();
        ASSERT_TRUE(c.change(f));
        const QByteArray after = f.snapshot();
        // Without a real difference, the undo comparison below would pass trivially.
        ASSERT_NE(before, after);
        ASSERT_TRUE(f.session->undoStack().canUndo());
        EXPECT_FALSE(f.session->undoStack().isClean());
        f.session->undoStack().undo();
        EXPECT_EQ(f.snapshot(), before);
        f.session->undoStack().redo();
        EXPECT_EQ(f.snapshot(), after);
        // And once more, for commands that keep detached elements between runs.
        f.session->undoStack().undo();
        // A second round catches commands that work the first time but lose or reuse state they
        // keep between undo and redo.
        EXPECT_EQ(f.snapshot(), before);
        f.session->undoStack().redo();
        EXPECT_EQ(f.snapshot(), after);
    }
}

// Each edit, and then its undo and its redo, emits exactly one `changed` signal carrying the
// edited address and the kind of change.
TEST(EditorSession, AnEditIsReportedOnceWithWhereAndWhat) {
    using Change = EditorSession::Change;
    struct Report {
        const char* name;
        std::function<bool(SessionFixture&)> change;
        ModelAddress where;
        Change what;
    };
    const Report cases[] = {
        {"move and resize",
         [](SessionFixture& f) {
             return f.session->setGeometry(ModelAddress::ofWindow(0, 0), {5, 6, 70, 20});
         },
         ModelAddress::ofWindow(0, 0), Change::Geometry},
        {"rename window",
         [](SessionFixture& f) { return f.session->rename(ModelAddress::ofWindow(0, 2), QStringLiteral("大钟")); },
         ModelAddress::ofWindow(0, 2), Change::Name},
        {"rename program",
         [](SessionFixture& f) { return f.session->rename(ModelAddress::ofProgram(1), QStringLiteral("今日特价")); },
         ModelAddress::ofProgram(1), Change::Name},
        {"play settings",
         [](SessionFixture& f) {
             return f.session->push(new PlaySettingsCommand(*f.session, 0, {2, 30}));
         },
         ModelAddress::ofProgram(0), Change::Play},
        {"clock settings",
         [](SessionFixture& f) {
             ClockSettings c = ClockSettings::load(*f.pl().programAt(0)->windowAt(1));
             c.date_show = 1;
             return f.session->push(new ClockSettingsCommand(*f.session, ModelAddress::ofWindow(0, 1), c));
         },
         ModelAddress::ofWindow(0, 1), Change::Content},
        {"file settings",
         [](SessionFixture& f) {
             FileSettings s = FileSettings::load(*f.pl().programAt(0)->windowAt(0)->fileAt(1));
             s.stay = 7;
             return f.session->push(new FileSettingsCommand(*f.session, ModelAddress::ofFile(0, 0, 1), s));
         },
         ModelAddress::ofFile(0, 0, 1), Change::FileSettings},
        {"remove file",
         [](SessionFixture& f) {
             return f.session->push(new RemoveFileCommand(*f.session, ModelAddress::ofFile(0, 0, 1)));
         },
         ModelAddress::ofFile(0, 0, 1), Change::Files},
    };
    for (const Report& c : cases) {
        SCOPED_TRACE(c.name);
        SessionFixture f;
        // Selecting before the spy is attached keeps selection reports, such as the Shown report
        // for switching programs, out of the count.
        f.session->select(c.where.node());
        QSignalSpy changes(f.session.get(), &EditorSession::changed);
        ASSERT_TRUE(c.change(f));
        ASSERT_EQ(changes.count(), 1);
        EXPECT_EQ(changes[0][0].value<ModelAddress>(), c.where);
        EXPECT_EQ(changes[0][1].value<EditorSession::Change>(), c.what);
        // Undo and redo report the same, once each.
        changes.clear();
        f.session->undoStack().undo();
        f.session->undoStack().redo();
        // Undo and redo give one report each; only the second, the redo's, is checked for address
        // and kind.
        ASSERT_EQ(changes.count(), 2);
        EXPECT_EQ(changes[1][0].value<ModelAddress>(), c.where);
        EXPECT_EQ(changes[1][1].value<EditorSession::Change>(), c.what);
    }
}

// Geometry calls flagged as part of a gesture merge into one undo step until `endGesture` closes
// the run.
TEST(EditorSession, AGestureIsOneStepAndAnotherGestureIsAnother) {
    SessionFixture f;
    const ModelAddress w = ModelAddress::ofWindow(0, 0);
    const QByteArray before = f.snapshot();
    for (int x = 1; x <= 10; ++x)
        f.session->setGeometry(w, {x, 0, 128, 40}, true);
    EXPECT_EQ(f.session->undoStack().count(), 1);
    // Without this call the next setGeometry would merge into the same step and the count would
    // stay 1.
    f.session->endGesture();
    f.session->setGeometry(w, {20, 1, 128, 40}, true);
    EXPECT_EQ(f.session->undoStack().count(), 2);
    f.session->undoStack().undo();
    // Undoing the second gesture returns to where the first ended, left 10, not to the original 0.
    EXPECT_EQ(f.pl().programAt(0)->windowAt(0)->panel_left, 10);
    f.session->undoStack().undo();
    EXPECT_EQ(f.snapshot(), before);

    // A run that comes back to where it started leaves no step behind.
    f.session->endGesture();
    f.session->setGeometry(w, {3, 0, 128, 40}, true);
    // The run ends at the window's starting geometry (0, 0, 128 x 40, as checked below), so no
    // step is left and the count is 0.
    f.session->setGeometry(w, {0, 0, 128, 40}, true);
    EXPECT_EQ(f.session->undoStack().count(), 0);
}

// Refused or no-op edits return false and leave the history empty and clean.
TEST(EditorSession, RefusedAndEmptyChangesAreNoSteps) {
    SessionFixture f;
    f.session->select(Node::programNode(0));
    // The program already has as many windows as the screen allows (Screen_W_Max 4).
    EXPECT_FALSE(f.session->addWindow(PanelClock));
    // The same geometry the window already has, so there is nothing to record.
    EXPECT_FALSE(f.session->setGeometry(ModelAddress::ofWindow(0, 0), {0, 0, 128, 40})); // unchanged
    EXPECT_FALSE(f.session->rename(ModelAddress::ofWindow(5, 0), QStringLiteral("x")));  // no such window
    EXPECT_EQ(f.session->undoStack().count(), 0);
    EXPECT_TRUE(f.session->undoStack().isClean());
}

// Deleting a window and undoing it brings back the window, its canvas box and the same selected
// node.
TEST(EditorSession, UndoOfAStructuralChangeRestoresTheSelectionAndTheBoxes) {
    SessionFixture f;
    f.session->select(Node::windowNode(0, 1));
    ASSERT_TRUE(f.session->deleteSelected());
    // Window 2 moved up into slot 1, so the selected node keeps its address while the visible
    // boxes drop from 4 to 3.
    EXPECT_EQ(f.session->selection(), Node::windowNode(0, 1)); // the next sibling moved up
    EXPECT_EQ(f.session->boxes().visibleCount(), 3);
    f.session->undoStack().undo();
    EXPECT_EQ(f.session->selection(), Node::windowNode(0, 1));
    EXPECT_EQ(f.pl().programAt(0)->windowAt(1)->panel_name.text(), QStringLiteral("时间-1"));
    EXPECT_EQ(f.session->boxes().visibleCount(), 4);
    // A view of 0 or more means the restored window has a canvas box again, not only a model
    // entry.
    EXPECT_GE(f.pl().programAt(0)->windowAt(1)->view, 0);
}

// The subtitle text command replaces the document file on disk, and undo writes the previous bytes
// back exactly.
TEST(EditorSession, SubtitleTextIsWrittenWholeAndUndoWritesTheOldBytesBack) {
    SessionFixture f;
    const QString path = f.pl().programAt(0)->windowAt(3)->fileAt(0)->file_name;
    const QByteArray old = test::readAll(path);
    // An empty file would make the undo comparison prove nothing.
    ASSERT_FALSE(old.isEmpty());
    ASSERT_TRUE(f.session->push(new SubtitleTextCommand(*f.session, ModelAddress::ofWindow(0, 3), "{\\rtf1 new}")));
    EXPECT_EQ(test::readAll(path), QByteArray("{\\rtf1 new}"));
    f.session->undoStack().undo();
    EXPECT_EQ(test::readAll(path), old);
    f.session->undoStack().redo();
    EXPECT_EQ(test::readAll(path), QByteArray("{\\rtf1 new}"));
}

TEST(EditorSession, SavingMarksTheStackCleanAndOpeningForgetsTheHistory) {
    SessionFixture f;
    f.session->addProgram();
    EXPECT_FALSE(f.session->undoStack().isClean());
    // Saving marks the current index as clean; undoing past it makes the stack dirty again.
    ASSERT_TRUE(f.session->save(f.dir.filePath(QStringLiteral("saved.led"))));
    EXPECT_TRUE(f.session->undoStack().isClean());
    f.session->undoStack().undo();
    EXPECT_FALSE(f.session->undoStack().isClean());
    // Opening discards the history altogether.
    EXPECT_EQ(f.session->open(f.dir.filePath(QStringLiteral("saved.led"))), OpenResult::Opened);
    EXPECT_EQ(f.session->undoStack().count(), 0);
    // The file holds the added program, though that addition was undone in memory before
    // reopening.
    EXPECT_EQ(f.pl().program_count, 3);
}

namespace {
// Reads the window's geometry from the model, not from the canvas.
WindowGeometry geometryOf(SessionFixture& f, int program, int window) {
    return WindowGeometry::load(*f.pl().programAt(program)->windowAt(window));
}
void show(std::ostream& os, const WindowGeometry& g) {
    os << g.left << "," << g.top << " " << g.width << "x" << g.height;
}
} // namespace

namespace ledsmith {
// Google Test finds `PrintTo` by argument-dependent lookup, so it lives in the type's namespace;
// failures then print a geometry as "5,6 70x20".
void PrintTo(const WindowGeometry& g, std::ostream* os) {
    show(*os, g);
}
} // namespace ledsmith

// Geometries are clamped to the program area, keeping size and moving position where possible: on
// the 256 x 64 screen, left 100 with width 500 gives width 256 - 100 = 156; left 300 with width 50
// gives left 256 - 50 = 206; top 50 with height 30 gives top 64 - 30 = 34. In the bordered
// program, left 200 with width 100 gives 250 - 100 = 150, and height 64 is cut to 58.
TEST(EditorSession, EveryGeometryIsHeldInsideItsProgramsArea) {
    // The sample's screen is 256 x 64; its second program has a border 3 wide (area 250 x 58).
    struct Case {
        const char* what;
        ModelAddress window;
        WindowGeometry asked, held;
    };
    const Case cases[] = {
        {"inside: taken as asked", ModelAddress::ofWindow(0, 0), {5, 6, 70, 20}, {5, 6, 70, 20}},
        {"far too wide: shrinks where it stands", ModelAddress::ofWindow(0, 0), {100, 0, 500, 40}, {100, 0, 156, 40}},
        {"moved past the right edge: comes back", ModelAddress::ofWindow(0, 0), {300, 0, 50, 10}, {206, 0, 50, 10}},
        {"moved past the bottom", ModelAddress::ofWindow(0, 0), {0, 50, 20, 30}, {0, 34, 20, 30}},
        {"a negative position", ModelAddress::ofWindow(0, 0), {-5, -3, 20, 10}, {0, 0, 20, 10}},
        {"inside the border", ModelAddress::ofWindow(1, 0), {200, 0, 100, 58}, {150, 0, 100, 58}},
        {"taller than the bordered area", ModelAddress::ofWindow(1, 0), {10, 0, 100, 64}, {10, 0, 100, 58}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SessionFixture f;
        // Only the geometry change is on the stack, so one undo must return to the first snapshot.
        f.session->undoStack().clear();
        const QByteArray before = f.snapshot();
        ASSERT_TRUE(f.session->setGeometry(c.window, c.asked));
        EXPECT_EQ(geometryOf(f, c.window.program, c.window.window), c.held);
        // The canvas box shows what the model holds.
        if (const int view = c.window.windowIn(f.root)->view; view >= 0) {
            const BoxPool::Box& box = f.session->boxes().box(view);
            EXPECT_EQ((WindowGeometry{box.left, box.top, box.width, box.height}), c.held);
        }
        const QByteArray after = f.snapshot();
        f.session->undoStack().undo();
        EXPECT_EQ(f.snapshot(), before);
        f.session->undoStack().redo();
        EXPECT_EQ(f.snapshot(), after);
    }

    // Typed digit by digit into the width field (5, 50, 500): one step, held at every keystroke.
    SessionFixture f;
    const ModelAddress w = ModelAddress::ofWindow(0, 0);
    // The window is moved to left 100 as its own step, and the gesture is closed, so the typing
    // below starts a new step.
    ASSERT_TRUE(f.session->setGeometry(w, {100, 0, 128, 40}));
    f.session->endGesture();
    const QByteArray before = f.snapshot();
    const int steps = f.session->undoStack().count();
    // Widths 5 and 50 fit; 500 is clamped to 156 at once, so the window never crosses the right
    // edge between keystrokes.
    for (int width : {5, 50, 500}) {
        f.session->setGeometry(w, {100, 0, width, 40}, true);
        EXPECT_LE(geometryOf(f, 0, 0).left + geometryOf(f, 0, 0).width, 256) << width;
    }
    EXPECT_EQ(geometryOf(f, 0, 0), (WindowGeometry{100, 0, 156, 40}));
    EXPECT_EQ(f.session->undoStack().count(), steps + 1);
    f.session->undoStack().undo();
    // One undo removes the whole typing run and gives back width 128.
    EXPECT_EQ(f.snapshot(), before);
}

// With a 7-wide border, a new window of 22 rows cannot fit the 18 left inside it, so `addWindow`
// must shrink or place it inside the border.
TEST(EditorSession, AWindowAddedToABorderedProgramFitsInsideTheBorder) {
    // 128 x 32 with a border 7 wide leaves 114 x 18; a new window is 70 % of the screen (22 high).
    SessionFixture f;
    ScreenParameters p = ScreenParameters::load(*f.root.current_screen);
    p.screen_width = 128;
    p.screen_height = 32;
    // The screen shrinks first so the program added next, and its border, are sized against 128 x
    // 32.
    ASSERT_TRUE(f.session->push(new ScreenParametersCommand(*f.session, p)));
    f.session->addProgram();
    const int program = f.pl().current_program_index;
    BorderSettings b = BorderSettings::load(*f.pl().programAt(program));
    b.frame = 1;
    b.frame_mode = 1;
    b.frame_style = 17;
    program_struct scratch;
    b.store(scratch);
    buildFramePattern(scratch, ColorThree);
    ASSERT_TRUE(f.session->push(new BorderCommand(*f.session, program, BorderSettings::load(scratch))));
    // Asserted so the numbers above hold: 128 - 2 × 7 = 114 and 32 - 2 × 7 = 18.
    ASSERT_EQ(f.pl().programAt(program)->frame_width, 7);
    // Taken after the border step, so the undo below removes only the window.
    const QByteArray before = f.snapshot();
    f.session->select(Node::programNode(program));
    ASSERT_TRUE(f.session->addWindow(PanelImageText));
    const WindowGeometry g = geometryOf(f, program, 0);
    EXPECT_LE(g.left + g.width, 114);
    EXPECT_LE(g.top + g.height, 18);
    EXPECT_GT(g.width, 0);
    const QByteArray after = f.snapshot();
    f.session->undoStack().undo();
    EXPECT_EQ(f.snapshot(), before);
    f.session->undoStack().redo();
    EXPECT_EQ(f.snapshot(), after);
}

// 发送 and 预览 compile on threads of their own and may run at once: the values stay as they are
// until the last compile reading them has ended.
TEST(EditorSession, FieldValuesStayUntilTheLastHoldEnds) {
    SessionFixture f;
    const QString vars = f.dir.filePath(QStringLiteral("sample/sample.vars"));
    ASSERT_TRUE(test::writeAll(vars, "price=1\n"));
    // Reads the variables file into the play list's field values.
    f.session->syncFieldValues();
    // Empty when no values are loaded or the key is missing.
    const auto price = [&] {
        const auto& values = f.session->playList()->field_values;
        const QString* v = values ? values->find(QStringLiteral("price")) : nullptr;
        return v ? *v : QString();
    };
    ASSERT_EQ(price(), QStringLiteral("1"));
    f.session->holdFieldValues(true);
    f.session->holdFieldValues(true);
    // Without a later modification time the session might not see the rewrite as a change.
    QThread::msleep(20); // a later modification time, whatever the file system's resolution
    ASSERT_TRUE(test::writeAll(vars, "price=2\n"));
    // While held, syncing returns false and the values in use are not replaced.
    EXPECT_FALSE(f.session->syncFieldValues());
    f.session->holdFieldValues(false);
    EXPECT_EQ(price(), QStringLiteral("1")) << "one compile still reads the values";
    f.session->holdFieldValues(false);
    // The last release applies the rewrite that arrived while the values were held.
    EXPECT_EQ(price(), QStringLiteral("2"));
    f.session->holdFieldValues(false); // an extra release holds nothing
    QThread::msleep(20);
    ASSERT_TRUE(test::writeAll(vars, "price=3\n"));
    // Had the extra release counted, the values would still be held and this sync would return
    // false.
    EXPECT_TRUE(f.session->syncFieldValues());
    EXPECT_EQ(price(), QStringLiteral("3"));
}

// Reading a project clamps windows that lie outside the screen or border, logs one yellow warning
// naming each moved window, and records no undo step.
TEST(EditorSession, OpeningTakesAWindowOutsideTheScreenInsideAndSaysSo) {
    SessionFixture f;
    const QString path = f.dir.filePath(QStringLiteral("outside.led"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<Media Version="1.0.0">
  <Screen Screen_Width="128" Screen_Height="32" Screen_Color="2" Screen_W_Max="4">
    <Program Program_Name="节目1">
      <Panel Panel_Name="宽窗" Panel_Left="100" Panel_Top="0" Panel_Width="500" Panel_Height="16" Panel_Type="66"/>
      <Panel Panel_Name="好窗" Panel_Left="0" Panel_Top="16" Panel_Width="64" Panel_Height="16" Panel_Type="66"/>
    </Program>
    <Program Program_Name="节目2" Frame="1" Frame_Style="5">
      <Panel Panel_Name="低窗" Panel_Left="0" Panel_Top="20" Panel_Width="40" Panel_Height="12" Panel_Type="66"/>
    </Program>
  </Screen>
</Media>
)");
    file.close();
    // Cleared so only lines logged by `open` are counted below.
    f.reporter.lines.clear();
    ASSERT_EQ(f.session->open(path), OpenResult::Opened);
    // Left 100 plus width 500 exceeds 128, so the width becomes 128 - 100 = 28 and the position
    // stays.
    EXPECT_EQ(geometryOf(f, 0, 0), (WindowGeometry{100, 0, 28, 16}));
    EXPECT_EQ(geometryOf(f, 0, 1), (WindowGeometry{0, 16, 64, 16}));
    const int t = f.pl().programAt(1)->frame_width;
    ASSERT_GT(t, 0);
    // The bordered area is 32 - 2t high, so the 12-high window at top 20 crosses it for any t
    // above 0 and is moved up until its bottom meets the area's bottom.
    EXPECT_EQ(geometryOf(f, 1, 0), (WindowGeometry{0, 32 - 2 * t - 12, 40, 12}));
    QStringList warnings;
    for (const RecordingReporter::Line& l : f.reporter.lines)
        if (l.color == LogColor::Yellow)
            warnings << l.text;
    // One warning per moved window, in file order; the window that fits gives none.
    ASSERT_EQ(warnings.size(), 2) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("节目1")) && warnings[0].contains(QStringLiteral("宽窗")));
    EXPECT_TRUE(warnings[1].contains(QStringLiteral("节目2")) && warnings[1].contains(QStringLiteral("低窗")));
    // Part of reading the file, not an edit of the operator's: nothing to undo, nothing unsaved.
    EXPECT_EQ(f.session->undoStack().count(), 0);
    EXPECT_TRUE(f.session->undoStack().isClean());
}

// A subtitle comes with its document in the same step; and a view that answers a change by pushing
// one while the history is walked is refused, so the steps being undone and redone stay whole.
TEST(EditorSession, ASubtitleBringsItsDocumentAndNothingIsPushedWhileUndoing) {
    // With a document folder set, adding a subtitle window creates its document file in that
    // folder within the same undo step.
    SessionFixture f;
    f.session->setDocumentFolder(f.dir.filePath(QStringLiteral("doc")));
    ASSERT_TRUE(f.session->addProgram());
    QUndoStack& stack = f.session->undoStack();
    const int before = stack.count();
    ASSERT_TRUE(f.session->addWindow(PanelSubtitle));
    // The window and its document make one step, not two.
    EXPECT_EQ(stack.count(), before + 1);
    program_struct& p = *f.pl().current_program;
    const int index = p.current_window_index;
    ASSERT_EQ(p.windowAt(index)->file_count, 1);
    const QString path = p.windowAt(index)->fileAt(0)->file_name;
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(QFileInfo(path).absolutePath(), f.dir.filePath(QStringLiteral("doc")));

    // Counts the pushes refused because they were made while the history was being walked.
    int refused = 0;
    QObject::connect(f.session.get(), &EditorSession::changed, [&](ModelAddress a, EditorSession::Change) {
        // Views answer `changed` and `selectionChanged` by pushing; during undo or redo
        // `replaying()` is true and every such push must be refused.
        if (f.session->replaying())
            refused += f.session->push(new RenameCommand(*f.session, a, QStringLiteral("x"))) ? 0 : 1;
    });
    QObject::connect(f.session.get(), &EditorSession::selectionChanged, [&] {
        if (f.session->replaying())
            refused += f.session->push(new RenameCommand(*f.session, ModelAddress::ofWindow(0, 0), QStringLiteral("y")))
                           ? 0
                           : 1;
    });
    // Walks the whole history down and back up, so every listener fires for each step.
    while (stack.canUndo())
        stack.undo();
    while (stack.canRedo())
        stack.redo();
    EXPECT_GT(refused, 0);
    // No step was added, and the index is back at the top, so the walk left the history as it was.
    EXPECT_EQ(stack.count(), before + 1);
    EXPECT_EQ(stack.index(), before + 1);
    // Redo brings back the same document path, not a new file.
    EXPECT_EQ(p.windowAt(index)->fileAt(0)->file_name, path);
    EXPECT_FALSE(f.session->replaying());

    // Without a document folder (a script gives its own) the window comes alone.
    f.session->setDocumentFolder(QString());
    ASSERT_TRUE(f.session->addWindow(PanelSubtitle));
    EXPECT_EQ(p.windowAt(p.current_window_index)->file_count, 0);
}
