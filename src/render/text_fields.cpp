/*
 * Finds and fills "{{name}}" fields in text documents, and checks a play list for fields that have
 * no value. fieldNamesIn and fillFields share one regular expression. fieldUses walks each
 * program's image-text and subtitle windows and reads each document file's plain text once, and
 * missingFields compares the collected names against a FieldValues set. attachFieldValues merges
 * the project's values file with the given values, stores the result on the play list and refuses
 * if a used field is still unvalued. fillFields later reaches the same values through
 * fieldValuesOf.
 */
#include "render/text_fields.h"

#include "model/field_values.h"
#include "model/records.h"
#include "render/file_kinds.h"
#include "render/text_document.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>

namespace ledsmith {

namespace {

// Same characters as isFieldName: letters, decimal digits, '_' and '-'.
const QRegularExpression& fieldPattern() {
    // Group 1 is the name. The Unicode option lets \p{L} and \p{Nd} match beyond ASCII, and the
    // static is built once.
    static const QRegularExpression pattern(QStringLiteral("\\{\\{([\\p{L}\\p{Nd}_-]+)\\}\\}"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// A linear search keeps names in first-use order, so the cost grows with the square of the name
// count.
void addOnce(QStringList& list, const QString& name) {
    if (!list.contains(name))
        list << name;
}

} // namespace

QStringList fieldNamesIn(const QString& text) {
    QStringList names;
    // Cheap test that skips the regular expression for texts without "{{".
    if (!text.contains(QLatin1String("{{")))
        return names;
    for (auto it = fieldPattern().globalMatch(text); it.hasNext();)
        addOnce(names, it.next().captured(1));
    return names;
}

void fillFields(QTextDocument& doc, const FieldValues* values, QStringList* missing) {
    // Positions of the plain text are the document's: a paragraph break is one character in both.
    const QString text = doc.toPlainText();
    if (!text.contains(QLatin1String("{{")))
        return;
    struct Found {
        int start, length;
        const QString* value;
    };
    std::vector<Found> found;
    for (auto it = fieldPattern().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1);
        // Without a FieldValues set, every field counts as missing.
        const QString* value = values ? values->find(name) : nullptr;
        if (!value) {
            if (missing)
                addOnce(*missing, name);
            continue;
        }
        // The whole match includes the braces: "Hi {{who}}!" gives start 3, length 7.
        found.push_back({int(m.capturedStart()), int(m.capturedLength()), value});
    }
    if (found.empty())
        return;
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    // From the end, so the positions of the fields still to fill stay where they were found.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        // A cursor's charFormat is that of the character before the position, so start+1 reads the
        // format of the opening '{'.
        cursor.setPosition(it->start + 1);
        const QTextCharFormat format = cursor.charFormat(); // the field's first character
        cursor.setPosition(it->start);
        cursor.setPosition(it->start + it->length, QTextCursor::KeepAnchor);
        // An empty value removes the field's text rather than inserting nothing.
        if (it->value->isEmpty())
            cursor.removeSelectedText();
        else
            cursor.insertText(*it->value, format);
    }
    cursor.endEditBlock();
}

const FieldValues* fieldValuesOf(const panel_struct& window) {
    const play_list_struct* pl = window.program ? window.program->play_list : nullptr;
    return pl ? pl->field_values.get() : nullptr;
}

std::vector<WindowFields> fieldUses(const play_list_struct& pl, int onlyProgram) {
    std::vector<WindowFields> out;
    // A file shown in several windows is read once.
    QHash<QString, QStringList> namesByFile;
    for (int p = 0; p < pl.program_count; ++p) {
        const program_struct* program = pl.programAt(p);
        // An onlyProgram of 0 or less takes every program; otherwise it is compared with the
        // 1-based index.
        if (!program || (onlyProgram > 0 && onlyProgram != p + 1))
            continue;
        for (int w = 0; w < program->window_count; ++w) {
            const panel_struct* window = program->windowAt(w);
            if (!window || (window->panel_type != PanelImageText && window->panel_type != PanelSubtitle))
                continue;
            WindowFields use{p + 1, program->program_name.text(), window->panel_name.text(), window->panel_type, {}};
            for (int f = 0; f < window->file_count; ++f) {
                const file_struct* file = window->fileAt(f);
                if (!file || contentFileKind(file->file_name) != ContentFileKind::Document)
                    continue;
                auto names = namesByFile.constFind(file->file_name);
                if (names == namesByFile.constEnd()) {
                    QString text;
                    // An unreadable file is skipped and not cached, so a later window that names
                    // it reads it again.
                    if (!readDocumentText(file->file_name, text))
                        continue;
                    names = namesByFile.insert(file->file_name, fieldNamesIn(text));
                }
                for (const QString& name : *names)
                    addOnce(use.names, name);
            }
            // Windows are recorded even when their documents use no fields.
            out.push_back(use);
        }
    }
    return out;
}

QStringList missingFields(const std::vector<WindowFields>& uses, const FieldValues* values) {
    QStringList out;
    for (const WindowFields& use : uses)
        for (const QString& name : use.names)
            if (!values || !values->contains(name))
                out << QStringLiteral("{{%1}} (%2/%3)").arg(name).arg(use.program).arg(use.windowName);
    return out;
}

QString missingFieldsMessage(const QStringList& missing) {
    return QCoreApplication::translate("TextFields", "字段没有值, 未生成也未发送: %1")
        .arg(missing.join(QStringLiteral(", ")));
}

QString missingFieldsRefusal(const play_list_struct& pl, int onlyProgram) {
    const QStringList missing = missingFields(fieldUses(pl, onlyProgram), pl.field_values.get());
    return missing.isEmpty() ? QString() : missingFieldsMessage(missing);
}

bool attachFieldValues(play_list_struct& pl, const QString& projectPath, const FieldValues& given, QString* error) {
    auto values = std::make_shared<FieldValues>();
    const QString file = valuesFileFor(projectPath);
    // An empty path or an absent file is not an error; only a file that exists but fails to read
    // refuses.
    if (!file.isEmpty() && QFileInfo::exists(file) && !FieldValues::readFile(file, *values, error))
        return false;
    values->overlay(given);
    // The merged values are stored before the check, so the play list keeps them even when this
    // returns false.
    pl.field_values = values;
    // Checks every program, because onlyProgram defaults to 0.
    const QStringList missing = missingFields(fieldUses(pl), values.get());
    if (!missing.isEmpty()) {
        if (error)
            *error = missingFieldsMessage(missing);
        return false;
    }
    return true;
}

} // namespace ledsmith
