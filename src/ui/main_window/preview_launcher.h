// Starts the preview player on the current program's compiled files and stops it again. One
// player runs at a time; a new preview replaces the running one.
#pragma once

#include <QObject>
#include <QString>

class QProcess;

namespace ledsmith {

struct play_list_struct;
class ProgressWindow;
class WidgetReporter;

class PreviewLauncher : public QObject {
    Q_OBJECT
public:
    explicit PreviewLauncher(WidgetReporter& reporter, QObject* parent = nullptr);
    ~PreviewLauncher() override;

    // Where the player is looked for (the editor's own folder by default).
    void setPlayerDir(const QString& dir) { m_playerDir = dir; }
    bool running() const;

    // Generates the current program into tmpDir (with the progress window) and starts the player
    // with the rotation `previewMode`.
    void start(play_list_struct& playList, const QString& tmpDir, int previewMode, ProgressWindow* progress);
    // A polite terminate; nothing happens when no player runs.
    void stop();

Q_SIGNALS:
    // Before each preview: what the operator should know about it (content files that are gone),
    // empty when nothing.
    void notice(const QString& text);

private:
    WidgetReporter& m_reporter;
    QString m_playerDir;
    QProcess* m_player = nullptr;
};

} // namespace ledsmith
