/*
 * Reads XML into an owned tree of XmlElement nodes, each holding a name, its attributes and its
 * children. Text and comments are dropped. Both parseXmlTree overloads reset the tooLarge flag and
 * hand a QXmlStreamReader to a shared parse routine, which builds the tree while tracking open
 * elements on a stack. The byte-array overload also refuses oversized input before parsing.
 * Refusals for element count or size set tooLarge. Other faults only fill the error text and
 * return null.
 */
#include "project/xml_tree.h"

#include <QXmlStreamReader>

namespace ledsmith {

namespace {

// refuse differs from fail only in setting *tooLarge. It is used for the element count and size
// limits, not for depth, DTDs, entities or malformed XML. Each check runs as a start element is
// reached, so nothing after a refused element is read.
std::unique_ptr<XmlElement> parse(QXmlStreamReader& xml, QString* error, const XmlLimits& limits, bool* tooLarge) {
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return std::unique_ptr<XmlElement>();
    };
    auto refuse = [&](const QString& why) {
        if (tooLarge)
            *tooLarge = true;
        return fail(why);
    };
    xml.setNamespaceProcessing(false);
    std::unique_ptr<XmlElement> root;
    // The stack holds non-owning pointers into the tree owned by root. They stay valid because
    // moving a unique_ptr into a children vector does not move the element it points to.
    std::vector<XmlElement*> stack;
    int elements = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            return fail(QStringLiteral("document type declarations are not accepted"));
        case QXmlStreamReader::EntityReference:
            return fail(QStringLiteral("undeclared entity"));
        case QXmlStreamReader::StartElement: {
            // With the default limit of 100000, the 100001st start element is refused.
            if (++elements > limits.maxElements)
                return refuse(QStringLiteral("more than %1 elements").arg(limits.maxElements));
            // On a device there is no size check up front. The limit is compared with the reader's
            // character offset at each start element.
            if (xml.characterOffset() > limits.maxBytes)
                return refuse(QStringLiteral("larger than %1 bytes").arg(limits.maxBytes));
            // The depth check counts the elements already open. With maxDepth 32, an element that
            // would sit 33 levels deep is rejected.
            if (int(stack.size()) >= limits.maxDepth)
                return fail(QStringLiteral("elements nested too deeply"));
            auto e = std::make_unique<XmlElement>();
            e->name = xml.name().toString();
            e->attributes = xml.attributes();
            XmlElement* raw = e.get();
            // An empty stack means this is a top-level element. A second one after the first has
            // closed is reported here.
            if (stack.empty()) {
                if (root)
                    return fail(QStringLiteral("more than one root element"));
                root = std::move(e);
            } else {
                stack.back()->children.push_back(std::move(e));
            }
            stack.push_back(raw);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!stack.empty())
                stack.pop_back();
            break;
        default:
            break;
        }
    }
    // Malformed XML ends the read loop with hasError set. The message then gives the reader's
    // line, column and error text.
    if (xml.hasError())
        return fail(QStringLiteral("line %1, column %2: %3")
                        .arg(xml.lineNumber())
                        .arg(xml.columnNumber())
                        .arg(xml.errorString()));
    if (!root)
        return fail(QStringLiteral("no root element"));
    return root;
}

} // namespace

std::unique_ptr<XmlElement> parseXmlTree(const QByteArray& data, QString* error, const XmlLimits& limits,
                                         bool* tooLarge) {
    // Cleared first so a caller reusing the flag never sees a stale true.
    if (tooLarge)
        *tooLarge = false;
    // A byte array above maxBytes is refused without being parsed at all. With the default limit,
    // 64 MiB plus one byte is refused.
    if (data.size() > limits.maxBytes) {
        if (tooLarge)
            *tooLarge = true;
        if (error)
            *error = QStringLiteral("larger than %1 bytes").arg(limits.maxBytes);
        return nullptr;
    }
    QXmlStreamReader xml(data);
    return parse(xml, error, limits, tooLarge);
}

std::unique_ptr<XmlElement> parseXmlTree(QIODevice* device, QString* error, const XmlLimits& limits, bool* tooLarge) {
    if (tooLarge)
        *tooLarge = false;
    QXmlStreamReader xml(device);
    return parse(xml, error, limits, tooLarge);
}

} // namespace ledsmith
