// Shared test entry: a GUI application on the offscreen platform, so fonts and painting work headless.
#include <QGuiApplication>
#include <QThreadPool>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Qt's pool threads (image scaling) idle on after the tests; they end first, so the leak check
    // at exit never has to stop a thread that is winding down.
    QThreadPool::globalInstance()->waitForDone();
    return result;
}
