// Widget tests: a QApplication on the offscreen platform.
#include "ui/main_window/command_bar_style.h"

#include <QApplication>
#include <QThreadPool>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The editor's own style, as its main sets it.
    ledsmith::CommandBarStyle::install();
    // Tests close editors without an event loop to leave.
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Qt's pool threads (image scaling) idle on after the tests; they end first, so the leak check
    // at exit never has to stop a thread that is winding down.
    QThreadPool::globalInstance()->waitForDone();
    return result;
}
