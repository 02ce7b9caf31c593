/*
 * Runs both the preview and the GIF export through one compile job. start and exportAnimation each
 * build a work lambda that runs on the job's thread, and hand compile a follow-up to run
 * afterwards. compile holds the session's field values, attaches the progress window, and releases
 * the values when the job's finished signal arrives. Results cross threads in shared pointers that
 * the work fills and the follow-up reads. start's follow-up launches the player process, replacing
 * any running one without blocking.
 */
#include "ui/main_window/preview_launcher.h"

#include "controller_files/compile_job.h"
#include "controller_files/missing_content.h"
#include "controller_files/screen_generation.h"
#include "editor/editor_session.h"
#include "model/records.h"
#include "player/preview_recorder.h"
#include "render/text_fields.h"
#include "ui/main_window/progress_window.h"
#include "ui/main_window/widget_reporter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <memory>
#include <utility>

namespace ledsmith {

PreviewLauncher::PreviewLauncher(EditorSession& session, WidgetReporter& reporter, QObject* parent)
    : QObject(parent), m_session(session), m_reporter(reporter), m_playerDir(QCoreApplication::applicationDirPath()),
      m_compile(new CompileJob(this)) {
    // The job's signals are relayed to the reporter; the log colour travels as a quint32 and is
    // turned back into a LogColor here.
    connect(m_compile, &CompileJob::log, this,
            [this](quint32 color, const QString& text) { m_reporter.log(LogColor(color), text); });
    connect(m_compile, &CompileJob::message, this,
            [this](const QString& text, const QString& title) { m_reporter.message(text, title); });
}

PreviewLauncher::~PreviewLauncher() {
    // Cancelling first releases any held field values while the session is still reachable; a
    // running player is then terminated, with up to a second's wait.
    cancel();
    if (running()) {
        m_player->terminate();
        m_player->waitForFinished(1000);
    }
}

bool PreviewLauncher::running() const {
    return m_player && m_player->state() != QProcess::NotRunning;
}

bool PreviewLauncher::compiling() const {
    return m_compile->running();
}

void PreviewLauncher::cancel() {
    if (!m_compile->running())
        return;
    m_compile->cancel();
    m_session.holdFieldValues(false);
}

// Returns false without running anything when a job is already under way or when run refuses the
// work.
bool PreviewLauncher::compile(const std::function<void(const GenerationContext&)>& work, int programs,
                              ProgressWindow* progress, std::function<void()> then) {
    if (m_compile->running())
        return false;
    // The compile reads the values on its own thread: they are not swapped under it.
    m_session.holdFieldValues(true);
    // On refusal the hold is dropped here, because the finished connection that would otherwise
    // drop it is never made on this path.
    if (!m_compile->run(work)) {
        m_session.holdFieldValues(false);
        return false;
    }
    // With zero programs the progress window is not attached.
    if (progress && programs > 0)
        progress->follow(*m_compile);
    // A throwaway QObject carries the finished connection. Deleting it in the first call cuts the
    // connection, so each follow-up runs once, and later compiles do not call earlier follow-ups.
    auto* once = new QObject(this);
    connect(m_compile, &CompileJob::finished, once, [this, once, then = std::move(then)] {
        once->deleteLater();
        m_session.holdFieldValues(false);
        then();
    });
    return true;
}

void PreviewLauncher::start(play_list_struct& pl, const QString& tmpDir, int previewMode, ProgressWindow* progress) {
    if (m_compile->running())
        return;
    // A window whose file is gone previews empty; the player would not say why.
    const std::vector<MissingContent> missing = pl.current_program_index >= 0
                                                    ? missingContent(pl, pl.current_program_index + 1)
                                                    : std::vector<MissingContent>{};
    // The play list's index is zero-based and the checks take a one-based program number: index 0
    // is checked as program 1. With no current program (-1), the list is empty, and an empty
    // notice is still emitted.
    Q_EMIT notice(missing.empty() ? QString()
                                  : tr("内容文件不存在,预览中这些窗口没有内容: %1")
                                        .arg(missingContentLines(missing).join(QStringLiteral("; "))));
    // Shared so that the work, on the job's thread, and the follow-up, on the interface thread,
    // see the same values. pl is captured by reference and must outlive the job.
    auto refusal = std::make_shared<QString>();
    auto made = std::make_shared<PreviewLaunch>();
    const auto work = [&pl, tmpDir, playerDir = m_playerDir, previewMode, refusal, made](const GenerationContext& ctx) {
        if (pl.current_program_index >= 0)
            *refusal = missingFieldsRefusal(pl, pl.current_program_index + 1);
        // Preparation is skipped once a refusal text is set; the follow-up then shows the refusal
        // and launches nothing.
        if (refusal->isEmpty())
            *made = preparePreview(pl, tmpDir, playerDir, previewMode, ctx);
    };
    compile(work, pl.program_count, progress, [this, refusal, made] {
        if (!refusal->isEmpty()) {
            m_reporter.message(*refusal);
            return;
        }
        if (made->prgPath.isEmpty())
            return; // stopped, or nothing to show
        // A prepared program path that is not an executable file is reported under the player's
        // program name.
        if (!QFileInfo(made->program).isExecutable()) {
            m_reporter.message(tr("找不到预览程序 %1").arg(playerProgramName()));
            return;
        }
        launch(made->program, made->arguments);
    });
}

void PreviewLauncher::launch(const QString& program, const QStringList& arguments) {
    // The player shown goes (killed if it has not ended a second later) without the interface
    // waiting for it.
    if (QProcess* old = std::exchange(m_player, nullptr)) {
        if (old->state() == QProcess::NotRunning) {
            old->deleteLater();
        } else {
            connect(old, &QProcess::finished, old, &QObject::deleteLater);
            // The timer's context is the old process, so once finished has deleted it the kill
            // never fires.
            QTimer::singleShot(1000, old, [old] { old->kill(); });
            old->terminate();
        }
    }
    m_player = new QProcess(this);
    // The player's output goes straight to the editor's own stdout and stderr.
    m_player->setProcessChannelMode(QProcess::ForwardedChannels);
    // Said when it comes: the interface does not wait for the player to start.
    connect(m_player, &QProcess::errorOccurred, this, [this, program](QProcess::ProcessError error) {
        // Only a failure to start is reported; later errors of a running player are not.
        if (error == QProcess::FailedToStart)
            m_reporter.message(tr("无法启动预览程序 %1").arg(program));
    });
    m_player->start(program, arguments);
}

void PreviewLauncher::exportAnimation(play_list_struct& pl, const QString& tmpDir, const QString& out,
                                      const RecordOptions& options, ProgressWindow* progress, ExportDone done) {
    if (m_compile->running())
        return;
    // Starts false, so a recording that stops or fails early reports not ok.
    auto ok = std::make_shared<bool>(false);
    auto error = std::make_shared<QString>();
    const auto work = [&pl, tmpDir, out, options, ok, error](const GenerationContext& ctx) {
        *ok = recordScreenPreview(pl, tmpDir, out, options, ctx, error.get());
    };
    // Example: pressing 停止 leaves ok false and stopRequested true, so done is skipped; a failure
    // without a stop request still calls done(false, error).
    compile(work, pl.program_count, progress, [this, ok, error, done = std::move(done)] {
        // Stopped, the file was not written: nothing to say.
        if (done && (*ok || !m_compile->stopRequested()))
            done(*ok, *error);
    });
}

// Sends terminate without waiting or killing; the process object stays for the next launch to
// replace.
void PreviewLauncher::stop() {
    if (running())
        m_player->terminate();
}

} // namespace ledsmith
