// Scripted edits: a list of targets (a program, or a window of a program) each followed by the
// changes to make to it, applied through the same commands the editor pushes. The command line's
// `edit` runs them so that a sign can be changed from a script (today's price, a queue number).
// Every value is checked before anything changes, so a bad script changes nothing.
#pragma once

#include <QJsonArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace ledsmith {

class EditorSession;

struct EditOption {
    QString name;  // "--text", "--geometry", ...
    QString value; // as typed ("" for none)
};

struct EditTarget {
    bool window = false; // --window P/W, else --program P
    QString address;     // P or P/W
    std::vector<EditOption> options;
};

// The options each target kind takes, for the help text and the parser.
QStringList programEditOptions();
QStringList windowEditOptions();

// Splits the arguments after the project into targets; false with a message on a malformed list.
bool parseEditArguments(const QStringList& args, std::vector<EditTarget>& targets, QString* error);

struct EditContext {
    QString documentDir; // where a subtitle without a document gets one
    // Saving to another file (--out) leaves the original project whole, its documents included: a
    // subtitle's new text then goes into a new document in documentDir instead of over the old one.
    bool keepOriginalDocuments = false;
};

// Applies every target's options in order as one undo macro. On any error the macro is undone, the
// model is as before, and `error` says which target and option and why. `changes` receives one entry
// per applied option (target, option, value, before).
bool applyEdits(EditorSession& session, const std::vector<EditTarget>& targets, const EditContext& context,
                QString* error, QJsonArray* changes = nullptr);

} // namespace ledsmith
