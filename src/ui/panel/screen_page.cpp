#include "ui/panel/screen_page.h"

#include "editor/panel_rules.h"
#include "ui/panel/panel_names.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ledsmith {

ScreenPage::ScreenPage(EditorSession& session, QWidget* parent) : PanelPage(session, parent) {
    setObjectName(names::screenPage);
    strgd_screen = new QTableWidget(4, 2, this);
    strgd_screen->setObjectName(names::screenGrid);
    strgd_screen->setAccessibleName(QCoreApplication::translate("ScreenPage", "显示屏"));
    strgd_screen->horizontalHeader()->hide();
    strgd_screen->verticalHeader()->hide();
    strgd_screen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    strgd_screen->setSelectionMode(QAbstractItemView::NoSelection);
    strgd_screen->setColumnWidth(0, 100);
    // Column 1 takes the rest of the grid's width.
    strgd_screen->horizontalHeader()->setStretchLastSection(true);
    const QStringList titles = panel::screenSummaryTitles();
    for (int r = 0; r < 4; ++r) {
        strgd_screen->setRowHeight(r, 24);
        auto* title = new QTableWidgetItem(titles[r]);
        title->setBackground(palette().button());
        strgd_screen->setItem(r, 0, title);
        strgd_screen->setItem(r, 1, new QTableWidgetItem);
    }
    strgd_screen->setFixedHeight(4 * 24 + 2 * strgd_screen->frameWidth());
    strgd_screen->setMaximumWidth(520);

    btn_setting = new QPushButton(QCoreApplication::translate("ScreenPage", "设置屏参"), this);
    btn_setting->setObjectName(names::screenSetting);
    connect(btn_setting, &QPushButton::clicked, this, &ScreenPage::screenParametersRequested);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(strgd_screen);
    auto* row = new QHBoxLayout;
    row->addWidget(btn_setting);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
}

QString ScreenPage::summary(int row) const {
    const QTableWidgetItem* item = strgd_screen->item(row, 1);
    return item ? item->text() : QString();
}

void ScreenPage::fill(EditorCommands::Node) {
    const play_list_struct* pl = m_session.playList();
    if (!pl)
        return;
    const QStringList values = panel::screenSummary(*pl);
    for (int r = 0; r < 4; ++r)
        strgd_screen->item(r, 1)->setText(values[r]);
}

} // namespace ledsmith
