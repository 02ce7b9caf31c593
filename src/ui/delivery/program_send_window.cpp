#include "ui/delivery/program_send_window.h"

#include "app/settings.h"
#include "controller_files/screen_generation.h"
#include "model/reporter.h"
#include "ui/delivery/card_channel.h"
#include "ui/delivery/delivery_widgets.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace ledsmith {

namespace {
constexpr int kPathRole = Qt::UserRole + 1;
} // namespace

ProgramSendWindow::ProgramSendWindow(CardChannel& channel, Reporter& boxes, QString configPath,
                                     std::function<QString()> port, QWidget* parent)
    : QDialog(parent), m_channel(channel), m_boxes(boxes), m_configPath(std::move(configPath)),
      m_port(std::move(port)) {
    setObjectName(QStringLiteral("TForm9"));
    setWindowTitle(QCoreApplication::translate("ProgramSendWindow", "节目发送"));
    setModal(true);
    resize(560, 520);

    pb1 = new QProgressBar(this);
    pb1->setObjectName(QStringLiteral("pb1"));
    pb1->setAccessibleName(QCoreApplication::translate("ProgramSendWindow", "发送进度"));
    pb1->setTextVisible(false);
    lbl_percent = new QLabel(QStringLiteral("100 %"), this);
    lbl_percent->setObjectName(QStringLiteral("lbl_percent"));
    lbl_percent->setMinimumWidth(48);
    lbl_percent->setAccessibleName(QCoreApplication::translate("ProgramSendWindow", "百分比"));

    chklst_prg = new QListWidget(this);
    chklst_prg->setObjectName(QStringLiteral("chklst_prg"));
    chklst_prg->setToolTip(QCoreApplication::translate("ProgramSendWindow", "鼠标双击可全选/反选"));
    chklst_prg->setAccessibleName(QCoreApplication::translate("ProgramSendWindow", "节目列表"));
    QFont big = chklst_prg->font();
    big.setPointSize(16);
    chklst_prg->setFont(big);
    chklst_prg->viewport()->installEventFilter(this);

    redt_log = new CardLog(QStringLiteral("redt_log"), 0, this);

    chk_auto_clear =
        new QCheckBox(QCoreApplication::translate("ProgramSendWindow", "发送前清空控制卡中原有节目"), this);
    chk_auto_clear->setObjectName(QStringLiteral("chk_auto_clear"));
    chk_auto_close = new QCheckBox(QCoreApplication::translate("ProgramSendWindow", "发送完成后自动关闭本窗口"), this);
    chk_auto_close->setObjectName(QStringLiteral("chk_auto_close"));
    chk_fast = new QCheckBox(QCoreApplication::translate("ProgramSendWindow", "快速模式 (控制卡应答后立即继续)"), this);
    chk_fast->setObjectName(QStringLiteral("chk_fast"));
    chk_fast->setToolTip(
        QCoreApplication::translate("ProgramSendWindow", "不等满固定的停顿时间;个别控制卡可能跟不上,出错时请取消"));
    connect(chk_fast, &QCheckBox::toggled, this, [this](bool on) { Settings(m_configPath).writeFastSerial(on); });

    sbtn_send_all = new QPushButton(QCoreApplication::translate("ProgramSendWindow", "发送选中节目"), this);
    sbtn_send_all->setObjectName(QStringLiteral("sbtn_send_all"));
    sbtn_cancel = new QPushButton(QCoreApplication::translate("ProgramSendWindow", "关闭"), this);
    sbtn_cancel->setObjectName(QStringLiteral("sbtn_cancel"));
    connect(sbtn_send_all, &QPushButton::clicked, this, [this] { sendChecked(); });
    connect(sbtn_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* bar = new QHBoxLayout;
    bar->addWidget(pb1, 1);
    bar->addWidget(lbl_percent);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(sbtn_send_all);
    buttons->addWidget(sbtn_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(chklst_prg, 2);
    layout->addWidget(redt_log, 1);
    layout->addWidget(chk_auto_clear);
    layout->addWidget(chk_auto_close);
    layout->addWidget(chk_fast);
    layout->addLayout(buttons);

    connect(&m_channel, &CardChannel::busyChanged, this, &ProgramSendWindow::setBusy);
}

void ProgramSendWindow::setOptions(bool autoClear, bool autoClose) {
    chk_auto_clear->setChecked(autoClear);
    chk_auto_close->setChecked(autoClose);
}

void ProgramSendWindow::setPrograms(const std::vector<ProgramPackage>& programs) {
    chklst_prg->clear();
    for (const ProgramPackage& p : programs) {
        auto* item = new QListWidgetItem(p.line, chklst_prg);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(p.checked ? Qt::Checked : Qt::Unchecked);
        item->setData(kPathRole, p.przPath);
    }
}

std::vector<TransferLine> ProgramSendWindow::lines() const {
    std::vector<TransferLine> out;
    for (int i = 0; i < chklst_prg->count(); ++i) {
        const QListWidgetItem* item = chklst_prg->item(i);
        out.push_back({item->text(), item->data(kPathRole).toString(), item->checkState() == Qt::Checked});
    }
    return out;
}

void ProgramSendWindow::toggleAll() {
    bool all = true;
    for (int i = 0; i < chklst_prg->count(); ++i)
        all = all && chklst_prg->item(i)->checkState() == Qt::Checked;
    for (int i = 0; i < chklst_prg->count(); ++i)
        chklst_prg->item(i)->setCheckState(all ? Qt::Unchecked : Qt::Checked);
}

bool ProgramSendWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == chklst_prg->viewport() && e->type() == QEvent::MouseButtonDblClick && chklst_prg->isEnabled()) {
        toggleAll();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void ProgramSendWindow::showEvent(QShowEvent* e) {
    redt_log->clear();
    {
        const QSignalBlocker block(chk_fast);
        chk_fast->setChecked(Settings(m_configPath).readFastSerial());
    }
    QDialog::showEvent(e);
}

bool ProgramSendWindow::sendChecked() {
    if (m_channel.busy()) {
        m_boxes.message(msg::busy());
        return false;
    }
    const std::vector<TransferLine> list = lines();
    const QString port = m_port ? m_port() : QString();
    const bool autoClear = chk_auto_clear->isChecked();
    auto outcome = std::make_shared<TransferOutcome>();
    QPointer<ProgramSendWindow> self(this);
    // The hooks run on the card's thread; what they show is posted to this window.
    auto post = [self](std::function<void(ProgramSendWindow&)> f) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, f] {
                if (self)
                    f(*self);
            },
            Qt::QueuedConnection);
    };
    TransferView view;
    view.selectLine = [post](int line) { post([line](ProgramSendWindow& w) { w.chklst_prg->setCurrentRow(line); }); };
    view.progress = [post](int value, int maximum) {
        post([value, maximum](ProgramSendWindow& w) {
            w.pb1->setRange(0, qMax(1, maximum));
            w.pb1->setValue(qMin(value, qMax(1, maximum)));
        });
    };
    view.percent = [post](const QString& p) { post([p](ProgramSendWindow& w) { w.lbl_percent->setText(p); }); };
    auto sent = std::make_shared<std::vector<int>>();
    view.sent = [sent](int line) { sent->push_back(line); };
    m_transferring = m_channel.start(
        [=](SerialLink& link, Reporter& rep) {
            *outcome = SendPrograms(link, rep, port, list, autoClear, view);
            return outcome->result;
        },
        [self, outcome, list, sent](LinkResult) {
            if (self)
                self->finished(*outcome, list, *sent);
        },
        [self](LogColor color, const QString& text) {
            if (self)
                self->redt_log->addLog(text, color);
        });
    return m_transferring;
}

