// Documents the editor creates for its text windows: "doc/" in the user's folder, named
// "<folder>文本_<program>_<n>.rtf" (image-text) or "<folder>字幕_<program>_<n>.rtf" (subtitle), the
// first free n of 0..200.
#pragma once

#include <QHash>
#include <QString>

#include <functional>

namespace ledsmith {

enum class DocumentKind { ImageText, Subtitle };

// The first free name, creating the folder when missing; empty when every name is taken (an
// existing document is never overwritten) or the folder cannot be made.
QString newDocumentPath(const QString& docDir, DocumentKind kind, int programIndex);

// Writes an empty rich-text document there, never replacing a file; false with a reason otherwise.
bool createEmptyDocument(const QString& path, QString* error = nullptr);

// Whether a content file is one of the documents above (by its name, wherever it lies).
bool isEditorDocument(const QString& path);

// A copy of each editor document among `paths` in docDir, under the first free names, for a project
// saved under another name. Old path -> copy; false (with a reason, and no copy left behind) when one
// cannot be made.
bool copyEditorDocuments(const QStringList& paths, const QString& docDir, QHash<QString, QString>& copies,
                         QString* error = nullptr);

struct program_struct;
struct panel_struct;
struct screen_list_struct;
// Calls `visit` with every content file's name of the model part, which it may change.
using FileNameVisitor = std::function<void(QString& fileName)>;
void visitFileNames(panel_struct& window, const FileNameVisitor& visit);
void visitFileNames(program_struct& program, const FileNameVisitor& visit);
void visitFileNames(screen_list_struct& root, const FileNameVisitor& visit);

} // namespace ledsmith
