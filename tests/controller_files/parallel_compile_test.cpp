// Programs compiled side by side: the same files and the same reporter lines as one after the
// other, the reporter called on the compiling thread in program order, and a stop that leaves every
// program either complete or as it was.
#include "controller_files/screen_generation.h"
#include "model/reporter.h"
#include "sample_support.h"
#include "screen_fixture.h"
#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

using namespace ledsmith;
using namespace ledsmith::test;

namespace {

// Every file under dir, hidden ones included, by relative path.
std::map<QString, QByteArray> filesUnder(const QString& dir) {
    std::map<QString, QByteArray> out;
    // Hidden files are included, so anything left in a .partial folder shows up as extra entries.
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out[QDir(dir).relativeFilePath(path)] = readAll(path);
    }
    return out;
}

// Records lines and on which thread each call came.
struct ThreadCheckingReporter : RecordingReporter {
    // The owner is the thread that constructs the reporter, which in these tests is also the
    // thread calling generateScreen.
    QThread* owner = QThread::currentThread();
    // Counts log and message calls made from any other thread; every test here expects zero.
    int foreignCalls = 0;
    void log(LogColor color, const QString& text) override {
        foreignCalls += QThread::currentThread() != owner;
        RecordingReporter::log(color, text);
    }
    void message(const QString& text, const QString& title = {}) override {
        foreignCalls += QThread::currentThread() != owner;
        RecordingReporter::message(text, title);
    }
};

// Six programs of real content: text pages, a subtitle, a clock, a dial, and in program 4 a
// content file that is gone (a yellow line).
struct RenderedScreen {
    QTemporaryDir docs;
    // Each of the six programs gets the same four windows over the two text files written here:
    // image-text, subtitle, clock and dial.
    Screen screen{160, 64, ColorThree};

    RenderedScreen() {
        const QString page = docs.filePath(QStringLiteral("page.txt"));
        const QString line = docs.filePath(QStringLiteral("line.txt"));
        QString text;
        for (int i = 0; i < 12; ++i)
            text += QStringLiteral("第%1行 LED 显示屏 the quick brown fox\r\n").arg(i);
        writeAll(page, text.toUtf8());
        writeAll(line, QStringLiteral("欢迎光临 Welcome 欢迎光临").toUtf8());
        for (int k = 1; k <= 6; ++k) {
            program_struct& p = screen.addProgram(QStringLiteral("节目%1").arg(k));
            Screen::addWindow(p, PanelImageText, 0, 0, 160, 48).addFileAfterCurrent(page);
            Screen::addWindow(p, PanelSubtitle, 0, 48, 160, 16).addFileAfterCurrent(line);
            panel_struct& clock = Screen::addWindow(p, PanelClock, 0, 0, 64, 16);
            clock.custom_com = QStringLiteral("[D1_4_0][D1_5_0][S11][D1_6_0][D1_7_0]");
            clock.custom_str = QStringLiteral("0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n-\n:\n.\n ");
            clock.font_name = QStringLiteral("宋体");
            clock.font_size = 9;
            Screen::addWindow(p, PanelDial, 128, 0, 32, 32);
            // Only program 4 adds a window whose file gone.txt is never written, so only that
            // program reports a missing content file.
            if (k == 4)
                Screen::addWindow(p, PanelImageText, 0, 0, 32, 16, QStringLiteral("丢失"))
                    .addFileAfterCurrent(docs.filePath(QStringLiteral("gone.txt")));
        }
    }
};

// Holds everything one compile produces: the result, every file under the output folder, the
// reporter's lines as 'colour text', its messages, and its count of calls from other threads.
struct Compiled {
    ScreenGenerationResult result;
    std::map<QString, QByteArray> files;
    QStringList lines;
    QStringList messages;
    int foreignCalls = 0;
};

// A fresh reporter per compile keeps lines and foreign-call counts apart between the serial and
// parallel runs; callers pass a distinct output folder for each run.
Compiled compile(play_list_struct& pl, const QString& tmp, int threads) {
    ThreadCheckingReporter reporter;
    GenerationContext ctx = GenerationContext::withRenderers(&reporter);
    ctx.threads = threads;
    Compiled c;
    c.result = generateScreen(pl, tmp, ctx);
    c.files = filesUnder(tmp);
    for (const auto& l : reporter.lines)
        c.lines << QStringLiteral("%1 %2").arg(uint32_t(l.color)).arg(l.text);
    c.messages = reporter.messages;
    c.foreignCalls = reporter.foreignCalls;
    return c;
}

