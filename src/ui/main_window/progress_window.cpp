#include "ui/main_window/progress_window.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>

namespace ledsmith {

ProgressWindow::ProgressWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("TForm6"));
    setWindowTitle(QStringLiteral("正在处理..."));
    setModal(false);
    setFixedSize(533, 137);
    lbl_total = new QLabel(QStringLiteral("节目"), this);
    lbl_total->setObjectName(QStringLiteral("lbl_total"));
    pb_total = new QProgressBar(this);
    pb_total->setObjectName(QStringLiteral("pb_total"));
    lbl_item = new QLabel(QStringLiteral("窗口"), this);
    lbl_item->setObjectName(QStringLiteral("lbl_item"));
    pb_item = new QProgressBar(this);
    pb_item->setObjectName(QStringLiteral("pb_item"));
    for (QProgressBar* bar : {pb_total, pb_item})
        bar->setFormat(QStringLiteral("%p%"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(lbl_total, 0, 0);
    grid->addWidget(pb_total, 0, 1);
    grid->addWidget(lbl_item, 1, 0);
    grid->addWidget(pb_item, 1, 1);
    grid->setColumnStretch(1, 1);
}

void ProgressWindow::keepPainted() {
    // Generation runs on this thread; let the bars repaint, but no operator input slips in.
    if (isVisible())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressWindow::setCaption(const QString& caption) {
    lbl_total->setText(caption);
    keepPainted();
}

void ProgressWindow::setOverall(int position, int maximum) {
    pb_total->setRange(0, qMax(1, maximum));
    pb_total->setValue(qBound(0, position, qMax(1, maximum)));
    keepPainted();
}

void ProgressWindow::setItem(int position, int maximum) {
    pb_item->setRange(0, qMax(1, maximum));
    pb_item->setValue(qBound(0, position, qMax(1, maximum)));
    keepPainted();
}

void ProgressWindow::step() {
    if (pb_item->value() < pb_item->maximum())
        pb_item->setValue(pb_item->value() + 1);
    keepPainted();
}

void ProgressWindow::showCentred() {
    if (QWidget* p = parentWidget())
        move(p->geometry().center() - rect().center());
    show();
    keepPainted();
}

} // namespace ledsmith
