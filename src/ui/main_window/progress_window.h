// The progress window "正在处理...": the upper bar counts programs (its label names the program
// being processed), the lower one the steps within it. Generation on the interface thread keeps it
// painted; a compile job drives it by its signals, modal, with 停止.
#pragma once

#include "model/progress.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ledsmith {

class CompileJob;

class ProgressWindow : public QDialog, public Progress {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    void setCaption(const QString& caption) override;
    void setOverall(int position, int maximum) override;
    void setItem(int position, int maximum) override;
    void setItemCaption(const QString& caption) override;
    void step() override;

    // Shown centred on the main window before generation.
    void showCentred();
    // Shows the job's progress until it finishes: modal, so nothing changes the programs being
    // compiled, and 停止 stops the job. Hidden when the job is over.
    void follow(CompileJob& job);

    QLabel* caption() const { return m_totalLabel; }
    QProgressBar* overallBar() const { return m_totalBar; }
    QProgressBar* itemBar() const { return m_itemBar; }
    QLabel* itemCaption() const { return m_itemLabel; }
    QPushButton* stopButton() const { return m_stopButton; }

    void reject() override;

private:
    void keepPainted();

    QLabel* m_totalLabel;
    QProgressBar* m_totalBar;
    QLabel* m_itemLabel;
    QProgressBar* m_itemBar;
    QPushButton* m_stopButton;
    bool m_following = false;
};

} // namespace ledsmith
