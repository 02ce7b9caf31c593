// Every kind of change, applied through the session and undone, gives back the same saved project
// byte for byte; redone, the same project as after the change.
#include "editor/commands/content_commands.h"
#include "editor/commands/file_commands.h"
#include "editor/commands/program_commands.h"
#include "editor/commands/screen_commands.h"
#include "editor/commands/window_commands.h"
#include "editor/editor_session.h"
#include "model/border.h"
#include "model/reporter.h"
#include "project/project_reader.h"
#include "project/project_writer.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace ledsmith;
using Node = EditorCommands::Node;

namespace {

struct SessionFixture {
    QTemporaryDir dir;
    screen_list_struct root;
    RecordingReporter reporter;
    std::unique_ptr<EditorSession> session;

    SessionFixture() {
        createRootScreen(root, ControllerDefaults{true, QStringLiteral("ZN-4H8"), 162, QString()});
        session = std::make_unique<EditorSession>(root, reporter);
        test::copyTree(test::dataDir() + QStringLiteral("/sample"), dir.filePath(QStringLiteral("sample")));
        EXPECT_EQ(session->open(dir.filePath(QStringLiteral("sample/sample.led"))), OpenResult::Opened);
    }
    play_list_struct& pl() { return *root.playList(); }

    // The saved project, plus what the file does not hold but the next edit depends on.
    QByteArray snapshot() {
        QByteArray out = projectDocument(root, QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
        out += "\nnext program " + QByteArray::number(pl().next_program_number);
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

struct Case {
    const char* name;
    std::function<bool(SessionFixture&)> change;
    std::function<void(SessionFixture&)> setup = {}; // runs before the state under test is taken
};

} // namespace

TEST(EditorSession, EveryKindOfChangeUndoesToTheSameBytesAndRedoesToTheSame) {
    const Case cases[] = {
        {"add program", [](SessionFixture& f) { return f.session->addProgram(); }},
        {"delete program",
         [](SessionFixture& f) {
             f.session->select(Node::programNode(0));
             return f.session->deleteSelected();
         }},
        {"new project",
         [](SessionFixture& f) {
             f.session->newProject();
             return f.pl().program_count == 0;
         }},
        {"add window to a program",
         [](SessionFixture& f) {
             f.session->select(Node::programNode(1));
             return f.session->addWindow(PanelDial);
         }},
        {"add window from the screen node",
         [](SessionFixture& f) {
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
             return f.session->push(new AddFileCommand(*f.session, ModelAddress::ofWindow(1, 0),
                                                       f.dir.filePath(QStringLiteral("sample/pic/mark.bmp"))));
         },
         [](SessionFixture& f) { // the window is full: make room first
             f.session->push(new RemoveFileCommand(*f.session, ModelAddress::ofFile(1, 0, 0)));
         }},
        {"remove file",
         [](SessionFixture& f) {
             return f.session->push(new RemoveFileCommand(*f.session, ModelAddress::ofFile(0, 0, 1)));
         }},
        {"move file",
         [](SessionFixture& f) {
             return f.session->push(new MoveFileCommand(*f.session, ModelAddress::ofFile(0, 0, 0), 2));
         }},
        {"file settings",
         [](SessionFixture& f) {
             FileSettings s = FileSettings::load(*f.pl().programAt(0)->windowAt(0)->fileAt(1));
             s.in_action = 255;
             s.in_speed = 9;
             s.stay = 7;
             return f.session->push(new FileSettingsCommand(*f.session, ModelAddress::ofFile(0, 0, 1), s));
         }},
        {"subtitle settings",
         [](SessionFixture& f) {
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
        f.session->undoStack().clear();
        const QByteArray before = f.snapshot();
        ASSERT_TRUE(c.change(f));
        const QByteArray after = f.snapshot();
        ASSERT_NE(before, after);
        ASSERT_TRUE(f.session->undoStack().canUndo());
        EXPECT_FALSE(f.session->undoStack().isClean());
        f.session->undoStack().undo();
        EXPECT_EQ(f.snapshot(), before);
        f.session->undoStack().redo();
        EXPECT_EQ(f.snapshot(), after);
        // And once more, for commands that keep detached elements between runs.
        f.session->undoStack().undo();
        EXPECT_EQ(f.snapshot(), before);
        f.session->undoStack().redo();
        EXPECT_EQ(f.snapshot(), after);
    }
}

TEST(EditorSession, AGestureIsOneStepAndAnotherGestureIsAnother) {
    SessionFixture f;
    const ModelAddress w = ModelAddress::ofWindow(0, 0);
    const QByteArray before = f.snapshot();
    for (int x = 1; x <= 10; ++x)
        f.session->setGeometry(w, {x, 0, 128, 40}, true);
    EXPECT_EQ(f.session->undoStack().count(), 1);
    f.session->endGesture();
    f.session->setGeometry(w, {20, 1, 128, 40}, true);
    EXPECT_EQ(f.session->undoStack().count(), 2);
    f.session->undoStack().undo();
    EXPECT_EQ(f.pl().programAt(0)->windowAt(0)->panel_left, 10);
    f.session->undoStack().undo();
    EXPECT_EQ(f.snapshot(), before);

    // A run that comes back to where it started leaves no step behind.
    f.session->endGesture();
    f.session->setGeometry(w, {3, 0, 128, 40}, true);
    f.session->setGeometry(w, {0, 0, 128, 40}, true);
    EXPECT_EQ(f.session->undoStack().count(), 0);
}

TEST(EditorSession, RefusedAndEmptyChangesAreNoSteps) {
    SessionFixture f;
    f.session->select(Node::programNode(0));
    // The program already has as many windows as the screen allows (Screen_W_Max 4).
    EXPECT_FALSE(f.session->addWindow(PanelClock));
    EXPECT_FALSE(f.session->setGeometry(ModelAddress::ofWindow(0, 0), {0, 0, 128, 40})); // unchanged
    EXPECT_FALSE(f.session->rename(ModelAddress::ofWindow(5, 0), QStringLiteral("x")));  // no such window
    EXPECT_EQ(f.session->undoStack().count(), 0);
    EXPECT_TRUE(f.session->undoStack().isClean());
}

TEST(EditorSession, UndoOfAStructuralChangeRestoresTheSelectionAndTheBoxes) {
    SessionFixture f;
    f.session->select(Node::windowNode(0, 1));
    ASSERT_TRUE(f.session->deleteSelected());
    EXPECT_EQ(f.session->selection(), Node::windowNode(0, 1)); // the next sibling moved up
    EXPECT_EQ(f.session->boxes().visibleCount(), 3);
    f.session->undoStack().undo();
    EXPECT_EQ(f.session->selection(), Node::windowNode(0, 1));
    EXPECT_EQ(f.pl().programAt(0)->windowAt(1)->panel_name.text(), QStringLiteral("时间-1"));
    EXPECT_EQ(f.session->boxes().visibleCount(), 4);
    EXPECT_GE(f.pl().programAt(0)->windowAt(1)->view, 0);
}

TEST(EditorSession, SubtitleTextIsWrittenWholeAndUndoWritesTheOldBytesBack) {
    SessionFixture f;
    const QString path = f.pl().programAt(0)->windowAt(3)->fileAt(0)->file_name;
    const QByteArray old = test::readAll(path);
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
    ASSERT_TRUE(f.session->save(f.dir.filePath(QStringLiteral("saved.led"))));
    EXPECT_TRUE(f.session->undoStack().isClean());
    f.session->undoStack().undo();
    EXPECT_FALSE(f.session->undoStack().isClean());
    EXPECT_EQ(f.session->open(f.dir.filePath(QStringLiteral("saved.led"))), OpenResult::Opened);
    EXPECT_EQ(f.session->undoStack().count(), 0);
    EXPECT_EQ(f.pl().program_count, 3);
}
