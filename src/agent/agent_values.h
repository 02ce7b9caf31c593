// What the agent takes from the broker: a field's name from a topic and its value from a payload. A
// value is text only; what cannot be shown on the sign as text is refused with the reason.
#pragma once

#include <QByteArray>
#include <QRawFont>
#include <QString>

#include <map>
#include <mutex>
#include <vector>

namespace ledsmith {

using AgentValues = std::map<QString, QString>;

// Longest value, in characters.
constexpr int kMaxAgentValueLength = 1000;

// A name that may stand in a topic: [A-Za-z0-9_-], 1 to 64 of them. Anything else ('/', '+', '#',
// spaces, other scripts) could reach other topics or match many.
bool isTopicName(const QString& name);

// Decodes and checks a payload. Refused: not UTF-8, longer than kMaxAgentValueLength characters,
// or a line break or other control character. Empty `why` when it is accepted.
QString decodeValue(const QByteArray& payload, QString* why);

// The faces a sign's texts are drawn with; a character that none of them has would be a blank on the
// sign. Thread-safe.
class GlyphCheck {
public:
    explicit GlyphCheck(const std::vector<QString>& families);
    // The first character of `text` that no face can draw, as "U+XXXX"; empty when all can.
    QString missing(const QString& text) const;

private:
    mutable std::mutex m_mutex;
    std::vector<QRawFont> m_fonts;
};

// The faces the project's renderer falls back to for any face: the default face and the CJK face.
std::vector<QString> fallbackFamilies();

} // namespace ledsmith
