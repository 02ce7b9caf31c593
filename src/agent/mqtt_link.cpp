#include "agent/mqtt_link.h"

#include <QFileInfo>
#include <QUrl>

#include <mosquitto.h>

#include <chrono>

namespace ledsmith {

namespace {

struct Library {
    Library() { mosquitto_lib_init(); }
    ~Library() { mosquitto_lib_cleanup(); }
};

void useLibrary() {
    static Library library;
}

} // namespace

bool parseMqttUrl(const QString& text, QString& host, int& port, bool& tls) {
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
    mosquitto_reconnect_delay_set(m_client, 1, 30, true);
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
    if (!o.willTopic.isEmpty())
        mosquitto_will_set(m_client, o.willTopic.toUtf8().constData(), int(o.willPayload.size()),
                           o.willPayload.constData(), 1, true);
    // Not reachable yet is not an error: the network thread keeps trying.
    mosquitto_connect_async(m_client, o.host.toUtf8().constData(), o.port, o.keepAliveSeconds);
    if (mosquitto_loop_start(m_client) != MOSQ_ERR_SUCCESS) {
        *error = QStringLiteral("cannot start the MQTT client's thread");
        return false;
    }
    m_started = true;
    return true;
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
    if (rc != MOSQ_ERR_SUCCESS && rc != MOSQ_ERR_NO_CONN)
        return false;
    std::lock_guard lock(m_mutex);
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
    return m_acked.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
        return m_outstanding.empty() || !m_connected;
    }) && m_outstanding.empty();
}

void MqttLink::stop() {
    if (!m_started)
        return;
    m_started = false;
    mosquitto_disconnect(m_client);
    mosquitto_loop_stop(m_client, false);
}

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
    {
        std::lock_guard lock(link->m_mutex);
        link->m_connected = false;
        // Messages not acknowledged are sent again by the library on the next connection, or lost
        // with a clean session: nobody waits for them.
        link->m_outstanding.clear();
        link->m_early.clear();
    }
    link->m_acked.notify_all();
    if (link->disconnected)
        link->disconnected(QString::fromUtf8(mosquitto_strerror(rc)));
}

void MqttLink::onMessage(mosquitto*, void* self, const mosquitto_message* m) {
    auto* link = static_cast<MqttLink*>(self);
    if (link->message && m->topic)
        link->message(QString::fromUtf8(m->topic),
                      QByteArray(static_cast<const char*>(m->payload), m->payloadlen > 0 ? m->payloadlen : 0));
}

void MqttLink::onPublish(mosquitto*, void* self, int mid) {
    auto* link = static_cast<MqttLink*>(self);
    {
        std::lock_guard lock(link->m_mutex);
        if (!link->m_outstanding.erase(mid))
            link->m_early.insert(mid);
    }
    link->m_acked.notify_all();
}

} // namespace ledsmith
