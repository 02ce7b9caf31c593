// The progress window "正在处理...": the upper bar counts programs (its label names the program
// being processed), the lower one the steps within it. Not modal; generation keeps it painted.
#pragma once

#include "model/progress.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace ledsmith {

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

    QLabel* caption() const { return m_totalLabel; }
    QProgressBar* overallBar() const { return m_totalBar; }
    QProgressBar* itemBar() const { return m_itemBar; }
    QLabel* itemCaption() const { return m_itemLabel; }

private:
    void keepPainted();

    QLabel* m_totalLabel;
    QProgressBar* m_totalBar;
    QLabel* m_itemLabel;
    QProgressBar* m_itemBar;
};

} // namespace ledsmith