void ProgramSendWindow::finished(const TransferOutcome& outcome, const std::vector<TransferLine>&,
                                 const std::vector<int>& sent) {
    m_transferring = false;
    if (outcome.result == LinkResult::NotAcknowledged) {
        // Where it stopped is in the log already (the transfer says it).
        // Slots already ended are complete on the card; without clearing first they need not go again.
        if (!chk_auto_clear->isChecked())
            for (int i : sent)
                if (i < chklst_prg->count())
                    chklst_prg->item(i)->setCheckState(Qt::Unchecked);
        redt_log->addLog(QCoreApplication::translate("ProgramSendWindow", "检查连接后点击 \"发送选中节目\" 可继续发送"),
                         LogColor::Red);
        if (outcome.stoppedLine >= 0)
            chklst_prg->setCurrentRow(outcome.stoppedLine);
    }
    Q_EMIT transferFinished(outcome.result);
    if (outcome.result == LinkResult::Done && chk_auto_close->isChecked())
        reject();
}

void ProgramSendWindow::setBusy(bool busy) {
    for (QWidget* w : std::initializer_list<QWidget*>{sbtn_send_all, sbtn_cancel, chklst_prg, chk_auto_clear, chk_fast})
        w->setEnabled(!busy);
}

bool ProgramSendWindow::mayClose() {
    if (m_channel.busy()) {
        m_boxes.message(QCoreApplication::translate("ProgramSendWindow", "正在通信中,请稍后再退出"));
        return false;
    }
    Settings(m_configPath).writeTransferOptions(chk_auto_clear->isChecked(), chk_auto_close->isChecked());
    return true;
}

void ProgramSendWindow::reject() {
    if (mayClose())
        QDialog::reject();
}

} // namespace ledsmith
