// Opening a project file: the model is rebuilt by replaying the editor's commands, so the tree,
// the canvas boxes and the previews come out as if the operator had built the project by hand.
#pragma once

#include <QString>

namespace ledsmith {

class EditorCommands;

enum class OpenResult {
    Opened,      // read completely
    NotAProject, // root element other than "Media": nothing read, no message
    BadVersion,  // "无法识别的版本"
    Damaged,     // "文件已损坏无法识别的格式"; what was read before the fault stays
    TooLarge,    // "项目文件太大, 无法打开": more elements or bytes than any project has; nothing read
};

// Replaces the current project with the file's content. Messages go through the commands' Reporter.
// `detail` receives a technical reason for a damaged or too large file (for logs and the command line).
OpenResult openProject(EditorCommands& commands, const QString& path, QString* detail = nullptr);

} // namespace ledsmith
