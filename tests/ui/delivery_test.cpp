// The delivery windows driven as an operator would: the parameter window's limits, the transfer
// window against a card on a pseudo-terminal, brightness, and the USB export's rules.
#include "app/settings.h"
#include "card_package.h"
#include "controller_files/compile_job.h"
#include "editor/scripted_edit.h"
#include "serial/card_channel.h"
#include "serial/card_emulator.h"
#include "ui/delivery/brightness_window.h"
#include "ui/delivery/delivery_widgets.h"
#include "ui/delivery/delivery_windows.h"
#include "ui/delivery/program_send_window.h"
#include "ui/delivery/screen_parameter_window.h"
#include "ui/delivery/usb_export_window.h"
#include "ui/main_window/preview_launcher.h"
#include "ui/main_window/progress_window.h"
#include "ui/object_names.h"
#include "ui_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTest>
#include <QTimeEdit>
#include <gtest/gtest.h>

using namespace ledsmith;
using namespace ledsmith::test;

namespace {

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Screenshots for a person to look at, when LEDSMITH_SHOTS names a folder.
void shot(QWidget& w, const char* name) {
    const QString dir = qEnvironmentVariable("LEDSMITH_SHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w.grab().save(dir + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png"));
}

// A card on a pseudo-terminal that stores what it receives.
struct PtyCard {
    PtyCardEmulator card;
    QTemporaryDir store;
    explicit PtyCard(const LinePacing& pacing = {}) {
        QString error;
        EXPECT_TRUE(card.open(&error)) << error.toStdString();
        card.withCard([&](CardEmulator& c) { c.store_dir = store.path(); });
        card.setPacing(pacing);
        card.start();
    }
    QString path() const { return card.devicePath(); }
    std::map<int, QByteArray> programs() {
        return card.withCard([](CardEmulator& c) { return c.programs; });
    }
    CardCounters counters() {
        return card.withCard([](CardEmulator& c) { return c.counters; });
    }
};

