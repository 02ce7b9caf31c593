// The editor started in each language: English menus, buttons, windows and messages with
// LEDSMITH_LANG=en, the original Chinese texts with zh, and the same data texts in both.
#include "ui_fixture.h"

#include "app/translation.h"
#include "controller_files/compile_job.h"
#include "ui/delivery/delivery_windows.h"
#include "ui/delivery/program_send_window.h"
#include "ui/delivery/screen_parameter_window.h"
#include "ui/main_window/program_tree.h"
#include "ui/object_names.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace ledsmith;
using namespace ledsmith::test;

namespace {

// Sets LEDSMITH_LANG and loads what it chooses, as the programs do at start; back to zh afterwards.
struct Language {
    QByteArray saved = qgetenv("LEDSMITH_LANG");
    explicit Language(const char* lang) {
        qputenv("LEDSMITH_LANG", lang);
        setUpLanguage({});
    }
    ~Language() {
        qputenv("LEDSMITH_LANG", saved);
        installTranslation(QStringLiteral("zh"));
    }
};

QString menuTitle(MainWindow& w, const QString& name) {
    const QMenu* m = w.menuBar()->findChild<QMenu*>(name);
    return m ? m->title() : QStringLiteral("<no %1>").arg(name);
}

QString pushText(QWidget* in, const char* name) {
    const QPushButton* b = in->findChild<QPushButton*>(QString::fromLatin1(name));
    return b ? b->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

} // namespace

TEST(Language, TheEditorSpeaksTheChosenLanguageAndKeepsItsData) {
    struct Case {
        const char* lang;
        QString fileMenu, settingMenu, newButton, programButton, sendTitle, sendButton, parameterSend, missingCtl;
    } cases[] = {
        {"en", QStringLiteral("&File"), QStringLiteral("&Settings"), QStringLiteral("New"), QStringLiteral("Program"),
         QStringLiteral("Send programs"), QStringLiteral("Send selected programs"), QStringLiteral("Send parameters"),
         QStringLiteral("Cannot find led.ctl; please reinstall!")},
        {"zh", QStringLiteral("文件(&F)"), QStringLiteral("设置(&S)"), QStringLiteral("新建"), QStringLiteral("节目"),
         QStringLiteral("节目发送"), QStringLiteral("发送选中节目"), QStringLiteral("发送屏参"),
         QStringLiteral("找不到 led.ctl  ,请重新安装!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        Language language(c.lang);
        {
            Editor missing(false);
            EXPECT_FALSE(missing.start());
            EXPECT_EQ(missing.shown, QStringList{c.missingCtl});
            missing.window->close();
        }
        Editor ed;
        ASSERT_TRUE(ed.start());
        EXPECT_EQ(menuTitle(ed.w(), names::fileMenu), c.fileMenu);
        EXPECT_EQ(menuTitle(ed.w(), names::settingMenu), c.settingMenu);
        EXPECT_EQ(ed.button("sbtn_new")->text(), c.newButton);
        EXPECT_EQ(ed.button("sbtn_program")->text(), c.programButton);
        // The delivery window the send button opens, as the operator sees it.
        ed.shown.clear();
        ed.click("sbtn_send");
        ASSERT_TRUE(ed.w().delivery()->compileJob().waitDone(60000)); // the window follows the compile
        ASSERT_FALSE(ed.shown.isEmpty());
        EXPECT_EQ(ed.shown.front(), c.sendTitle);

        // The delivery windows.
        ProgramSendWindow* send = ed.w().delivery()->sendWindow();
        ASSERT_NE(send, nullptr);
        EXPECT_EQ(send->windowTitle(), c.sendTitle);
        EXPECT_EQ(pushText(send, "sbtn_send_all"), c.sendButton);
        ScreenParameterWindow* params = ed.w().delivery()->parameterWindow();
        ASSERT_NE(params, nullptr);
        EXPECT_EQ(pushText(params, "sbtn_send"), c.parameterSend);

        // Names the editor writes into the project are data, the same in every language.
        ed.click("sbtn_program");
        ed.click("sbtn_imagetext");
        QTreeWidgetItem* program = ed.w().tree()->screenItem()->child(0);
        ASSERT_NE(program, nullptr);
        EXPECT_EQ(program->text(0), QStringLiteral("节目-1"));
        ASSERT_GT(program->childCount(), 0);
        EXPECT_EQ(program->child(program->childCount() - 1)->text(0), QStringLiteral("图文-1"));
        EXPECT_EQ(ed.w().tree()->screenItem()->text(0), QStringLiteral("显示屏1"));
    }
}
