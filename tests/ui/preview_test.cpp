// 预览 and 导出预览动画… compile on the compile job's thread, as 发送 does: the command returns at
// once, the event loop keeps turning, the field values hold still until the compile is over, 停止
// ends it, and the files are those a compile on the calling thread makes.
#include "controller_files/compile_job.h"
#include "controller_files/screen_generation.h"
#include "editor/editor_session.h"
#include "editor/scripted_edit.h"
#include "model/field_values.h"
#include "model/reporter.h"
#include "player/preview_recorder.h"
#include "ui/main_window/preview_launcher.h"
#include "ui/main_window/progress_window.h"
#include "ui_fixture.h"

#include <QDirIterator>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>

using namespace ledsmith;
using namespace ledsmith::test;

namespace {

// A long subtitle in program 1, so that its compile is still under way after the command returns.
void lengthenSubtitle(Editor& ed) {
    std::vector<EditTarget> edit{
        {true, QStringLiteral("1/字幕-1"), {{QStringLiteral("--text"), QString(20000, QChar(0x4EAE))}}}};
    QString error;
    ASSERT_TRUE(applyEdits(ed.w().session(), edit, {ed.w().paths().docDir()}, &error)) << error.toStdString();
}

// Runs the event loop until the job is over; the turns a 1 ms timer took while it ran.
int turnsWhileRunning(CompileJob& job) {
    int turns = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] { turns += job.running() ? 1 : 0; });
    tick.start();
    EXPECT_TRUE(job.waitDone(120000));
    return turns;
}

std::map<QString, QByteArray> filesUnder(const QString& dir) {
    std::map<QString, QByteArray> out;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out[QDir(dir).relativeFilePath(path)] = readAll(path);
    }
    return out;
}

RecordOptions fixedRecording() {
    RecordOptions o;
    o.seconds = 2;
    o.dots = true;
    o.time = QDateTime(QDate(2024, 3, 18), QTime(9, 5, 7));
    return o;
}

} // namespace

TEST(EditorPreviewJob, PreviewCompilesOffTheInterfaceThreadWithTheValuesHeld) {
    Editor ed;
    const QString project = ed.sample();
    const QString vars = ed.dir.filePath(QStringLiteral("sample/sample.vars"));
    ASSERT_TRUE(writeAll(vars, "price=1\n"));
    ASSERT_TRUE(ed.start(project));
    lengthenSubtitle(ed);
    const int k = ed.pl().current_program_index + 1;
    ASSERT_GE(k, 1);
    // The current program compiled on this thread, for comparison.
    QTemporaryDir direct;
    RecordingReporter silent;
    ASSERT_TRUE(preparePreview(ed.pl(), direct.path(), ed.dir.path(), 0, GenerationContext::withRenderers(&silent)).ok);

    PreviewLauncher& preview = *ed.w().preview();
    ProgressWindow& progress = *ed.w().progressWindow();
    ed.answers = {pressOk()};
    ed.click("sbtn_play");
    ASSERT_TRUE(preview.compiling()) << "the command waited for the compile";
    EXPECT_TRUE(progress.isVisible());
    EXPECT_TRUE(progress.isModal());
    EXPECT_TRUE(progress.stopButton()->isVisible());
    // A new PROJECT.vars meanwhile is not taken under the compile, only after it.
    const auto values = ed.pl().field_values;
    QThread::msleep(20); // a later modification time, whatever the file system's resolution
    ASSERT_TRUE(writeAll(vars, "price=2\n"));
    EXPECT_FALSE(ed.w().session().syncFieldValues());
    EXPECT_EQ(ed.pl().field_values, values);

    EXPECT_GT(turnsWhileRunning(preview.compileJob()), 0);
    EXPECT_FALSE(progress.isVisible());
    ASSERT_TRUE(ed.pl().field_values && ed.pl().field_values->find(QStringLiteral("price")));
    EXPECT_EQ(*ed.pl().field_values->find(QStringLiteral("price")), QStringLiteral("2"));
    const QString folder = QStringLiteral("/prg%1").arg(k);
    const auto made = filesUnder(ed.w().paths().tmpDir() + folder);
    EXPECT_FALSE(made.empty());
    EXPECT_TRUE(made == filesUnder(direct.path() + folder)) << "the preview's files differ";
    // Then the player is started, or said to be missing.
    EXPECT_EQ(ed.shown, QStringList{QStringLiteral("找不到预览程序 ledsmith-player")});
}

TEST(EditorPreviewJob, ExportedAnimationIsRecordedOffTheInterfaceThreadToTheSameBytes) {
    Editor ed;
    ASSERT_TRUE(ed.start(ed.sample()));
    lengthenSubtitle(ed);
    const RecordOptions options = fixedRecording();
    QTemporaryDir direct;
    RecordingReporter silent;
    QString error;
    const QString expected = direct.filePath(QStringLiteral("direct.gif"));
    ASSERT_TRUE(recordScreenPreview(ed.pl(), direct.path(), expected, options,
                                    GenerationContext::withRenderers(&silent), &error))
        << error.toStdString();

    PreviewLauncher& preview = *ed.w().preview();
    const QString out = ed.dir.filePath(QStringLiteral("preview.gif"));
    int done = 0;
    bool written = false;
    preview.exportAnimation(ed.pl(), ed.w().paths().tmpDir(), out, options, ed.w().progressWindow(),
                            [&](bool ok, const QString& why) {
                                ++done;
                                written = ok;
                                error = why;
                            });
    ASSERT_TRUE(preview.compiling()) << "the export waited for the compile";
    EXPECT_TRUE(ed.w().progressWindow()->isVisible());
    EXPECT_GT(turnsWhileRunning(preview.compileJob()), 0);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(written) << error.toStdString();
    const QByteArray gif = readAll(out);
    EXPECT_TRUE(gif.startsWith("GIF89a"));
    EXPECT_TRUE(gif == readAll(expected)) << "the recordings differ";
}

// 停止 right away: no player is looked for, the GIF keeps what it had, nothing is said, and the next
// command compiles again.
TEST(EditorPreviewJob, StopEndsThePreviewAndTheExportWithoutResults) {
    Editor ed;
    ASSERT_TRUE(ed.start(ed.sample()));
    lengthenSubtitle(ed);
    PreviewLauncher& preview = *ed.w().preview();
    ProgressWindow& progress = *ed.w().progressWindow();

    ed.click("sbtn_play");
    ASSERT_TRUE(preview.compiling());
    progress.stopButton()->click();
    ASSERT_TRUE(preview.compileJob().waitDone(120000));
    EXPECT_FALSE(progress.isVisible());
    EXPECT_FALSE(ed.w().playerRunning());

    const QString out = ed.dir.filePath(QStringLiteral("preview.gif"));
    ASSERT_TRUE(writeAll(out, "before"));
    int done = 0;
    preview.exportAnimation(ed.pl(), ed.w().paths().tmpDir(), out, fixedRecording(), &progress,
                            [&](bool, const QString&) { ++done; });
    ASSERT_TRUE(preview.compiling());
    progress.stopButton()->click();
    ASSERT_TRUE(preview.compileJob().waitDone(120000));
    EXPECT_EQ(done, 0);
    EXPECT_EQ(readAll(out), QByteArray("before"));
    EXPECT_TRUE(ed.shown.isEmpty()) << ed.shown.join(u'\n').toStdString();

    ed.answers = {pressOk()};
    ed.click("sbtn_play");
    ASSERT_TRUE(preview.compileJob().waitDone(120000));
    EXPECT_EQ(ed.shown, QStringList{QStringLiteral("找不到预览程序 ledsmith-player")});
}
