// Fields in a sign's texts: "{{name}}" anywhere in a subtitle or an image-text document is filled
// with its value as the document is read, for the controller files, the previews and the editor's
// canvas alike.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class QTextDocument;

namespace ledsmith {

class FieldValues;
struct panel_struct;
struct play_list_struct;

// The names of the fields in a text, each once, in order of first use.
QStringList fieldNamesIn(const QString& text);

// Replaces each "{{name}}" that has a value by the value, as plain text in the format of the field's
// first character, whatever runs the writer split the field into. A value is never searched for
// fields again. A field without a value stays as written and its name goes to `missing` (once).
void fillFields(QTextDocument& doc, const FieldValues* values, QStringList* missing = nullptr);

// The values a window's texts are filled with: those on its play list, or none.
const FieldValues* fieldValuesOf(const panel_struct& window);

struct WindowFields {
    int program = 0; // 1-based, as the command line names programs
    QString programName;
    QString windowName;
    int windowKind = 0;
    QStringList names; // in order of first use over the window's documents
};

// Every text window of the play list (or of program `onlyProgram`, 1-based) with the fields its
// documents use; windows without fields are included with an empty list.
std::vector<WindowFields> fieldUses(const play_list_struct& pl, int onlyProgram = 0);

// "{{name}} (1/字幕-1)" for every field the windows use that `values` does not give; empty when
// every field has a value.
QStringList missingFields(const std::vector<WindowFields>& uses, const FieldValues* values);
// The refusal naming them: nothing is compiled or sent.
QString missingFieldsMessage(const QStringList& missing);
// That refusal for the play list's own values (all programs, or program `onlyProgram`); empty when
// every field used has a value.
QString missingFieldsRefusal(const play_list_struct& pl, int onlyProgram = 0);

// The values a project is compiled with: its PROJECT.vars, under `given` (given wins name by name),
// put on its play list. False with the reason when PROJECT.vars cannot be read or a field that the
// project uses has no value.
bool attachFieldValues(play_list_struct& pl, const QString& projectPath, const FieldValues& given, QString* error);

} // namespace ledsmith