// Runs the event loop until `done` holds; false after a minute.
bool waitFor(const std::function<bool()>& done) {
    QDeadlineTimer limit(60000);
    while (!done() && !limit.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// An editor whose exchanges go out in fast mode, so a test does not wait out the fixed pauses.
struct DeliveryEditor : Editor {
    DeliveryEditor() { Settings(w().paths().config()).writeFastSerial(true); }
    DeliveryWindows& d() { return *w().delivery(); }
    CardChannel& channel() { return d().channel(); }
    // 发送 and USB compile off the interface thread; their window follows when the compile is over.
    void send() {
        d().send();
        EXPECT_TRUE(d().compileJob().waitDone(60000));
    }
    void usbExport() {
        d().usbExport();
        EXPECT_TRUE(d().compileJob().waitDone(60000));
    }
};

} // namespace

TEST(ScreenParameterWindow, CapacityLimitsFollowModelAndColourMode) {
    DeliveryEditor ed;
    writeFile(ed.dir.filePath(QStringLiteral("led.ctl")), "[TYPE]\nc=2\n0=ONE\n1=THREE\n[ID]\nONE=150\nTHREE=152\n"
                                                          "[ONE]\nc=1\n1=1024\n2=512\nw=9\np=4\nt=15\n"
                                                          "[THREE]\nc=3\n1=256\n4=128\n16=64\nw=1\np=2\nt=3\n");
    ASSERT_TRUE(ed.start());
    ed.pl().screen_control = QStringLiteral("THREE");
    ed.pl().screen_color = 2;
    ed.pl().screen_width = 512;
    ed.pl().screen_height = 32;
    ScreenParameterWindow& w = *ed.d().parameterWindow();
    w.load();
    // Three primaries: heights 5, 20, 80; 32 lies between 20 and 80 and takes 80's width limit.
    EXPECT_EQ(w.colorBox()->count(), 3);
    EXPECT_EQ(w.colorBox()->currentText(), QStringLiteral("三基色"));
    EXPECT_EQ(w.heightBox()->maximum(), 80);
    EXPECT_EQ(w.maxHeightLabel()->text(), QStringLiteral("最大 80"));
    EXPECT_EQ(w.maxWidthLabel()->text(), QStringLiteral("最大 64"));
    EXPECT_EQ(w.widthBox()->value(), 64);
    EXPECT_TRUE(w.infoText()->toPlainText().contains(QStringLiteral("3.支持窗口数 2")));

    struct Step {
        int height;
        int maxWidth;
    };
    for (const Step& s : {Step{16, 128}, Step{8, 128}, Step{200, 64}}) {
        w.heightBox()->setValue(s.height);
        EXPECT_EQ(w.limits().maxWidth, s.maxWidth) << s.height;
        EXPECT_LE(w.heightBox()->value(), 80);
    }
    // Single colour on the same model: heights 16, 64, 256.
    w.colorBox()->setCurrentIndex(0);
    EXPECT_EQ(w.heightBox()->maximum(), 256);
    w.heightBox()->setValue(200);
    EXPECT_EQ(w.maxWidthLabel()->text(), QStringLiteral("最大 64"));
    w.heightBox()->setValue(64);
    EXPECT_EQ(w.maxWidthLabel()->text(), QStringLiteral("最大 128"));
    // A single-colour model: the colour list shrinks, the height comes down to its 32.
    w.colorBox()->setCurrentIndex(2);
    w.modelBox()->setCurrentText(QStringLiteral("ONE"));
    EXPECT_EQ(w.colorBox()->count(), 1);
    EXPECT_EQ(w.edited().screen_color, 0);
    EXPECT_EQ(w.heightBox()->value(), 32);
    EXPECT_EQ(w.maxWidthLabel()->text(), QStringLiteral("最大 512"));
    w.widthBox()->setValue(1024);
    EXPECT_EQ(w.widthBox()->value(), 512);

    // Closing stores everything as one undo step; the editor follows.
    w.portBox()->setEditText(QStringLiteral("/dev/pts/77"));
    ed.answers = {pressOk()};
    w.saveAndClose();
    EXPECT_EQ(ed.shown.last(), QStringLiteral("已保存,是否退出参数设置?"));
    EXPECT_EQ(ed.pl().screen_control, QStringLiteral("ONE"));
    EXPECT_EQ(ed.pl().screen_height, 32);
    EXPECT_EQ(ed.pl().screen_width, 512);
    EXPECT_EQ(ed.pl().screen_com, QStringLiteral("/dev/pts/77"));
    EXPECT_EQ(ed.pl().port_number, 77);
    ed.w().session().undoStack().undo();
    EXPECT_EQ(ed.pl().screen_control, QStringLiteral("THREE"));
    EXPECT_EQ(ed.pl().screen_color, 2);
}

TEST(ProgramSendWindow, SendsTheSampleWhileTheEditorStaysLive) {
    PtyCard card;
    DeliveryEditor ed;
    ASSERT_TRUE(ed.start(ed.sample()));
    ed.pl().screen_com = card.path();
    ProgramSendWindow& w = *ed.d().sendWindow();
    bool ran = false;
    ed.answers = {[&](QDialog& d) {
        ASSERT_EQ(&d, &w);
        ran = true;
        ASSERT_EQ(w.programList()->count(), ed.pl().program_count);
        EXPECT_EQ(w.programList()->item(0)->checkState(), Qt::Checked);
        EXPECT_TRUE(w.programList()->item(0)->text().contains(QStringLiteral(" 字节 )")));
        w.sendButton()->click();
        EXPECT_TRUE(ed.channel().busy());
        EXPECT_FALSE(w.sendButton()->isEnabled());
        // A second start and a close are both refused while the card is talking.
        EXPECT_FALSE(w.sendChecked());
        w.reject();
        EXPECT_TRUE(ed.channel().waitIdle(60000));
        shot(w, "program_send");
        EXPECT_TRUE(w.sendButton()->isEnabled());
        EXPECT_EQ(w.percentLabel()->text(), QStringLiteral("100%"));
        EXPECT_EQ(w.progressBar()->value(), w.progressBar()->maximum());
        w.reject();
    }};
    ed.send();
    ASSERT_TRUE(ran);
    EXPECT_TRUE(ed.shown.contains(QStringLiteral("正在通信中,请稍候...")));
    EXPECT_TRUE(ed.shown.contains(QStringLiteral("正在通信中,请稍后再退出")));
    const auto programs = card.programs();
    ASSERT_EQ(int(programs.size()), ed.pl().program_count);
    for (int i = 0; i < ed.pl().program_count; ++i)
        EXPECT_EQ(programs.at(i), fileBytes(ed.w().paths().tmpDir() + QStringLiteral("/prg%1/prg%1.prz").arg(i + 1)));
    EXPECT_EQ(w.log()->lines().filter(QStringLiteral("发送成功!")).size(), ed.pl().program_count);
}

// 发送 returns at once: the screen compiles on another thread behind the modal progress window,
// whose 停止 ends the compile without opening the send window and without touching the files the
// last compile left; the next 发送 compiles again and opens the window.
TEST(ProgramSendWindow, SendCompilesOffTheInterfaceThreadAndStopEndsTheCompile) {
    DeliveryEditor ed;
    ASSERT_TRUE(ed.start(ed.sample()));
    // A long subtitle, so the compile is still under way when 停止 is clicked.
    std::vector<EditTarget> edit{
        {true, QStringLiteral("1/字幕-1"), {{QStringLiteral("--text"), QString(20000, QChar(0x4EAE))}}}};
    QString error;
    ASSERT_TRUE(applyEdits(ed.w().session(), edit, {ed.w().paths().docDir()}, &error)) << error.toStdString();
    const QString tmp = ed.w().paths().tmpDir();
    ProgressWindow& progress = *ed.w().progressWindow();
    ed.d().send();
    EXPECT_TRUE(ed.d().compiling());
    EXPECT_TRUE(progress.isVisible());
    EXPECT_TRUE(progress.isModal());
    ASSERT_TRUE(progress.stopButton()->isVisible());
    EXPECT_TRUE(ed.shown.isEmpty()) << "the send window opened before the compile ended";
    // A second 发送 meanwhile starts nothing.
    ed.d().send();
    shot(progress, "compile_progress");
    progress.stopButton()->click();
    EXPECT_FALSE(progress.stopButton()->isEnabled());
    ASSERT_TRUE(ed.d().compileJob().waitDone(60000));
    EXPECT_TRUE(ed.d().compileJob().result().stopped);
    EXPECT_FALSE(progress.isVisible());
    EXPECT_TRUE(ed.shown.isEmpty()) << ed.shown.join(u'\n').toStdString();
    // Nothing half-written: no partial folder, and program 1 (stopped in its subtitle) has no files.
    const QStringList left = QDir(tmp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_TRUE(left.filter(QStringLiteral("partial")).isEmpty()) << left.join(u' ').toStdString();
    EXPECT_FALSE(QFile::exists(tmp + QStringLiteral("/prg1/prg1.prz")));

    bool opened = false;
    ed.answers = {[&](QDialog& d) {
        opened = &d == ed.d().sendWindow();
        EXPECT_EQ(ed.d().sendWindow()->programList()->count(), ed.pl().program_count);
        d.reject();
    }};
    ed.send();
    EXPECT_TRUE(opened);
    EXPECT_FALSE(ed.d().compileJob().result().stopped);
    EXPECT_TRUE(QFile::exists(tmp + QStringLiteral("/prg1/prg1.prz")));
    EXPECT_FALSE(progress.stopButton()->isVisible());
}

TEST(ProgramSendWindow, AnInterruptedTransferSaysWhereAndKeepsTheList) {
    PtyCard card;
    card.card.withCard([](CardEmulator& c) { c.faults.lose_acks = -1; });
    DeliveryEditor ed;
    ASSERT_TRUE(ed.start(ed.sample()));
    ed.pl().screen_com = card.path();
    ProgramSendWindow& w = *ed.d().sendWindow();
    ed.answers = {[&](QDialog&) {
        w.sendChecked();
        EXPECT_TRUE(ed.channel().waitIdle(60000));
        w.reject();
    }};
    ed.send();
    EXPECT_TRUE(ed.shown.contains(QStringLiteral("通信错误,请检查串口连接!")));
    const QStringList log = w.log()->lines();
    EXPECT_FALSE(log.filter(QStringLiteral("开始发送的请求未被应答")).isEmpty()) << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.filter(QStringLiteral("发送成功!")).isEmpty());
    for (int i = 0; i < w.programList()->count(); ++i)
        EXPECT_EQ(w.programList()->item(i)->checkState(), Qt::Checked);
}

// An 11,000-character subtitle makes program 1 far larger than a slot. With 清空 ticked the card
// must not be cleared for a transfer that is refused anyway: the sign keeps what it had.
TEST(ProgramSendWindow, AProgramTooLargeIsRefusedBeforeTheCardIsCleared) {
    PtyCard card;
    const QByteArray old0 = test::cardPackage("yesterday's first program"), old1 = test::cardPackage("second");
    card.card.withCard([&](CardEmulator& c) { c.programs = {{0, old0}, {1, old1}}; });
    DeliveryEditor ed;
    ASSERT_TRUE(ed.start(ed.sample()));
    ed.pl().screen_com = card.path();
    std::vector<EditTarget> edit{
        {true, QStringLiteral("1/字幕-1"), {{QStringLiteral("--text"), QString(11000, QChar(0x4EAE))}}}};
    QString error;
    ASSERT_TRUE(applyEdits(ed.w().session(), edit, {ed.w().paths().docDir()}, &error)) << error.toStdString();
    ProgramSendWindow& w = *ed.d().sendWindow();
    w.setOptions(true, false);
    bool ran = false;
    ed.answers = {[&](QDialog&) {
                      ran = true;
                      ASSERT_GE(w.programList()->count(), 2);
                      EXPECT_EQ(w.programList()->item(0)->checkState(), Qt::Checked);
                      EXPECT_FALSE(w.sendChecked());
                      EXPECT_FALSE(ed.channel().busy());
                      EXPECT_EQ(w.programList()->currentRow(), 0);
                      shot(w, "program_send_refused");
                      w.reject();
                  },
                  pressOk()};
    ed.send();
    ASSERT_TRUE(ran);
    ASSERT_EQ(ed.shown.size(), 2);
    EXPECT_TRUE(ed.shown[1].startsWith(QStringLiteral("未发送任何节目,控制卡中的节目未被改动:\n欢迎光临   (")))
        << ed.shown[1].toStdString();
    EXPECT_TRUE(ed.shown[1].contains(QStringLiteral("超出节目最大空间(131072字节)")));
    EXPECT_FALSE(w.log()->lines().filter(QStringLiteral("节目过大未能发送!")).isEmpty());
    // Not a byte reached the card.
    EXPECT_EQ(card.programs(), (std::map<int, QByteArray>{{0, old0}, {1, old1}}));
    EXPECT_EQ(card.counters().frames, 0);
    EXPECT_EQ(card.counters().clears, 0);
}

// The bar and the percentage start at 0, say what happened after a failure, start again on the next
// showing; 停止 ends a send after the block under way and counts what did not arrive as not sent.
TEST(ProgramSendWindow, ProgressTellsTheTruthAndStopEndsTheSend) {
    PtyCard card({57600, 0}); // a card's line speed, so the stop lands in the first program
    DeliveryEditor ed;
    ASSERT_TRUE(ed.start(ed.sample()));
    ed.pl().screen_com = QDir(ed.dir.path()).filePath(QStringLiteral("no-such-port"));
    ProgramSendWindow& w = *ed.d().sendWindow();
    ed.answers = {[&](QDialog&) {
        EXPECT_EQ(w.percentLabel()->text(), QStringLiteral("0%"));
        EXPECT_EQ(w.progressBar()->value(), 0);
        EXPECT_FALSE(w.stopButton()->isEnabled());
        // The port does not open: nothing moved, and both programs count as not sent.
        ASSERT_TRUE(w.sendChecked());
        EXPECT_TRUE(ed.channel().waitIdle(60000));
        EXPECT_EQ(w.percentLabel()->text(), QStringLiteral("0%"));
        EXPECT_EQ(w.progressBar()->value(), 0);
        EXPECT_TRUE(w.log()->lines().last().endsWith(QStringLiteral("0 个节目已发送, 2 个未发送")));

        // The window sends to the port it was opened with (the screen cannot change behind it).
        w.setPort(card.path());
        ASSERT_TRUE(w.sendChecked());
        EXPECT_TRUE(w.stopButton()->isEnabled());
        EXPECT_EQ(w.progressBar()->value(), 0);
        ASSERT_TRUE(waitFor([&] { return w.progressBar()->value() >= 2; }));
        w.stopButton()->click();
        EXPECT_FALSE(w.stopButton()->isEnabled());
        EXPECT_TRUE(ed.channel().waitIdle(60000));
        shot(w, "program_send_stopped");
        const QStringList log = w.log()->lines();
        EXPECT_FALSE(log.filter(QStringLiteral("已停止: 欢迎光临")).isEmpty()) << log.join(u'\n').toStdString();
        EXPECT_TRUE(log.last().endsWith(QStringLiteral("0 个节目已发送, 2 个未发送"))) << log.last().toStdString();
        EXPECT_TRUE(log.filter(QStringLiteral("发送成功!")).isEmpty());
        // The bar stays where the card stopped acknowledging.
        EXPECT_GT(w.progressBar()->value(), 1);
        EXPECT_LT(w.progressBar()->value(), w.progressBar()->maximum());
        EXPECT_NE(w.percentLabel()->text(), QStringLiteral("100%"));
        for (int i = 0; i < w.programList()->count(); ++i)
            EXPECT_EQ(w.programList()->item(i)->checkState(), Qt::Checked);
        EXPECT_FALSE(w.stopButton()->isEnabled());
        EXPECT_TRUE(w.sendButton()->isEnabled());
        w.reject();
    }};
    ed.send();
    // The port's name first; the reason why it did not open follows on a line of its own.
    const QString cannotOpen =
        QStringLiteral("无法打开") + QDir(ed.dir.path()).filePath(QStringLiteral("no-such-port"));
    EXPECT_FALSE(ed.shown
                     .filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(cannotOpen) +
                                                QStringLiteral("(\\n|$)")))
                     .isEmpty())
        << ed.shown.join(u'|').toStdString();
    EXPECT_TRUE(card.programs().empty());
    // Shown again: a fresh bar.
    ed.answers = {[&](QDialog&) {
        EXPECT_EQ(w.percentLabel()->text(), QStringLiteral("0%"));
        EXPECT_EQ(w.progressBar()->value(), 0);
        w.reject();
    }};
    ed.send();
}

