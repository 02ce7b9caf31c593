// Opening a project file: the file is read into a model of its own, built through the model's editing
// rules (the program and window limits, a window held inside its program's area), and handed back
// with its problems. Nothing of the editor is involved; the caller puts the model in place.
#pragma once

#include <QString>

#include <memory>

namespace ledsmith {

struct ControllerDefaults;

class Reporter;
struct screen_list_struct;

enum class OpenResult {
    Opened,      // read completely
    NotAProject, // root element other than "Media": nothing read, no message
    BadVersion,  // "无法识别的版本"
    Damaged,     // "文件已损坏无法识别的格式"; what was read before the fault stays
    TooLarge,    // "项目文件太大, 无法打开": more elements or bytes than any project has; nothing read
};

struct ReadProject {
    OpenResult result = OpenResult::Damaged;
    // The project: the screen's settings that a file does not hold (controller, capacities, limits)
    // come from the model it replaces. Without programs unless something was read; null only when
    // that model had no screen. The first program is current.
    std::unique_ptr<screen_list_struct> model;
    // A technical reason for a damaged or too large file (for logs and the command line).
    QString detail;
};

// Reads `path`. Problems (refusals, windows taken inside the screen, messages for a file that cannot
// be opened) go to `problems`; nothing else is said.
ReadProject readProject(const QString& path, const screen_list_struct& replaced, Reporter& problems);

// Reads `path` on its own, into the screen a new project starts with (`defaults` from led.ctl), as the
// fleet and the agent do: the model with its play list, or null with why in a fixed English phrase
// that scripts read.
std::unique_ptr<screen_list_struct> readProjectAlone(const QString& path, const ControllerDefaults& defaults,
                                                     Reporter& problems, QString* why);

} // namespace ledsmith
