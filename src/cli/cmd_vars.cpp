// ledsmith-cli vars: the fields ({{name}}) each text window of a project uses, and which of them have
// a value (from PROJECT.vars, --vars and --var, as compile would take them).
#include "cli/cli.h"
#include "cli/field_options.h"
#include "render/text_fields.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ledsmith::cli {

namespace {

// Every kind other than PanelSubtitle is reported as image-text.
QString kindName(int kind) {
    return kind == PanelSubtitle ? QStringLiteral("subtitle") : QStringLiteral("image-text");
}

// Returns 0 whether or not the fields have values, 1 when the project does not open, and 2 on a
// usage error or an unreadable values file.
int runVars(Context& ctx, QStringList args) {
    const bool json = takeFlag(args, QStringLiteral("--json"));
    FieldValues values = takeFieldOptions(args);
    if (args.size() != 1) {
        ctx.err << "usage: ledsmith-cli vars [--json] [--var NAME=VALUE ...] [--vars FILE] PROJECT.led\n";
        return 2;
    }
    const QString project = args.front();
    if (!ctx.openProjectFile(project))
        return 1;
    // PROJECT.vars is read here rather than in takeFieldOptions. beside.overlay(values) lays the
    // command-line values over the file, so a file with a=1 and --var a=2 give a=2.
    const QString file = valuesFileFor(QFileInfo(project).absoluteFilePath());
    const bool fileExists = QFileInfo::exists(file);
    if (fileExists) {
        FieldValues beside;
        QString error;
        if (!FieldValues::readFile(file, beside, &error)) {
            ctx.err << "ledsmith-cli: " << error << "\n";
            return 2;
        }
        beside.overlay(values);
        values = beside;
    }
    // names holds each field once, in the order first used across windows; windows using {a,b} and
    // {b,c} give a, b, c.
    const std::vector<WindowFields> uses = fieldUses(*ctx.root().playList());
    QStringList names;
    for (const WindowFields& use : uses)
        for (const QString& name : use.names)
            if (!names.contains(name))
                names << name;

    if (json) {
        QJsonArray windows;
        for (const WindowFields& use : uses)
            windows.append(QJsonObject{{QStringLiteral("program"), use.program},
                                       {QStringLiteral("program_name"), use.programName},
                                       {QStringLiteral("window"), use.windowName},
                                       {QStringLiteral("kind"), kindName(use.windowKind)},
                                       {QStringLiteral("fields"), QJsonArray::fromStringList(use.names)}});
        QJsonArray fields;
        for (const QString& name : names) {
            // A field without a value becomes JSON null, not an empty string.
            const QString* value = values.find(name);
            fields.append(QJsonObject{{QStringLiteral("name"), name},
                                      {QStringLiteral("value"), value ? QJsonValue(*value) : QJsonValue()}});
        }
        ctx.out << QJsonDocument(
                       QJsonObject{{QStringLiteral("project"), QFileInfo(project).absoluteFilePath()},
                                   {QStringLiteral("values_file"), fileExists ? QJsonValue(file) : QJsonValue()},
                                   {QStringLiteral("windows"), windows},
                                   {QStringLiteral("fields"), fields}})
                       .toJson(QJsonDocument::Indented);
    } else {
        // The text output skips windows that use no fields, while the JSON lists every window.
        for (const WindowFields& use : uses)
            if (!use.names.isEmpty())
                ctx.out << use.program << "/" << use.windowName << ": " << use.names.join(QStringLiteral(", ")) << "\n";
        for (const QString& name : names) {
            const QString* value = values.find(name);
            ctx.out << "  {{" << name << "}} " << (value ? QStringLiteral("= ") + *value : QStringLiteral("(no value)"))
                    << "\n";
        }
        // Printed after the empty field list, so the text output is never empty.
        if (names.isEmpty())
            ctx.out << "no fields\n";
    }
    ctx.out.flush();
    return 0;
}

Registration
    reg({QStringLiteral("vars"), QStringLiteral("vars [--json] [--var NAME=VALUE ...] [--vars FILE] PROJECT.led"),
         QStringLiteral("list the fields {{name}} each text window uses, and their values"), runVars,
         QStringLiteral("usage: ledsmith-cli vars [--json] [--var NAME=VALUE ...] [--vars FILE] PROJECT.led\n\n"
                        "Lists the fields {{name}} that each subtitle and image-text window's documents use,\n"
                        "and the value each would get. A field is written {{name}} in a text; name has\n"
                        "letters, digits, '_' and '-'.\n\n") +
             QString::fromUtf8(FieldOptionsHelp)});

} // namespace
} // namespace ledsmith::cli