// A content file deleted after it was added: sending asks, naming the window and the path; the
// preview says so on the status line.
TEST(ProgramSendWindow, AWindowWhoseFileIsGoneIsNamedBeforeSendingAndPreviewing) {
    PtyCard card;
    DeliveryEditor ed;
    ASSERT_TRUE(ed.start(ed.sample()));
    ed.pl().screen_com = card.path();
    const QString gone = ed.dir.filePath(QStringLiteral("sample/doc/subtitle.rtf"));
    ASSERT_TRUE(QFile::remove(gone));
    const QString named = QStringLiteral("欢迎光临 / 字幕-1: ") + QDir::toNativeSeparators(gone);
    ProgramSendWindow& w = *ed.d().sendWindow();
    ed.answers = {[&](QDialog&) {
                      // No: nothing starts.
                      EXPECT_FALSE(w.sendChecked());
                      EXPECT_FALSE(ed.channel().busy());
                      // Program 2 alone has every file: no question.
                      w.programList()->item(0)->setCheckState(Qt::Unchecked);
                      ASSERT_TRUE(w.sendChecked());
                      EXPECT_TRUE(ed.channel().waitIdle(60000));
                      w.programList()->item(0)->setCheckState(Qt::Checked);
                      // Yes: sent as it is.
                      ASSERT_TRUE(w.sendChecked());
                      EXPECT_TRUE(ed.channel().waitIdle(60000));
                      w.reject();
                  },
                  pressCancel(), pressOk()};
    ed.send();
    const QStringList asked = ed.shown.filter(QStringLiteral("内容文件已不存在"));
    ASSERT_EQ(asked.size(), 2) << ed.shown.join(u'\n').toStdString();
    EXPECT_TRUE(asked[0].contains(named)) << asked[0].toStdString();
    EXPECT_TRUE(asked[0].endsWith(QStringLiteral("继续发送?")));
    EXPECT_FALSE(asked[0].contains(QStringLiteral("通知")));
    EXPECT_EQ(card.programs().size(), 2u);

    // Preview of program 1: the status line names it; with the file back it clears.
    ed.w().statusBar()->clearMessage();
    ed.click("sbtn_play");
    EXPECT_TRUE(ed.w().statusBar()->currentMessage().contains(named))
        << ed.w().statusBar()->currentMessage().toStdString();
    ASSERT_TRUE(ed.w().preview()->compileJob().waitDone(60000));
    test::writeAll(gone, "{\\rtf1 back}");
    ed.click("sbtn_play");
    EXPECT_TRUE(ed.w().statusBar()->currentMessage().isEmpty());
    ASSERT_TRUE(ed.w().preview()->compileJob().waitDone(60000));
}