// Compares a parallel compile with the serial one. It checks the same program count, verdict and
// summary lines, the same file names with identical bytes, the reporter lines and messages in the
// same order, and no reporter call from a compiling thread.
void expectSame(const Compiled& serial, const Compiled& parallel) {
    ASSERT_EQ(serial.result.programs.size(), parallel.result.programs.size());
    EXPECT_EQ(serial.result.ok, parallel.result.ok);
    EXPECT_EQ(serial.result.lines(), parallel.result.lines());
    // An empty serial tree would make the file comparison below pass without checking anything.
    ASSERT_FALSE(serial.files.empty());
    std::vector<QString> names, otherNames;
    for (const auto& [name, bytes] : serial.files)
        names.push_back(name);
    for (const auto& [name, bytes] : parallel.files)
        otherNames.push_back(name);
    // Names come from sorted maps, so equal vectors mean the same set of relative paths.
    ASSERT_EQ(names, otherNames);
    for (const auto& [name, bytes] : serial.files)
        EXPECT_TRUE(bytes == parallel.files.at(name)) << name.toStdString() << " differs";
    EXPECT_EQ(serial.lines.join(u'\n').toStdString(), parallel.lines.join(u'\n').toStdString());
    EXPECT_EQ(serial.messages.join(u'\n').toStdString(), parallel.messages.join(u'\n').toStdString());
    EXPECT_EQ(parallel.foreignCalls, 0) << "the reporter was called from a compiling thread";
}

