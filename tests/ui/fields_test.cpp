// Fields in the editor: {{price}} typed in a subtitle shows the value from PROJECT.vars on the canvas;
// a field without a value shows as written, is named in the log, and is never sent.
#include "editor/editor_session.h"
#include "ui/panel/attribute_panel.h"
#include "ui/panel/subtitle_page.h"
#include "ui_fixture.h"

#include <QTest>
#include <QTextEdit>
#include <QThread>

#include <gtest/gtest.h>

using namespace ledsmith;
using namespace ledsmith::test;
using Node = Selection::Node;

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The subtitle's box after its text became `text`, typed.
QImage typed(Editor& ed, const QString& text) {
    QTextEdit* edit = ed.w().attributePanel()->subtitlePage()->editor();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QApplication::processEvents();
    return ed.boxOf(*ed.pl().programAt(0)->windowAt(3)).image().copy();
}

} // namespace

TEST(EditorFields, TheCanvasShowsTheValueFromTheProjectsValuesFile) {
    Editor ed;
    const QString project = ed.sample();
    const QString vars = ed.dir.filePath(QStringLiteral("sample/sample.vars"));
    writeFile(vars, "price=9.99\n");
    ASSERT_TRUE(ed.start(project));
    ed.w().selectionModel().select(Node::windowNode(0, 3));

    const QImage literal = typed(ed, QStringLiteral("Egg 9.99"));
    const QImage field = typed(ed, QStringLiteral("Egg {{price}}"));
    EXPECT_EQ(field, literal);
    // The text being edited keeps the field; only what the sign shows has the value.
    EXPECT_EQ(ed.w().attributePanel()->subtitlePage()->editor()->toPlainText(), QStringLiteral("Egg {{price}}"));

    // The file changed beside the project: the canvas follows.
    QThread::msleep(20); // a later modification time, whatever the file system's resolution
    writeFile(vars, "price=12.50\n");
    ed.w().session().syncFieldValues();
    QApplication::processEvents();
    const QImage changed = ed.boxOf(*ed.pl().programAt(0)->windowAt(3)).image().copy();
    EXPECT_EQ(changed, typed(ed, QStringLiteral("Egg 12.50")));
    EXPECT_NE(changed, literal);
}

TEST(EditorFields, AFieldWithoutValueShowsAsWrittenIsNamedOnceAndIsNotSent) {
    Editor ed;
    ASSERT_TRUE(ed.start(ed.sample()));
    ed.w().selectionModel().select(Node::windowNode(0, 3));
    const QImage asText = typed(ed, QStringLiteral("{{nope}}"));
    const int before = ed.w().messageLog()->lineCount();
    typed(ed, QStringLiteral("x"));
    const QImage field = typed(ed, QStringLiteral("{{nope}} {{nope}}"));
    const QStringList log = ed.w().messageLog()->lines();
    // Named once, though the field was drawn several times.
    EXPECT_EQ(log.filter(QStringLiteral("{{nope}}")).size(), 1) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ed.w().messageLog()->lineCount(), before);
    EXPECT_NE(field, asText); // drawn twice now, as written
    typed(ed, QStringLiteral("{{nope}}"));

    // 发送 compiles nothing and opens no transfer window: the refusal names the field.
    ed.click("sbtn_send");
    QApplication::processEvents();
    ASSERT_EQ(ed.shown.size(), 1) << ed.shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(ed.shown[0].contains(QStringLiteral("{{nope}} (1/字幕-1)"))) << ed.shown[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(ed.dir.filePath(QStringLiteral("tmp/prg1/prg1.prz"))));
}
