#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace ledsmith {

// Deepest group nesting read: far beyond what editors write, and a bounded state stack (about a
// megabyte) for a file that nests without end.
constexpr int kMaxRtfDepth = 10000;

// Loads RTF into `doc`, replacing its content. Covers what WordPad, Word and LibreOffice
// write for plain formatted text: fonts (with their character sets), sizes, colours,
// bold/italic/underline/strike, alignment, indents and paragraph spacing. Pictures, fields'
// instructions, style sheets and other metadata are skipped.
//
// Returns false when the data is not RTF or is damaged beyond trust (group nesting deeper
// than the reader allows); `doc` then holds whatever was read before the failure.
// Recoverable damage (a truncated file, stray closing braces) still loads and returns
// true, with a description left in `*error`, so callers can show or ignore it.
bool readRtf(const QByteArray& rtf, QTextDocument& doc, QString* error = nullptr);

// As readRtf, from a file. Fails with an error text when the file cannot be read.
bool readRtfFile(const QString& path, QTextDocument& doc, QString* error = nullptr);

} // namespace ledsmith
