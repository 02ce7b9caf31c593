// The compile job: the screen compiles on another thread, what it says arrives on the thread that
// started it, and a cancelled compile's late end is never taken for the next one's.
#include "controller_files/compile_job.h"
#include "model/reporter.h"
#include "sample_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include <sys/resource.h>
#include <unistd.h>

using namespace ledsmith;

namespace {

int threadNice() {
    return getpriority(PRIO_PROCESS, id_t(::gettid()));
}

TEST(CompileJob, CompilesOnItsThreadAndSpeaksOnTheStartingOne) {
    auto sample = test::openSample();
    ASSERT_TRUE(sample->opened);
    QTemporaryDir serialDir, jobDir;
    RecordingReporter serialLines;
    GenerationContext ctx = GenerationContext::withRenderers(&serialLines);
    ctx.threads = 1;
    ASSERT_TRUE(generateScreen(sample->pl(), serialDir.path(), ctx).ok);

    CompileJob job;
    QObject here; // the receiving side lives on this thread, as a window does
    QStringList lines;
    int finished = 0, foreign = 0;
    std::vector<int> overall;
    QObject::connect(&job, &CompileJob::log, &here, [&](quint32, const QString& text) {
        foreign += QThread::currentThread() != QCoreApplication::instance()->thread();
        lines << text;
    });
    QObject::connect(&job, &CompileJob::overall, &here, [&](int position, int, const QString&) {
        foreign += QThread::currentThread() != QCoreApplication::instance()->thread();
        overall.push_back(position);
    });
    QObject::connect(&job, &CompileJob::finished, [&] { ++finished; });
    ASSERT_TRUE(job.start(sample->pl(), jobDir.path()));
    EXPECT_TRUE(job.running());
    EXPECT_FALSE(job.start(sample->pl(), jobDir.path())) << "a second compile started inside the first";
    ASSERT_TRUE(job.waitDone(60000));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(foreign, 0);
    EXPECT_TRUE(job.result().ok);
    EXPECT_FALSE(job.result().stopped);
    EXPECT_EQ(lines, serialLines.logTexts());
    ASSERT_FALSE(overall.empty());
    EXPECT_TRUE(std::is_sorted(overall.begin(), overall.end()));
    EXPECT_EQ(job.result().lines().size(), sample->pl().program_count);
}

TEST(CompileJob, ACancelledCompileEndsAtOnceAndDoesNotFinishTheNextOne) {
    auto sample = test::openSample();
    ASSERT_TRUE(sample->opened);
    QTemporaryDir tmp;
    CompileJob job;
    int finished = 0;
    QObject::connect(&job, &CompileJob::finished, [&] { ++finished; });
    ASSERT_TRUE(job.start(sample->pl(), tmp.path()));
    job.cancel();
    EXPECT_FALSE(job.running());
    EXPECT_TRUE(QDir(tmp.path()).entryList({QStringLiteral(".*partial")}, QDir::AllEntries | QDir::Hidden).isEmpty());
    // The cancelled thread's end may still be queued: it must not end this compile.
    ASSERT_TRUE(job.start(sample->pl(), tmp.path()));
    ASSERT_TRUE(job.waitDone(60000));
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(job.result().ok);
    EXPECT_EQ(int(job.result().programs.size()), sample->pl().program_count);
}

// The compile gives way to the interface thread: the job's thread, and the pool threads it starts
// for the programs, run at a lower priority than the thread that started it.
TEST(CompileJob, CompilesAtALowerPriorityThanTheStartingThread) {
    auto sample = test::openSample();
    ASSERT_TRUE(sample->opened);
    QTemporaryDir tmp;
    CompileJob job;
    std::mutex mutex;
    std::vector<int> nice;
    bool ok = false;
    const auto note = [&] {
        const std::lock_guard lock(mutex);
        nice.push_back(threadNice());
    };
    ASSERT_TRUE(job.run([&](const GenerationContext& outer) {
        note();
        GenerationContext ctx = outer;
        ctx.threads = 2;
        ctx.sources.imageTextFrames =
            [&, frames = outer.sources.imageTextFrames](const panel_struct& w, const file_struct& f, int color,
                                                        const FrameSink& sink, Progress* p, QString* failure) {
                note();
                return frames(w, f, color, sink, p, failure);
            };
        ok = generateScreen(sample->pl(), tmp.path(), ctx).ok;
    }));
    ASSERT_TRUE(job.waitDone(60000));
    EXPECT_TRUE(ok);
    ASSERT_GE(nice.size(), 2u); // the job's thread and at least one program's
    for (int n : nice)
        EXPECT_GT(n, threadNice());
}

} // namespace
