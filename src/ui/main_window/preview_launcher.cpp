#include "ui/main_window/preview_launcher.h"

#include "controller_files/missing_content.h"
#include "controller_files/screen_generation.h"
#include "model/records.h"
#include "render/text_fields.h"
#include "ui/main_window/progress_window.h"
#include "ui/main_window/widget_reporter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace ledsmith {

PreviewLauncher::PreviewLauncher(WidgetReporter& reporter, QObject* parent)
    : QObject(parent), m_reporter(reporter), m_playerDir(QCoreApplication::applicationDirPath()) {}

PreviewLauncher::~PreviewLauncher() {
    if (running()) {
        m_player->terminate();
        m_player->waitForFinished(1000);
    }
}

bool PreviewLauncher::running() const {
    return m_player && m_player->state() != QProcess::NotRunning;
}

void PreviewLauncher::start(play_list_struct& pl, const QString& tmpDir, int previewMode, ProgressWindow* progress) {
    if (pl.current_program_index >= 0)
        if (const QString refusal = missingFieldsRefusal(pl, pl.current_program_index + 1); !refusal.isEmpty()) {
            m_reporter.message(refusal);
            return;
        }
    // A window whose file is gone previews empty; the player would not say why.
    const std::vector<MissingContent> missing = pl.current_program_index >= 0
                                                    ? missingContent(pl, pl.current_program_index + 1)
                                                    : std::vector<MissingContent>{};
    Q_EMIT notice(missing.empty()
                      ? QString()
                      : QCoreApplication::translate("PreviewLauncher", "内容文件不存在,预览中这些窗口没有内容: %1")
                            .arg(missingContentLines(missing).join(QStringLiteral("; "))));
    if (progress && pl.program_count > 0)
        progress->showCentred();
    const PreviewLaunch launch =
        PreparePreview(pl, tmpDir, m_playerDir, previewMode, GenerationContext::withRenderers(&m_reporter, progress));
    if (progress)
        progress->hide();
    if (launch.prgPath.isEmpty())
        return;
    if (!QFileInfo(launch.program).isExecutable()) {
        m_reporter.message(
            QCoreApplication::translate("PreviewLauncher", "找不到预览程序 %1").arg(playerProgramName()));
        return;
    }
    if (running()) {
        m_player->terminate();
        m_player->waitForFinished(1000);
    }
    delete m_player;
    m_player = new QProcess(this);
    m_player->setProcessChannelMode(QProcess::ForwardedChannels);
    m_player->start(launch.program, launch.arguments);
    if (!m_player->waitForStarted(3000))
        m_reporter.message(QCoreApplication::translate("PreviewLauncher", "无法启动预览程序 %1").arg(launch.program));
}

void PreviewLauncher::stop() {
    if (running())
        m_player->terminate();
}

} // namespace ledsmith
