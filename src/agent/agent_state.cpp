/*
 * Turns a SignState into indented JSON and back, and reads and writes it as one file per sign.
 * Reading is lenient: an entry that fails its check is dropped rather than failing the whole
 * state, so a damaged file yields fewer remembered deliveries and the agent sends those again.
 * SignStateFile::load also forgets what was delivered when the sign's port has changed.
 */
#include "agent/agent_state.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace ledsmith {

// Slots become decimal keys and digests hex; an absent brightness or send time is left out rather
// than written as null.
QByteArray SignState::toJson() const {
    QJsonObject o;
    o[QStringLiteral("port")] = port;
    QJsonObject v;
    for (const auto& [name, value] : values)
        v[name] = value;
    o[QStringLiteral("values")] = v;
    QJsonObject s;
    for (const auto& [slot, digest] : delivered)
        s[QString::number(slot)] = QString::fromLatin1(digest.toHex());
    o[QStringLiteral("delivered")] = s;
    if (brightness)
        o[QStringLiteral("brightness")] = *brightness;
    if (brightnessDelivered)
        o[QStringLiteral("brightness_delivered")] = *brightnessDelivered;
    if (lastSend.isValid())
        o[QStringLiteral("last_send")] = lastSend.toUTC().toString(Qt::ISODate);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

SignState SignState::fromJson(const QByteArray& json) {
    SignState st;
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    // Anything other than a JSON object gives a default state.
    if (!doc.isObject())
        return st;
    const QJsonObject o = doc.object();
    st.port = o.value(QStringLiteral("port")).toString();
    const QJsonObject v = o.value(QStringLiteral("values")).toObject();
    for (auto it = v.begin(); it != v.end(); ++it) {
        QString why;
        const QString value = it.value().toString();
        // A value is kept only under a topic-name key, as a JSON string that decodeValue takes
        // without complaint.
        if (isTopicName(it.key()) && it.value().isString() && !decodeValue(value.toUtf8(), &why).isNull() &&
            why.isEmpty())
            st.values[it.key()] = value;
    }
    const QJsonObject s = o.value(QStringLiteral("delivered")).toObject();
    for (auto it = s.begin(); it != s.end(); ++it) {
        bool ok = false;
        const int slot = it.key().toInt(&ok);
        const QByteArray digest = QByteArray::fromHex(it.value().toString().toLatin1());
        // Slots 0..255 with a 32-byte digest, the size of a SHA-256: "3": followed by 64 hex
        // digits is kept as slot 3.
        if (ok && slot >= 0 && slot < 256 && digest.size() == 32)
            st.delivered[slot] = digest;
    }
    auto level = [&](const char* key) -> std::optional<int> {
        // A missing or non-numeric entry reads as 0, which falls outside 1..16 and so gives no
        // level.
        const int b = o.value(QLatin1String(key)).toInt(0);
        return b >= 1 && b <= 16 ? std::optional<int>(b) : std::nullopt;
    };
    st.brightness = level("brightness");
    st.brightnessDelivered = level("brightness_delivered");
    st.lastSend = QDateTime::fromString(o.value(QStringLiteral("last_send")).toString(), Qt::ISODate);
    return st;
}

QString agentStateDir() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored, as the XDG base directory rules require.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/ledsmith/agent");
}

SignStateFile::SignStateFile(const QString& dir, const QString& sign)
    : m_path(dir + u'/' + sign + QStringLiteral(".json")) {}

SignState SignStateFile::load(const QString& port) const {
    QFile f(m_path);
    // A missing or unopenable file gives a default state; at most 1 MiB is read, so a longer file
    // is cut short and then does not parse.
    SignState st = f.open(QIODevice::ReadOnly) ? SignState::fromJson(f.read(1 << 20)) : SignState();
    // A default state has an empty port, so a new file keeps nothing delivered unless the given
    // port is empty too.
    if (st.port != port) {
        st.delivered.clear();
        st.brightnessDelivered.reset();
    }
    st.port = port;
    return st;
}

bool SignStateFile::save(const SignState& state, QString* error) const {
    // A failed mkpath is not checked here; it shows up as the open failing with its reason.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly) || f.write(state.toJson()) < 0 || !f.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(m_path, f.errorString());
        return false;
    }
    return true;
}

} // namespace ledsmith
