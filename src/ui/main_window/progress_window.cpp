#include "ui/main_window/progress_window.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>

namespace ledsmith {

ProgressWindow::ProgressWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("TForm6"));
    setWindowTitle(QCoreApplication::translate("ProgressWindow", "正在处理..."));
    setModal(false);
    setFixedSize(533, 137);
    m_totalLabel = new QLabel(QCoreApplication::translate("ProgressWindow", "节目"), this);
    m_totalLabel->setObjectName(QStringLiteral("lbl_total"));
    m_totalBar = new QProgressBar(this);
    m_totalBar->setObjectName(QStringLiteral("pb_total"));
    m_itemLabel = new QLabel(QCoreApplication::translate("ProgressWindow", "窗口"), this);
    m_itemLabel->setObjectName(QStringLiteral("lbl_item"));
    m_itemBar = new QProgressBar(this);
    m_itemBar->setObjectName(QStringLiteral("pb_item"));
    for (QProgressBar* bar : {m_totalBar, m_itemBar})
        bar->setFormat(QStringLiteral("%p%"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_totalLabel, 0, 0);
    grid->addWidget(m_totalBar, 0, 1);
    grid->addWidget(m_itemLabel, 1, 0);
    grid->addWidget(m_itemBar, 1, 1);
    grid->setColumnStretch(1, 1);
}

void ProgressWindow::keepPainted() {
    // Generation runs on this thread; let the bars repaint, but no operator input slips in.
    if (isVisible())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressWindow::setCaption(const QString& caption) {
    m_totalLabel->setText(caption);
    keepPainted();
}

void ProgressWindow::setOverall(int position, int maximum) {
    m_totalBar->setRange(0, qMax(1, maximum));
    m_totalBar->setValue(qBound(0, position, qMax(1, maximum)));
    keepPainted();
}

void ProgressWindow::setItem(int position, int maximum) {
    m_itemBar->setRange(0, qMax(1, maximum));
    m_itemBar->setValue(qBound(0, position, qMax(1, maximum)));
    keepPainted();
}

void ProgressWindow::setItemCaption(const QString& caption) {
    m_itemLabel->setText(caption);
    keepPainted();
}

void ProgressWindow::step() {
    if (m_itemBar->value() < m_itemBar->maximum())
        m_itemBar->setValue(m_itemBar->value() + 1);
    keepPainted();
}

void ProgressWindow::showCentred() {
    if (QWidget* p = parentWidget())
        move(p->geometry().center() - rect().center());
    show();
    keepPainted();
}

} // namespace ledsmith