TEST(ProgramSendWindow, DoubleClickTogglesAndOptionsPersist) {
    auto ed = std::make_unique<DeliveryEditor>();
    ASSERT_TRUE(ed->start(ed->sample()));
    ProgramSendWindow& w = *ed->d().sendWindow();
    ed->answers = {[&](QDialog&) {
        QWidget* viewport = w.programList()->viewport();
        const QPoint at = w.programList()->visualItemRect(w.programList()->item(0)).center();
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        for (int i = 0; i < w.programList()->count(); ++i)
            EXPECT_EQ(w.programList()->item(i)->checkState(), Qt::Unchecked);
        w.programList()->item(0)->setCheckState(Qt::Checked);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at); // one checked: all become checked
        for (int i = 0; i < w.programList()->count(); ++i)
            EXPECT_EQ(w.programList()->item(i)->checkState(), Qt::Checked);
        w.autoClearBox()->setChecked(true);
        w.autoCloseBox()->setChecked(true);
        w.reject();
    }};
    ed->send();
    const QString dir = ed->dir.path();
    const StartupSettings stored = Settings(ed->w().paths().config()).readStartup();
    EXPECT_TRUE(stored.autoClear);
    EXPECT_TRUE(stored.autoClose);
    // The next start reads them back.
    ed->window.reset();
    ed->makeWindow();
    ASSERT_TRUE(ed->start());
    EXPECT_TRUE(ed->d().sendWindow()->autoClearBox()->isChecked());
    EXPECT_TRUE(ed->d().sendWindow()->autoCloseBox()->isChecked());
}

