/*
 * Builds the program-send dialog and runs one transfer at a time over the card channel that other
 * card windows also use. The constructor creates the widgets and then `connectChannel`, whose
 * handlers act only while `m_transferring` is set, so another window's exchange never moves this
 * bar, row or log. `sendChecked` rejects lines that `transferRefusals` refuses and asks about
 * missing content. It then gives `sendPrograms` to the channel with hooks that fill shared
 * outcome, sent-line and stop state on the card's thread. `transferEnded` reads that state once
 * the channel emits `finished`.
 */
#include "ui/delivery/program_send_window.h"

#include "app/settings.h"
#include "controller_files/screen_generation.h"
#include "model/reporter.h"
#include "serial/card_channel.h"
#include "ui/delivery/delivery_widgets.h"
#include "ui/form_builder.h"
#include "ui/object_names.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace ledsmith {

namespace {

// What the transfer's rules report before anything starts: lines into the window's log, messages
// as boxes.
class WindowReporter : public BoxesTo {
public:
    // The log is held by reference, so the reporter must not outlive the `CardLog`; `sendChecked`
    // only uses it as a local.
    WindowReporter(CardLog& log, Reporter& boxes) : BoxesTo(boxes), m_log(log) {}
    void log(LogColor color, const QString& text) override { m_log.addLog(text, color); }

private:
    CardLog& m_log;
};

} // namespace

