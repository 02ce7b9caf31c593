// The field values of a command line: --var NAME=VALUE (repeatable) and --vars FILE (repeatable), for
// every command that compiles, renders, records or sends a project.
#pragma once

#include "cli/cli.h"
#include "model/field_values.h"

namespace ledsmith::cli {

// Help lines for the two options.
extern const char* const FieldOptionsHelp;

// Pops every --vars FILE and --var NAME=VALUE from args: the values given, --var over --vars (a later
// file over an earlier one). Throws UsageError (status 2) for a value without '=', a bad name or value,
// a name given twice with --var, text that is not UTF-8, or a values file that cannot be read.
FieldValues takeFieldOptions(QStringList& args);

// Puts the values on the opened project: PROJECT.vars beside `projectPath`, under `given`. False after
// printing why (PROJECT.vars unreadable, or which field has no value, naming its window): the command
// then ends with status 2 before it writes or sends anything.
bool useFieldValues(Context& ctx, const QString& projectPath, const FieldValues& given);

} // namespace ledsmith::cli
