// A small element tree read with QXmlStreamReader, with limits that keep a hostile file harmless:
// no document type declarations (so no entity tricks), bounded depth, element count and size.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QXmlStreamAttributes>

#include <memory>
#include <vector>

namespace ledsmith {

struct XmlElement {
    QString name;
    QXmlStreamAttributes attributes;
    std::vector<std::unique_ptr<XmlElement>> children;

    bool has(const QString& attr) const { return attributes.hasAttribute(attr); }
    QString value(const QString& attr) const { return attributes.value(attr).toString(); }
};

struct XmlLimits {
    int maxDepth = 32;
    int maxElements = 100000;
    qint64 maxBytes = 64 * 1024 * 1024;
};

// Parses a whole document; returns the root element, or nullptr with an error text. `tooLarge` is
// set when the document was refused for its size or element count rather than for a fault.
std::unique_ptr<XmlElement> parseXmlTree(const QByteArray& data, QString* error, const XmlLimits& limits = {},
                                         bool* tooLarge = nullptr);
// The same, reading from an open device as it parses: a file refused for its element count costs
// only what was read up to the refusal.
std::unique_ptr<XmlElement> parseXmlTree(QIODevice* device, QString* error, const XmlLimits& limits = {},
                                         bool* tooLarge = nullptr);

} // namespace ledsmith
