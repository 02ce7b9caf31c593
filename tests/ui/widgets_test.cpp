// The small windows on their own: message log, input box, docking sizes, about, signals.
#include "ui_fixture.h"

#include "ui/icons.h"
#include "ui/main_window/about_window.h"
#include "ui/main_window/input_box.h"
#include "ui/main_window/message_log.h"
#include "ui/main_window/program_tree.h"
#include "ui/main_window/shutdown_signals.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <csignal>

using namespace ledsmith;
using namespace ledsmith::test;

// After 501 lines all are kept; adding a 502nd to a log that already holds more than 500 lines
// empties it and keeps only the new line.
TEST(MessageLog, EmptiesItselfPastFiveHundredLines) {
    MessageLog log;
    for (int i = 1; i <= 501; ++i)
        log.addLine(LogColor::Blue, QStringLiteral("line %1").arg(i));
    EXPECT_EQ(log.lineCount(), 501);
    // An entry is a time stamp, two spaces, then the text.
    EXPECT_TRUE(log.lines().last().endsWith(QStringLiteral("  line 501")));
    log.addLine(LogColor::Red, QStringLiteral("line 502"));
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().endsWith(QStringLiteral("  line 502")));

    // The clear action resets both the line count and the text area, and later lines are kept as
    // usual.
    log.clearAction()->trigger();
    EXPECT_EQ(log.lineCount(), 0);
    EXPECT_TRUE(log.textArea()->toPlainText().isEmpty());
    log.addLine(LogColor::Yellow, QStringLiteral("first"));
    EXPECT_EQ(log.lines().size(), 1);
}

TEST(MessageLog, EntriesAreTimeStampedAndColoured) {
    const QDateTime t(QDate(2012, 3, 18), QTime(9, 5, 7));
    const QString entry = MessageLog::entryText(t, QStringLiteral("删除"));
    EXPECT_TRUE(entry.endsWith(QStringLiteral("  删除")));
    // The fixed time's minute, 05, must appear in the stamp whatever the exact format.
    EXPECT_TRUE(entry.contains(QStringLiteral("05"))) << entry.toStdString();
    EXPECT_EQ(MessageLog::displayColor(LogColor::Red), QColor(255, 0, 0));
    EXPECT_EQ(MessageLog::displayColor(LogColor::Blue), QColor(0, 0, 255));
    EXPECT_EQ(MessageLog::displayColor(LogColor::Black), QColor(0, 0, 0));
    const QColor warning = MessageLog::displayColor(LogColor::Yellow);
    // Yellow is checked by its proportions only: red and green both above blue.
    EXPECT_GT(warning.red(), warning.blue());
    EXPECT_GT(warning.green(), warning.blue());
}

TEST(InputBox, PasswordAndAddressModes) {
    InputBox password(QStringLiteral("提示"), QStringLiteral("请输入密码"), InputPassword, {});
    // Seventeen characters are typed but the field keeps only 16, and it displays each one as an
    // asterisk.
    QTest::keyClicks(password.field(), QStringLiteral("abcdefghijklmnopq")); // 17 characters
    EXPECT_EQ(password.text(), QStringLiteral("abcdefghijklmnop"));
    EXPECT_EQ(password.field()->displayText(), QString(16, QLatin1Char('*')));

    InputBox plain(QStringLiteral("t"), QStringLiteral("p"), InputPlain, QStringLiteral("x"));
    EXPECT_EQ(plain.field()->echoMode(), QLineEdit::Normal);
    // Plain mode has the same 16-character limit, with the initial text as given.
    EXPECT_EQ(plain.field()->maxLength(), 16);
    EXPECT_EQ(plain.text(), QStringLiteral("x"));

    InputBox address(QStringLiteral("t"), QStringLiteral("p"), InputAddress, {});
    address.field()->setFocus();
    // The cursor goes to the start so that the typed digits fill the address from its first
    // position.
    address.field()->home(false);
    QTest::keyClicks(address.field(), QStringLiteral("192168001020"));
    // The twelve digits fall into groups of three, and the field puts dots between the groups.
    EXPECT_EQ(address.text(), QStringLiteral("192.168.001.020"));
}

TEST(Docking, RememberedSizesAndTheLeftLimit) {
    // Pairs of remembered and docked sizes: 0 and 1 fall back to 500; 2 through 500 are kept; 700
    // is capped at 500.
    const std::pair<int, int> cases[] = {{0, 500}, {1, 500}, {2, 2}, {200, 200}, {499, 499}, {500, 500}, {700, 500}};
    for (auto [remembered, docked] : cases)
        EXPECT_EQ(MainWindow::dockedSize(remembered), docked) << remembered;

    Editor ed;
    ASSERT_TRUE(ed.start());
    EXPECT_TRUE(ed.w().treeDock()->isVisible());
    EXPECT_FALSE(ed.w().logDock()->isVisible()); // collects lines out of view until asked for
    // A request for 100 pixels must still leave the tree dock at least kMinTreeWidth wide.
    ed.w().resizeDocks({ed.w().treeDock()}, {100}, Qt::Horizontal);
    QApplication::processEvents();
    EXPECT_GE(ed.w().treeDock()->width(), MainWindow::kMinTreeWidth);
    // Measured when first shown: never narrower than a time stamp.
    QTextEdit* text = ed.w().messageLog()->textArea();
    // The log's minimum width stays 0 while it has never been shown.
    EXPECT_EQ(text->minimumWidth(), 0);
    ed.click("sbtn_log");
    EXPECT_TRUE(ed.w().logDock()->isVisible());
    const QFontMetrics fm(text->font());
    EXPECT_GT(text->minimumWidth(), fm.horizontalAdvance(MessageLog::entryText(QDateTime::currentDateTime(), {})));
}

