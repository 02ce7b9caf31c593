/*
 * Keeps each configured sign's card in step with values and brightness that arrive over MQTT, with
 * one SignWorker per sign. Agent::start loads every worker, then connects; the MQTT client then
 * calls connected(), which has each worker announce itself, and received(), which routes a set
 * message to one worker's setValue or setBrightness. Those run on the MQTT thread, change the
 * worker's state under its mutex and wake its own thread. That thread's run loop saves the state,
 * waits for the send schedule, then compiles and delivers with the lock released, and publishes a
 * status after each attempt. stop() joins every worker thread before any offline status is
 * published.
 */
#include "agent/agent.h"

#include "agent/agent_state.h"
#include "agent/agent_topics.h"
#include "agent/agent_values.h"
#include "agent/send_schedule.h"
#include "agent/sign_programs.h"
#include "model/clock_source.h"
#include "serial/bright.h"
#include "serial/device_list.h"
#include "serial/link_result.h"
#include "serial/pause.h"
#include "serial/program_transfer.h"
#include "serial/qt_serial_port.h"
#include "serial/serial_link.h"

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>

namespace ledsmith {

namespace {

// Milliseconds since the first call, from a function-local static timer started on first use, so
// the values only mean something compared with each other.
qint64 monotonicMs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

} // namespace

// One sign: its values and what its card was given, and the thread that delivers.
class SignWorker {
public:
    // options and mqtt are kept by reference, so both must outlive the worker; Agent passes its
    // own members and clears its workers before they go.
    SignWorker(const AgentSign& sign, const AgentOptions& options, MqttLink& mqtt,
               const std::function<void(const QString&)>& log)
        : m_sign(sign), m_options(options), m_mqtt(mqtt), m_log(log), m_schedule(options.minIntervalMs),
          m_file(options.stateDir, sign.name) {}

    // Joins the thread before any member is destroyed, so run() never touches a dead worker.
    ~SignWorker() { stop(); }

    // Must run before start(): it fills m_fields, m_state and m_current, which the thread and the
    // MQTT callbacks read. On failure error holds the reason from the project load and nothing
    // else is set.
    bool load(QString* error) {
        if (!m_programs.load(m_sign.project, m_sign.varsFile, m_options.defaults, error))
            return false;
        m_state = m_file.load(m_sign.port);
        // A field whose name cannot be a topic segment is left out of m_fields, so it is neither
        // published nor settable; its value in the state is dropped below.
        for (const QString& name : m_programs.fieldNames()) {
            if (isTopicName(name))
                m_fields << name;
            else
                say(QStringLiteral("field \"%1\" is not offered over MQTT: a topic name takes A-Z a-z 0-9 _ -")
                        .arg(name));
        }
        // Values of fields the project no longer uses are dropped.
        for (auto it = m_state.values.begin(); it != m_state.values.end();)
            it = m_fields.contains(it->first) ? std::next(it) : m_state.values.erase(it);
        // What the texts show now, published as each field's current value.
        QString missing;
        // m_current gets what the texts show, defaults included; when that cannot be worked out
        // the stored values stand in and the reason is logged.
        if (!m_programs.effectiveValues(m_state.values, m_current, &missing)) {
            m_current = m_state.values;
            say(missing);
        }
        m_status.result = QStringLiteral("starting");
        m_status.lastSend = m_state.lastSend;
        m_status.pending = true;
        return true;
    }

    // The thread runs run() on this worker until stop() sets m_stopping.
    void start() {
        m_thread.reset(QThread::create([this] { run(); }));
        m_thread->start();
    }

