// The form rows the dialogs are built from: one call gives a field its label, object name and
// accessible name; stacked groups start their fields at one edge.
#include "ui/form_builder.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace ledsmith;

// The loop runs every check twice: once on the plain form, once on the grid that has a notes
// column, so both ways of building rows must name and place fields alike.
TEST(FormRows, ARowNamesItsFieldAndPlacesItBesideItsLabel) {
    for (bool notes : {false, true}) {
        SCOPED_TRACE(notes ? "grid with notes" : "form");
        QGroupBox group;
        FieldRows rows = notes ? FieldRows::withNotes(&group) : FieldRows(&group);
        auto* edit = rows.add(QStringLiteral("名称:"), QStringLiteral("edt_name"), new QLineEdit(&group));
        auto* box = rows.add(QStringLiteral("Colour:"), QStringLiteral("cbb_color"), new QComboBox(&group));
        box->addItem(QStringLiteral("Red"));

        EXPECT_EQ(edit->objectName(), QStringLiteral("edt_name"));
        // Without the colon, either kind; a combo box carries it as its description too.
        EXPECT_EQ(edit->accessibleName(), QStringLiteral("名称"));
        // The combo box's accessible name also drops the colon: "Colour:" becomes "Colour".
        EXPECT_EQ(box->accessibleName(), QStringLiteral("Colour"));
        EXPECT_EQ(box->accessibleDescription(), QStringLiteral("Colour"));
        ASSERT_EQ(rows.labels().size(), 2u);
        // Each label is made the buddy of its own field, in the order the fields were added.
        EXPECT_EQ(rows.labels()[0]->buddy(), edit);
        EXPECT_EQ(rows.labels()[1]->buddy(), box);
        EXPECT_EQ(rows.layout(), group.layout());

        // Row by row: label first, then its field.
        if (auto* form = qobject_cast<QFormLayout*>(rows.layout())) {
            // Row 1 is the second add(); its label takes the label role and the combo box takes
            // the field role.
            EXPECT_EQ(form->itemAt(1, QFormLayout::LabelRole)->widget(), rows.labels()[1]);
            EXPECT_EQ(form->itemAt(1, QFormLayout::FieldRole)->widget(), box);
        } else {
            auto* grid = qobject_cast<QGridLayout*>(rows.layout());
            ASSERT_NE(grid, nullptr);
            // In the grid, column 0 holds the label and column 1 the field, one row per add().
            EXPECT_EQ(grid->itemAtPosition(1, 0)->widget(), rows.labels()[1]);
            EXPECT_EQ(grid->itemAtPosition(1, 1)->widget(), box);
        }
    }
}

// In a grid with notes, a note goes in column 2. A field with no note spans columns 1 and 2, so it
// ends at the same right edge as the notes.
TEST(FormRows, ANoteSitsBesideItsFieldAndAFieldWithoutOneTakesItsColumn) {
    QGroupBox group;
    auto rows = FieldRows::withNotes(&group);
    auto* note = new QLabel(QStringLiteral("max 512"), &group);
    auto* width = rows.add(QStringLiteral("Width"), QStringLiteral("ud_width"), new QLineEdit(&group), note);
    auto* name = rows.add(QStringLiteral("Name"), QStringLiteral("edt_name"), new QLineEdit(&group));
    auto* grid = qobject_cast<QGridLayout*>(rows.layout());
    ASSERT_NE(grid, nullptr);
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    // getItemPosition fills all four outputs; only the column span and, for the second field, the
    // row are checked.
    grid->getItemPosition(grid->indexOf(width), &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(columnSpan, 1);
    // The note sits in the width field's row, in the column after the field.
    EXPECT_EQ(grid->itemAtPosition(0, 2)->widget(), note);
    grid->getItemPosition(grid->indexOf(name), &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(row, 1);
    // The name field has no note, so it takes the note column as well: span 2 instead of 1.
    EXPECT_EQ(columnSpan, 2);
}

TEST(FormRows, StackedGroupsStartTheirFieldsAtOneEdge) {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    FieldRows upper(new QGroupBox(&page));
    auto lower = FieldRows::withNotes(new QGroupBox(&page));
    auto* a = upper.add(QStringLiteral("A"), QStringLiteral("a"), new QLineEdit(upper.owner()));
    auto* b = lower.add(QStringLiteral("A much longer label"), QStringLiteral("b"), new QLineEdit(lower.owner()),
                        new QLabel(QStringLiteral("note"), lower.owner()));
    // The two groups use different layouts, a form above and a grid with notes below. alignLabels
    // is called before either is added to the page.
    alignLabels({&upper, &lower});
    layout->addWidget(upper.owner());
    layout->addWidget(lower.owner());
    page.show();
    // Showing the page and running the event loop lets the layouts set their geometry, so mapTo
    // gives real positions.
    QApplication::processEvents();
    EXPECT_EQ(upper.labels()[0]->minimumWidth(), lower.labels()[0]->minimumWidth());
    // Both labels get the same minimum width, so the two fields start at the same x on the page,
    // even though the second label is much longer.
    EXPECT_EQ(a->mapTo(&page, QPoint()).x(), b->mapTo(&page, QPoint()).x());
}

TEST(FormRows, AFieldLineSetsLabelAndFieldSideBySideAndLeavesTheSpareWidthAfterTheLongestRow) {
    QWidget page;
    FieldLine line;
    QLabel* labels[3];
    QLineEdit* fields[3];
    for (int i = 0; i < 3; ++i) {
        fields[i] = new QLineEdit(&page);
        labels[i] = new QLabel(QString::number(i), &page);
    }
    // add() and nextRow() return the line, so calls chain. Row 0 gets label/field pairs in columns
    // 0–3, and nextRow() starts again at column 0.
    line.add(labels[0], fields[0]).add(labels[1], fields[1]).nextRow().add(labels[2], fields[2]);
    QGridLayout* grid = line.layout();
    EXPECT_EQ(grid->itemAtPosition(0, 2)->widget(), labels[1]);
    EXPECT_EQ(grid->itemAtPosition(0, 3)->widget(), fields[1]);
    EXPECT_EQ(grid->itemAtPosition(1, 0)->widget(), labels[2]);
    EXPECT_EQ(grid->itemAtPosition(1, 1)->widget(), fields[2]);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(grid->columnStretch(c), 0) << c;
    // The longest row ends at column 3. Column 4 is the only column that stretches, so spare width
    // goes after the rows, not into the fields.
    EXPECT_EQ(grid->columnStretch(4), 1);
    page.setLayout(grid);

    // Spare width into the fields: no column after them takes it.
    QWidget other;
    // With InFields there is no stretch column: two pairs fill columns 0 and 1, and the fields
    // take the spare width.
    FieldLine packed(FieldLine::Spare::InFields);
    packed.add(new QLabel(&other), new QLineEdit(&other)).nextRow().add(new QLabel(&other), new QLineEdit(&other));
    ASSERT_EQ(packed.layout()->columnCount(), 2); // a stretch column would make a third
    for (int c = 0; c < packed.layout()->columnCount(); ++c)
        EXPECT_EQ(packed.layout()->columnStretch(c), 0) << c;
    other.setLayout(packed.layout());
}
