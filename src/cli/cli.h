// The command line's shared pieces: sub-command registration, the printing Reporter and the model
// context every sub-command starts from.
#pragma once

#include "app/app_paths.h"
#include "model/records.h"
#include "model/reporter.h"
#include "project/project_reader.h"

#include <QStringList>
#include <QTextStream>

#include <functional>
#include <memory>

namespace ledsmith::cli {

// Prints log lines and messages to standard error; answers questions from a fixed policy.
class PrintingReporter : public Reporter {
public:
    bool quiet = false; // only yellow and red lines
    bool assumeYes = true;
    void log(LogColor color, const QString& text) override;
    void message(const QString& text, const QString& title = {}) override;
    bool confirm(const QString& text, const QString& title) override;
    bool question(const QString& text, const QString& title) override;
    bool input(const QString& title, const QString& prompt, int mode, QString& value) override;
};

struct Context {
    AppPaths paths;
    PrintingReporter reporter;
    // The model a command works on: the screen a new project starts with (startModel), or the
    // project as readProject returned it (openProject).
    std::unique_ptr<screen_list_struct> model;
    QTextStream out{stdout};
    QTextStream err{stderr};

    screen_list_struct& root() { return *model; }
    // Creates the root screen from led.ctl; false (with the message) when led.ctl is missing.
    bool startModel();
    // Reads a project into the screen led.ctl describes and holds the model read, whole or as far
    // as it was read; `detail` is why a file was damaged or too large.
    OpenResult openProject(const QString& path, QString* detail = nullptr);
    // The same for commands that need the whole file: says why and returns false when it was not
    // read completely.
    bool openProjectFile(const QString& path);
};

struct Command {
    QString name;
    QString usage;   // the synopsis after "ledsmith-cli "
    QString summary; // one line for the command list
    std::function<int(Context&, QStringList)> run;
    QString help = {}; // the whole text for COMMAND --help; empty: usage and summary
};

// A command line that cannot mean anything (an option without its value); the program prints it
// and ends with status 2.
struct UsageError {
    QString text;
};

// Sub-commands register themselves from their own source files.
struct Registration {
    explicit Registration(Command c);
};
const std::vector<Command>& commands();

// Pops "--name VALUE" or "--name=VALUE" from args; returns the value, or an empty string when the
// option is absent. Given with an empty value or none at all it throws UsageError: an empty value
// never stands for a default.
QString takeOption(QStringList& args, const QString& name);
bool takeFlag(QStringList& args, const QString& name);

} // namespace ledsmith::cli
