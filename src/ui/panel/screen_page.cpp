/*
 * Builds the screen page: a read-only grid of four rows and two columns, with titles from
 * panel::screenSummaryTitles in column 0 and values in column 1, plus a button that only re-emits
 * its click as screenParametersRequested. The constructor creates every cell. fill rewrites the
 * value cells from panel::screenSummary of the session's play list, and summary reads one value
 * cell back.
 */
#include "ui/panel/screen_page.h"

#include "editor/panel_rules.h"
#include "ui/panel/panel_names.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace ledsmith {

ScreenPage::ScreenPage(EditorSession& session, QWidget* parent) : PanelPage(session, parent) {
    setObjectName(names::screenPage);
    m_screenGrid = new QTableWidget(4, 2, this);
    m_screenGrid->setObjectName(names::screenGrid);
    m_screenGrid->setAccessibleName(tr("显示屏"));
    m_screenGrid->horizontalHeader()->hide();
    m_screenGrid->verticalHeader()->hide();
    m_screenGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_screenGrid->setSelectionMode(QAbstractItemView::NoSelection);
    // Column 1 takes the rest of the grid's width.
    m_screenGrid->horizontalHeader()->setStretchLastSection(true);
    const QStringList titles = panel::screenSummaryTitles();
    for (int r = 0; r < 4; ++r) {
        m_screenGrid->setRowHeight(r, 24);
        auto* title = new QTableWidgetItem(titles[r]);
        title->setBackground(palette().button());
        m_screenGrid->setItem(r, 0, title);
        m_screenGrid->setItem(r, 1, new QTableWidgetItem);
    }
    // The titles are never cut, in any language.
    m_screenGrid->resizeColumnToContents(0);
    // Column 0 is at least 100 pixels wide, and wider when its titles need it.
    m_screenGrid->setColumnWidth(0, std::max(100, m_screenGrid->columnWidth(0)));
    // The height is exactly four 24-pixel rows plus the frame on both sides, for example 4 * 24 +
    // 2 * 1 = 98 with a one-pixel frame. The hidden headers add nothing to it.
    m_screenGrid->setFixedHeight(4 * 24 + 2 * m_screenGrid->frameWidth());
    m_screenGrid->setMaximumWidth(520);

    m_parametersButton = new QPushButton(tr("设置屏参"), this);
    m_parametersButton->setObjectName(names::screenSetting);
    connect(m_parametersButton, &QPushButton::clicked, this, &ScreenPage::screenParametersRequested);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_screenGrid);
    auto* row = new QHBoxLayout;
    row->addWidget(m_parametersButton);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
}

QString ScreenPage::summary(int row) const {
    // A row outside 0..3 has no item, so it gives an empty string.
    const QTableWidgetItem* item = m_screenGrid->item(row, 1);
    return item ? item->text() : QString();
}

void ScreenPage::fill(Selection::Node) {
    const play_list_struct* pl = m_session.playList();
    // Without a play list the grid keeps whatever it last showed.
    if (!pl)
        return;
    const QStringList values = panel::screenSummary(*pl);
    // This indexes values[0] to values[3], so screenSummary must return at least four strings.
    for (int r = 0; r < 4; ++r)
        m_screenGrid->item(r, 1)->setText(values[r]);
}

} // namespace ledsmith
