// The agent's topics and payloads:
//
//   ledsmith/<sign>/var/<name>/set      in: a field's new value (UTF-8 text)
//   ledsmith/<sign>/brightness/set      in: 1..16, fixed brightness
//   ledsmith/<sign>/var/<name>          out, retained: the field's current value
//   ledsmith/<sign>/brightness          out, retained: the brightness asked for
//   ledsmith/<sign>/status              out, retained: JSON, see SignStatus
//   ledsmith/agent/<host>/state         out, retained: online / offline (the last will)
//   homeassistant/<component>/ledsmith_<sign>_<entity>/config   Home Assistant discovery
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace ledsmith {

QString signTopic(const QString& sign, const QString& rest);
QString agentStateTopic(const QString& host);
// A host name fit for a topic level: '/', '+', '#' and blanks become '_'.
QString topicHost(const QString& host);

struct SignStatus {
    bool online = false;   // the agent serves the sign and its card answered the last contact
    QDateTime lastSend;    // the last delivery the card acknowledged; invalid: none yet
    QString result;        // "starting", "sent", "unchanged", "unreachable", "failed", "refused", "stopped"
    QString error;         // why, in words that stay the same in every language; empty when none
    bool pending = false;  // values or brightness not yet on the card
    qint64 compileMs = -1; // the last delivery's parts; -1: not measured
    qint64 transferMs = -1;
    QByteArray toJson() const;
};

struct DiscoveryMessage {
    QString topic;
    QByteArray payload; // JSON
};

// A Home Assistant device per sign: a text entity per field, a number for the brightness, a sensor
// for the status; all unavailable while the agent's state topic says offline.
std::vector<DiscoveryMessage> discoveryMessages(const QString& sign, const QStringList& fields, const QString& host);

} // namespace ledsmith
