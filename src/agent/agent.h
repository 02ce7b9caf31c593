// The agent: keeps a fleet's signs current with the values and brightness it is given over MQTT.
// Each sign has a worker thread of its own that compiles and delivers; the MQTT client's thread
// only takes messages in and publishes.
#pragma once

#include "agent/mqtt_link.h"
#include "model/editing.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace ledsmith {

struct AgentSign {
    QString name;
    QString port;
    QString project;  // absolute path
    QString varsFile; // values the sign starts with; empty: none
};

struct AgentOptions {
    MqttOptions mqtt;
    QString host;                 // names the agent's state topic
    qint64 minIntervalMs = 10000; // at most one delivery per sign in this time
    QString stateDir;             // what each sign's card was given
    QString workDir;              // each sign compiles into workDir/NAME
    ControllerDefaults defaults;
    bool fast = false; // the link's fast mode
};

class SignWorker;

class Agent {
public:
    Agent(std::vector<AgentSign> signs, AgentOptions options);
    ~Agent();

    // What the agent does, a line at a time (never a password); called from any thread.
    std::function<void(const QString&)> log;

    // Loads every project, then starts the workers and the connection; false with the reason when a
    // project cannot be read or the options cannot be used. Nothing is sent before it returns true.
    bool start(QString* error);
    // Ends cleanly: a delivery under way stops after its current block and is not reported as sent,
    // every status says offline, the state topic too, and the connection closes.
    void stop();

private:
    void connected();
    void received(const QString& topic, const QByteArray& payload);

    std::vector<AgentSign> m_signs;
    AgentOptions m_options;
    MqttLink m_mqtt;
    std::vector<std::unique_ptr<SignWorker>> m_workers;
    bool m_running = false;
};

} // namespace ledsmith
