/*
 * Gathers field values from a command line's --vars files and --var assignments, taking those
 * options out of args, and attaches the result to the opened playlist before compilation.
 * takeFieldOptions throws UsageError on an unreadable file, a --var text with U+FFFD in it, a
 * missing '=' or a name given twice, and callers let it propagate. useFieldValues reports a
 * failure from attachFieldValues on err and returns false.
 */
#include "cli/field_options.h"

#include "render/text_fields.h"

namespace ledsmith::cli {

const char* const FieldOptionsHelp =
    "  --var NAME=VALUE  the value of the field {{NAME}} in the texts (repeatable)\n"
    "  --vars FILE       values from a file of NAME=VALUE lines (UTF-8)\n"
    "                    Values: --var over --vars over PROJECT.vars beside the project. A field without\n"
    "                    a value is refused (status 2, nothing written or sent).\n";

namespace {

// Arguments reach us decoded; bytes that were not UTF-8 became U+FFFD.
void refuseUndecodable(const QString& text, const QString& option) {
    // Any U+FFFD in the text is refused, including one typed on purpose.
    if (text.contains(QChar::ReplacementCharacter))
        throw UsageError{QStringLiteral("%1 %2 is not valid UTF-8").arg(option, text)};
}

} // namespace

FieldValues takeFieldOptions(QStringList& args) {
    FieldValues values;
    QString error;
    // Files are overlaid in the order they are taken, each over the earlier ones; the --var values
    // are then laid over all of them.
    for (QString file = takeOption(args, QStringLiteral("--vars")); !file.isEmpty();
         file = takeOption(args, QStringLiteral("--vars"))) {
        FieldValues read;
        if (!FieldValues::readFile(file, read, &error))
            throw UsageError{error};
        values.overlay(read);
    }
    FieldValues given;
    for (QString assignment = takeOption(args, QStringLiteral("--var")); !assignment.isEmpty();
         assignment = takeOption(args, QStringLiteral("--var"))) {
        refuseUndecodable(assignment, QStringLiteral("--var"));
        // Splitting at the first '=' lets values hold '=': "k=a=b" gives name k and value "a=b".
        const qsizetype eq = assignment.indexOf(QLatin1Char('='));
        if (eq < 0)
            throw UsageError{QStringLiteral("--var %1 wants NAME=VALUE").arg(assignment)};
        const QString name = assignment.left(eq);
        // A name repeated across --var options is refused, while a name in several --vars files
        // simply takes the later file's value.
        if (given.contains(name))
            throw UsageError{QStringLiteral("--var %1 is given twice").arg(name)};
        if (!given.set(name, assignment.mid(eq + 1), &error))
            throw UsageError{error};
    }
    values.overlay(given);
    return values;
}

bool useFieldValues(Context& ctx, const QString& projectPath, const FieldValues& given) {
    play_list_struct* pl = ctx.root().playList();
    // Without a playlist, this returns false and prints no message.
    if (!pl)
        return false;
    QString error;
    if (attachFieldValues(*pl, projectPath, given, &error))
        return true;
    ctx.err << "ledsmith-cli: " << error << "\n";
    ctx.err.flush();
    return false;
}

} // namespace ledsmith::cli
