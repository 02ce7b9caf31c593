#pragma once

#include <QByteArray>

class QTextDocument;

namespace ledsmith {

// Saves `doc` as RTF (code page 936 header, text as \uN escapes), keeping the properties
// readRtf understands. The output depends only on the document, so writing what was read
// from our own output gives the same bytes.
QByteArray writeRtf(const QTextDocument& doc);

} // namespace ledsmith