TEST(CommandBar, OverflowButtonShowsOurIconNotQtsPngs) {
    Editor ed;
    ASSERT_TRUE(ed.start());
    // qt_toolbar_ext_button is the object name Qt gives a toolbar's overflow button.
    auto* more = ed.w().findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_NE(more, nullptr);
    ASSERT_FALSE(more->icon().isNull());
    // The two icons are compared as 16×16 images, pixel for pixel.
    EXPECT_EQ(more->icon().pixmap(16, 16).toImage(), uiIcon(QStringLiteral("more")).pixmap(16, 16).toImage());
}

TEST(Icons, EveryIconDrawsAsItsSvgAndIsMeasuredWithoutReadingIt) {
    // The deferred icon answers a size without reading its file; that holds only for files that draw.
    const QStringList files = QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("*.svg")});
    // At least 18 SVG files must be found, so an empty or missing resource folder fails the test
    // instead of passing with no checks.
    ASSERT_GE(files.size(), 18);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QIcon svg(QStringLiteral(":/icons/") + file);
        const QIcon ours = uiIcon(QFileInfo(file).baseName());
        EXPECT_FALSE(ours.isNull());
        // The size is asked for before any pixmap is drawn, since the deferred icon answers it
        // without reading the file.
        EXPECT_EQ(ours.actualSize(QSize(32, 32)), svg.actualSize(QSize(32, 32)));
        // Both the normal and the disabled renderings must match the plain SVG icon.
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            const QImage drawn = ours.pixmap(QSize(24, 24), 1.0, mode).toImage();
            ASSERT_FALSE(drawn.isNull());
            EXPECT_EQ(drawn, svg.pixmap(QSize(24, 24), 1.0, mode).toImage());
        }
    }
}

TEST(ProgramTree, AHiddenTreeShowsItsCurrentItemWhenShown) {
    Editor ed;
    ASSERT_TRUE(ed.start());
    ed.w().showNormal();
    ed.w().resize(951, 450);
    // Eight programs of four subtitles each make a tree taller than a 450-pixel window.
    for (int i = 0; i < 8; ++i) {
        ed.click("sbtn_program");
        for (int j = 0; j < 4; ++j)
            ed.click("sbtn_subtitle");
    }
    const program_struct& lastProgram = *ed.pl().programAt(ed.pl().program_count - 1);
    const Selection::Node last = Selection::Node::windowNode(ed.pl().program_count - 1, lastProgram.window_count - 1);
    ProgramTree& tree = *ed.w().tree();
    ed.selectionModel().select(last);
    tree.scrollToTop();
    QApplication::processEvents();
    // This checks that the last window's item starts out below the viewport, so the checks after
    // the window is shown again mean something.
    ASSERT_GT(tree.visualItemRect(tree.itemFor(last)).bottom(), tree.viewport()->height());
    ed.w().hide();
    // The selection moves away and back while the window is hidden; showing it must then scroll
    // the current item into view.
    ed.selectionModel().select(Selection::Node::screen());
    ed.selectionModel().select(last);
    ed.w().show();
    QApplication::processEvents();
    const QRect item = tree.visualItemRect(tree.currentItem());
    EXPECT_EQ(tree.currentItem(), tree.itemFor(last));
    EXPECT_TRUE(tree.viewport()->rect().contains(item)) << item.y() << " " << tree.viewport()->height();
}

TEST(AboutWindow, ShowsTheBuildVersion) {
    AboutWindow about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("关于"));
    // LEDSMITH_VERSION is a macro supplied by the build.
    EXPECT_EQ(about.versionText(), QStringLiteral(LEDSMITH_VERSION));
    EXPECT_FALSE(about.versionText().isEmpty());
}

TEST(ShutdownSignals, TerminateBecomesARequest) {
    ShutdownSignals signals_;
    ASSERT_TRUE(signals_.installed());
    QSignalSpy spy(&signals_, &ShutdownSignals::shutdownRequested);
    ::raise(SIGTERM);
    for (int i = 0; i < 100 && spy.isEmpty(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    ASSERT_EQ(spy.count(), 1);
    // The request carries the signal's number as its first argument.
    EXPECT_EQ(spy.at(0).at(0).toInt(), SIGTERM);
}
