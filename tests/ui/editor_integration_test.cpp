// The panel's content pages inside the editor: the tree selects them, a double click on an
// image-text box opens its document, and typed subtitle text is saved with the project.
#include "ui/main_window/program_tree.h"
#include "ui/panel/attribute_panel.h"
#include "ui/panel/image_text_page.h"
#include "ui/panel/subtitle_page.h"
#include "ui_fixture.h"

#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace ledsmith;
using namespace ledsmith::test;
using Node = Selection::Node;

TEST(EditorIntegration, TreeSelectionShowsTheContentPages) {
    Editor ed;
    ASSERT_TRUE(ed.start(ed.sample()));
    AttributePanel& panel = *ed.w().attributePanel();
    ed.w().selectionModel().select(Node::windowNode(0, 0));
    EXPECT_EQ(panel.currentPage(), AttributePanel::PageImageText);
    ed.w().selectionModel().select(Node::windowNode(0, 3));
    EXPECT_EQ(panel.currentPage(), AttributePanel::PageSubtitle);
    EXPECT_FALSE(panel.subtitlePage()->editor()->toPlainText().isEmpty());
}

TEST(EditorIntegration, DoubleClickOnAnImageTextBoxOpensItsDocument) {
    Editor ed;
    ASSERT_TRUE(ed.start(ed.sample()));
    // The box edits the file chosen in the grid (the sample's current one is a GIF: not a document).
    ed.w().selectionModel().select(Node::windowNode(0, 0));
    ed.w().attributePanel()->imageTextPage()->selectRow(0);
    ed.w().selectionModel().select(Node::windowNode(0, 1)); // another window is selected meanwhile
    QStringList opened;
    ed.answers = {[&](QDialog& d) {
        opened << d.objectName();
        d.reject();
    }};
    panel_struct& w = *ed.pl().programAt(0)->windowAt(0);
    QTest::mouseDClick(&ed.boxOf(w), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_EQ(ed.w().selectionModel().selection(), Node::windowNode(0, 0));
    EXPECT_EQ(opened, QStringList{QStringLiteral("TForm7")});
}

TEST(EditorIntegration, TypedSubtitleTextIsSavedWithTheProject) {
    Editor ed;
    ASSERT_TRUE(ed.start(ed.sample()));
    ed.w().selectionModel().select(Node::windowNode(0, 3));
    QTextEdit* text = ed.w().attributePanel()->subtitlePage()->editor();
    text->selectAll();
    QTest::keyClicks(text, QStringLiteral("today 9.99"));
    const QString path = ed.pl().programAt(0)->windowAt(3)->fileAt(0)->file_name;
    ed.chosenFile = ed.dir.filePath(QStringLiteral("saved.led"));
    ed.click("sbtn_saveas");
    EXPECT_TRUE(test::readAll(path).contains("today 9.99"));
    // One undo step puts the old document back.
    ed.w().session().undoStack().undo();
    EXPECT_FALSE(test::readAll(path).contains("today 9.99"));
}
