/*
 * Wraps a libmosquitto client in a thread of its own. start configures the client, begins an
 * asynchronous connect and launches run, which drives mosquitto_loop and reconnects with a delay
 * that doubles from 1 to 30 seconds. The library's callbacks run on that thread, update shared
 * state under m_mutex and forward to the connected, message and disconnected handlers. publish and
 * onPublish pair message ids through m_outstanding and m_early so that flush can wait for
 * acknowledgements. stop sets m_stopping and joins the thread; the destructor calls it before
 * destroying the client.
 */
#include "agent/mqtt_link.h"

#include <QFileInfo>
#include <QUrl>

#include <mosquitto.h>

#include <algorithm>
#include <chrono>
#include <optional>

namespace ledsmith {

namespace {

// Runs mosquitto_lib_init and mosquitto_lib_cleanup once per process: the function-local static is
// built by the first MqttLink and torn down at exit.
struct Library {
    Library() { mosquitto_lib_init(); }
    ~Library() { mosquitto_lib_cleanup(); }
};

void useLibrary() {
    static Library library;
}

} // namespace

bool parseMqttUrl(const QString& text, QString& host, int& port, bool& tls) {
    // StrictMode rejects malformed text. A user, a path other than '/', a query or a fragment also
    // fail, so only a scheme, a host and a port pass.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() ||
        (!url.path().isEmpty() && url.path() != u"/") || url.hasQuery() || url.hasFragment())
        return false;
    if (url.scheme() == u"mqtt")
        tls = false;
    else if (url.scheme() == u"mqtts")
        tls = true;
    else
        return false;
    host = url.host();
    port = url.port(tls ? 8883 : 1883);
    return port > 0 && port <= 65535;
}

MqttLink::MqttLink() {
    useLibrary();
}

MqttLink::~MqttLink() {
    stop();
    if (m_client)
        mosquitto_destroy(m_client);
}

bool MqttLink::start(const MqttOptions& o, QString* error) {
    m_client = mosquitto_new(o.clientId.toUtf8().constData(), true, this);
    if (!m_client) {
        *error = QStringLiteral("cannot create an MQTT client");
        return false;
    }
    mosquitto_int_option(m_client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_connect_callback_set(m_client, &MqttLink::onConnect);
    mosquitto_disconnect_callback_set(m_client, &MqttLink::onDisconnect);
    mosquitto_message_callback_set(m_client, &MqttLink::onMessage);
    mosquitto_publish_callback_set(m_client, &MqttLink::onPublish);
    mosquitto_log_callback_set(m_client, &MqttLink::onLog);
    // Tells the library that its calls come from several threads: publish from callers, and the
    // loop from run.
    mosquitto_threaded_set(m_client, true);
    // The password is passed as raw bytes. A null QByteArray gives nullptr, so a user name can be
    // sent without a password.
    if (!o.user.isEmpty() &&
        mosquitto_username_pw_set(m_client, o.user.toUtf8().constData(),
                                  o.password.isNull() ? nullptr : o.password.constData()) != MOSQ_ERR_SUCCESS) {
        *error = QStringLiteral("the user name cannot be used");
        return false;
    }
    if (!o.caFile.isEmpty()) {
        if (!QFileInfo(o.caFile).isReadable()) {
            *error = QStringLiteral("cannot read the certificate authority file %1").arg(o.caFile);
            return false;
        }
        if (mosquitto_tls_set(m_client, QFile::encodeName(o.caFile).constData(), nullptr, nullptr, nullptr, nullptr) !=
            MOSQ_ERR_SUCCESS) {
            *error = QStringLiteral("cannot use the certificate authority file %1").arg(o.caFile);
            return false;
        }
    }
    // The will is set with QoS 1 and retained, so the broker replaces the retained state when the
    // link ends without a clean disconnect.
    if (!o.willTopic.isEmpty())
        mosquitto_will_set(m_client, o.willTopic.toUtf8().constData(), int(o.willPayload.size()),
                           o.willPayload.constData(), 1, true);
    // Not reachable yet is not an error: the network thread keeps trying.
    const int rc = mosquitto_connect_async(m_client, o.host.toUtf8().constData(), o.port, o.keepAliveSeconds);
    // Only invalid arguments and lack of memory fail start. Any other code falls through to run,
    // whose first failed loop enters the retry path.
    if (rc == MOSQ_ERR_INVAL || rc == MOSQ_ERR_NOMEM) {
        *error = QStringLiteral("cannot connect to %1: %2").arg(o.host, QString::fromUtf8(mosquitto_strerror(rc)));
        return false;
    }
    m_stopping = false;
    m_thread = std::thread([this] { run(); });
    m_started = true;
    return true;
}

void MqttLink::run() {
    int delaySeconds = 1;
    std::optional<std::chrono::steady_clock::time_point> stopBy;
    // The lock is held except around library and handler calls, so the callbacks can take m_mutex
    // themselves while inside mosquitto_loop.
    std::unique_lock lock(m_mutex);
    while (true) {
        // A snapshot of the loss count: if onDisconnect ran during this loop, the count differs
        // and the failure is not reported a second time below.
        const int losses = m_losses;
        lock.unlock();
        // Each call waits at most 500 ms, so a stop is noticed within about half a second.
        const int rc = mosquitto_loop(m_client, 500, 1);
        lock.lock();
        if (rc == MOSQ_ERR_SUCCESS) {
            // The delay resets only after a connection has succeeded, so repeated refusals keep
            // lengthening it.
            if (m_connected)
                delaySeconds = 1;
            // A goodbye the broker never takes does not hold the stop up for long.
            if (m_stopping && !stopBy)
                stopBy = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            if (stopBy && std::chrono::steady_clock::now() > *stopBy)
                return;
            continue;
        }
        if (m_stopping)
            return;
        // A refusal the library did not report as a disconnection (a failed TLS handshake, a
        // refused connection) is told here, with the library's reason.
        if (m_losses == losses && rc != MOSQ_ERR_NO_CONN) {
            QString why = QString::fromUtf8(mosquitto_strerror(rc));
            if (!m_lastError.isEmpty())
                why += QStringLiteral(" (%1)").arg(m_lastError);
            m_lastError.clear();
            lock.unlock();
            if (disconnected)
                disconnected(why);
            lock.lock();
        }
        // Sleeps for the delay unless stop wakes it; across failures the waits run 1, 2, 4, 8, 16,
        // 30, 30 seconds.
        if (m_wake.wait_for(lock, std::chrono::seconds(delaySeconds), [this] { return m_stopping; }))
            return;
        delaySeconds = std::min(delaySeconds * 2, 30);
        lock.unlock();
        const int again = mosquitto_reconnect(m_client);
        lock.lock();
        // A failed reconnect is reported, and the loop tries again after the next, longer delay.
        if (again != MOSQ_ERR_SUCCESS && !m_stopping) {
            const QString why = QString::fromUtf8(mosquitto_strerror(again));
            lock.unlock();
            if (disconnected)
                disconnected(why);
            lock.lock();
        }
    }
}

bool MqttLink::subscribe(const QString& pattern) {
    return m_client && mosquitto_subscribe(m_client, nullptr, pattern.toUtf8().constData(), 1) == MOSQ_ERR_SUCCESS;
}

bool MqttLink::publish(const QString& topic, const QByteArray& payload, bool retain) {
    if (!m_client)
        return false;
    // Not under m_mutex: the library may hold its own lock while it calls onPublish, which takes
    // m_mutex. The acknowledgement can come before the message is noted; it is noted as early then.
    int mid = 0;
    const int rc = mosquitto_publish(m_client, &mid, topic.toUtf8().constData(), int(payload.size()),
                                     payload.constData(), 1, retain);
    // MOSQ_ERR_NO_CONN counts as accepted: the message is queued by the library and its id is
    // still tracked.
    if (rc != MOSQ_ERR_SUCCESS && rc != MOSQ_ERR_NO_CONN)
        return false;
    std::lock_guard lock(m_mutex);
    // If onPublish already saw this id, the message was acknowledged and the id leaves m_early;
    // otherwise it waits in m_outstanding.
    if (!m_early.erase(mid))
        m_outstanding.insert(mid);
    return true;
}

bool MqttLink::isConnected() const {
    std::lock_guard lock(m_mutex);
    return m_connected;
}

bool MqttLink::flush(int timeoutMs) {
    std::unique_lock lock(m_mutex);
    // Returns false at once when disconnected with ids still noted, which happens for messages
    // published while offline. A disconnection during the wait clears the set, so the result is
    // then true.
    return m_acked.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
        return m_outstanding.empty() || !m_connected;
    }) && m_outstanding.empty();
}

