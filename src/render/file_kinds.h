// What a content file is, from its name: the one rule the preview, compiling, the file grid, the
// document editors, scripted edits and the USB export all follow. Extensions are compared without
// regard to case, so "b.TXT" is the same document as "b.txt" and "logo.PNG" the same picture.
#pragma once

#include <QString>

namespace ledsmith {

// The extension of the file name in lower case, without its dot; empty when the file name (not a
// folder above it) has no dot or ends in one.
QString fileExtension(const QString& path);

// Whether the path's extension is `ext` (lower case, without the dot), in any case.
bool hasExtension(const QString& path, QLatin1String ext);

// ".rtf" and ".txt" are documents; any other extension is handed to the picture loader, which
// decides by the content; a name without a dot is nothing.
enum class ContentFileKind { None, Document, Picture };
ContentFileKind contentFileKind(const QString& path);

} // namespace ledsmith
