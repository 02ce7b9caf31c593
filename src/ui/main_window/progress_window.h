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
    void step() override;

    // Shown centred on the main window before generation.
    void showCentred();

    QLabel* caption() const { return lbl_total; }
    QProgressBar* overallBar() const { return pb_total; }
    QProgressBar* itemBar() const { return pb_item; }

private:
    void keepPainted();

    QLabel* lbl_total;
    QProgressBar* pb_total;
    QLabel* lbl_item;
    QProgressBar* pb_item;
};

} // namespace ledsmith