TEST(ParallelCompile, RenderedProgramsGiveTheSerialBytesAndLines) {
    RenderedScreen rendered;
    auto sample = openSample();
    ASSERT_TRUE(sample->opened);
    QTemporaryDir out;
    // Both the six rendered programs and the opened sample compile once serially, then with 2, 4
    // and 0 threads, each into its own folder.
    const struct {
        const char* what;
        play_list_struct* pl;
    } cases[] = {{"six rendered programs", &rendered.screen.pl}, {"the sample", &sample->pl()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Compiled serial = compile(*c.pl, out.filePath(QStringLiteral("%1-serial").arg(c.what)), 1);
        for (int threads : {2, 4, 0}) {
            SCOPED_TRACE(threads);
            expectSame(serial, compile(*c.pl, out.filePath(QStringLiteral("%1-%2").arg(c.what).arg(threads)), threads));
        }
    }
    // The fixture says something, so the line order is checked on real lines.
    const Compiled once = compile(rendered.screen.pl, out.filePath(QStringLiteral("once")), 0);
    // The missing gone.txt makes program 4 log a line naming it, so the order comparisons above
    // ran over real, nonempty lines.
    EXPECT_TRUE(once.lines.join(u'\n').contains(QStringLiteral("gone.txt")));
}

// Program 1 cannot end before program 2 has: its lines must still come first.
TEST(ParallelCompile, LinesComeInProgramOrderWhenALaterProgramEndsFirst) {
    // Three one-window programs with one 128-byte frame each.
    Screen screen(64, 16, ColorSingle);
    HandmadeContent content;
    for (int k = 1; k <= 3; ++k) {
        program_struct& p = screen.addProgram(QStringLiteral("p%1").arg(k));
        panel_struct& w = Screen::addWindow(p, PanelImageText, 0, 0, 64, 16, QStringLiteral("w%1").arg(k));
        Screen::addFile(w, QStringLiteral("f%1").arg(k), 1);
        content.frames[QStringLiteral("f%1").arg(k)] = {randomBytes(128, unsigned(k))};
    }
    std::mutex m;
    std::condition_variable cv;
    bool secondDone = false;
    bool waitedOut = false;
    WindowSources sources = content.sources();
    const auto frames = sources.imageTextFrames;
    sources.imageTextFrames = [&, frames](const panel_struct& w, const file_struct& f, int mode, const FrameSink& sink,
                                          Progress* p, QString* failure) {
        // f1 is held until f2 is finished, so program 2 ends before program 1. wait_for returns
        // false only when 20 seconds pass without secondDone, which marks the wait as timed out.
        if (f.file_name == QStringLiteral("f1")) {
            std::unique_lock lock(m);
            // Only a guard against a hang: a compile that is not side by side never lets p2 run.
            waitedOut = !cv.wait_for(lock, std::chrono::seconds(20), [&] { return secondDone; });
        }
        const int n = frames(w, f, mode, sink, p, failure);
        // The flag is set under the lock before waking the waiters, so the waiting predicate
        // cannot miss it.
        if (f.file_name == QStringLiteral("f2")) {
            const std::lock_guard lock(m);
            secondDone = true;
            cv.notify_all();
        }
        return n;
    };
    // Each window logs and messages its own name before its file, giving one line per program
    // whose order can be checked.
    sources.beforeFile = [](const panel_struct& w, const file_struct&, Reporter* to) {
        to->log(LogColor::Black, w.panel_name.text());
        to->message(w.panel_name.text());
    };
    ThreadCheckingReporter reporter;
    GenerationContext ctx;
    ctx.sources = sources;
    ctx.reporter = &reporter;
    // Three threads for three programs, so program 2 can finish while program 1 is still waiting.
    ctx.threads = 3;
    QTemporaryDir tmp;
    const ScreenGenerationResult r = generateScreen(screen.pl, tmp.path(), ctx);
    EXPECT_FALSE(waitedOut);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(reporter.logTexts(), QStringList({"w1", "w2", "w3"}));
    EXPECT_EQ(reporter.messages, QStringList({"w1", "w2", "w3"}));
    EXPECT_EQ(reporter.foreignCalls, 0);
}

// Five programs of 40 frames; the stop comes while program 3 is on its 10th frame. Every program
// ends either with the new files or with its previous set, never a mix, and no partial folder stays.
TEST(ParallelCompile, AStopLeavesEachProgramCompleteOrAsItWas) {
    // Runs once with one thread and once with three. With one thread the stop must leave exactly
    // two programs made.
    for (int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        Screen screen(64, 16, ColorSingle);
        HandmadeContent content;
        for (int k = 1; k <= 5; ++k) {
            program_struct& p = screen.addProgram(QStringLiteral("p%1").arg(k));
            panel_struct& w = Screen::addWindow(p, PanelImageText, 0, 0, 64, 16);
            Screen::addFile(w, QStringLiteral("f%1").arg(k), 40);
        }
        // Seeds depend on the fill, the program and the frame, so the 'before' and 'after' sets
        // can tell which content a file came from.
        auto fill = [&](unsigned seed) {
            for (int k = 1; k <= 5; ++k) {
                std::vector<QByteArray> frames;
                for (int i = 0; i < 40; ++i)
                    frames.push_back(randomBytes(128, seed + unsigned(k * 100 + i)));
                content.frames[QStringLiteral("f%1").arg(k)] = frames;
            }
        };
        QTemporaryDir tmp;
        RecordingReporter reporter;
        GenerationContext ctx;
        ctx.sources = content.sources();
        ctx.reporter = &reporter;
        ctx.threads = threads;

        fill(1);
        // The first generation into tmp is the set a stopped program must keep. The second,
        // unstopped one into another folder is the set a finished program must match byte for
        // byte.
        ASSERT_TRUE(generateScreen(screen.pl, tmp.path(), ctx).ok);
        const std::map<QString, QByteArray> before = filesUnder(tmp.path());
        // What the new content compiles to when nobody stops it.
        fill(2);
        QTemporaryDir whole;
        ASSERT_TRUE(generateScreen(screen.pl, whole.path(), ctx).ok);
        const std::map<QString, QByteArray> after = filesUnder(whole.path());
        ASSERT_EQ(before.size(), after.size());

        std::atomic<bool> stop{false};
        std::atomic<int> thirdFrames{0};
        const auto frames = ctx.sources.imageTextFrames;
        ctx.sources.imageTextFrames = [&, frames](const panel_struct& w, const file_struct& f, int mode,
                                                  const FrameSink& sink, Progress* p, QString* failure) {
            if (f.file_name != QStringLiteral("f3"))
                return frames(w, f, mode, sink, p, failure);
            // Wraps the sink for f3 only: on its tenth frame the stop flag goes up, and that frame
            // is still passed on.
            const FrameSink counting = [&](const QByteArray& planes) {
                if (++thirdFrames == 10)
                    stop = true;
                return sink(planes);
            };
            return frames(w, f, mode, counting, p, failure);
        };
        // The flag is atomic because stopRequested may be polled from compiling threads while the
        // sink sets it.
        ctx.stopRequested = [&] { return stop.load(); };
        reporter.clear();
        const ScreenGenerationResult r = generateScreen(screen.pl, tmp.path(), ctx);
        EXPECT_TRUE(r.stopped);
        EXPECT_FALSE(r.ok);
        ASSERT_EQ(r.programs.size(), 5u);
        const std::map<QString, QByteArray> now = filesUnder(tmp.path());
        // The file count equal to the first run means no .partial folder and no extra or missing
        // files remained.
        ASSERT_EQ(now.size(), before.size()) << "a partial folder or a half set stayed";
        int made = 0;
        for (int k = 1; k <= 5; ++k) {
            SCOPED_TRACE(k);
            const ProgramPackage& pkg = r.programs[size_t(k - 1)];
            const QString folder = QStringLiteral("prg%1/").arg(k);
            bool allNew = true, allOld = true;
            for (const auto& [name, bytes] : now) {
                if (!name.startsWith(folder))
                    continue;
                allNew = allNew && bytes == after.at(name);
                allOld = allOld && bytes == before.at(name);
            }
            // A succeeded program's folder must be wholly new and a stopped one's wholly old; a
            // mix of old and new files fails both.
            EXPECT_TRUE(pkg.ok ? allNew : allOld);
            EXPECT_EQ(pkg.checked, pkg.ok);
            made += pkg.ok;
        }
        EXPECT_FALSE(r.programs[2].ok);
        // One thread compiles in program order, so p1 and p2 are done before p3 is stopped and
        // made is 2. With three threads the count can vary.
        if (threads == 1) {
            EXPECT_EQ(made, 2);
        }
        // A stop is not a failure: no line may say that a program failed to generate.
        for (const auto& l : reporter.lines)
            EXPECT_FALSE(l.text.contains(QStringLiteral("生成失败"))) << l.text.toStdString();
        // The closing red line carries the counts: programs made, and 5 - made left untouched.
        EXPECT_TRUE(reporter.logged(
            LogColor::Red,
            QStringLiteral("已停止生成: %1 个节目已生成, 其余 %2 个节目的文件未改动").arg(made).arg(5 - made)));
    }
}

} // namespace
