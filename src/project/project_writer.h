// Writing a project file (*.led): XML, root "Media" version "1.0.0", UTF-8.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace ledsmith {

struct screen_list_struct;

// The one-line description of this machine's system that heads the file's comment.
QString systemDescription();

// The document for the current screen. `prj_file` must already hold the path it will be saved to.
QByteArray projectDocument(const screen_list_struct& root, const QDateTime& savedAt);

// Sets `prj_file` to path and saves the project there. The file is written beside and then put in
// place, so a failed save never leaves a half-written project. On failure, error says why.
bool saveProject(screen_list_struct& root, const QString& path, QString* error = nullptr);

} // namespace ledsmith