TEST(BrightnessWindow, LoadsAndStoresTheModesBytes) {
    DeliveryEditor ed;
    ASSERT_TRUE(ed.start());
    BrightnessWindow& w = *ed.d().brightnessWindow();
    { // mode 4 opens in timed mode; a slot level past 16 shows at 16 and is stored so
        ed.pl().screen_b_mode = 4;
        ed.pl().screen_b = {1, 7, 30, 40, 0, 9, 15, 3, 0, 0, 0, 0, 0, 0, 0, 0};
        w.load();
        EXPECT_TRUE(w.modeButton(1)->isChecked());
        EXPECT_EQ(w.pages()->currentIndex(), 1);
        EXPECT_TRUE(w.slotBox(0)->isChecked());
        EXPECT_EQ(w.slotTime(0)->time(), QTime(7, 30));
        EXPECT_EQ(w.slotSlider(0)->value(), 16);
        EXPECT_FALSE(w.slotSlider(1)->isEnabled());
        EXPECT_EQ(w.settings().mode, 1);
        EXPECT_EQ(w.settings().b[3], 16);
    }
    { // fixed levels 0 and 17 show as 1
        for (uint8_t stored : {uint8_t(0), uint8_t(17)}) {
            ed.pl().screen_b_mode = 0;
            ed.pl().screen_b[0] = stored;
            w.load();
            EXPECT_TRUE(w.modeButton(0)->isChecked());
            EXPECT_EQ(w.fixedSlider()->value(), 1) << int(stored);
        }
    }
    { // automatic: the lowest level stops at the highest; the period goes out little-endian
        ed.pl().screen_b_mode = 2;
        ed.pl().screen_b = {4, 10, 60, 0, 1, 9, 15, 3, 0, 0, 0, 0, 0, 0, 0, 0};
        w.load();
        EXPECT_EQ(w.pages()->currentIndex(), 2);
        EXPECT_EQ(w.periodBox()->value(), 60);
        w.autoMinSlider()->setValue(14);
        EXPECT_EQ(w.autoMinSlider()->value(), 10);
        w.autoMaxSlider()->setValue(2);
        EXPECT_EQ(w.autoMaxSlider()->value(), 10);
        w.periodBox()->setValue(300);
        // Switching to fixed keeps the bytes the fixed mode does not use.
        w.modeButton(0)->click();
        w.fixedSlider()->setValue(5);
        shot(w, "brightness");
        w.reject();
        EXPECT_EQ(ed.pl().screen_b_mode, 0);
        EXPECT_EQ(ed.pl().screen_b, (std::array<uint8_t, 16>{5, 10, 0x2C, 0x01, 1, 9, 15, 3, 0, 0, 0, 0, 0, 0, 0, 0}));
        ed.w().session().undoStack().undo();
        EXPECT_EQ(ed.pl().screen_b_mode, 2);
        EXPECT_EQ(ed.pl().screen_b[2], 60);
    }
}

// Enter in a level, time or period field of any mode finishes the field; it never sends.
TEST(BrightnessWindow, EnterInAFieldSendsNothing) {
    DeliveryEditor ed;
    ASSERT_TRUE(ed.start(ed.sample()));
    BrightnessWindow& w = *ed.d().brightnessWindow();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    for (int mode = 0; mode < 3; ++mode) {
        w.modeButton(mode)->click();
        for (QLineEdit* field : w.findChildren<QLineEdit*>()) {
            if (!field->isVisible())
                continue;
            SCOPED_TRACE(mode);
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Return);
            QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
            EXPECT_FALSE(ed.channel().busy());
            EXPECT_TRUE(w.isVisible());
        }
    }
    EXPECT_TRUE(ed.shown.isEmpty()) << ed.shown.join(u'|').toStdString();
    w.reject();
}

