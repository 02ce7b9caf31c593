// What an agent remembers about each sign across restarts, in a JSON file of its own under
// $XDG_STATE_HOME/ledsmith/agent/: the values it was given, the digest of the package it last
// delivered to each slot (recorded only once the card acknowledged the slot's end), the brightness
// asked for and delivered, and the last delivery. Every write replaces the file whole.
#pragma once

#include "agent/agent_values.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <map>
#include <optional>

namespace ledsmith {

struct SignState {
    QString port; // the delivered' digests belong to the card on this port
    AgentValues values;
    std::map<int, QByteArray> delivered; // slot (from 0) -> SHA-256 of the package delivered
    std::optional<int> brightness;       // asked for (1..16)
    std::optional<int> brightnessDelivered;
    QDateTime lastSend; // last delivery the card acknowledged, UTC

    QByteArray toJson() const;
    // A file that cannot be read as a state gives an empty state: the agent then sends everything once.
    static SignState fromJson(const QByteArray& json);
};

// $XDG_STATE_HOME/ledsmith/agent (~/.local/state/ledsmith/agent without it).
QString agentStateDir();

class SignStateFile {
public:
    SignStateFile(const QString& dir, const QString& sign);
    QString path() const { return m_path; }
    // The state of the sign; for another port than the one recorded, the delivered and the delivered
    // brightness are forgotten (another card), the values kept.
    SignState load(const QString& port) const;
    // Written to a temporary file beside it, synced and renamed over it; false with the reason.
    bool save(const SignState& state, QString* error) const;

private:
    QString m_path;
};

} // namespace ledsmith
