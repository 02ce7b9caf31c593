/*
 * Builds dialog layouts. FieldRows puts labelled controls, one per row, into either a QFormLayout
 * or a three-column QGridLayout set on its owner, and keeps each label it makes so that
 * alignLabels can later give every label of several groups the widest size hint among them.
 * FieldLine fills a grid with label and field pairs across and down. buttonRow lines widgets up
 * with a stretch between its left and right groups.
 */
#include "ui/form_builder.h"

#include "ui/buddy_label.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace ledsmith {

QPushButton* pushButton(const QString& objectName, const QString& text, QWidget* parent) {
    auto* button = named(objectName, new QPushButton(text, parent));
    // Dialog buttons send to cards and write sticks: never pressed by Enter in a field.
    button->setAutoDefault(false);
    return button;
}

FieldRows::FieldRows(QWidget* owner) : FieldRows(owner, false) {}

// Only one of m_form and m_grid is made. Every other method picks its path by testing m_form, so
// m_grid is only used when m_form is null.
FieldRows::FieldRows(QWidget* owner, bool notes) : m_owner(owner) {
    if (notes)
        m_grid = new QGridLayout(owner);
    else
        m_form = new QFormLayout(owner);
}

FieldRows FieldRows::withNotes(QWidget* owner) {
    return FieldRows(owner, true);
}

QLayout* FieldRows::layout() const {
    // The cast gives both arms of the conditional one type; the two layout pointer types do not
    // convert to each other.
    return m_form ? static_cast<QLayout*>(m_form) : m_grid;
}

void FieldRows::place(const QString& label, QWidget* control, QWidget* note) {
    QLabel* l = buddyLabel(label, control, m_owner);
    m_labels.push_back(l);
    if (m_form) {
        // A form layout has only label and field columns, so a note is only allowed in the grid
        // form.
        Q_ASSERT(!note);
        m_form->addRow(l, control);
    } else {
        m_grid->addWidget(l, m_rows, 0);
        if (note) {
            m_grid->addWidget(control, m_rows, 1);
            m_grid->addWidget(note, m_rows, 2);
        } else {
            // Without a note the control spans columns 1 and 2, so its right edge lines up with
            // the notes of other rows.
            m_grid->addWidget(control, m_rows, 1, 1, 2);
        }
    }
    ++m_rows;
}

void FieldRows::placeWithUnit(const QString& label, QWidget* control, const QString& unit) {
    QLabel* l = buddyLabel(label, control, m_owner);
    m_labels.push_back(l);
    auto* cell = new QHBoxLayout;
    cell->addWidget(control);
    cell->addWidget(new QLabel(unit, m_owner));
    cell->addStretch(1);
    if (m_form) {
        m_form->addRow(l, cell);
    } else {
        m_grid->addWidget(l, m_rows, 0);
        m_grid->addLayout(cell, m_rows, 1);
    }
    ++m_rows;
}

void FieldRows::addWide(QWidget* widget) {
    if (m_form)
        m_form->addRow(widget);
    else
        m_grid->addWidget(widget, m_rows, 0, 1, 3);
    ++m_rows;
}

FieldLine::FieldLine(Spare spare) : m_grid(new QGridLayout), m_spare(spare) {}

FieldLine& FieldLine::add(QWidget* label, QWidget* field) {
    m_grid->addWidget(label, m_row, m_column++);
    m_grid->addWidget(field, m_row, m_column++);
    // With AfterFields the stretch sits on the first column past the widest row. A first row of
    // two pairs ends at m_column 4, so column 4 gets stretch 1. A later row of three pairs resets
    // column 4 to 0 and moves the stretch to column 6. InFields sets no stretch here.
    if (m_spare == Spare::AfterFields && m_column > m_columns) {
        m_grid->setColumnStretch(m_columns, 0);
        m_columns = m_column;
        m_grid->setColumnStretch(m_columns, 1);
    }
    return *this;
}

FieldLine& FieldLine::nextRow() {
    ++m_row;
    m_column = 0;
    return *this;
}

void alignLabels(std::initializer_list<const FieldRows*> groups) {
    int widest = 0;
    for (const FieldRows* g : groups)
        for (QLabel* l : g->labels())
            widest = std::max(widest, l->sizeHint().width());
    for (const FieldRows* g : groups)
        for (QLabel* l : g->labels())
            l->setMinimumWidth(widest);
}

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> left, std::initializer_list<QWidget*> right) {
    auto* row = new QHBoxLayout;
    for (QWidget* w : left)
        row->addWidget(w);
    row->addStretch(1);
    for (QWidget* w : right)
        row->addWidget(w);
    return row;
}

} // namespace ledsmith
