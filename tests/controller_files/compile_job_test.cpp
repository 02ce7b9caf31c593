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

using namespace ledsmith;

namespace {

TEST(CompileJob, CompilesOnItsThreadAndSpeaksOnTheStartingOne) {
    auto sample = test::openSample();
    ASSERT_TRUE(sample->opened);
    QTemporaryDir serialDir, jobDir;
    RecordingReporter serialLines;
    GenerationContext ctx = GenerationContext::withRenderers(&serialLines);
    ctx.threads = 1;
    ASSERT_TRUE(GenerateScreen(sample->pl(), serialDir.path(), ctx).ok);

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

} // namespace