void MqttLink::stop() {
    if (!m_started)
        return;
    m_started = false;
    // The network thread writes the goodbye, then sees the connection closed and ends.
    mosquitto_disconnect(m_client);
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

// rc is the CONNACK code. A refusal reaches disconnected with the library's text and leaves
// m_connected as it was.
void MqttLink::onConnect(mosquitto*, void* self, int rc) {
    auto* link = static_cast<MqttLink*>(self);
    if (rc != 0) {
        if (link->disconnected)
            link->disconnected(QString::fromUtf8(mosquitto_connack_string(rc)));
        return;
    }
    {
        std::lock_guard lock(link->m_mutex);
        link->m_connected = true;
    }
    if (link->connected)
        link->connected();
}

void MqttLink::onDisconnect(mosquitto*, void* self, int rc) {
    auto* link = static_cast<MqttLink*>(self);
    QString why = QString::fromUtf8(mosquitto_strerror(rc));
    {
        std::lock_guard lock(link->m_mutex);
        if (!link->m_lastError.isEmpty())
            why += QStringLiteral(" (%1)").arg(link->m_lastError);
        link->m_lastError.clear();
        link->m_connected = false;
        ++link->m_losses;
        // Messages not acknowledged are sent again by the library on the next connection, or lost
        // with a clean session: nobody waits for them.
        link->m_outstanding.clear();
        link->m_early.clear();
    }
    link->m_acked.notify_all();
    if (link->disconnected)
        link->disconnected(why);
}

void MqttLink::onMessage(mosquitto*, void* self, const mosquitto_message* m) {
    auto* link = static_cast<MqttLink*>(self);
    // A negative payload length is taken as empty.
    if (link->message && m->topic)
        link->message(QString::fromUtf8(m->topic),
                      QByteArray(static_cast<const char*>(m->payload), m->payloadlen > 0 ? m->payloadlen : 0));
}

void MqttLink::onLog(mosquitto*, void* self, int level, const char* text) {
    // Only error-level lines are kept; the next disconnection report appends the last one in
    // parentheses.
    if (!(level & MOSQ_LOG_ERR) || !text)
        return;
    auto* link = static_cast<MqttLink*>(self);
    std::lock_guard lock(link->m_mutex);
    link->m_lastError = QString::fromUtf8(text);
}

void MqttLink::onPublish(mosquitto*, void* self, int mid) {
    auto* link = static_cast<MqttLink*>(self);
    {
        std::lock_guard lock(link->m_mutex);
        // An acknowledgement for an id that publish has not noted yet is parked in m_early, where
        // publish finds it.
        if (!link->m_outstanding.erase(mid))
            link->m_early.insert(mid);
    }
    link->m_acked.notify_all();
}

} // namespace ledsmith
