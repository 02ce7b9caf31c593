// A screen compiled off the interface thread: generateScreen (or another compile: the preview, a
// recording) runs on a thread of its own (its programs side by side), and what it says comes back
// as queued signals to the thread that started it. The play list must not change until
// finished(): the editor keeps its windows disabled behind the modal progress window meanwhile.
#pragma once

#include "controller_files/screen_generation.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace ledsmith {

struct play_list_struct;

class CompileJob : public QObject {
    Q_OBJECT
public:
    explicit CompileJob(QObject* parent = nullptr);
    // Stops a compile under way and waits for it: no thread outlives the job.
    ~CompileJob() override;

    bool running() const { return m_thread != nullptr; }
    // Compiles pl into tmpDir (threads as GenerationContext::threads); false while one runs.
    bool start(play_list_struct& pl, const QString& tmpDir, int threads = 0);
    // Any other compile (the preview, a recording): `work` runs on the job's thread with the
    // renderers, the job's pool and its stop, its reporter and progress speaking as the job's
    // signals. What it makes it keeps itself, to be read from finished() on. False while one runs.
    using Work = std::function<void(const GenerationContext&)>;
    bool run(Work work, int threads = 0);
    // The programs under way are abandoned at their next frame or glyph; finished() follows.
    void stop();
    // Stops and waits for the compile's thread without running the event loop; finished() does not
    // follow. For an owner going away, before the play list does.
    void cancel();
    bool stopRequested() const { return m_stop->load(); }
    // What the last compile made; valid from finished() on.
    const ScreenGenerationResult& result() const { return m_result; }
    // Runs the event loop until the compile is over (tests, benchmarks); false when ms went by first.
    bool waitDone(int ms);

Q_SIGNALS:
    // The upper bar: program `position` of `maximum`, named `caption`.
    void overall(int position, int maximum, const QString& caption);
    // The lower bar: the step within the program, and the window being written.
    void item(int position, int maximum, const QString& caption);
    void log(quint32 color, const QString& text);
    void message(const QString& text, const QString& title);
    void finished();

private:
    QThread* m_thread = nullptr;
    quint64 m_run = 0; // tells a cancelled compile's late end from the next one's
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
    ScreenGenerationResult m_result;
    std::function<void()> m_made; // takes what the work made, on this thread, before finished()
    // The programs' threads, kept from one compile to the next with their font caches.
    QThreadPool m_pool;
};

} // namespace ledsmith
