// The player window driven by its keys, as an operator uses it: pause, step, restart, zoom, dots,
// rotation and stay-on-top, the status line, and an accessible name on every control.
#include "player/player_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QThreadPool>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace ledsmith;

namespace {

// A sign whose picture tells the play time: LED (t / 40) mod width lit in row 0.
class TickSign : public SignSource {
public:
    QSize signSize() const override { return {12, 6}; }
    QImage signAt(int64_t ms) const override {
        QImage img(12, 6, QImage::Format_RGB32);
        img.fill(Qt::black);
        img.setPixel(int(ms / 40 % 12), 0, qRgb(255, 0, 0));
        return img;
    }
    QString statusAt(int64_t ms) const override { return QStringLiteral("节目 1/1 · %1 ms").arg(ms); }
    bool refresh() override { return std::exchange(changed, false); }
    bool changed = false;
};

// A virtual card that is sent a much larger screen.
class GrowingSign : public SignSource {
public:
    QSize size{64, 32};
    bool changed = false;
    QSize signSize() const override { return size; }
    QImage signAt(int64_t) const override {
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::black);
        return img;
    }
    QString statusAt(int64_t) const override { return QStringLiteral("x"); }
    bool refresh() override { return std::exchange(changed, false); }
};

} // namespace

TEST(PlayerWindow, ASignThatGrowsIsZoomedDownToFitTheDesktop) {
    GrowingSign sign;
    PlayerWindow w(sign, 0, 12);
    w.setClockRunning(false);
    w.show();
    w.tick(0);
    EXPECT_EQ(w.scale(), 12);
    sign.size = QSize(4096, 64);
    sign.changed = true;
    w.tick(0);
    const QSize desk = w.screen()->availableGeometry().size();
    EXPECT_EQ(w.scale(), PlayerWindow::fittingScale(sign.size, 0, desk));
    EXPECT_LE(w.picture().width(), std::max(desk.width(), 4096));
}

TEST(PlayerWindow, KeysDriveEveryControl) {
    TickSign sign;
    PlayerWindow w(sign, 0, 3);
    w.setClockRunning(false);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.tick(400);
    EXPECT_EQ(w.playMs(), 400);

    QTest::keyClick(&w, Qt::Key_Space);
    EXPECT_TRUE(w.paused());
    w.tick(1000);
    EXPECT_EQ(w.playMs(), 400) << "paused";
    EXPECT_TRUE(w.status().contains(QStringLiteral("已暂停")));
    QTest::keyClick(&w, Qt::Key_Right);
    EXPECT_EQ(w.playMs(), 440);
    QTest::keyClick(&w, Qt::Key_Home);
    EXPECT_EQ(w.playMs(), 0);
    QTest::keyClick(&w, Qt::Key_Space);
    EXPECT_FALSE(w.paused());

    EXPECT_EQ(w.picture().size(), QSize(36, 18));
    QTest::keyClick(&w, Qt::Key_Plus);
    EXPECT_EQ(w.scale(), 4);
    EXPECT_EQ(w.picture().size(), QSize(48, 24));
    // Plain pixels: a lit LED fills its whole cell; dots leave its corner dark.
    EXPECT_TRUE(w.dots());
    EXPECT_EQ(w.picture().pixel(0, 0) & 0xFFFFFF, 0x101010u);
    EXPECT_EQ(w.picture().pixel(2, 2) & 0xFFFFFF, 0xFF0000u);
    QTest::keyClick(&w, Qt::Key_D);
    EXPECT_FALSE(w.dots());
    EXPECT_EQ(w.picture().pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    QTest::keyClick(&w, Qt::Key_Minus);
    QTest::keyClick(&w, Qt::Key_Minus);
    EXPECT_EQ(w.scale(), 2);
    QTest::keyClick(&w, Qt::Key_O);
    EXPECT_EQ(w.mode(), 1);
    EXPECT_EQ(w.picture().size(), QSize(12, 24));
    EXPECT_TRUE(w.status().contains(QStringLiteral("旋转 90°")));
    QTest::keyClick(&w, Qt::Key_T);
    EXPECT_TRUE(w.stayOnTop());
    QTest::keyClick(&w, Qt::Key_T);
    EXPECT_FALSE(w.stayOnTop());

    // New content on the sign starts play again.
    w.tick(800);
    sign.changed = true;
    w.tick(40);
    EXPECT_EQ(w.playMs(), 0);
    EXPECT_TRUE(w.status().startsWith(QStringLiteral("节目 1/1")));
}

TEST(PlayerWindow, EveryControlHasAnAccessibleName) {
    TickSign sign;
    PlayerWindow w(sign, 2, 2);
    int buttons = 0;
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
        EXPECT_FALSE(b->accessibleName().isEmpty()) << b->objectName().toStdString();
        ++buttons;
    }
    EXPECT_GE(buttons, 9);
    for (QLabel* l : w.findChildren<QLabel*>())
        EXPECT_FALSE(l->accessibleName().isEmpty()) << l->objectName().toStdString();
    for (QToolBar* t : w.findChildren<QToolBar*>())
        EXPECT_FALSE(t->accessibleName().isEmpty());
    EXPECT_EQ(PlayerWindow::fittingScale({256, 64}, 0, {1600, 1000}), 6);
    EXPECT_EQ(PlayerWindow::fittingScale({256, 64}, 1, {1600, 1000}), 3);
    EXPECT_EQ(PlayerWindow::fittingScale({4096, 64}, 0, {1600, 1000}), 1);
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Qt's pool threads (image scaling) idle on after the tests; they end first, so the leak check
    // at exit never has to stop a thread that is winding down.
    QThreadPool::globalInstance()->waitForDone();
    return result;
}
