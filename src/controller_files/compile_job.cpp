#include "controller_files/compile_job.h"

#include "model/progress.h"
#include "model/reporter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <utility>

#include <sys/resource.h>
#include <unistd.h>

namespace ledsmith {

namespace {

// Lines and messages as signals of the job; compiling never asks.
class SignalReporter : public NeverAsks {
public:
    explicit SignalReporter(CompileJob& job) : m_job(job) {}
    void log(LogColor color, const QString& text) override { Q_EMIT m_job.log(quint32(color), text); }
    void message(const QString& text, const QString& title = {}) override { Q_EMIT m_job.message(text, title); }

private:
    CompileJob& m_job;
};

// The bars as signals. A step comes per glyph or page: the lower bar is sent at most every 40 ms,
// and when it is full, so the interface thread is not flooded.
class SignalProgress : public Progress {
public:
    explicit SignalProgress(CompileJob& job) : m_job(job) { m_since.start(); }
    void setCaption(const QString& caption) override {
        m_caption = caption;
        Q_EMIT m_job.overall(m_position, m_maximum, m_caption);
    }
    void setOverall(int position, int maximum) override {
        m_position = position;
        m_maximum = maximum;
        Q_EMIT m_job.overall(m_position, m_maximum, m_caption);
    }
    void setItem(int position, int maximum) override {
        m_item = position;
        m_itemMaximum = maximum;
        sendItem(false);
    }
    void setItemCaption(const QString& caption) override {
        m_itemCaption = caption;
        sendItem(true);
    }
    void step() override {
        if (m_item < m_itemMaximum)
            ++m_item;
        sendItem(false);
    }

private:
    void sendItem(bool now) {
        if (!now && m_item < m_itemMaximum && m_since.elapsed() < 40)
            return;
        m_since.restart();
        Q_EMIT m_job.item(m_item, m_itemMaximum, m_itemCaption);
    }

    CompileJob& m_job;
    QElapsedTimer m_since;
    int m_position = 0, m_maximum = 1, m_item = 0, m_itemMaximum = 1;
    QString m_caption, m_itemCaption;
};

// The compile, and the pool threads it starts (they inherit it), give way to the interface
// thread: with every core compiling, the event loop and the helper threads of Qt's painting would
// otherwise wait tens of milliseconds for a core. Alone on the machine the compile loses nothing.
void yieldToInterface() {
    constexpr int kCompileNice = 10;
    setpriority(PRIO_PROCESS, id_t(::gettid()), std::max(getpriority(PRIO_PROCESS, id_t(::gettid())), kCompileNice));
}

} // namespace

CompileJob::CompileJob(QObject* parent) : QObject(parent) {
    m_pool.setExpiryTimeout(-1);
}

CompileJob::~CompileJob() {
    cancel();
}

void CompileJob::cancel() {
    if (!m_thread)
        return;
    m_stop->store(true);
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    ++m_run;
}

bool CompileJob::start(play_list_struct& pl, const QString& tmpDir, int threads) {
    auto result = std::make_shared<ScreenGenerationResult>();
    if (!run([&pl, tmpDir, result](const GenerationContext& ctx) { *result = generateScreen(pl, tmpDir, ctx); },
             threads))
        return false;
    m_result = {};
    m_made = [this, result] { m_result = *result; };
    return true;
}

bool CompileJob::run(Work work, int threads) {
    if (m_thread)
        return false;
    m_stop->store(false);
    m_made = nullptr;
    ++m_run;
    m_thread = QThread::create([this, work = std::move(work), threads, stop = m_stop] {
        yieldToInterface();
        SignalReporter reporter(*this);
        SignalProgress progress(*this);
        GenerationContext ctx = GenerationContext::withRenderers(&reporter, &progress);
        ctx.threads = threads;
        ctx.pool = &m_pool;
        ctx.stopRequested = [stop] { return stop->load(); };
        work(ctx);
    });
    m_thread->setObjectName(QStringLiteral("compile"));
    // Queued to this thread after every signal the compile sent, so it arrives after them.
    connect(m_thread, &QThread::finished, this, [this, run = m_run] {
        if (run != m_run)
            return; // cancelled
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
        if (m_made)
            std::exchange(m_made, nullptr)();
        Q_EMIT finished();
    });
    m_thread->start();
    return true;
}

void CompileJob::stop() {
    if (m_thread)
        m_stop->store(true);
}

bool CompileJob::waitDone(int ms) {
    QDeadlineTimer limit(ms);
    while (m_thread && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return !m_thread;
}

} // namespace ledsmith