// The widgets are made before the layout, which needs their pointers, and before `connectChannel`,
// which may call `setBusy` at once and touch most of them.
ProgramSendWindow::ProgramSendWindow(CardChannel& channel, Reporter& boxes, QString configPath, QWidget* parent)
    : QDialog(parent), m_channel(channel), m_boxes(boxes), m_configPath(std::move(configPath)) {
    setObjectName(names::send::window);
    setWindowTitle(tr("节目发送"));
    setModal(true);
    resize(560, 520);
    makeProgress();
    makeOptions();
    makeButtons();

    auto* bar = new QHBoxLayout;
    // Stretch 1 gives the bar all spare width; the percent label keeps its 48-pixel minimum.
    bar->addWidget(m_progressBar, 1);
    bar->addWidget(m_percentLabel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    // The program list gets twice the log's share of the spare height.
    layout->addWidget(m_programList, 2);
    layout->addWidget(m_log, 1);
    layout->addWidget(m_autoClearCheck);
    layout->addWidget(m_autoCloseCheck);
    layout->addWidget(m_fastCheck);
    layout->addLayout(buttonRow({}, {m_sendButton, m_stopButton, m_closeButton}));

    connectChannel();
    resetProgress();
}

// The bar and its percent, the programs to tick and the card's log.
void ProgramSendWindow::makeProgress() {
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(names::send::progressBar);
    m_progressBar->setAccessibleName(tr("发送进度"));
    m_progressBar->setTextVisible(false);
    m_percentLabel = new QLabel(this);
    m_percentLabel->setObjectName(names::send::percent);
    m_percentLabel->setMinimumWidth(48);
    m_percentLabel->setAccessibleName(tr("百分比"));

    m_programList = new QListWidget(this);
    m_programList->setObjectName(names::send::programs);
    m_programList->setToolTip(tr("鼠标双击可全选/反选"));
    m_programList->setAccessibleName(tr("节目列表"));
    QFont big = m_programList->font();
    big.setPointSize(16);
    m_programList->setFont(big);
    // The filter is installed on the viewport because the viewport, not the list, receives mouse
    // events; `eventFilter` compares against the same object.
    m_programList->viewport()->installEventFilter(this);

    m_log = new CardLog(QStringLiteral("redt_log"), 0, this);
}

void ProgramSendWindow::makeOptions() {
    m_autoClearCheck = new QCheckBox(tr("发送前清空控制卡中原有节目"), this);
    m_autoClearCheck->setObjectName(names::send::autoClearCheck);
    m_autoCloseCheck = new QCheckBox(tr("发送完成后自动关闭本窗口"), this);
    m_autoCloseCheck->setObjectName(names::send::autoCloseCheck);
    m_fastCheck = new QCheckBox(tr("快速模式 (控制卡应答后立即继续)"), this);
    m_fastCheck->setObjectName(names::send::fastCheck);
    m_fastCheck->setToolTip(tr("不等满固定的停顿时间;个别控制卡可能跟不上,出错时请取消"));
    // `showEvent` reads the setting again on every showing; this only sets the state before the
    // first one.
    m_fastCheck->setChecked(Settings(m_configPath).readFastSerial()); // as stored, before any show
    // Each toggle is stored and applied to the channel at once; `showEvent` blocks this signal
    // while it reloads, so reloading never writes back.
    connect(m_fastCheck, &QCheckBox::toggled, this, [this](bool on) {
        Settings(m_configPath).writeFastSerial(on);
        m_channel.setFast(on);
    });
}

void ProgramSendWindow::makeButtons() {
    m_sendButton = new QPushButton(tr("发送选中节目"), this);
    m_sendButton->setObjectName(names::send::sendButton);
    m_stopButton = new QPushButton(tr("停止"), this);
    m_stopButton->setObjectName(names::stopSendButton);
    m_stopButton->setAccessibleName(tr("停止发送"));
    m_stopButton->setToolTip(tr("当前块发送完后停止;未发完的节目不算已发送"));
    // `sendChecked` enables it only when the channel accepts the transfer.
    m_stopButton->setEnabled(false);
    m_closeButton = new QPushButton(tr("关闭"), this);
    m_closeButton->setObjectName(names::send::closeButton);
    connect(m_sendButton, &QPushButton::clicked, this, [this] { sendChecked(); });
    connect(m_stopButton, &QPushButton::clicked, this, &ProgramSendWindow::requestStop);
    // Close goes through the `reject` override, so it is refused like any other close while the
    // channel is busy.
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

void ProgramSendWindow::connectChannel() {
    // While any window uses the channel, this window's send, close, list, auto-clear and fast
    // controls are disabled.
    connect(&m_channel, &CardChannel::busyChanged, this, &ProgramSendWindow::setBusy);
    if (m_channel.busy()) // made on first use, perhaps while another window talks to the card
        setBusy(true);
    // The channel serves every card window: only this window's transfer moves the bar.
    connect(&m_channel, &CardChannel::progress, this, [this](int done, int total) {
        if (!m_transferring)
            return;
        // `qMax(1, total)` keeps the range non-empty, and `done` is clamped to it: for done 5 and
        // total 3 the bar reads 3 of 3; for total 0 it reads at most 1 of 1.
        m_progressBar->setRange(0, qMax(1, total));
        m_progressBar->setValue(qMin(done, qMax(1, total)));
    });
    connect(&m_channel, &CardChannel::percent, this, [this](int percent) {
        if (m_transferring)
            m_percentLabel->setText(QStringLiteral("%1%").arg(percent));
    });
    connect(&m_channel, &CardChannel::lineChanged, this, [this](int line) {
        if (m_transferring)
            m_programList->setCurrentRow(line);
    });
    connect(&m_channel, &CardChannel::logLine, this, [this](quint32 color, const QString& text) {
        if (m_transferring)
            m_log->addLog(text, LogColor(color));
    });
    // `transferEnded` clears `m_transferring`, so later channel signals stop reaching this window.
    connect(&m_channel, &CardChannel::finished, this, [this] {
        if (m_transferring)
            transferEnded();
    });
}

void ProgramSendWindow::setOptions(bool autoClear, bool autoClose) {
    m_autoClearCheck->setChecked(autoClear);
    m_autoCloseCheck->setChecked(autoClose);
}

void ProgramSendWindow::setPrograms(const std::vector<ProgramPackage>& programs) {
    // The progress is reset only when no transfer runs, so a new list never wipes a running
    // transfer's bar.
    fillPackageList(m_programList, programs);
    // A new list: nothing of it has been sent yet.
    if (!m_transferring)
        resetProgress();
}

// Each list row becomes one line, in row order. The row numbers used by the sent lines,
// `stoppedLine` and refusals therefore index both this vector and the list.
std::vector<TransferLine> ProgramSendWindow::lines() const {
    std::vector<TransferLine> out;
    for (int i = 0; i < m_programList->count(); ++i) {
        const QListWidgetItem* item = m_programList->item(i);
        out.push_back({item->text(), packagePathAt(m_programList, i), item->checkState() == Qt::Checked});
    }
    return out;
}

void ProgramSendWindow::toggleAll() {
    toggleAllPackages(m_programList);
}

// A double-click toggles every item and returns true, so the list does not also handle it as a
// click on one item. While the list is disabled, the event passes on.
bool ProgramSendWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_programList->viewport() && e->type() == QEvent::MouseButtonDblClick &&
        m_programList->isEnabled()) {
        toggleAll();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void ProgramSendWindow::resetProgress() {
    // A range of 0 to 1 at value 0 shows an empty bar.
    m_progressBar->setRange(0, 1);
    m_progressBar->setValue(0);
    m_percentLabel->setText(QStringLiteral("0%"));
}

// Each showing starts with an empty log. The fast box is reloaded with its signals blocked, so the
// stored value is not rewritten, and it is then applied to the channel explicitly.
void ProgramSendWindow::showEvent(QShowEvent* e) {
    m_log->clear();
    if (!m_transferring)
        resetProgress();
    {
        const QSignalBlocker block(m_fastCheck);
        m_fastCheck->setChecked(Settings(m_configPath).readFastSerial());
    }
    m_channel.setFast(m_fastCheck->isChecked());
    QDialog::showEvent(e);
}

bool ProgramSendWindow::sendChecked() {
    // The channel is busy, so nothing about the window changes apart from the message.
    if (m_channel.busy()) {
        m_boxes.message(msg::busy());
        return false;
    }
    const std::vector<TransferLine> list = lines();
    // What cannot go is refused here, before the card is opened, cleared or sent anything.
    const std::vector<TransferRefusal> refusals = transferRefusals(list);
    if (!refusals.empty()) {
        // After a refusal, the first refused line is selected so the operator sees where to look.
        resetProgress();
        WindowReporter here(*m_log, m_boxes);
        reportTransferRefusals(list, refusals, here);
        m_programList->setCurrentRow(refusals.front().line);
        return false;
    }
    // A window whose file is gone would go to the card empty: the operator decides.
    std::vector<MissingContent> missing;
    // `m.program` counts from 1, so program 1 is `list[0]`. A number outside the list, or a line
    // left unchecked, does not trigger the question.
    for (const MissingContent& m : m_missing)
        if (m.program >= 1 && size_t(m.program) <= list.size() && list[size_t(m.program - 1)].checked)
            missing.push_back(m);
    if (!missing.empty() && !m_boxes.question(tr("以下窗口的内容文件已不存在,发送后这些窗口没有内容:\n%1\n\n继续发送?")
                                                  .arg(missingContentLines(missing).join(u'\n')),
                                              windowTitle())) {
        // Declining leaves the flags, outcome and progress as they were.
        m_log->addLog(tr("已取消,未发送任何节目"), LogColor::Red);
        return false;
    }
    // These are copies taken on the GUI thread because the job runs on the card's thread; `list`
    // is captured by value as well.
    const QString port = m_port;
    const bool autoClear = m_autoClearCheck->isChecked();
    m_channel.setFast(m_fastCheck->isChecked());
    resetProgress();
    // The stop flag is cleared and a fresh outcome and sent list are made for each start. Each
    // transfer's hooks then fill their own objects, and `transferEnded` reads the ones for the
    // transfer that just ended.
    m_stop->store(false);
    m_outcome = std::make_shared<TransferOutcome>();
    m_sent = std::make_shared<std::vector<int>>();
    // The hooks run on the card's thread; the channel passes what they say on as signals.
    TransferView view;
    CardChannel* channel = &m_channel;
    // Each hook forwards to a channel report method; these come back as the signals handled in
    // `connectChannel`.
    view.selectLine = [channel](int line) { channel->reportLine(line); };
    view.progress = [channel](int done, int total) { channel->reportProgress(done, total); };
    view.percent = [channel](int percent) { channel->reportPercent(percent); };
    view.sent = [sent = m_sent](int line) { sent->push_back(line); };
    view.stopRequested = [stop = m_stop] { return stop->load(); };
    // When the channel refuses to start, `m_transferring` stays false and the stop button stays
    // disabled.
    m_transferring = m_channel.start([=, outcome = m_outcome](SerialLink& link, Reporter& rep) {
        *outcome = sendPrograms(link, rep, port, list, autoClear, view);
        return outcome->result;
    });
    m_stopButton->setEnabled(m_transferring);
    return m_transferring;
}

void ProgramSendWindow::requestStop() {
    // This ignores a second press and a press with no transfer running. It only raises the flag,
    // which the transfer polls through `stopRequested`.
    if (!m_transferring || m_stop->load())
        return;
    m_stop->store(true);
    m_stopButton->setEnabled(false);
    m_log->addLog(tr("正在停止,当前块发送完后结束..."), LogColor::Black);
}

void ProgramSendWindow::transferEnded() {
    m_transferring = false;
    const TransferOutcome& outcome = *m_outcome;
    const std::vector<int>& sent = *m_sent;
    m_stopButton->setEnabled(false);
    // With auto clear off, rows whose slots were completed are unchecked, so pressing send again
    // sends only the rest. With auto clear on, the card is cleared again, so every checked row
    // must go again.
    if (outcome.result == LinkResult::NotAcknowledged || outcome.stopped) {
        // Where it stopped is in the log already (the transfer says it).
        // Slots already ended are complete on the card; without clearing first they need not go again.
        if (!m_autoClearCheck->isChecked())
            for (int i : sent)
                if (i < m_programList->count())
                    m_programList->item(i)->setCheckState(Qt::Unchecked);
        if (outcome.stopped)
            m_log->addLog(tr("点击 \"发送选中节目\" 可继续发送"), LogColor::Black);
        else
            m_log->addLog(tr("检查连接后点击 \"发送选中节目\" 可继续发送"), LogColor::Red);
        if (outcome.stoppedLine >= 0)
            m_programList->setCurrentRow(outcome.stoppedLine);
    }
    // The count line is written only when something was sent or skipped; it is red when any was
    // skipped.
    if (outcome.sent + outcome.skipped > 0)
        m_log->addLog(transferCountText(outcome), outcome.skipped > 0 ? LogColor::Red : LogColor::Black);
    Q_EMIT transferFinished(outcome.result);
    // Auto close applies only to a finished transfer, never to a stopped or failed one.
    if (outcome.result == LinkResult::Done && m_autoCloseCheck->isChecked())
        reject();
}

void ProgramSendWindow::setBusy(bool busy) {
    // Going busy leaves the stop button alone, because `sendChecked` enables it; going idle always
    // disables it.
    if (!busy)
        m_stopButton->setEnabled(false);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_sendButton, m_closeButton, m_programList, m_autoClearCheck, m_fastCheck})
        w->setEnabled(!busy);
}

// Each close that is allowed stores both option boxes, so their state carries over to later
// sessions.
bool ProgramSendWindow::mayClose() {
    if (m_channel.busy()) {
        m_boxes.message(tr("正在通信中,请稍后再退出"));
        return false;
    }
    Settings(m_configPath).writeTransferOptions(m_autoClearCheck->isChecked(), m_autoCloseCheck->isChecked());
    return true;
}

// The close button, Esc and the title bar all end here, so `mayClose` guards each of them.
void ProgramSendWindow::reject() {
    if (mayClose())
        QDialog::reject();
}

} // namespace ledsmith
