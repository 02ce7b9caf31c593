// Dialogs written as they look: a group's labelled fields one call a row (the label the operator
// reads, the control and its object name; the label names the control, see buddyLabel), groups
// stacked with their fields at one edge, and rows of buttons.
#pragma once

#include <QString>

#include <initializer_list>
#include <vector>

class QFormLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QPushButton;
class QWidget;

namespace ledsmith {

// Names a new control and hands it back, so it is made and named in one expression.
template <class W> W* named(const QString& objectName, W* control) {
    control->setObjectName(objectName);
    return control;
}

QPushButton* pushButton(const QString& objectName, const QString& text, QWidget* parent);

class FieldRows {
public:
    // Label | field, in a form layout set on `owner`.
    explicit FieldRows(QWidget* owner);
    // Label | field | note (a limit or unit beside the field), in a grid set on `owner`; a field
    // without a note takes the note's column too.
    static FieldRows withNotes(QWidget* owner);

    template <class W> W* add(const QString& label, const QString& objectName, W* control, QWidget* note = nullptr) {
        place(label, named(objectName, control), note);
        return control;
    }

    // The field at its own width with its unit after it ("(秒)"), in the field's column.
    template <class W>
    W* addWithUnit(const QString& label, const QString& objectName, W* control, const QString& unit) {
        placeWithUnit(label, named(objectName, control), unit);
        return control;
    }
    // A row across the whole group: a hint, a rule the fields follow.
    void addWide(QWidget* widget);

    QWidget* owner() const { return m_owner; }
    QLayout* layout() const;
    const std::vector<QLabel*>& labels() const { return m_labels; }

private:
    FieldRows(QWidget* owner, bool notes);
    void place(const QString& label, QWidget* control, QWidget* note);
    void placeWithUnit(const QString& label, QWidget* control, const QString& unit);

    QWidget* m_owner;
    QFormLayout* m_form = nullptr;
    QGridLayout* m_grid = nullptr;
    int m_rows = 0;
    std::vector<QLabel*> m_labels;
};

// Labelled fields side by side (label | field | label | field …), row under row, as a page's
// strip of settings. The label comes made: a page decides how its labels name their fields, and a
// radio button or check box may stand as the caption of its field.
class FieldLine {
public:
    // Where a wider place puts its spare width: after the longest row, so the fields keep to the
    // left edge, or into the fields themselves.
    enum class Spare { AfterFields, InFields };
    explicit FieldLine(Spare spare = Spare::AfterFields);
    FieldLine& add(QWidget* label, QWidget* field);
    FieldLine& nextRow();
    QGridLayout* layout() const { return m_grid; }

private:
    QGridLayout* m_grid;
    Spare m_spare;
    int m_row = 0;
    int m_column = 0;
    int m_columns = 0;
};

// Groups stacked above each other start their fields at one edge: every label as wide as the
// widest label of any of them, whatever the language's lengths.
void alignLabels(std::initializer_list<const FieldRows*> groups);

// Buttons (or a label and its fields) in a row: `left` from the left edge, `right` pushed to the
// right edge.
QHBoxLayout* buttonRow(std::initializer_list<QWidget*> left, std::initializer_list<QWidget*> right = {});

} // namespace ledsmith
