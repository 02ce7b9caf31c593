// Starts the preview player on the current program's compiled files and stops it again, and
// records the whole screen as an animated GIF. Both compile on a compile job's thread behind the
// progress window (modal, with 停止), the field values held meanwhile. One player runs at a time;
// a new preview replaces the running one.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QProcess;

namespace ledsmith {

struct GenerationContext;
struct play_list_struct;
struct RecordOptions;
class CompileJob;
class EditorSession;
class ProgressWindow;
class WidgetReporter;

class PreviewLauncher : public QObject {
    Q_OBJECT
public:
    PreviewLauncher(EditorSession& session, WidgetReporter& reporter, QObject* parent = nullptr);
    ~PreviewLauncher() override;

    // Where the player is looked for (the editor's own folder by default).
    void setPlayerDir(const QString& dir) { m_playerDir = dir; }
    bool running() const;
    bool compiling() const;
    CompileJob& compileJob() { return *m_compile; }
    // Stops a compile under way and waits for it, saying nothing: for an owner going away, before
    // the play list does.
    void cancel();

    // Generates the current program into tmpDir and then starts the player with the rotation
    // `previewMode`. Returns at once; nothing starts while a compile of this launcher runs.
    void start(play_list_struct& playList, const QString& tmpDir, int previewMode, ProgressWindow* progress);
    // Generates every program into tmpDir and records the show into the GIF `out`. Returns at once;
    // `done` follows unless the operator stopped it (then `out` is as it was).
    using ExportDone = std::function<void(bool ok, const QString& error)>;
    void exportAnimation(play_list_struct& playList, const QString& tmpDir, const QString& out,
                         const RecordOptions& options, ProgressWindow* progress, ExportDone done);
    // A polite terminate of the player; nothing happens when no player runs.
    void stop();

Q_SIGNALS:
    // Before each preview: what the operator should know about it (content files that are gone),
    // empty when nothing.
    void notice(const QString& text);

private:
    // Runs `work` on the job with the values held and the progress window following; `then` when
    // it is over.
    bool compile(const std::function<void(const GenerationContext&)>& work, int programs, ProgressWindow* progress,
                 std::function<void()> then);
    void launch(const QString& program, const QStringList& arguments);

    EditorSession& m_session;
    WidgetReporter& m_reporter;
    QString m_playerDir;
    QProcess* m_player = nullptr;
    CompileJob* m_compile;
};

} // namespace ledsmith