TEST(UsbExportWindow, StartupTicksAndCheckBoxRules) {
    { // no previous project: parameters and scan file are ticked, so the settings button shows
        DeliveryEditor ed;
        ASSERT_TRUE(ed.start());
        UsbExportWindow& w = *ed.d().usbWindow();
        EXPECT_TRUE(w.box("chk_attr")->isChecked());
        EXPECT_TRUE(w.box("chk_scan")->isChecked());
        EXPECT_FALSE(w.settingButton()->isHidden());
        EXPECT_TRUE(w.settingButton()->toolTip().startsWith(QStringLiteral("控制器型号: ")));
    }
    DeliveryEditor ed;
    ASSERT_TRUE(ed.start(ed.sample()));
    UsbExportWindow& w = *ed.d().usbWindow();
    EXPECT_FALSE(w.box("chk_attr")->isChecked());
    EXPECT_FALSE(w.box("chk_scan")->isChecked());
    EXPECT_TRUE(w.settingButton()->isHidden());
    EXPECT_TRUE(w.box("chk_prg")->isChecked());
    EXPECT_TRUE(w.box("chk_clear")->isChecked());
    EXPECT_FALSE(w.box("chk_soft")->isEnabled());
    EXPECT_TRUE(w.brightnessButton()->isHidden());
    EXPECT_TRUE(w.nowButton()->isHidden());
    EXPECT_FALSE(w.datePicker()->isEnabled());

    w.box("chk_prg")->setChecked(false);
    EXPECT_FALSE(w.programList()->isEnabled());
    EXPECT_FALSE(w.box("chk_clear")->isEnabled());
    w.box("chk_prg")->setChecked(true);
    EXPECT_TRUE(w.programList()->isEnabled());
    w.box("chk_scan")->setChecked(true);
    EXPECT_FALSE(w.settingButton()->isHidden());
    w.box("chk_scan")->setChecked(false);
    EXPECT_TRUE(w.settingButton()->isHidden());
    w.box("chk_time")->setChecked(true);
    EXPECT_FALSE(w.nowButton()->isHidden());
    EXPECT_TRUE(w.datePicker()->isEnabled() && w.timePicker()->isEnabled());
    w.box("chk_set_bri")->setChecked(true);
    EXPECT_FALSE(w.brightnessButton()->isHidden());
}

TEST(UsbExportWindow, ExportsToATypedFolderAndGuardsTheSettings) {
    DeliveryEditor ed;
    ASSERT_TRUE(ed.start(ed.sample()));
    UsbExportWindow& w = *ed.d().usbWindow();
    QTemporaryDir stick;
    bool ran = false;
    ed.answers = {[&](QDialog&) {
        ran = true;
        // A wrong password keeps the parameter window shut.
        ed.answers = {[](QDialog& d) {
                          d.findChild<QLineEdit*>()->setText(QStringLiteral("1"));
                          d.accept();
                      },
                      pressOk()};
        w.box("chk_attr")->setChecked(true);
        w.settingButton()->click();
        EXPECT_EQ(ed.shown.mid(1), (QStringList{QStringLiteral("提示"), QStringLiteral("密码错误!")}));
        w.box("chk_attr")->setChecked(false);
        w.box("chk_time")->setChecked(true);
        w.datePicker()->setDate(QDate(2012, 4, 2));
        w.timePicker()->setTime(QTime(9, 30));
        w.programList()->item(0)->setCheckState(Qt::Unchecked);
        w.driveBox()->setEditText(stick.path());
        ed.answers = {pressOk(), pressOk()}; // not FAT32: go on; the final message
        EXPECT_EQ(w.save(), UsbSaveResult::Saved);
        shot(w, "usb_export");
        w.reject();
    }};
    ed.usbExport();
    ASSERT_TRUE(ran);
    const QString led = stick.filePath(QStringLiteral("led"));
    const int n = ed.pl().program_count;
    QByteArray index = "ver=1.0\r\ntime=2012-04-02,09:30:00\r\nprogram=0,";
    for (int k = 2; k <= n; ++k)
        index += QByteArray::number(k) + ',';
    index += "\r\nend\r\n";
    EXPECT_EQ(fileBytes(led + QStringLiteral("/update.txt")), index);
    EXPECT_FALSE(QFileInfo::exists(led + QStringLiteral("/prg1.prz")));
    EXPECT_EQ(fileBytes(led + QStringLiteral("/prg2.prz")),
              fileBytes(ed.w().paths().tmpDir() + QStringLiteral("/prg2/prg2.prz")));
    EXPECT_TRUE(w.statusText()->text().contains(QStringLiteral("已保存至 ")));
    EXPECT_TRUE(ed.shown.last().startsWith(QStringLiteral("已成功保存至:")));
}