    void stop() {
        {
            // m_stopping is set under the mutex so run() cannot test it and then start waiting
            // after the notify has already gone.
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        // m_thread is reset after the join, so a second stop(), or one on a worker never started,
        // only sets the flag.
        if (m_thread) {
            m_thread->wait();
            m_thread.reset();
        }
    }

    const QString& name() const { return m_sign.name; }
    const QStringList& fields() const { return m_fields; }

    // Everything retained that describes the sign, again after each (re)connection.
    void announce(const QString& host) {
        // Listening first: the broker takes the subscription before the sign is announced, so a value
        // set as soon as the announcement is seen is never lost.
        m_mqtt.subscribe(signTopic(m_sign.name, QStringLiteral("var/+/set")));
        m_mqtt.subscribe(signTopic(m_sign.name, QStringLiteral("brightness/set")));
        // Discovery configs are published retained, so Home Assistant picks them up whenever it
        // subscribes.
        for (const DiscoveryMessage& d : discoveryMessages(m_sign.name, m_fields, host))
            m_mqtt.publish(d.topic, d.payload, true);
        // From here the mutex is held: m_current and m_state are also written by the worker thread
        // and setValue.
        std::lock_guard lock(m_mutex);
        for (const auto& [name, value] : m_current)
            if (m_fields.contains(name))
                m_mqtt.publish(signTopic(m_sign.name, QStringLiteral("var/") + name), value.toUtf8(), true);
        // A brightness is published only once one has been asked for.
        if (m_state.brightness)
            m_mqtt.publish(signTopic(m_sign.name, QStringLiteral("brightness")),
                           QByteArray::number(*m_state.brightness), true);
        publishStatusLocked();
    }

    // The checks run before the lock and the first failing one gives the reason: unknown field,
    // then a payload decodeValue rejects, then characters the glyph check reports as missing.
    void setValue(const QString& name, const QByteArray& payload, const GlyphCheck& glyphs) {
        QString why;
        QString value;
        if (!m_fields.contains(name))
            why = QStringLiteral("the sign has no field \"%1\"").arg(name);
        else
            value = decodeValue(payload, &why);
        if (why.isEmpty()) {
            const QString missing = glyphs.missing(value);
            if (!missing.isEmpty())
                why = QStringLiteral("%1 cannot be drawn with the sign's fonts").arg(missing);
        }
        std::lock_guard lock(m_mutex);
        if (!why.isEmpty()) {
            refuseLocked(QStringLiteral("value of \"%1\" refused: %2").arg(name, why));
            return;
        }
        // Compared with m_current, what the texts show, so setting a field to the value it already
        // shows, a default included, is neither saved nor delivered.
        const auto it = m_current.find(name);
        if (it != m_current.end() && it->second == value)
            return;
        m_state.values[name] = value;
        m_current[name] = value;
        // Published as the current value once it is kept (saveLocked): what the topic says survives
        // a restart.
        m_unpublished.insert(name);
        changedLocked();
    }

    // Accepts a whole number after trimming, such as " 8\n"; anything else or a level outside
    // BrightnessSettings' range is refused and the stored level stays.
    void setBrightness(const QByteArray& payload) {
        bool ok = false;
        const int level = payload.trimmed().toInt(&ok);
        std::lock_guard lock(m_mutex);
        if (!ok || level < BrightnessSettings::MinLevel || level > BrightnessSettings::MaxLevel) {
            refuseLocked(QStringLiteral("brightness refused: a whole number from 1 to 16"));
            return;
        }
        // An optional compares equal to an int only when it holds that value, so a first request
        // always goes through.
        if (m_state.brightness == level)
            return;
        m_state.brightness = level;
        // Unlike a field value, the brightness topic is published at once, before the state is
        // saved.
        m_mqtt.publish(signTopic(m_sign.name, QStringLiteral("brightness")), QByteArray::number(level), true);
        changedLocked();
    }

    // The last status, with the agent gone.
    void publishOffline() {
        std::lock_guard lock(m_mutex);
        m_status.online = false;
        // The error stays when the result is "stopped" or a change is still pending, so the last
        // reason remains visible once the agent is gone; otherwise it is cleared.
        if (m_status.result != u"stopped" && !m_status.pending)
            m_status.error.clear();
        publishStatusLocked();
    }

private:
    void say(const QString& text) {
        if (m_log)
            m_log(m_sign.name + QStringLiteral(": ") + text);
    }

    void publishStatusLocked() {
        // pending is recomputed on every publish: true while a change waits for delivery or a
        // delivery is running.
        m_status.pending = m_schedule.dirty() || m_delivering;
        m_mqtt.publish(signTopic(m_sign.name, QStringLiteral("status")), m_status.toJson(), true);
    }

    // A refusal only changes the status; the schedule and the stored state are untouched.
    void refuseLocked(const QString& why) {
        m_status.result = QStringLiteral("refused");
        m_status.error = why;
        say(why);
        publishStatusLocked();
    }

    // m_unsaved makes run() save before anything else. The status is published only when the
    // worker goes from idle to pending, and the notify wakes a waiting run().
    void changedLocked() {
        m_unsaved = true;
        const bool wasDirty = m_schedule.dirty();
        m_schedule.markDirty();
        if (!wasDirty && !m_delivering)
            publishStatusLocked();
        m_wake.notify_all();
    }

    // Takes the unique_lock held and returns with it held again. The file is written with the lock
    // released so incoming values are not held up by the disk. m_unsaved is cleared before
    // unlocking, so a change made during the write sets it again and run() saves once more. Names
    // taken here are published only when this save succeeded.
    void saveLocked(std::unique_lock<std::mutex>& lock) {
        const SignState copy = m_state;
        std::set<QString> names;
        names.swap(m_unpublished);
        m_unsaved = false;
        lock.unlock();
        QString error;
        const bool saved = m_file.save(copy, &error);
        if (!saved)
            say(error);
        lock.lock();
        // Newer values than the copy's are in m_unpublished again and follow with the next save.
        for (const QString& name : names)
            if (const auto it = copy.values.find(name); saved && it != copy.values.end())
                m_mqtt.publish(signTopic(m_sign.name, QStringLiteral("var/") + name), it->second.toUtf8(), true);
    }

    struct Outcome {
        // reached starts true, so an attempt with nothing to send counts as reached.
        bool reached = true; // every contact with the card succeeded
        bool contacted = false;
        bool clockSet = false;
        int sent = 0;
        QString error;
        // -1 means not measured; SignStatus::toJson leaves such times out.
        qint64 compileMs = -1;
        qint64 transferMs = -1;
    };

    void run() {
        // The lock is held throughout except while waiting, inside saveLocked and during
        // deliver().
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            // Values are kept as soon as they come: a restarted agent still has them.
            if (m_unsaved) {
                saveLocked(lock);
                continue;
            }
            const qint64 now = monotonicMs();
            const std::optional<qint64> next = m_schedule.nextAttempt(now);
            // Nothing pending: sleep until changedLocked() or stop() notifies; every wake goes
            // round the loop again.
            if (!next) {
                m_wake.wait(lock);
                continue;
            }
            // An attempt later on: a timed wait, ended early by a change or stop, after which the
            // schedule is asked again.
            if (*next > now) {
                m_wake.wait_for(lock, std::chrono::milliseconds(*next - now));
                continue;
            }
            const bool clockDue = m_schedule.clockDue(now);
            m_schedule.started(now);
            m_delivering = true;
            // Delivery works on a copy of the values, so values arriving meanwhile wait for the
            // next attempt.
            const AgentValues values = m_state.values;
            publishStatusLocked();
            lock.unlock();
            const Outcome o = deliver(values, clockDue);
            lock.lock();
            m_delivering = false;
            // A stop that cut the delivery short counts as neither success nor failure: markDirty
            // leaves the change pending.
            if (o.reached)
                m_schedule.succeeded(monotonicMs(), o.clockSet);
            else if (!m_stopping)
                m_schedule.failed(monotonicMs());
            else
                m_schedule.markDirty();
            // A failed attempt sets offline; an attempt that never opened the port keeps the
            // previous online value.
            m_status.online = o.reached && (o.contacted || m_status.online);
            m_status.lastSend = m_state.lastSend;
            m_status.compileMs = o.compileMs;
            m_status.transferMs = o.transferMs;
            m_status.error = o.error;
            // Precedence: stopped, then unreachable, then a compile or skip error ("failed"), then
            // "sent" or "unchanged".
            if (m_stopping && !o.reached)
                m_status.result = QStringLiteral("stopped");
            else if (!o.reached)
                m_status.result = QStringLiteral("unreachable");
            else if (!o.error.isEmpty())
                m_status.result = QStringLiteral("failed");
            else
                m_status.result = o.sent > 0 ? QStringLiteral("sent") : QStringLiteral("unchanged");
            if (!o.reached)
                say(QStringLiteral("%1; trying again in a while").arg(o.error));
            publishStatusLocked();
        }
    }

