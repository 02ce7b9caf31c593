// The agent's connection to an MQTT broker, on a network thread of its own: it connects, keeps
// reconnecting with a growing delay when the broker goes away or refuses (a TLS failure too, which
// ends libmosquitto's own loop for good), and leaves a last will.
#pragma once

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

struct mosquitto;
struct mosquitto_message;

namespace ledsmith {

struct MqttOptions {
    QString host;
    int port = 1883;
    QString user;
    QByteArray password; // never logged
    QString caFile;      // TLS with this authority; empty: plain
    QString clientId;
    QString willTopic; // published by the broker, retained, when the agent vanishes
    QByteArray willPayload;
    int keepAliveSeconds = 30;
};

// "mqtt://HOST[:PORT]" (1883) or "mqtts://HOST[:PORT]" (8883); false for anything else.
bool parseMqttUrl(const QString& url, QString& host, int& port, bool& tls);

class MqttLink {
public:
    MqttLink();
    ~MqttLink();
    MqttLink(const MqttLink&) = delete;
    MqttLink& operator=(const MqttLink&) = delete;

    // Called on the network thread: after each (re)connection, for each message, after a loss.
    std::function<void()> connected;
    std::function<void(const QString& topic, const QByteArray& payload)> message;
    std::function<void(const QString& why)> disconnected;

    // Starts connecting in the background; false with the reason when the options cannot be used.
    bool start(const MqttOptions& options, QString* error);
    bool subscribe(const QString& pattern);
    // QoS 1. False when the client refused it (not connected messages are queued by the library).
    bool publish(const QString& topic, const QByteArray& payload, bool retain);
    bool isConnected() const;
    // Waits (at most timeoutMs) until the broker acknowledged every message published so far.
    bool flush(int timeoutMs);
    // Disconnects cleanly (no last will) and stops the network thread.
    void stop();

private:
    static void onConnect(mosquitto*, void* self, int rc);
    static void onDisconnect(mosquitto*, void* self, int rc);
    static void onMessage(mosquitto*, void* self, const mosquitto_message* m);
    static void onPublish(mosquitto*, void* self, int mid);
    static void onLog(mosquitto*, void* self, int level, const char* text);
    void run();

    mosquitto* m_client = nullptr;
    bool m_started = false;
    mutable std::mutex m_mutex;
    std::condition_variable m_acked;
    std::set<int> m_outstanding; // published, not yet acknowledged
    std::set<int> m_early;       // acknowledged before publish() noted them
    bool m_connected = false;
    QString m_lastError; // the library's last error line (TLS says why only there)
    int m_losses = 0;    // disconnections reported by the library
    bool m_stopping = false;
    std::condition_variable m_wake;
    std::thread m_thread;
};

} // namespace ledsmith