TEST(ScreenParameterWindow, SearchStatusParametersScanAndClockAgainstACard) {
    PtyCard card;
    DeliveryEditor ed;
    // The scan list is made as the window is created: the scan files come first.
    ed.window.reset();
    copyTree(buildData() + QStringLiteral("/zx"), ed.dir.filePath(QStringLiteral("zx")));
    ed.makeWindow();
    ASSERT_TRUE(ed.start());
    ed.pl().screen_com = card.path();
    ScreenParameterWindow& w = *ed.d().parameterWindow();
    w.load();
    EXPECT_EQ(w.portBox()->port(), card.path());
    ASSERT_TRUE(w.search());
    ASSERT_TRUE(ed.channel().waitIdle(30000));
    ASSERT_EQ(w.deviceList()->count(), 1);
    EXPECT_EQ(w.deviceList()->item(0)->text(), QStringLiteral("显示屏1"));
    EXPECT_FALSE(w.readLog()->lines().filter(QStringLiteral("共找到 [ 1  ] 张控制卡.")).isEmpty());
    w.deviceList()->setCurrentRow(0);
    w.showDevice(0);
    EXPECT_EQ(w.readName()->text(), QStringLiteral("显示屏1"));
    ASSERT_TRUE(w.readStatus());
    ASSERT_TRUE(ed.channel().waitIdle(30000));
    EXPECT_EQ(w.readLog()->lines().value(1), QStringLiteral("控制卡最大节目数: 16"));
    w.pages()->setCurrentIndex(1);
    shot(w, "parameters_read_back");
    w.pages()->setCurrentIndex(0);
    shot(w, "parameters_basic");

    ed.answers = {pressOk(), pressOk(), pressOk()};
    ASSERT_TRUE(w.sendParameters());
    ASSERT_TRUE(ed.channel().waitIdle(30000));
    ASSERT_GT(w.scanBox()->count(), 0);
    ASSERT_TRUE(w.sendScanFile());
    ASSERT_TRUE(ed.channel().waitIdle(30000));
    ASSERT_TRUE(w.setCardTime());
    ASSERT_TRUE(ed.channel().waitIdle(30000));
    EXPECT_EQ(ed.shown.filter(QStringLiteral("发送参数成功!")).size(), 2);
    EXPECT_TRUE(ed.shown.contains(QStringLiteral("时间校正成功!")));
    card.card.withCard([&](CardEmulator& c) {
        EXPECT_EQ(c.parameters.size(), 128);
        EXPECT_EQ(c.scan_file.size(), 1536);
        EXPECT_TRUE(c.last_clock.isValid());
    });
    ed.answers = {};
    w.reject();
}

// Looking at the parameters changes nothing: the controller's definition shown in the window
// (the sample's project holds other capacities) is no change of the operator's. Enter in any field
// finishes the field and never sends to the card; a real change still closes as one step.
TEST(ScreenParameterWindow, EnterSendsNothingAndClosingUnchangedLeavesTheProjectClean) {
    DeliveryEditor ed;
    ASSERT_TRUE(ed.start(ed.sample()));
    QUndoStack& stack = ed.w().session().undoStack();
    ASSERT_TRUE(stack.isClean());
    const int steps = stack.count();
    const ScreenParameters before = ScreenParameters::load(*ed.w().root().current_screen);
    ScreenParameterWindow& w = *ed.d().parameterWindow();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    for (int page = 0; page < w.pages()->count(); ++page) {
        w.pages()->setCurrentIndex(page);
        for (QLineEdit* field : w.findChildren<QLineEdit*>()) {
            if (!field->isVisible())
                continue;
            SCOPED_TRACE(field->objectName().toStdString());
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Return);
            QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
            EXPECT_FALSE(ed.channel().busy());
            EXPECT_TRUE(w.isVisible());
        }
    }
    for (QPushButton* b : w.findChildren<QPushButton*>()) {
        EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
        EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
    }
    EXPECT_TRUE(ed.shown.isEmpty()) << ed.shown.join(u'|').toStdString();

    w.reject();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(stack.isClean());
    EXPECT_EQ(stack.count(), steps);
    EXPECT_EQ(ScreenParameters::load(*ed.w().root().current_screen), before);

    // A change is stored, the definition with it, as one step.
    w.show();
    w.portBox()->setEditText(QStringLiteral("/dev/pts/78"));
    w.reject();
    EXPECT_EQ(stack.count(), steps + 1);
    EXPECT_EQ(ed.pl().screen_com, QStringLiteral("/dev/pts/78"));
    stack.undo();
    EXPECT_EQ(ScreenParameters::load(*ed.w().root().current_screen), before);
}

// The USB export names a window whose content file is gone before it writes anything, for the
// programs it exports only; No writes nothing, Yes exports as it is.
TEST(UsbExportWindow, AWindowWhoseFileIsGoneIsNamedBeforeExporting) {
    DeliveryEditor ed;
    ASSERT_TRUE(ed.start(ed.sample()));
    const QString gone = ed.dir.filePath(QStringLiteral("sample/doc/subtitle.rtf"));
    ASSERT_TRUE(QFile::remove(gone));
    const QString named = QStringLiteral("欢迎光临 / 字幕-1: ") + QDir::toNativeSeparators(gone);
    UsbExportWindow& w = *ed.d().usbWindow();
    QTemporaryDir stick;
    const QString led = stick.filePath(QStringLiteral("led"));
    bool ran = false;
    ed.answers = {[&](QDialog&) {
        ran = true;
        w.driveBox()->setEditText(stick.path());
        // No: nothing is written.
        ed.answers = {pressCancel()};
        EXPECT_EQ(w.save(), UsbSaveResult::Cancelled);
        EXPECT_FALSE(QFileInfo::exists(led));
        // Program 2 alone has every file: no question (FAT32 question, then the final message).
        w.programList()->item(0)->setCheckState(Qt::Unchecked);
        ed.answers = {pressOk(), pressOk()};
        EXPECT_EQ(w.save(), UsbSaveResult::Saved);
        // Yes: exported as it is.
        w.programList()->item(0)->setCheckState(Qt::Checked);
        ed.answers = {pressOk(), pressOk(), pressOk()};
        EXPECT_EQ(w.save(), UsbSaveResult::Saved);
        w.reject();
    }};
    ed.usbExport();
    ASSERT_TRUE(ran);
    const QStringList asked = ed.shown.filter(QStringLiteral("内容文件已不存在"));
    ASSERT_EQ(asked.size(), 2) << ed.shown.join(u'\n').toStdString();
    EXPECT_TRUE(asked[0].contains(named)) << asked[0].toStdString();
    EXPECT_TRUE(asked[0].endsWith(QStringLiteral("继续导出?")));
    EXPECT_FALSE(asked[0].contains(QStringLiteral("通知")));
    EXPECT_TRUE(QFileInfo::exists(led + QStringLiteral("/prg1.prz")));
}