    // Compiles with the values, then gives the card what differs from what it was last given.
    Outcome deliver(const AgentValues& values, bool clockDue) {
        Outcome o;
        QElapsedTimer timer;
        timer.start();
        std::vector<SlotPackage> packages;
        QString compileError;
        const bool compiled =
            m_programs.compile(values, m_options.workDir + u'/' + m_sign.name, packages, &compileError);
        o.compileMs = timer.elapsed();
        if (!compiled)
            say(compileError);

        std::vector<TransferLine> lines;
        std::vector<QByteArray> digests;
        std::optional<int> brightness;
        {
            std::lock_guard lock(m_mutex);
            for (const SlotPackage& p : packages) {
                if (int(lines.size()) <= p.slot) {
                    lines.resize(size_t(p.slot + 1), TransferLine{QString(), QString(), false});
                    digests.resize(size_t(p.slot + 1));
                }
                const auto it = m_state.delivered.find(p.slot);
                lines[size_t(p.slot)] = {p.line, p.path, it == m_state.delivered.end() || it->second != p.digest};
                digests[size_t(p.slot)] = p.digest;
            }
            if (m_state.brightness && m_state.brightness != m_state.brightnessDelivered)
                brightness = m_state.brightness;
        }
        const bool anyLine = std::any_of(lines.begin(), lines.end(), [](const TransferLine& l) { return l.checked; });
        // Nothing to send: no port is opened, contacted stays false, reached stays true and only a
        // compile error is reported.
        if (!anyLine && !brightness && !clockDue) {
            o.error = compiled ? QString() : compileError;
            return o;
        }

        timer.restart();
        KeepingReporter rep;
        QtSerialPort port;
        SleepPause pause;
        SerialLink link(port, pause, rep);
        link.setFast(m_options.fast);
        o.contacted = true;
        LinkResult r = LinkResult::Done;
        if (anyLine) {
            TransferView view;
            // Called from inside sendPrograms for each acknowledged line; line is the slot index
            // into digests.
            view.sent = [&](int line) {
                std::unique_lock lock(m_mutex);
                m_state.delivered[line] = digests[size_t(line)];
                m_state.lastSend = QDateTime::currentDateTimeUtc();
                // Recorded before anything else happens: a restart must not send it again, nor miss
                // a slot that was not finished.
                saveLocked(lock);
            };
            // Lets stop() end a transfer; a stopped transfer is turned into Failed so the attempt
            // is not reached and is reported as stopped.
            view.stopRequested = [this] {
                std::lock_guard lock(m_mutex);
                return m_stopping;
            };
            const TransferOutcome t = sendPrograms(link, rep, m_sign.port, lines, false, view);
            r = t.result;
            o.sent = t.sent;
            // Programs skipped while the link itself succeeded are an error with reached still
            // true, so the result is "failed", not "unreachable".
            if (r == LinkResult::Done && t.skipped > 0)
                o.error = QStringLiteral("%1 programs not sent").arg(t.skipped);
            if (t.stopped)
                r = LinkResult::Failed;
        }
        // Brightness goes only after the programs went through: the playlist is switched to fixed
        // mode at the asked level and sent.
        if (r == LinkResult::Done && brightness) {
            BrightnessSettings b = BrightnessSettings::of(m_programs.playList());
            b.setMode(BrightnessSettings::Fixed);
            b.setFixedLevel(*brightness);
            b.storeTo(m_programs.playList());
            r = sendBrightness(link, rep, m_sign.port, m_programs.playList());
            if (r == LinkResult::Done) {
                std::unique_lock lock(m_mutex);
                m_state.brightnessDelivered = *brightness;
                m_state.lastSend = QDateTime::currentDateTimeUtc();
                saveLocked(lock);
                ++o.sent;
            }
        }
        // The clock is set last and only when everything before succeeded; clockSet tells the
        // schedule it was done.
        if (r == LinkResult::Done && clockDue) {
            r = setCardTime(link, rep, m_sign.port, systemClock());
            o.clockSet = r == LinkResult::Done;
        }
        link.close();
        o.transferMs = timer.elapsed();
        o.reached = r == LinkResult::Done;
        // A link error replaces a skip error; a compile error is reported only when nothing else
        // went wrong.
        if (!o.reached)
            o.error = linkErrorPhrase(r);
        else if (o.error.isEmpty() && !compiled)
            o.error = compileError;
        if (o.sent > 0)
            say(QStringLiteral("delivered %1 (compile %2 ms, transfer %3 ms)")
                    .arg(o.sent)
                    .arg(o.compileMs)
                    .arg(o.transferMs));
        return o;
    }

