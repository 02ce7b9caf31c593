// "节目发送": the packed programs of the screen go to the card's slots over the serial line, with a
// progress bar, a percentage and a log. The transfer runs on the card channel; meanwhile the window
// cannot be closed, the send button is disabled and 停止 ends the transfer after the current block.
#pragma once

#include "controller_files/missing_content.h"
#include "serial/program_transfer.h"

#include <QDialog>

#include <atomic>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace ledsmith {

class CardChannel;
class CardLog;
class Reporter;
struct ProgramPackage;

class ProgramSendWindow : public QDialog {
    Q_OBJECT
public:
    ProgramSendWindow(CardChannel& channel, Reporter& boxes, QString configPath, QWidget* parent = nullptr);

    // The start-up reading of "auto clear" and "auto close".
    void setOptions(bool autoClear, bool autoClose);
    // The screen's `Screen_Com`, set each time the window opens (the screen cannot change meanwhile).
    void setPort(const QString& port) { m_port = port; }
    // The list: one line per program, checked when its package is sound.
    void setPrograms(const std::vector<ProgramPackage>& programs);
    std::vector<TransferLine> lines() const;
    // The content files gone from disk, as found when the programs were compiled: sending a program
    // that has any asks first.
    void setMissingContent(std::vector<MissingContent> missing) { m_missing = std::move(missing); }

    // `sbtn_send_allClick`; false when nothing started.
    bool sendChecked();
    // 停止: the transfer ends after the block under way.
    void requestStop();
    // `chklst_prgDblClick`: uncheck all when all are checked, else check all.
    void toggleAll();
    bool transferring() const { return m_transferring; }

    QListWidget* programList() const { return m_programList; }
    CardLog* log() const { return m_log; }
    QProgressBar* progressBar() const { return m_progressBar; }
    QLabel* percentLabel() const { return m_percentLabel; }
    QCheckBox* autoClearBox() const { return m_autoClearCheck; }
    QCheckBox* autoCloseBox() const { return m_autoCloseCheck; }
    QCheckBox* fastBox() const { return m_fastCheck; }
    QPushButton* sendButton() const { return m_sendButton; }
    QPushButton* stopButton() const { return m_stopButton; }
    QPushButton* closeButton() const { return m_closeButton; }

Q_SIGNALS:
    void transferFinished(LinkResult result);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

public:
    // Every way of closing (the button, Esc, the title bar) comes here.
    void reject() override;

private:
    void makeProgress();
    void makeOptions();
    void makeButtons();
    void connectChannel();
    // `FormCloseQuery`: refused while the transfer runs, else the options are stored.
    bool mayClose();
    void setBusy(bool busy);
    // The bar and the percentage of a transfer that has not begun.
    void resetProgress();
    // The end of this window's transfer, from the channel's `finished`.
    void transferEnded();

    CardChannel& m_channel;
    Reporter& m_boxes;
    QString m_configPath;
    QString m_port;
    bool m_transferring = false;
    // What the transfer under way says on the card's thread; read when it has finished.
    std::shared_ptr<TransferOutcome> m_outcome;
    std::shared_ptr<std::vector<int>> m_sent;
    bool m_closing = false;
    std::vector<MissingContent> m_missing;
    // Set by 停止, read by the transfer on the card's thread.
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);

    QProgressBar* m_progressBar;
    QLabel* m_percentLabel;
    QListWidget* m_programList;
    CardLog* m_log;
    QCheckBox* m_autoClearCheck;
    QCheckBox* m_autoCloseCheck;
    QCheckBox* m_fastCheck;
    QPushButton* m_sendButton;
    QPushButton* m_stopButton;
    QPushButton* m_closeButton;
};

} // namespace ledsmith
