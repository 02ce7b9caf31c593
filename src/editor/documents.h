// Documents the editor creates for its text windows: "doc/" in the user's folder, named
// "<folder>文本_<program>_<n>.rtf" (image-text) or "<folder>字幕_<program>_<n>.rtf" (subtitle), the
// first free n of 0..200.
#pragma once

#include <QString>

namespace ledsmith {

enum class DocumentKind { ImageText, Subtitle };

// The first free name, creating the folder when missing; empty when every name is taken (an
// existing document is never overwritten) or the folder cannot be made.
QString newDocumentPath(const QString& docDir, DocumentKind kind, int programIndex);

// Writes an empty rich-text document there, never replacing a file; false with a reason otherwise.
bool createEmptyDocument(const QString& path, QString* error = nullptr);

} // namespace ledsmith
