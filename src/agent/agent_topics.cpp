/*
 * Builds the MQTT topic names and JSON payloads the agent publishes. Sign topics sit under
 * ledsmith/SIGN/, the agent's state topic uses the host with characters MQTT gives meaning to
 * replaced, and the status is compact JSON. discoveryMessages produces Home Assistant configs: a
 * text entity per field, a brightness number and a status sensor, all sharing one device record
 * and the agent's state topic for availability.
 */
#include "agent/agent_topics.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ledsmith {

QString signTopic(const QString& sign, const QString& rest) {
    // The sign name goes in as given; an agent only subscribes to the names it was configured
    // with.
    return QStringLiteral("ledsmith/") + sign + u'/' + rest;
}

QString topicHost(const QString& host) {
    // Empty becomes "localhost"; level separators, wildcards, whitespace and control characters
    // become '_', so "my host/1" gives "my_host_1".
    QString h = host.isEmpty() ? QStringLiteral("localhost") : host;
    for (QChar& c : h)
        if (c == u'/' || c == u'+' || c == u'#' || c.isSpace() || c.category() == QChar::Other_Control)
            c = u'_';
    return h;
}

QString agentStateTopic(const QString& host) {
    return QStringLiteral("ledsmith/agent/") + topicHost(host) + QStringLiteral("/state");
}

QByteArray SignStatus::toJson() const {
    QJsonObject o;
    o[QStringLiteral("online")] = online;
    // Absent send time and empty error become JSON null rather than being left out, so a consumer
    // always finds the keys.
    o[QStringLiteral("last_send")] =
        lastSend.isValid() ? QJsonValue(lastSend.toUTC().toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
    o[QStringLiteral("result")] = result;
    o[QStringLiteral("error")] = error.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(error);
    o[QStringLiteral("pending")] = pending;
    if (compileMs >= 0)
        o[QStringLiteral("compile_ms")] = compileMs;
    if (transferMs >= 0)
        o[QStringLiteral("transfer_ms")] = transferMs;
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

namespace {

// Home Assistant's object ids are [a-zA-Z0-9_-]; sign names may hold letters of other scripts.
QString objectId(const QString& sign, const QString& entity) {
    QString id = QStringLiteral("ledsmith_");
    bool changed = false;
    for (const QChar c : sign) {
        // Only ASCII letters, digits, '_' and '-' pass; anything else becomes '_'.
        const bool ok = c.unicode() < 128 && (c.isLetterOrNumber() || c == u'_' || c == u'-');
        id += ok ? c : u'_';
        changed |= !ok;
    }
    // When anything was replaced, the hex of the whole name's UTF-8 keeps names that differ only
    // in replaced letters apart: "Café" gives "ledsmith_Caf__436166c3a9_sign".
    if (changed)
        id += u'_' + QString::fromLatin1(sign.toUtf8().toHex());
    return id + u'_' + entity;
}

} // namespace

std::vector<DiscoveryMessage> discoveryMessages(const QString& sign, const QStringList& fields, const QString& host) {
    // One device record is shared by every entity of the sign, so Home Assistant groups them
    // together.
    const QJsonObject device{
        {QStringLiteral("identifiers"), QJsonArray{objectId(sign, QStringLiteral("sign"))}},
        {QStringLiteral("name"), sign},
        {QStringLiteral("manufacturer"), QStringLiteral("LedSmith")},
        {QStringLiteral("model"), QStringLiteral("LED sign")},
    };
    // unique_id and object_id are the same id; availability follows the agent's state topic, so
    // every sign turns unavailable when the agent goes offline.
    auto common = [&](const QString& entity, const QString& name) {
        return QJsonObject{
            {QStringLiteral("name"), name},
            {QStringLiteral("unique_id"), objectId(sign, entity)},
            {QStringLiteral("object_id"), objectId(sign, entity)},
            {QStringLiteral("availability_topic"), agentStateTopic(host)},
            {QStringLiteral("payload_available"), QStringLiteral("online")},
            {QStringLiteral("payload_not_available"), QStringLiteral("offline")},
            {QStringLiteral("device"), device},
        };
    };
    auto message = [&](const QString& component, const QString& entity, const QJsonObject& o) {
        // The topic is homeassistant/COMPONENT/OBJECT_ID/config, the discovery prefix Home
        // Assistant reads by default.
        return DiscoveryMessage{QStringLiteral("homeassistant/%1/%2/config").arg(component, objectId(sign, entity)),
                                QJsonDocument(o).toJson(QJsonDocument::Compact)};
    };
    std::vector<DiscoveryMessage> out;
    for (const QString& field : fields) {
        QJsonObject o = common(QStringLiteral("var_") + field, field);
        o[QStringLiteral("command_topic")] = signTopic(sign, QStringLiteral("var/%1/set").arg(field));
        o[QStringLiteral("state_topic")] = signTopic(sign, QStringLiteral("var/") + field);
        // Home Assistant's own limit for a text entity; the agent takes up to 1000 characters.
        o[QStringLiteral("max")] = 255;
        o[QStringLiteral("mode")] = QStringLiteral("text");
        out.push_back(message(QStringLiteral("text"), QStringLiteral("var_") + field, o));
    }
    // Brightness as a slider from 1 to 16 in steps of 1, matching what setBrightness accepts.
    QJsonObject b = common(QStringLiteral("brightness"), QStringLiteral("Brightness"));
    b[QStringLiteral("command_topic")] = signTopic(sign, QStringLiteral("brightness/set"));
    b[QStringLiteral("state_topic")] = signTopic(sign, QStringLiteral("brightness"));
    b[QStringLiteral("min")] = 1;
    b[QStringLiteral("max")] = 16;
    b[QStringLiteral("step")] = 1;
    b[QStringLiteral("mode")] = QStringLiteral("slider");
    out.push_back(message(QStringLiteral("number"), QStringLiteral("brightness"), b));
    QJsonObject s = common(QStringLiteral("status"), QStringLiteral("Status"));
    s[QStringLiteral("state_topic")] = signTopic(sign, QStringLiteral("status"));
    // The sensor shows the status result; the rest of the status JSON arrives as attributes from
    // the same topic.
    s[QStringLiteral("value_template")] = QStringLiteral("{{ value_json.result }}");
    s[QStringLiteral("json_attributes_topic")] = signTopic(sign, QStringLiteral("status"));
    s[QStringLiteral("icon")] = QStringLiteral("mdi:led-strip");
    out.push_back(message(QStringLiteral("sensor"), QStringLiteral("status"), s));
    return out;
}

} // namespace ledsmith
