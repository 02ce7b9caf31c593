// The editor started in each language: English menus, buttons, windows and messages with
// LEDSMITH_LANG=en, the original Chinese texts with zh, and the same data texts in both.
#include "ui_fixture.h"

#include "app/translation.h"
#include "controller_files/compile_job.h"
#include "ui/delivery/delivery_windows.h"
#include "ui/delivery/program_send_window.h"
#include "ui/delivery/screen_parameter_window.h"
#include "ui/document/document_editor.h"
#include "ui/main_window/about_window.h"
#include "ui/main_window/program_tree.h"
#include "ui/object_names.h"
#include "ui/panel/image_text_page.h"
#include "ui/panel/screen_page.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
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

// Shows a top-level widget and lets its layouts settle, as the operator would see it.
void settle(QWidget& w) {
    w.show();
    QApplication::processEvents();
}

// Labels narrower than their text cut it.
QStringList cutLabels(const QWidget& in) {
    QStringList out;
    for (const QLabel* l : in.findChildren<QLabel*>())
        if (l->isVisible() && !l->text().isEmpty() && l->width() < l->sizeHint().width())
            out << QStringLiteral("%1 (%2 < %3)").arg(l->text()).arg(l->width()).arg(l->sizeHint().width());
    return out;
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

// Qt's own dialogs and buttons follow the interface: Chinese with zh, Qt's English with en.
TEST(Language, QtsOwnDialogsSpeakTheChosenLanguage) {
    struct Case {
        const char* lang;
        QString yes, no, cancel, open;
    } cases[] = {
        {"zh", QStringLiteral("是(&Y)"), QStringLiteral("否(&N)"), QStringLiteral("取消"), QStringLiteral("打开(&O)")},
        {"en", QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("Cancel"), QStringLiteral("&Open")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        Language language(c.lang);
        QMessageBox question(QMessageBox::Question, QStringLiteral("?"), QStringLiteral("?"),
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(question.button(QMessageBox::Yes)->text(), c.yes);
        EXPECT_EQ(question.button(QMessageBox::No)->text(), c.no);
        EXPECT_EQ(question.button(QMessageBox::Cancel)->text(), c.cancel);
        QFileDialog chooser;
        chooser.setOption(QFileDialog::DontUseNativeDialog);
        chooser.setAcceptMode(QFileDialog::AcceptOpen);
        const QDialogButtonBox* buttons = chooser.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), c.cancel);
        EXPECT_EQ(buttons->button(QDialogButtonBox::Open)->text(), c.open);
    }
}

// Laid out by what the texts need, not by the Chinese widths: in either language nothing is cut,
// overlapped or pushed behind a toolbar's chevron.
TEST(Language, EveryTextFitsItsPlaceInEitherLanguage) {
    for (const char* lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        Language language(lang);
        Editor ed;
        ASSERT_TRUE(ed.start());

        AboutWindow about;
        settle(about);
        EXPECT_EQ(cutLabels(about), QStringList());
        const QLabel* title = about.findChild<QLabel*>(QStringLiteral("lbl_title"));
        const QLabel* version = about.findChild<QLabel*>(QStringLiteral("lbl_version"));
        ASSERT_TRUE(title && version);
        EXPECT_FALSE(title->geometry().intersects(version->geometry()));

        // The screen summary's titles and the image-text grid's column titles.
        ScreenPage screen(ed.w().session());
        const QTableWidget* summary = screen.grid();
        EXPECT_GE(summary->columnWidth(0), static_cast<const QAbstractItemView*>(summary)->sizeHintForColumn(0));
        ImageTextPage imageText(ed.w().session());
        const QHeaderView* header = imageText.grid()->horizontalHeader();
        for (int c = 0; c < header->count(); ++c)
            EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c))
                << header->model()->headerData(c, Qt::Horizontal).toString().toStdString();

        DocumentEditor document(ColorThree);
        settle(document);
        for (const QToolBar* bar : document.findChildren<QToolBar*>()) {
            const QWidget* chevron = bar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"));
            EXPECT_FALSE(chevron && chevron->isVisible()) << bar->objectName().toStdString();
        }

        // The screen parameter pages: the groups stacked on each start their fields at one edge.
        ScreenParameterWindow& params = *ed.w().delivery()->parameterWindow();
        QTabWidget* pages = params.findChild<QTabWidget*>(QStringLiteral("pgc"));
        ASSERT_NE(pages, nullptr);
        const struct {
            const char *page, *upper, *lower;
        } stacked[] = {{"ts_basic", "cbb_control", "ud_width"}, {"ts_read", "cbb_read_type", "edt_read_name"}};
        for (const auto& s : stacked) {
            SCOPED_TRACE(s.page);
            QWidget* page = params.findChild<QWidget*>(QString::fromLatin1(s.page));
            ASSERT_NE(page, nullptr);
            pages->setCurrentWidget(page);
            settle(params);
            EXPECT_EQ(cutLabels(*page), QStringList());
            const QWidget* upper = page->findChild<QWidget*>(QString::fromLatin1(s.upper));
            const QWidget* lower = page->findChild<QWidget*>(QString::fromLatin1(s.lower));
            ASSERT_TRUE(upper && lower);
            EXPECT_EQ(upper->mapTo(page, QPoint()).x(), lower->mapTo(page, QPoint()).x());
        }
        params.hide();
    }
}
