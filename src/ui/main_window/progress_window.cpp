/*
 * Shows a two-bar progress dialog that serves two callers: code that generates on the interface
 * thread and calls the Progress setters directly, and a CompileJob whose signals follow() routes
 * into those same setters. While following a job, the dialog is modal, and one context object owns
 * every connection, so all of them end together when the finished handler deletes it. m_following
 * is the shared switch: it makes reject() stop the job instead of closing the dialog, and it stops
 * keepPainted() from pumping events while a job drives the window. Every setter ends in
 * keepPainted(), so direct callers see the bars move.
 */
#include "ui/main_window/progress_window.h"

#include "controller_files/compile_job.h"
#include "ui/object_names.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace ledsmith {

ProgressWindow::ProgressWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint) {
    setObjectName(names::progress::window);
    setWindowTitle(tr("正在处理..."));
    // Non-modal and a fixed 533 by 137 by default; follow() makes the window modal only for as
    // long as a job runs.
    setModal(false);
    setFixedSize(533, 137);
    m_totalLabel = new QLabel(tr("节目"), this);
    m_totalLabel->setObjectName(names::progress::totalLabel);
    m_totalBar = new QProgressBar(this);
    m_totalBar->setObjectName(names::progress::totalBar);
    m_itemLabel = new QLabel(tr("窗口"), this);
    m_itemLabel->setObjectName(names::progress::itemLabel);
    m_itemBar = new QProgressBar(this);
    m_itemBar->setObjectName(names::progress::itemBar);
    // "%p%" shows the value as a percentage of the range, so setOverall(3, 4) reads 75%.
    for (QProgressBar* bar : {m_totalBar, m_itemBar})
        bar->setFormat(QStringLiteral("%p%"));
    m_totalBar->setAccessibleName(tr("节目进度"));
    m_itemBar->setAccessibleName(tr("窗口进度"));
    m_stopButton = new QPushButton(tr("停止"), this);
    m_stopButton->setObjectName(names::stopCompileButton);
    m_stopButton->setAccessibleName(tr("停止生成"));
    m_stopButton->setToolTip(tr("停止生成节目文件;未生成完的节目保留上次生成的文件"));
    // Stays hidden for direct Progress callers, who have no job to stop; follow() shows it and the
    // finished handler hides it again.
    m_stopButton->hide();
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_totalLabel, 0, 0);
    grid->addWidget(m_totalBar, 0, 1);
    grid->addWidget(m_itemLabel, 1, 0);
    grid->addWidget(m_itemBar, 1, 1);
    grid->addWidget(m_stopButton, 2, 1, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
}

void ProgressWindow::follow(CompileJob& job) {
    m_following = true;
    m_totalBar->setValue(0);
    m_itemBar->setValue(0);
    m_stopButton->setEnabled(true);
    m_stopButton->show();
    auto* context = new QObject(this); // ends the connections when the job is over
    // An empty caption leaves the label as it was, so a job can move the bar without renaming the
    // program shown.
    connect(&job, &CompileJob::overall, context, [this](int position, int maximum, const QString& caption) {
        setOverall(position, maximum);
        if (!caption.isEmpty())
            setCaption(caption);
    });
    connect(&job, &CompileJob::item, context, [this](int position, int maximum, const QString& caption) {
        setItem(position, maximum);
        if (!caption.isEmpty())
            setItemCaption(caption);
    });
    // Disabling the button before stop() makes reject() skip its click, so repeated Esc presses or
    // clicks call stop() only once per job.
    connect(m_stopButton, &QPushButton::clicked, context, [this, &job] {
        m_stopButton->setEnabled(false);
        job.stop();
    });
    // deleteLater rather than delete, because this lambda runs as one of the context's own
    // connections.
    connect(&job, &CompileJob::finished, context, [this, context] {
        m_following = false;
        m_stopButton->hide();
        hide(); // while still modal, so it leaves the application's modal stack
        setModal(false);
        context->deleteLater();
    });
    // Modal is set before showing; the finished handler undoes the two steps in reverse order.
    setModal(true);
    showCentred();
}

// While following, a close attempt only presses 停止; the dialog stays up until the job's finished
// signal hides it.
void ProgressWindow::reject() {
    // Esc or the title bar while a job runs: the same as 停止, the window goes with the job.
    if (m_following) {
        if (m_stopButton->isEnabled())
            m_stopButton->click();
        return;
    }
    QDialog::reject();
}

void ProgressWindow::keepPainted() {
    // Generation runs on this thread; let the bars repaint, but no operator input slips in.
    if (isVisible() && !m_following)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressWindow::setCaption(const QString& caption) {
    m_totalLabel->setText(caption);
    keepPainted();
}

void ProgressWindow::setOverall(int position, int maximum) {
    // qMax(1, maximum) keeps the range non-empty: setOverall(5, 0) sets the range to 0..1 and
    // clamps 5 to 1, which shows 100%. A negative position clamps to 0.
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

// Adds one within the current range and stops at the maximum, so with a maximum of 4 the bar stays
// at 4.
void ProgressWindow::step() {
    if (m_itemBar->value() < m_itemBar->maximum())
        m_itemBar->setValue(m_itemBar->value() + 1);
    keepPainted();
}

// Centres on the parent's geometry; without a parent, the window keeps the position Qt gives it.
void ProgressWindow::showCentred() {
    if (QWidget* p = parentWidget())
        move(p->geometry().center() - rect().center());
    show();
    keepPainted();
}

} // namespace ledsmith