// The USB window's 设置屏参 (behind the password) and 调整亮度 open those windows for the stick:
// nothing can be sent from them there, and afterwards they are the card's windows again.
TEST(UsbExportWindow, ItsButtonsOpenParametersAndBrightnessForTheStick) {
    DeliveryEditor ed;
    ASSERT_TRUE(ed.start(ed.sample()));
    ASSERT_TRUE(Settings(ed.w().paths().config()).setParameterPassword(QStringLiteral("8888")));
    UsbExportWindow& w = *ed.d().usbWindow();
    ScreenParameterWindow& parameters = *ed.d().parameterWindow();
    BrightnessWindow& brightness = *ed.d().brightnessWindow();
    w.box("chk_attr")->setChecked(true);
    w.box("chk_set_bri")->setChecked(true);
    int opened = 0;
    ed.answers = {[](QDialog& d) {
                      d.findChild<QLineEdit*>()->setText(QStringLiteral("8888"));
                      d.accept();
                  },
                  [&](QDialog& d) {
                      ++opened;
                      EXPECT_EQ(&d, &parameters);
                      EXPECT_EQ(d.windowTitle(), usbParameterCaption());
                      EXPECT_FALSE(parameters.sendParameters());
                      d.reject();
                  }};
    w.settingButton()->click();
    ed.answers = {[&](QDialog& d) {
        ++opened;
        EXPECT_EQ(&d, &brightness);
        EXPECT_EQ(d.windowTitle(), usbParameterCaption());
        EXPECT_FALSE(brightness.sendButton()->isEnabled());
        EXPECT_FALSE(brightness.send());
        d.reject();
    }};
    w.brightnessButton()->click();
    EXPECT_EQ(opened, 2);
    EXPECT_FALSE(ed.channel().busy());
    EXPECT_EQ(parameters.windowTitle(), parameterCaption());
    EXPECT_TRUE(brightness.sendButton()->isEnabled());
}

// The card channel serves every window: a brightness send reports its end once, to the brightness
// window alone, whether it went through or not; the menu's 校正时间 is no window's.
TEST(BrightnessWindow, ASendReportsItsOutcomeOnceAndToItsWindowOnly) {
    PtyCard card;
    DeliveryEditor ed;
    ASSERT_TRUE(ed.start(ed.sample()));
    ed.pl().screen_com = card.path();
    BrightnessWindow& brightness = *ed.d().brightnessWindow();
    ScreenParameterWindow& parameters = *ed.d().parameterWindow();
    std::vector<LinkResult> brightnessEnds, parameterEnds;
    QObject::connect(&brightness, &BrightnessWindow::sendFinished, [&](LinkResult r) { brightnessEnds.push_back(r); });
    QObject::connect(&parameters, &ScreenParameterWindow::exchangeFinished,
                     [&](LinkResult r) { parameterEnds.push_back(r); });
    brightness.load();
    ed.answers = {pressOk()};
    ASSERT_TRUE(brightness.send());
    EXPECT_FALSE(brightness.send()); // one at a time
    ASSERT_TRUE(ed.channel().waitIdle(30000));
    EXPECT_EQ(brightnessEnds, std::vector<LinkResult>{LinkResult::Done});
    ed.answers = {pressOk()};
    ed.d().setCardTime();
    ASSERT_TRUE(ed.channel().waitIdle(30000));
    EXPECT_TRUE(ed.shown.contains(QStringLiteral("时间校正成功!"))) << ed.shown.join(u'|').toStdString();
    EXPECT_EQ(brightnessEnds.size(), 1u);
    ed.pl().screen_com = ed.dir.filePath(QStringLiteral("no-such-port"));
    ed.answers = {pressOk()};
    ASSERT_TRUE(brightness.send());
    ASSERT_TRUE(ed.channel().waitIdle(30000));
    EXPECT_EQ(brightnessEnds, (std::vector<LinkResult>{LinkResult::Done, LinkResult::PortFailed}));
    EXPECT_TRUE(parameterEnds.empty());
    EXPECT_TRUE(parameters.readLog()->lines().isEmpty());
}

TEST(DeliveryWindows, AWindowFirstOpenedWhileTheCardTalksWaitsForIt) {
    // The windows are made on first use, perhaps while another window's exchange is under way.
    DeliveryEditor ed;
    ASSERT_TRUE(ed.start());
    ASSERT_TRUE(ed.channel().start([](SerialLink&, Reporter&) { return LinkResult::Done; }));
    ASSERT_TRUE(ed.channel().busy()); // until the interface thread hears the job has ended
    const std::vector<QPushButton*> buttons = {
        ed.d().sendWindow()->sendButton(), ed.d().brightnessWindow()->sendButton(),
        ed.d().parameterWindow()->findChild<QPushButton*>(names::parameters::sendButton),
        ed.d().parameterWindow()->findChild<QPushButton*>(names::parameters::searchButton)};
    for (QPushButton* b : buttons) {
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }
    ASSERT_TRUE(ed.channel().waitIdle(30000));
    for (QPushButton* b : buttons)
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}