    AgentSign m_sign;
    const AgentOptions& m_options;
    MqttLink& m_mqtt;
    std::function<void(const QString&)> m_log;
    SignPrograms m_programs;
    // Filled by load() and only read afterwards, which is why announce and setValue read it
    // without the lock.
    QStringList m_fields;
    AgentValues m_current;           // every field's value as the texts show it
    std::set<QString> m_unpublished; // values taken but not yet kept

    // Guards m_state, m_current, m_unpublished, m_status, m_schedule and the three flags below.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    SendSchedule m_schedule;
    SignStateFile m_file;
    SignState m_state;
    SignStatus m_status;
    bool m_unsaved = false;
    // True while deliver() runs unlocked; keeps status pending and stops changedLocked
    // republishing it.
    bool m_delivering = false;
    bool m_stopping = false;
    std::unique_ptr<QThread> m_thread;
};

namespace {

// One glyph check for the process, made on the first start() and never replaced; setValue
// dereferences it, so it must exist before any message arrives.
std::unique_ptr<GlyphCheck>& glyphCheck() {
    static std::unique_ptr<GlyphCheck> check;
    return check;
}

} // namespace

Agent::Agent(std::vector<AgentSign> signs, AgentOptions options)
    : m_signs(std::move(signs)), m_options(std::move(options)) {}

Agent::~Agent() {
    stop();
}

// Workers are loaded in order and the first failure drops all of them, its message prefixed with
// the sign name; error must not be null.
bool Agent::start(QString* error) {
    for (const AgentSign& s : m_signs) {
        auto w = std::make_unique<SignWorker>(s, m_options, m_mqtt, log);
        if (!w->load(error)) {
            *error = s.name + QStringLiteral(": ") + *error;
            m_workers.clear();
            return false;
        }
        m_workers.push_back(std::move(w));
    }
    // Created before the connection starts, since a set message may come as soon as it is up.
    if (!glyphCheck())
        glyphCheck() = std::make_unique<GlyphCheck>(fallbackFamilies());
    MqttOptions mqtt = m_options.mqtt;
    // The broker publishes this will if the connection is lost without stop(), marking the agent
    // offline.
    mqtt.willTopic = agentStateTopic(m_options.host);
    mqtt.willPayload = "offline";
    // Callbacks are installed before m_mqtt.start so no early connection or message is missed.
    m_mqtt.connected = [this] { connected(); };
    m_mqtt.message = [this](const QString& topic, const QByteArray& payload) { received(topic, payload); };
    m_mqtt.disconnected = [this](const QString& why) {
        if (log && m_running)
            log(QStringLiteral("broker: %1; connecting again").arg(why));
    };
    // Set before connecting so a disconnection during start is logged; worker threads start only
    // once the connection has started.
    m_running = true;
    if (!m_mqtt.start(mqtt, error)) {
        m_running = false;
        m_workers.clear();
        return false;
    }
    for (auto& w : m_workers)
        w->start();
    return true;
}

// Workers are joined first so no delivery publishes a status after the offline ones. m_running is
// cleared before m_mqtt.stop so the closing disconnection is not logged, and the early return
// makes the destructor's call after stop() do nothing.
void Agent::stop() {
    if (!m_running)
        return;
    for (auto& w : m_workers)
        w->stop();
    for (auto& w : m_workers)
        w->publishOffline();
    m_mqtt.publish(agentStateTopic(m_options.host), "offline", true);
    m_mqtt.flush(3000);
    m_running = false;
    m_mqtt.stop();
    m_workers.clear();
}

// Runs on every (re)connection, so subscriptions and retained topics are renewed each time.
void Agent::connected() {
    if (log)
        log(QStringLiteral("broker: connected"));
    m_mqtt.publish(agentStateTopic(m_options.host), "online", true);
    for (auto& w : m_workers)
        w->announce(m_options.host);
}

// Only ledsmith/SIGN/var/FIELD/set and ledsmith/SIGN/brightness/set act:
// "ledsmith/hall/var/title/set" splits into five parts and sets "title" on the worker named
// "hall". The first worker with a matching name takes it; other shapes are ignored.
void Agent::received(const QString& topic, const QByteArray& payload) {
    const QStringList parts = topic.split(u'/');
    if (parts.size() < 4 || parts[0] != u"ledsmith" || parts.back() != u"set")
        return;
    for (auto& w : m_workers) {
        if (w->name() != parts[1])
            continue;
        if (parts.size() == 5 && parts[2] == u"var")
            w->setValue(parts[3], payload, *glyphCheck());
        else if (parts.size() == 4 && parts[2] == u"brightness")
            w->setBrightness(payload);
        return;
    }
}

} // namespace ledsmith
